// Characters whose elements depend on the text around them: contractions, and marks that repeat or prolong a letter.
#pragma once

#include "nls/collation/uca/elements.h"

namespace vornik::nls::uca {

/** The elements that the text at a context's position stands for. */
struct Reading {
  Elements elements;
  u32 units;          // to be consumed
  u16 deciding_unit;  // tells whether the elements count as Hiragana
};

/** Reads the longest contraction of the list that `value` names. The character alone has `character_units`. */
Reading read_contraction(lxucactx& ctx, u32 value, u32 character_units);

/** Reads a character by the one before it, from the list that `value` names. */
Reading read_in_context(lxucactx& ctx, u32 value, u32 character_units);

}  // namespace vornik::nls::uca
