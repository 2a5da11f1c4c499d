// Counting and skipping text in the units of a length semantics.

#include "lxh.h"
#include "lxo.h"
#include "nls/text/encoding.h"

namespace vornik::nls::text {
namespace {

enum class Semantics { Characters, Utf16Units, CodePoints, CompleteCharacters };

/** What the flags come to in a character set. Where nothing is said, AL16UTF16 counts code points. */
Semantics semantics_of(u32 flags, const Encoding& encoding) {
  const bool wants_units = (flags & LXS_UTF16_UNITS) != 0;
  if (wants_units && encoding.has(LXCS_FLAG_SUPPLEMENTARY)) return Semantics::Utf16Units;
  if (encoding.is(Scheme::Utf16) && (flags & (LXS_CHARACTERS | LXS_UTF16_UNITS)) != 0) return Semantics::Characters;
  if (encoding.is_unicode()) {
    if ((flags & LXS_COMPLETE_CHARACTERS) != 0) return Semantics::CompleteCharacters;
    if ((flags & LXS_CODE_POINTS) != 0 || encoding.is(Scheme::Utf16)) return Semantics::CodePoints;
  }
  return wants_units && encoding.charset().id == LXCS_ID_AL32UTF8 ? Semantics::Utf16Units : Semantics::Characters;
}

/** The kinds of conjoining jamo, as bits. */
enum Jamo : u8 { kNoJamo = 0, kLeading = 0x1, kVowel = 0x2, kTrailing = 0x4 };

constexpr Jamo jamo_of(u32 unicode) {
  if (unicode >= 0x1100 && unicode <= 0x115F) return kLeading;
  if (unicode >= 0x1160 && unicode <= 0x11A2) return kVowel;
  return unicode >= 0x11A8 && unicode <= 0x11F9 ? kTrailing : kNoJamo;
}

/** The kinds of jamo that continue a sequence which starts with `first`: all later kinds, and maybe its own. */
constexpr u8 continuations_of(Jamo first, bool repeats) {
  if (first == kNoJamo) return kNoJamo;
  return kTrailing | (first == kLeading ? kVowel : kNoJamo) | (repeats ? first : kNoJamo);
}

/** Takes code points and complete characters from Unicode text. */
template <class Source>
class UnicodeReader {
 public:
  /** `marks` is the character set that knows the combining classes; code points need none. */
  UnicodeReader(Source& in, const Encoding& encoding, const lxcsobj* marks, bool jamo_repeat)
      : in_{in}, encoding_{encoding}, marks_{marks}, jamo_repeat_{jamo_repeat} {}

  /** Moves over one unit of the semantics; false at the end of the text. */
  bool take() {
    if (marks_ == nullptr) return take_code_point(in_) != kEnd;
    const u32 base = take_code_point(in_);
    if (base == kEnd) return false;
    if (const u8 continuations = continuations_of(jamo_of(base), jamo_repeat_))
      take_while([&](u32 unicode) { return (jamo_of(unicode) & continuations) != 0; });
    take_marks();
    return true;
  }

  void take_marks() {
    if (marks_ != nullptr) take_while([&](u32 unicode) { return is_mark(unicode); });
  }

 private:
  static constexpr u32 kEnd = ~u32{0};

  /**
   * A high surrogate is not taken before its successor shows whether it has a partner; in AL16UTF16 any successor is
   * one. The value is only worked out for complete characters.
   */
  u32 take_code_point(Source& in) const {
    const Character first = in.peek();
    if (!first) return kEnd;
    const u32 high = encoding_.surrogate_in(first);
    if (!utf16::is_high(high)) {
      in.advance(first);
      return marks_ != nullptr ? encoding_.decode(first) : 0;
    }
    Source rest = in;
    rest.advance(first);
    const Character second = rest.peek();
    if (!second) return kEnd;
    const u32 low = encoding_.surrogate_in(second);
    if (utf16::is_low(low) || encoding_.is(Scheme::Utf16)) rest.advance(second);
    in = rest;
    return high << 16 | low;
  }

  void take_while(auto belongs) {
    for (Source rest = in_;; in_ = rest) {
      const u32 unicode = take_code_point(rest);
      if (unicode == kEnd || !belongs(unicode)) return;
    }
  }

  /** AL16UTF16 is examined unit by unit, so its supplementary marks stand alone. */
  [[nodiscard]] bool is_mark(u32 unicode) const {
    if (is_supplementary(unicode) && encoding_.is(Scheme::Utf16)) return false;
    const Character units = Character::of_code(unicode, kUtf16UnitBytes);
    return lxcsugcm(marks_, units.bytes(), units.width()) != 0;
  }

