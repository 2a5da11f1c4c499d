// The casing rules of a sort, which replace a character, maybe with the one after it, by up to three others.
#pragma once

#include <span>

#include "nls/text/casing.h"
#include "nls/text/casing_runs.h"

namespace vornik::nls::text {

/** Converts by the sort's lists, and by the simple mapping where they have no entry. */
class SpecialCasing {
 public:
  /** `runs` speed up the one-byte characters that no entry can apply to; null takes every character by the lists. */
  explicit SpecialCasing(const SimpleCasing& simple, const CasingRuns* runs = nullptr)
      : simple_{simple}, encoding_{simple.encoding()}, runs_{runs} {}

  void convert_run(PlainBytes auto& in, Writer& out) {
    if (runs_ == nullptr) return;
    const auto run = [&](const u8* table) {
      map_single_bytes(in, out, [&](u8 byte) -> u8 { return in.walker().is_single_byte(byte) ? table[byte] : 0; });
    };
    switch (simple_.kind()) {
      case CaseKind::Upper: return run(runs_->upper);
      case CaseKind::Lower: return run(runs_->lower);
      case CaseKind::BaseLetter: return run(runs_->base_letters);
      case CaseKind::Initcap:
        return simple_.convert_initcap_run(in, out, runs_->upper, runs_->lower, !encoding_.is(Scheme::SingleByte));
    }
  }

  /** The same for UTF-16 units up to 0xFF; initial capitals take every unit by the lists. */
  template <class Source>
  requires(Source::kUnit == kUtf16UnitBytes) void convert_run(Source& in, Writer& out) {
    if (runs_ == nullptr || simple_.kind() == CaseKind::Initcap) return;
    const u16* table = simple_.kind() == CaseKind::Upper   ? runs_->upper_units
                       : simple_.kind() == CaseKind::Lower ? runs_->lower_units
                                                           : runs_->base_letter_units;
    const u8* from = in.position();
    u8* to = out.position();
    const u64 limit = std::min(in.left(), out.room()) / kUtf16UnitBytes;
    u64 count = 0;
    for (; count < limit; ++count, from += kUtf16UnitBytes, to += kUtf16UnitBytes) {
      const u16 unit = from[0] == 0 ? table[from[1]] : 0;
      if (unit == 0) break;
      to[0] = static_cast<u8>(unit >> 8);
      to[1] = static_cast<u8>(unit);
    }
    in.pass(count * kUtf16UnitBytes, count);
    out.pass(count * kUtf16UnitBytes, count);
  }

  template <class Source>
  bool convert(Character character, Source& in, Writer& out) {
    Source rest = in;
    rest.advance(character);
    const Character next = rest.peek();
    const lxligcasing* entry = find_entry(character, next);
    const Character simple = simple_.map(character);

    // A letter whose simple case does not fit is left for the next call, and so is a supplementary character.
    if (!takes_base_letters() || is_supplementary(encoding_.decode(character))) {
      if (entry == nullptr || !out.fits(simple)) return SimpleCasing::write(character, simple, in, out);
    }
    in = rest;
    if (entry == nullptr) return write_base_letter(character, simple, out);
    if (entry->kind == LX_CASING_CONSUMES_CONTEXT && next) in.advance(next);
    return std::ranges::all_of(outputs_of(*entry),
                               [&](u16 unit) { return put(encoding_.encode(unit, replacement()), out); });
  }

 private:
  [[nodiscard]] bool takes_base_letters() const { return simple_.kind() == CaseKind::BaseLetter; }

  /** Surrogates and supplementary characters have no entries, and suspend those of the character before them. */
  [[nodiscard]] bool is_beyond_lists(u32 unicode) const {
    return is_supplementary(unicode) || (encoding_.is(Scheme::Utf16) && utf16::is_surrogate(unicode));
  }

  /** An entry is keyed by the character as it stands, but its context is the next character once it is mapped. */
  [[nodiscard]] u32 context_of(Character next) const {
    if (!next) return 0;
    if (takes_base_letters()) return encoding_.decode(next);
    return encoding_.decode(
        encoding_.in_case(simple_.kind() == CaseKind::Upper ? LetterCase::Upper : LetterCase::Lower, next));
  }

  [[nodiscard]] const lxligcasing* find_entry(Character character, Character next) const {
    if (simple_.kind() == CaseKind::Initcap && encoding_.is(Scheme::SingleByte) && !simple_.is_letter(character))
      return nullptr;
    const u32 key = encoding_.decode(character);
    const u32 context = context_of(next);
    if (is_beyond_lists(key) || is_beyond_lists(context)) return nullptr;
    const auto search = takes_base_letters()                         ? lxligsbl
                        : simple_.letter_case() == LetterCase::Upper ? lxligsu
                                                                     : lxligsl;
    return search(simple_.sort(), static_cast<u16>(key), static_cast<u16>(context));
  }

  /** Shift-sensitive text takes both outputs of an entry that has two, and only the first of any other. */
  [[nodiscard]] std::span<const u16> outputs_of(const lxligcasing& entry) const {
    if (encoding_.is(Scheme::Shifting)) return {entry.output, entry.count == 2 ? 2U : 1U};
    return {entry.output, std::min<size_t>(entry.count, std::size(entry.output))};
  }

  [[nodiscard]] u32 replacement() const {
    return encoding_.is(Scheme::Shifting) ? LXCS_REPLACE_MULTIBYTE : LXCS_REPLACE_BY_VALUE;
  }

  /** A shifted-out result leaves a byte for the shift-in that closes its run. */
  bool put(Character result, Writer& out) const {
    return out.put(result, encoding_.is(Scheme::Shifting) && result.is_multibyte() ? 1 : 0);
  }

  /** The base letter 0 ends the conversion, in single-byte text with the character itself. */
  bool write_base_letter(Character character, Character base, Writer& out) const {
    if (base) return put(base, out);
    if (encoding_.is(Scheme::SingleByte)) out.put(character);
    return false;
  }

  SimpleCasing simple_;
  const Encoding& encoding_;
  const CasingRuns* runs_;
};

}  // namespace vornik::nls::text
