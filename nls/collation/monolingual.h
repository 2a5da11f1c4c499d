// What the monolingual comparison shares with its direct weights.
#pragma once

#include <optional>

#include "nls/collation/characters.h"
#include "nls/collation/order.h"
#include "nls/records/sort_object.h"

namespace vornik::nls {

/** The conversion that a monolingual sort reads characters through under the comparison flags: one kind, or 0. */
u32 monolingual_mapping(u32 flags, const lxlingobj& sort);

/** The UTF-16 units that a monolingual sort weighs for the reader's character; a deleted character weighs as itself. */
u32 weighed_units(const CharacterReader& reader, u32 mapping, lxcollid id, u16* units);

/** Takes weights from both queues until one is empty or two differ, and returns that difference. */
template <class Queue>
i32 take_common(Queue& a, Queue& b) {
  while (!a.empty() && !b.empty()) {
    if (const i32 difference = a.pop() - b.pop(); difference != 0) return difference;
  }
  return 0;
}

/** What two texts hold where their major weights agreed until one of them, or both, had no more to give. */
struct WeighedEnds {
  bool a_has_majors;  // read and not yet compared: the text goes on with a weighed letter
  bool b_has_majors;
  bool a_has_input;  // not yet read
  bool b_has_input;
  bool a_has_minors;  // not yet compared
  bool b_has_minors;
  i32 minor_order;  // of the first minor weights that differ
  i32 longer;       // 1 or -1: the first text, or the second, still had input when the other was spent
};

/**
 * How a monolingual sort orders texts at their ends, apart from a code waiting to contract: a text that goes on with a
 * letter sorts after; of texts that end together, the first minor weights that differ decide, unless one text
 * outlasted the other.
 */
constexpr i32 order_at_ends(const WeighedEnds& ends) {
  if (ends.a_has_majors) return kGreater;
  if (ends.b_has_majors || ends.b_has_input) return kLess;
  if (ends.a_has_input) return ends.minor_order == 0 ? kLonger : kGreater;
  // A string that outlasts the other sorts after it, whatever their minor weights say.
  if (ends.minor_order == 0) return ends.longer != 0 ? ends.longer : ends.a_has_minors - ends.b_has_minors;
  if (ends.longer * ends.minor_order >= 0) return ends.minor_order;
  return ends.longer > 0 ? kGreater : kLess;
}

/**
 * The steps in which two texts are weighed and compared, over a weigher of a text that reads a character at a time
 * into queues of major and minor weights. Under a sort with contractions a code waits for the next, with which it may
 * contract, so that the first pass reads two characters of each text.
 */
template <class Weighed>
class WeightComparison {
 public:
  WeightComparison(Weighed& a, Weighed& b, bool contracts) : a_(a), b_(b), contracts_(contracts) {}

  /** Reads until the order is known. Returns the difference of two major weights, or 0 when a string ended first. */
  i32 read_majors() {
    note_longer();
    if (contracts_) {
      a_.read();
      b_.read();
    }
    for (bool first_pass = true; first_pass || !decided(); first_pass = false) {
      if (first_pass || a_.wants_character()) a_.read();
      if (first_pass || b_.wants_character()) b_.read();
      if (const i32 order = take_common(a_.majors(), b_.majors()); order != 0) return order;
      compare_minors();
      note_longer();
    }
    return 0;
  }

  i32 order_at_end() const {
    if (contracts_ && minor_order_ == 0 && (a_.holds_code() || a_.has_majors())) {
      return a_.has_read_one_multibyte_character() ? kGreater : kLonger;
    }
    return order_at_ends({a_.has_majors(), b_.has_majors(), a_.has_input(), b_.has_input(), a_.has_minors(),
                          b_.has_minors(), minor_order_, longer_});
  }

 private:
  void compare_minors() {
    if (minor_order_ == 0) minor_order_ = weight_difference(take_common(a_.minors(), b_.minors()), 0);
    if (minor_order_ == 0) return;
    a_.minors().clear();
    b_.minors().clear();
  }

  void note_longer() {
    if (longer_ == 0) longer_ = (b_.spent() && a_.has_input()) - (a_.spent() && b_.has_input());
  }

  bool decided() const {
    if ((a_.spent() && !a_.has_minors()) || (b_.spent() && !b_.has_minors())) return true;
    return !a_.wants_character() && !b_.wants_character();
  }

  Weighed& a_;
  Weighed& b_;
  bool contracts_;
  i32 minor_order_ = 0;  // of the first minor weights that differ
  i32 longer_ = 0;       // 1 or -1: the first string, or the second, still had input when the other was spent
};

/**
 * Compares two buffers, neither empty, as the front end that takes buffers does. Under a monolingual sort with at
 * most a few contractions, texts of AL32UTF8 or a single-byte set are read through a table of direct weights up to
 * where they differ in a major weight or end, when each of their characters there weighs as one letter; everything
 * else, and all that the table cannot tell, goes to `compare_in_full` from the start. The front ends that take cursors
 * always compare in full.
 */
i32 compare_buffers(const u8* a, u64 alen, const u8* b, u64 blen, u32 flags, const lxhnd* handle, lxcollid id,
                    lxglo* area);

/** The full comparison of two buffers, through cursors. */
i32 compare_in_full(const u8* a, u64 alen, const u8* b, u64 blen, u32 flags, const lxhnd* handle, lxcollid id,
                    lxglo* area);

}  // namespace vornik::nls
