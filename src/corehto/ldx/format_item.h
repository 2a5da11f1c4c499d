// Walking a compiled format.
#pragma once

#include "ldxfmt.h"
#include "src/corehto/ldx/elements.h"
#include "src/corehto/ldx/locale.h"

namespace vornik::date {

/** A position in a compiled format. */
class Item {
 public:
  explicit Item(const ldxfmt* at) : at_{at} {}

  const ldxfmt* address() const { return at_; }
  u8 code() const { return at_[offsetof(ldxfmtitem, code)]; }
  bool is_end() const { return code() == LDX_ITEM_END; }
  bool is_literal() const { return code() >= LDX_ITEM_LITERAL; }
  // A literal's length is in its code: LDX_ITEM_LITERAL + 3 is followed by 3 bytes of text, and
  // the next item starts right after them. The end item is not tested for here, so ask is_end()
  // before stepping.
  Item next() const { return Item{at_ + sizeof(ldxfmtitem) + (is_literal() ? text().size() : 0)}; }

  /* Of an element */
  bool has(u8 modifiers) const { return (at_[offsetof(ldxfmtitem, modifiers)] & modifiers) != 0; }
  // Indexed by the code, so meant for elements and not for literals.
  const Attributes& attributes() const { return kAttributes[code()]; }

  /* Of a literal */
  u8 kind() const { return at_[offsetof(ldxfmtitem, modifiers)]; }
  Bytes text() const { return {at_ + sizeof(ldxfmtitem), static_cast<size_t>(code() - LDX_ITEM_LITERAL)}; }

 private:
  const ldxfmt* at_;
};

}  // namespace vornik::date