  Source& in_;
  const Encoding& encoding_;
  const lxcsobj* marks_;
  bool jamo_repeat_;
};

/** A character set that a count depends on; null with a status when it cannot be had. */
const lxcsobj* required_charset(u16 id, lxglo* glo) {
  const lxcsobj* charset = lxhci2h(id, glo);
  if (charset == nullptr && glo->status == LX_STATUS_OK) glo->status = LX_STATUS_NO_CHARSET;
  return charset;
}

const lxcsobj* marks_for(const Encoding& encoding, lxglo* glo) {
  if (encoding.is(Scheme::Utf16)) return &encoding.charset();
  const lxcsobj* marks = lxhci2h(LXCS_ID_AL16UTF16, glo);
  return marks != nullptr ? marks : fail<const lxcsobj*>(glo, LX_STATUS_NO_CHARSET);
}

template <class Source>
u64 count_utf16_units(Source& in, const Encoding& encoding) {
  constexpr u32 kSupplementaryUtf8Bytes = 4;
  const bool by_table = encoding.has(LXCS_FLAG_SUPPLEMENTARY);
  u64 units = 0;
  while (const Character character = in.next()) {
    const bool is_pair =
        by_table ? is_supplementary(encoding.decode(character)) : character.width() == kSupplementaryUtf8Bytes;
    units += is_pair ? 2 : 1;
  }
  return units;
}

template <class Source>
u64 count(Source& in, const Encoding& encoding, Semantics semantics, const lxcsobj* marks) {
  if (semantics == Semantics::Utf16Units) return count_utf16_units(in, encoding);
  if (semantics == Semantics::Characters) {
    in.skip_all();
    return in.characters();
  }
  UnicodeReader reader{in, encoding, marks, false};
  reader.take_marks();
  u64 units = 0;
  while (reader.take()) ++units;
  return units;
}

/** Moves over `units` of the semantics; false when there are fewer. A supplementary character is never split. */
template <class Source>
bool skip(Source& in, u64 units, const Encoding& encoding, Semantics semantics, const lxcsobj* marks) {
  if (semantics == Semantics::Characters || semantics == Semantics::Utf16Units) {
    in.skip(units);
    return in.characters() == units;
  }
  UnicodeReader reader{in, encoding, marks, !encoding.is(Scheme::Utf16)};
  while (units != 0 && reader.take()) --units;
  return units == 0;
}

/** Moves to the end of the text, but in AL16UTF16 not over a last high surrogate. */
template <class Source>
void skip_whole_text(Source& in, const Encoding& encoding) {
  if (!encoding.has(LXCS_FLAG_WIDE_TABLES)) return in.skip_all();
  for (UnicodeReader reader{in, encoding, nullptr, false}; reader.take();) {
  }
}

}  // namespace
}  // namespace vornik::nls::text

using namespace vornik::nls;
using namespace vornik::nls::text;

extern "C" u64 lxsulen(const void* text) {
  return length_before_nul(static_cast<const u8*>(text), kUnlimited, kUtf16UnitBytes);
}

extern "C" u32 lxsCntChar(const u8* text, u64 length, u32 flags, const lxhnd* handle, lxglo* glo) {
  glo->status = LX_STATUS_OK;
  glo->consumed = 0;
  if (charset_of(handle, glo) == nullptr) return fail(glo, LX_STATUS_NO_CHARSET);
  const Encoding encoding{handle, glo};
  const Semantics semantics = semantics_of(flags, encoding);
  // UTF-16 units are defined by way of AL32UTF8, so an installation without that set cannot count them.
  if (semantics == Semantics::Utf16Units && required_charset(LXCS_ID_AL32UTF8, glo) == nullptr) return 0;
  const lxcsobj* marks = semantics == Semantics::CompleteCharacters ? marks_for(encoding, glo) : nullptr;
  if (glo->status != LX_STATUS_OK) return 0;
  return encoding.read({text, length, nul_if_terminated(flags)}, [&](auto in) {
    const u64 units = count(in, encoding, semantics, marks);
    glo->consumed = in.consumed();
    return static_cast<u32>(units);
  });
}

extern "C" u64 lxoSkip(lxmcur* cursor, u64 count, u32 flags, lxglo* glo) {
  glo->status = LX_STATUS_OK;
  glo->consumed = 0;
  const Encoding encoding{cursor->handle, glo};
  const bool counts_bytes = (flags & LXS_SEMANTICS_MASK) == 0;
  const Semantics semantics = semantics_of(flags, encoding);
  const lxcsobj* marks = semantics == Semantics::CompleteCharacters ? marks_for(encoding, glo) : nullptr;
  if (glo->status != LX_STATUS_OK) return 0;
  const Text text = Text::with_slack_at(cursor, counts_bytes ? count : kUnlimited, nul_if_terminated(flags));
  return encoding.read(text, [&](auto in) -> u64 {
    if (counts_bytes) {
      skip_whole_text(in, encoding);
    } else if (!skip(in, count, encoding, semantics, marks)) {
      return fail(glo, LX_STATUS_TEXT_TOO_SHORT);
    }
    in.commit(cursor);
    return glo->consumed = in.consumed();
  });
}
