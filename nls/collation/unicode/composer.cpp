/*
 * Composes UTF-16 text by looking up starters and marks in a trie, and Hangul by arithmetic. `run`
 * copies stretches where nothing can compose and hands the rest to `take_segment`, which absorbs
 * marks through `combine` and leaves those it passed over in `skipped_`. `run` must write these
 * out before it takes the next segment, which reuses the buffer. The exported functions wrap this
 * for whole strings, or compose a run of Hangul alone.
 */
#include "nls/collation/unicode/composer.h"

#include <algorithm>

#include "lxu.h"
#include "nls/collation/unicode/hangul.h"
#include "nls/collation/unicode/runs.h"

namespace vornik::nls::unicode {

/** The base of the node that a byte leads through; 0 when there is none. */
inline u32 Composer::follow_byte(u32 state, u32 byte) const {
  // Nodes of different states share one array, so an entry counts only if its `check` names the
  // state it was reached from.
  const CompositionNode& node = table_.nodes()[state + (byte & 0xFF)];
  return node.check == state ? node.base : 0;
}

/** The base that all bytes of a character lead to; 0 when they lead nowhere. */
[[gnu::always_inline]] inline u32 Composer::follow(u32 state, u32 character) const {
  const auto is_state = [&](u32 base) { return base != 0 && base < table_.threshold; };
  if (character > 0xFFFF) {
    if (!is_state(state = follow_byte(state, character >> 24))) return 0;
    if (!is_state(state = follow_byte(state, character >> 16))) return 0;
  }
  state = follow_byte(state, character >> 8);
  // The last result is not tested: below the threshold it is a state, from there on the index of a
  // composite.
  return is_state(state) ? follow_byte(state, character) : 0;
}

inline Composer::Step Composer::combine(u32 state, u32 character) const {
  const u32 index = follow(state, character);
  if (index < table_.threshold) return {};
  const CompositionNode result = table_.nodes()[index];
  if (!utf16::is_high(result.base)) return {result.base, result.check};
  // A composite outside the BMP keeps its high surrogate in this node and its low one in the node
  // after `check`, or after this node when `check` is 0.
  return {u32{result.base} << 16 | table_.nodes()[(result.check != 0 ? result.check : index) + 1].base, result.check};
}

/** True when two lookups show that nothing composes with a unit; false says nothing. */
[[gnu::always_inline]] inline bool Composer::stands_alone(u16 unit, u16 next) const {
  if (unit >= hangul::kSyllablesAndSurrogates || hangul::is_hangul(unit)) return false;
  if (next < kFirstMark) return true;
  const u32 state = follow(0, unit);
  // The next character must also be a starter, because a mark could be passed over and a later
  // mark still compose.
  return state == 0 || (state < table_.threshold && follow_byte(state, next >> 8) == 0 && !utf16::is_high(next) &&
                        classes_.is_known_starter(next));
}

[[gnu::always_inline]] inline Composer::Segment Composer::take_segment(const u16* text, u32 at, u32 end) {
  if (hangul::is_hangul(text[at])) {
    const u16 syllable = hangul::take_composed(text, at, end);
    return {syllable, at, 0};
  }
  const u32 starter = utf16::character_at(text, at, end);
  Segment segment{starter, at + utf16::units_of(starter), 0};
  u32 state = follow(0, starter);
  if (state >= table_.threshold) return segment;

  u8 skipped_class = 0;
  while (state != 0 && segment.end < end) {
    const u32 next = utf16::character_at(text, segment.end, end);
    const u8 next_class = classes_(next);
    // After a skipped mark of class 220, one of class 230 can still compose, but another of 220 or
    // a starter cannot. Comparing with the last class alone is enough when marks are in canonical
    // order.
    const bool blocked = skipped_class != 0 && (next_class == 0 || next_class == skipped_class);
    if (const Step step = blocked ? Step{} : combine(state, next); step.composite != 0) {
      segment.head = step.composite;
      state = step.state;
    } else if (next_class != 0 && segment.skipped_units < reach_) {
      // The test allows a two-unit mark at 97 of 98 units, which is why `skipped_` has one unit to
      // spare.
      segment.skipped_units += utf16::put(skipped_ + segment.skipped_units, next);
      skipped_class = next_class;
    } else {
      break;
    }
    segment.end += utf16::units_of(next);
  }
  return segment;
}

Progress Composer::run(std::span<const u16> text, u16* out, bool complete) {
  const auto end = static_cast<u32>(text.size());
  u32 at = 0;
  u32 written = 0;
  while (at < end) {
    // With `abe` before a mark, three units are copied but only two are counted, so `e` is taken
    // again together with its mark.
    if (at + 1 < end && std::max(text[at], text[at + 1]) < kFirstMark) {
      // Of a run without marks, only the last character can compose.
      const u32 copied = copy_below(kFirstMark, &text[at], end - at, out + written) - 1;
      at += copied;
      written += copied;
    }
    while (at + 1 < end && stands_alone(text[at], text[at + 1])) out[written++] = text[at++];
    const Segment segment = take_segment(text.data(), at, end);
    // Leaving before anything is written keeps the open segment in the text, so the caller can
    // present it again with more behind it.
    if (segment.end == end && !complete) break;
    written += utf16::put(out + written, segment.head);
    // The marks were saved beforehand, so they survive even when `out` is the text itself.
    for (u32 i = 0; i < segment.skipped_units; ++i) out[written++] = skipped_[i];
    at = segment.end;
  }
  return {at, written};
}

u32 compose(const lxcsobj* data, std::span<const u16> text, u16* out) {
  return Composer{data, Composer::kLongestReach}.run(text, out, true).written;
}

}  // namespace vornik::nls::unicode

using namespace vornik::nls;
using namespace vornik::nls::unicode;

extern "C" u32 lxuComposition(const lxhnd* bound, u16* out, const u16* in, u32 n) {
  const lxcsobj* data = data_of(bound);
  if (data != nullptr) return compose(data, {in, n}, out);
  std::copy_n(in, n, out);
  // The text is still delivered, uncomposed, but the return value is then no length.
  return LXU_FAILED;
}

// Positions count units. With no input left it returns 0 and changes none of them; otherwise it
// returns the new `*outpos`. The caller must provide the room, as the output is not bounded here.
extern "C" u32 lxujmc(u16* out, u32* outpos, const u16* in, u32* stoppos, u32* inpos, u32 inlen) {
  u32 at = *inpos;
  if (at >= inlen) return 0;
  u32 written = *outpos;
  do {
    out[written++] = hangul::take_composed(in, at, inlen);
  } while (at < inlen && hangul::is_hangul(in[at]));
  *inpos = *stoppos = at;
  return *outpos = written;
}
