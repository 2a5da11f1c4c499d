// The letter case of a name of the language, given before the character set replaces the letters that it lacks.
#pragma once

#include "src/corehto/ldx/context.h"
#include "src/corehto/ldx/locale.h"

namespace vornik::date {

/** An item's text in the handle's set, and whether the set lacked some of its characters. */
struct ItemInSet {
  Bytes text;
  bool lost_characters;
};

/** item_text, noting whether it replaced a character; the area's lossy mark is kept as it was, or set. */
ItemInSet item_text_in_set(const lxhnd* handle, u32 item, std::span<u8> buffer, lxglo* area);

/**
 * The item's text, given as `name`, in the case that `case_flags` asks for (LXS_UPPER or LXS_INITCAP), written into
 * `out`. A name whose set lacked some of its letters is cased in UTF-8, where it has all of them, and only then brought
 * into the set: März is "M?rz" in US7ASCII, never "M?Rz". Where a lost letter would come back in its case (the capital
 * of a dotless i is an I), the name would no longer read as itself, and it is cased in its set as given. Returns the
 * bytes written; the area's status tells a failure.
 */
u64 write_cased_name(const lxhnd* handle, u32 item, const ItemInSet& name, u32 case_flags, std::span<u8> out,
                     lxglo* area);

}  // namespace vornik::date
