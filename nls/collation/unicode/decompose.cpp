// Canonical ordering and decomposition.

#include <algorithm>
#include <cstring>

#include "lxu.h"
#include "nls/collation/unicode/hangul.h"
#include "nls/collation/unicode/normalise.h"
#include "nls/collation/unicode/runs.h"
#include "nls/collation/unicode/tables.h"

namespace vornik::nls::unicode {
namespace {

/** Marks are ordered among this many units, and a longer run of them may be cut. */
constexpr u32 kLongestSequence = 2000;

/** Nothing below this character decomposes. */
constexpr u16 kFirstDecomposable = 0xA0;

/** Moves the mark at text[at] before the preceding characters of a greater class. */
void sink_mark(CombiningClasses& classes, u16* text, u32 at, u32 mark, u8 mark_class) {
  u32 place = at;
  while (place > 0) {
    const u32 previous = utf16::character_before(text, place);
    if (classes(previous) <= mark_class) break;
    place -= utf16::units_of(previous);
  }
  if (place == at) return;
  std::copy_backward(text + place, text + at, text + at + utf16::units_of(mark));
  utf16::put(text + place, mark);
}

/** Gives the marks of text[at, end) their canonical places in text[0, end). */
inline void order_marks(CombiningClasses& classes, u16* text, u32 at, u32 end) {
  while (at < end) {
    const u32 character = utf16::character_at(text, at, end);
    if (const u8 mark_class = classes(character)) sink_mark(classes, text, at, character, mark_class);
    at += utf16::units_of(character);
  }
}

/** Decomposes straight into the output, and goes back to the start of the last sequence when the output is full. */
class Decomposer {
 public:
  Decomposer(const lxcsobj* data, std::span<const u16> text, std::span<u16> out, u32 mode)
      : classes_(data),
        decompositions_(data, mode & LXU_KIND_MASK),
        splits_syllables_((mode & LXU_KEEP_SYLLABLES) == 0),
        text_(text.data()),
        length_(static_cast<u32>(text.size())),
        out_(out.data()),
        room_(static_cast<u32>(out.size())) {}

  Progress run() { return take_all() ? now_ : stopping_place(); }

 private:
  /** False when the output is full. */
  [[gnu::flatten]] bool take_all() {
    while (now_.consumed < length_) {
      if (!take_next()) return false;
    }
    return true;
  }

  bool take_next() {
    const u16 unit = text_[now_.consumed];
    if (unit < kFirstDecomposable) return take_plain_run();
    if (hangul::is_syllable(unit) && splits_syllables_) return take_syllable(unit);
    return (is_unchanged(unit) && take_unchanged_run()) || take_character(unit);
  }

  [[nodiscard]] bool is_unchanged(u16 unit) const {
    return unit < hangul::kSyllablesAndSurrogates && decompositions_.lacks(unit) && classes_.is_known_starter(unit);
  }

  /** Copies starters that do not decompose; false when there is no room for one. */
  bool take_unchanged_run() {
    const u16* text = text_ + now_.consumed;
    u16* out = out_ + now_.written;
    const u32 most = std::min(length_ - now_.consumed, room_ - now_.written);
    u32 count = 0;
    for (; count < most && is_unchanged(text[count]); ++count) out[count] = text[count];
    for (u32 at = count; at-- > 0;) {
      if (decompositions_.page_of(text[at]) >= 1) continue;
      sequence_ = {now_.consumed + at, now_.written + at};
      break;
    }
    now_ = {now_.consumed + count, now_.written + count};
    return count != 0;
  }

  bool take_plain_run() {
    const u32 most = std::min(length_ - now_.consumed, room_ - now_.written);
    sequence_ = now_;
    if (most == 0) return false;
    const u32 copied = copy_below(kFirstDecomposable, text_ + now_.consumed, most, out_ + now_.written);
    sequence_ = {now_.consumed + copied - 1, now_.written + copied - 1};
    now_ = {now_.consumed + copied, now_.written + copied};
    return true;
  }

  bool take_syllable(u16 syllable) {
    sequence_ = now_;
    if (hangul::jamo_count(syllable) > room_ - now_.written) return false;
    now_ = {now_.consumed + 1, now_.written + hangul::decompose(syllable, out_ + now_.written)};
    sequence_ = now_;
    return true;
  }

