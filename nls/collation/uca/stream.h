// Reading a string's collation elements through a context, for the library's own comparisons and searches.
#pragma once

#include "nls/collation/uca/elements.h"
#include "nls/collation/uca/input.h"

namespace vornik::nls::uca {

/** One string of a comparison. */
struct Operand {
  const u8* bytes;
  u64 length;
  bool shifted_out = false;
};

inline Operand operand_at(const lxmcur* cursor, u64 length) {
  return {cursor->current, length, cursor->shift_sensitive != 0 && cursor->shift_state != 0};
}

/** What the contexts of one operation share. It must outlive them. */
class Collator {
 public:
  Collator(const lxhnd* handle, lxcollid id, lxucaparam param, u32 flags, lxglo* area);
  Collator(const Collator&) = delete;
  Collator& operator=(const Collator&) = delete;

  void start(lxucactx& ctx, const Operand& text) const;

 private:
  const lxlingobj* sort_;
  const lxcsobj* charset_;
  lxucaparam param_;
  u32 flags_;
  lxhnd binding_;  // only the fields that bind a handle and name the sort and the set are set, and read
};

/** The contexts of two strings, with the caller's cells for how much of each was read. */
struct ContextPair {
  ContextPair(lxmcur* first, u64 first_length, lxmcur* second, u64 second_length, lxucaparam param, u32 flags,
              lxcollid id, lxglo* area)
      : collator(first->handle, id, param, flags, area) {
    collator.start(a, operand_at(first, first_length));
    collator.start(b, operand_at(second, second_length));
  }

  void report(u64* a_consumed, u64* b_consumed) const {
    if (a_consumed != nullptr) *a_consumed = bytes_read(a);
    if (b_consumed != nullptr) *b_consumed = bytes_read(b);
  }

  Collator collator;
  lxucactx a;
  lxucactx b;
};

inline Weights current(const lxucactx& ctx) {
  return {*ctx.element, ctx.quaternary_count != 0 ? *ctx.quaternary : u16{0}};
}

/** Steps to the next element. The quaternary weights keep pace only for a reader of that level. */
inline void drop_element(lxucactx& ctx, Level level) {
  ++ctx.element;
  --ctx.element_count;
  if (level == Level::Quaternary) ++ctx.quaternary;
}

/** Reads on until the context has an element; false when the string is exhausted. */
inline bool fetch(lxucactx& ctx) {
  while (ctx.element_count == 0) {
    if (!has_text(ctx)) return false;
    lxucaGetKey(&ctx);
  }
  return true;
}

/** Drops the current character's leading elements that have no weight up to the level; false when none is left. */
inline bool skip_ignorables(lxucactx& ctx, Level level) {
  while (ctx.element_count != 0 && current(ctx).up_to(level).none()) drop_element(ctx, level);
  return ctx.element_count != 0;
}

/** Reads on to an element with a weight up to the level; false when the string is exhausted. */
inline bool fetch_significant(lxucactx& ctx, Level level) {
  while (fetch(ctx)) {
    if (skip_ignorables(ctx, level)) return true;
  }
  return false;
}

}  // namespace vornik::nls::uca
