// Comparison level by level.

#include <cstring>

#include "lxs.h"
#include "nls/collation/uca/direct_compare.h"
#include "nls/collation/uca/stream.h"
#include "nls/text/source.h"

namespace vornik::nls::uca {
namespace {

// Orders two strings by their collation weights, one level at a time. lxoCmpStrUCA tries the cheap
// answers first, identical bytes and then compare_directly, before it walks the levels from
// primary down, reading both strings from the start for each. The first level that differs
// decides. lxucaCmpKey and lxucaCheckOneLevel offer the single steps to callers with contexts of
// their own.
constexpr u32 kLevelWords[] = {LX_COLLATION_PRIMARY, LX_COLLATION_SECONDARY, LX_COLLATION_TERTIARY,
                               LX_COLLATION_QUATERNARY};

// A zero weight is passed over without moving the other side: for 0, 5 against 5 the first round
// drops only the 0 of a, the second both 5s. A result of 0 means that a side ran out of elements
// or one_step ended the loop, not that the strings are equal.
i32 compare_elements(lxucactx& a, lxucactx& b, Level level, bool one_step) {
  while (a.element_count != 0 && b.element_count != 0) {
    const u32 a_weight = current(a).on(level);
    const u32 b_weight = current(b).on(level);
    if (a_weight != b_weight && a_weight != 0 && b_weight != 0) return order_of(a_weight, b_weight);
    if (a_weight == 0 || b_weight != 0) drop_element(a, level);
    if (a_weight != 0) drop_element(b, level);
    if (one_step) break;
  }
  return 0;
}

// Leaves the weight it finds in place; the zero weights before it are dropped.
bool has_weight_left(lxucactx& ctx, Level level) {
  for (; fetch(ctx); drop_element(ctx, level)) {
    if (current(ctx).on(level) != 0) return true;
  }
  return false;
}

/** Compares until two weights differ or a string ends, and reports how far that was. */
i32 compare_level(ContextPair& pair, Level level, u64* a_consumed, u64* b_consumed) {
  const bool skips_ignorables = (pair.a.flags & LXS_SKIP_IGNORABLE) != 0;
  const auto refill = [&](lxucactx& ctx) {
    return ctx.element_count != 0 || (skips_ignorables ? fetch_significant(ctx, level) : fetch(ctx));
  };
  bool b_showed_weight = false;
  i32 order = 0;
  while (order == 0) {
    const bool b_goes_on = refill(pair.b);
    const bool a_goes_on = refill(pair.a);
    if (!a_goes_on || !b_goes_on) break;
    b_showed_weight = b_showed_weight || !current(pair.b).up_to(level).none();
    order = compare_elements(pair.a, pair.b, level, false);
  }
  // Comes before the tails are read, so that a difference reports where the loop stopped; the
  // second report covers tails without weights.
  pair.report(a_consumed, b_consumed);
  if (order != 0) return order;
  if (has_weight_left(pair.b, level)) return kLess;
  // For 5, 7 against 5, b has shown a weight and a is kLonger; had b only zero weights, a would be
  // kGreater.
  if (has_weight_left(pair.a, level)) return b_showed_weight ? kLonger : kGreater;
  pair.report(a_consumed, b_consumed);
  return 0;
}

bool are_identical(const Operand& a, const Operand& b) {
  return a.length == b.length && a.shifted_out == b.shifted_out &&
         (a.length == 0 || (a.bytes[0] == b.bytes[0] && std::memcmp(a.bytes, b.bytes, a.length) == 0));
}

}  // namespace

}  // namespace vornik::nls::uca

using namespace vornik::nls;
using namespace vornik::nls::uca;

extern "C" i32 lxoCmpStrUCA(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 flags, u64* aconsumed, u64* bconsumed,
                            lxcollid id, lxglo* glo) {
  if ((flags & LXS_NUL_TERMINATED) != 0) {
    alen = text::length_before_nul(a->current, alen, terminator_size(a->handle));
    blen = text::length_before_nul(b->current, blen, terminator_size(b->handle));
    if (alen == 0 || blen == 0) return order_with_empty(alen, blen);
  }
  if (are_identical(operand_at(a, alen), operand_at(b, blen))) {
    if (aconsumed != nullptr) *aconsumed = alen;
    if (bconsumed != nullptr) *bconsumed = blen;
    return 0;
  }

  const lxucaparam param = options_for(id, flags);
  if ((flags & LXUCA_EXACT) != 0) {
    return lxoCmpStrUCASubstring(a, alen, b, blen, param, flags, aconsumed, bconsumed, id, glo);
  }
  // A direct verdict carries no positions, so it serves only callers that want neither count. An
  // undecided one falls through to the levels.
  if (aconsumed == nullptr && bconsumed == nullptr) {
    const direct::Verdict order = compare_directly({a->current, alen}, {b->current, blen}, a->handle, id, param, glo);
    if (order.decided()) return order.order();
  }
  for (const u32 word : kLevelWords) {
    const i32 order = word == LX_COLLATION_SECONDARY && (param & LXUCA_BACKWARD) != 0
                          ? lxoCmpStrUCABackwardly(a, alen, b, blen, param, flags, aconsumed, bconsumed, id, glo)
                          : lxoCmpStrUCAOneLevel(word, a, alen, b, blen, param, flags, aconsumed, bconsumed, id, glo);
    // A tie goes on to the next level until the deepest one that param asks for.
    if (order != 0 || level_named(word) == deepest_level(param)) return order;
  }
  return 0;
}

extern "C" i32 lxoCmpStrUCAOneLevel(u32 level_word, lxmcur* a, u64 alen, lxmcur* b, u64 blen, lxucaparam param,
                                    u32 flags, u64* aconsumed, u64* bconsumed, lxcollid id, lxglo* glo) {
  ContextPair pair{a, alen, b, blen, param, flags, id, glo};
  return compare_level(pair, level_named(level_word), aconsumed, bconsumed);
}

extern "C" i32 lxucaCmpKey(lxucactx* a, lxucactx* b, u32 level_word, u32 stop) {
  // Takes only elements already fetched, so the caller must refill the contexts between calls.
  return compare_elements(*a, *b, level_named(level_word), stop != 0);
}

extern "C" u32 lxucaCheckOneLevel(lxucactx* ctx, u32 level_word) {
  return has_weight_left(*ctx, level_named(level_word)) ? 1 : 0;
}