  bool take_character(u16 unit) {
    const u32 character = utf16::character_at(text_, now_.consumed, length_);
    const u32 units = utf16::units_of(character);
    const bool starter = classes_(character) == 0;
    if (starter && decompositions_.page_of(unit) < 1) sequence_ = now_;

    const std::span<const u16> parts = decompositions_(character);
    const u32 start = now_.written;
    if ((parts.empty() ? units : parts.size()) > room_ - start) return false;
    now_.consumed += units;
    if (parts.empty()) {
      now_.written += utf16::put(out_ + start, character);
      if (starter) return true;
    } else {
      for (const u16 part : parts) out_[now_.written++] = part;
      // A decomposition is in order in itself, and nothing passes a starter.
      if (classes_(utf16::character_at(out_, start, now_.written)) == 0) return true;
    }
    const u32 reach = start > kLongestSequence ? start - kLongestSequence : 0;
    order_marks(classes_, out_ + reach, start - reach, now_.written - reach);
    return true;
  }

  /**
   * A sequence starts only at a starter whose page has no decompositions, or is the first, so in some scripts it runs
   * on from word to word. When it alone overfills the output, its last starter has to do, or the caller would never get
   * on.
   */
  Progress stopping_place() {
    if (sequence_.consumed > 0) return sequence_;
    const u32 next_units = utf16::units_of(utf16::character_at(text_, now_.consumed, length_));
    length_ = classes_.last_starter(text_, now_.consumed + next_units);
    if (length_ == 0) return room_ >= kLongestSequence ? now_ : Progress{};
    now_ = {};
    take_all();
    return now_;
  }

  CombiningClasses classes_;
  const Decompositions decompositions_;
  const bool splits_syllables_;
  const u16* const text_;
  u32 length_;
  u16* const out_;
  const u32 room_;
  Progress now_{};
  Progress sequence_{};  // where the open sequence started
};

Progress copy_what_fits(std::span<const u16> text, std::span<u16> out) {
  const auto units = static_cast<u32>(std::min(text.size(), out.size()));
  if (units > 0) std::memmove(out.data(), text.data(), units * sizeof(u16));
  return {units, units};
}

}  // namespace

Progress decompose(const lxcsobj* data, std::span<const u16> text, std::span<u16> out, u32 mode) {
  if ((mode & LXU_KIND_MASK) != LXU_ORDER_ONLY) return Decomposer{data, text, out, mode}.run();
  const Progress copied = copy_what_fits(text, out);
  CombiningClasses classes{data};
  order_marks(classes, out.data(), 0, copied.written);
  return copied;
}

}  // namespace vornik::nls::unicode

using namespace vornik::nls;
using namespace vornik::nls::unicode;

extern "C" void lxcsco(const lxhnd* bound, u16* buf, u32 n, i32 start) {
  CombiningClasses classes{data_of(bound)};
  order_marks(classes, buf, std::max(start, 0), n);
}

extern "C" u32 lxuDecomposition(const lxhnd* bound, u16* out, u32 outsize, const u16* in, u32 inlen, i32* inpos,
                                u32 mode) {
  if (*inpos < 0) return 0;
  const auto start = static_cast<u32>(*inpos);
  if (start > inlen) return LXU_FAILED;
  const std::span text{in + start, inlen - start};
  const lxcsobj* data = data_of(bound);
  if (data == nullptr) {
    copy_what_fits(text, {out, outsize});
    return LXU_FAILED;
  }
  const Progress progress = decompose(data, text, {out, outsize}, mode);
  *inpos = progress.consumed == text.size() ? -1 : static_cast<i32>(start + progress.consumed);
  return progress.written;
}

extern "C" i32 lxujmd(u16* out, u32* outpos, u32 outsize, const u16* in, u32* inpos, u32 inlen) {
  for (; *inpos < inlen && hangul::is_syllable(in[*inpos]); ++*inpos) {
    if (u64{*outpos} + hangul::jamo_count(in[*inpos]) > outsize) return -1;
    *outpos += hangul::decompose(in[*inpos], out + *outpos);
  }
  return 0;
}
