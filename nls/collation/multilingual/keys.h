// The keys of a multilingual sort: a primary weight of 16 bits, then a secondary and a tertiary one of 8 each.
#pragma once

#include "nls/collation/order.h"
#include "nls/records/sort_object.h"

namespace vornik::nls {

/** Room for the keys of one call of the producer and the zero after them. */
inline constexpr size_t kKeyRoom = 100;

constexpr u16 primary_of(u32 key) { return key >> 16; }
constexpr u8 secondary_of(u32 key) { return key >> 8 & 0xFF; }
constexpr u8 tertiary_of(u32 key) { return key & 0xFF; }

/** A mark belongs to the base key, the one with a primary weight, that comes before it. */
constexpr bool is_base_key(u32 key) { return primary_of(key) != 0; }
constexpr bool is_mark_key(u32 key) { return !is_base_key(key) && secondary_of(key) != 0; }
constexpr bool is_tertiary_key(u32 key) { return key != 0 && key == tertiary_of(key); }

/** Whether a letter and its marks are composed before they are keyed, in the text of this handle. */
bool composes_marks(const lxlingobj& sort, const lxhnd* handle, lxglo* area);

/** What decides between two texts whose primaries agreed until one or both had no keys left. */
struct KeyEnds {
  bool a_goes_on;        // the first text has keys left, the second none
  bool b_goes_on;        // the second text has keys left, the first none
  i32 ties;              // the order below the primaries
  i32 first_goes_on;     // what a first text that goes on gives without ties: kGreater or kLonger
  i32 tertiary_surplus;  // the order of tertiary keys that the first text had left when the second ended, or 0
};

/**
 * The rules of the ends, which the full comparison and the direct keys share: a text that goes on sorts after the
 * other; of texts that end together, the ties decide, and then the tertiary surplus.
 */
constexpr i32 order_at_key_ends(const KeyEnds& ends) {
  if (ends.b_goes_on) return kLess;
  if (ends.a_goes_on) return ends.ties != 0 ? kGreater : ends.first_goes_on;
  return ends.ties != 0 ? ends.ties : ends.tertiary_surplus;
}

/** The keys of a unit whose keys do not depend on its neighbours, and their number; none for any other. */
u64 keys_alone(const lxlingobj& sort, u16 unit, u32* keys);

/** The contractions that begin with a unit, the unit alone last; none when it begins none. */
std::span<const KeyContraction> contraction_chain(const lxlingobj& sort, u16 unit);

/** The first key of a unit whose keys do not depend on its neighbours; 0 for any other. */
u32 first_key_alone(const lxlingobj& sort, u16 unit);

/** Turns the head of a buffer of UTF-16 units into keys. It refers to the caller's state and buffers. */
class KeyProducer {
 public:
  KeyProducer(const lxlingobj& sort, lxucstate& state, u16* units, u32* keys, bool keeps_history)
      : sort_(sort), state_(state), units_(units), keys_(keys), keeps_history_(keeps_history) {}

  /** What lxucGetKeys does. */
  u64 produce();

  /** Keys the first units as characters that the sort does not know. */
  void take_unmapped(u64 units);

  /** Keys the longest contraction that the buffer begins with, and returns its units. */
  u64 take_contraction();

 private:
  u64 contraction();
  u64 context_key();
  u64 pre_vowel();
  u64 supplementary(u32 tag);
  u64 jamo();

  bool must_wait_for(u64 units);
  void consume(u64 units);
  void remember(u16 unit, u32 key);
  void restart_history(u16 unit);
  void append_to_history(u16 unit);

  const lxlingobj& sort_;
  lxucstate& state_;
  u16* units_;
  u32* keys_;
  bool keeps_history_;
};

}  // namespace vornik::nls
