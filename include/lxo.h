/**
 * String operations on character cursors (lxm.h), with the flags and conventions of lxs.h.
 *
 * An operation moves its cursors past what it read and wrote and keeps their shift states in step with the bytes; it
 * writes the shift bytes that a destination needs and counts them in its result. A room or a source length may be all
 * ones: the cursor's own length then decides.
 */
#pragma once

#include "lxm.h"
#include "lxs.h"
#include "vortypes.h"

VORNIK_API_BEGIN

/* Single characters */

/** Writes one single-byte character without testing the room and returns the bytes written. Leaves the status alone. */
i64 lxoWriChar(lxmcur* cursor, i32 byte, u64 flags, lxglo* glo);

/**
 * Writes the character whose bytes, read big-endian, are `code`, and returns the bytes written. Status 6 and 0 when
 * it does not fit, which LXS_UNCHECKED rules out.
 */
u64 lxoWriWChar(lxmcur* cursor, i32 code, u32 flags, lxglo* glo);

/**
 * Copies one character and returns the bytes written, or 0: at the end of the source, with status 34 for a cut
 * character, with status 6 when it does not fit. Takes LXS_KEEP_SOURCE and LXS_UNCHECKED; a call that asks for a case
 * or a twin goes to lxoCvChar.
 */
u64 lxoCpChar(lxmcur* dst, u64 room, lxmcur* src, u64 srclen, u32 flags, lxglo* glo);

/**
 * Copies one character as its twin (LXS_TO_MULTIBYTE, LXS_TO_SINGLE_BYTE), else unchanged (LXS_KEEP_SOURCE), else in a
 * case (LXS_UPPER, LXS_LOWER), and returns the bytes written. 0 for a cut character; 0 and status 6 when the result
 * does not fit, which LXS_UNCHECKED rules out except for twins.
 */
u64 lxoCvChar(lxmcur* dst, u64 room, lxmcur* src, u64 srclen, u32 flags, lxglo* glo);

/** The character at the cursor as a wide value in the case `kind` (LXS_UPPER or LXS_LOWER); 0 for any other kind. */
u32 lxoCnvCh2Wide(lxmcur* cursor, u32 kind, lxglo* glo);

/**
 * Moves over `count` units of the length semantics in `flags` and returns the bytes passed; status 14 and 0 when fewer
 * remain. Without semantics it moves over the whole characters within `count` bytes. NULs are data unless
 * LXS_NUL_TERMINATED is given.
 */
u64 lxoSkip(lxmcur* cursor, u64 count, u32 flags, lxglo* glo);

/* Copying and padding. A copy that is cut short is no failure; the consumed count shows it. */

/**
 * Copies whole characters, up to and including a NUL, and returns the bytes written. Multibyte sets of variable width
 * pass NULs under LXS_EXACT_LENGTH; fixed-width ones look for them only under LXS_NUL_TERMINATED. Sets both character
 * counts of the area (0 where an exact-length copy did not need to count).
 */
u64 lxoCpStr(lxmcur* dst, u64 room, lxmcur* src, u64 srclen, u32 flags, lxglo* glo);

/**
 * Copies whole characters from a buffer in the cursor's character set and returns the bytes written. Unless
 * LXS_EXACT_LENGTH is given a NUL ends the text, and is consumed but not copied. With neither that flag nor
 * LXS_NUL_TERMINATED, `srclen` counts characters. Sets both character counts of the area, as lxoCpStr does.
 */
u64 lxoCpToOp(lxmcur* dst, u64 room, const u8* src, u64 srclen, u32 flags, lxglo* glo);

/**
 * Copies the characters that fit in `columns` display columns and returns the bytes written. Unless LXS_EXACT_LENGTH
 * is given, a NUL is copied and ends the text. Takes LXS_SHIFT_COLUMNS.
 */
u64 lxoCpDisp(lxmcur* dst, u64 room, lxmcur* src, u64 srclen, u64 columns, u64 flags, lxglo* glo);

/** Special values of the `srclen` of lxoPadStr. */
enum {
  LXO_PAD_TERMINATED = -1, /**< with a source: the text ends at its NUL */
  LXO_PAD_FROM_START = 0,  /**< without: the width counts from the start of the cursor */
  LXO_PAD_FROM_HERE = 1,   /**< without: from its position, and must fit; other values do not test the room */
};

/**
 * Fills a field of `width` bytes with the text at `src` (null: none; `dst`: it is already in place) followed by the
 * `pad` byte (unit, in AL16UTF16). Returns the bytes written, which the area's bytes-written count receives too;
 * status 6 and 0 when the text or the field does not fit.
 */
i64 lxoPadStr(lxmcur* dst, lxmcur* src, i64 srclen, u32 pad, u64 width, u32 flags, lxglo* glo);

/* Case conversion */

/**
 * Converts a text to upper case, lower case, initial capitals, base letters or its case folding, with the special
 * casing of the (loaded) linguistic definition that the internal id `collation` names, unless LXS_BINARY is given.
 * Returns the bytes written and leaves all four counts in the area; but for plain single-byte text and the mapping
 * objects, the destination's counter is set to the characters written. The text ends at a NUL unless LXS_EXACT_LENGTH
 * is given; LXS_NUL_TERMINATED has the NUL copied. Status 6 when the output was cut, 26 when the mapping object for
 * base letters or folding cannot be loaded.
 */
u64 lxpoCnvCase(lxmcur* dst, u64 room, lxmcur* src, u64 srclen, u32 flags, u32 collation, lxglo* glo);

/** lxpoCnvCase under the collation of the source's handle. */
u64 lxoCnvCase(lxmcur* dst, u64 room, lxmcur* src, u64 srclen, u32 flags, lxglo* glo);

/** lxpoCnvCase under an external collation id; status 35 and 0 when that names no collation. */
u64 lxoCnvCase2(lxmcur* dst, u64 room, lxmcur* src, u64 srclen, u32 flags, i32 collation, lxglo* glo);

/**
 * Replaces every character by its base letters from the object "BINARY_AI" and returns the bytes written. A NUL is
 * copied and ends the text unless LXS_EXACT_LENGTH is given. Leaves all four counts; sets status 6 when the output was
 * cut, and never clears the status.
 */
i64 lxlibbletter(const lxauxmap* map, lxmcur* dst, u64 room, lxmcur* src, u64 srclen, u32 flags, lxglo* glo);

/** As lxlibbletter, to the case folding of the object "CASE_FOLDING". */
i64 lxpCaseFold(const lxauxmap* map, lxmcur* dst, u64 room, lxmcur* src, u64 srclen, u32 flags, lxglo* glo);

/* Numbers and names */

/** lxsCnvIntToNumStr at a cursor, whose character counter grows by the characters written. */
u64 lxoCnvIntToNumStr(lxmcur* cursor, u64 room, u32 value, u64 width, i64 flags, lxglo* glo);

/** lxsCnvNumStrToInt at a cursor. A cursor that is shifted out reads nothing and gives 0. */
u64 lxoCnvNumStrToInt(lxmcur* cursor, u64 length, u32 flags, lxglo* glo);

enum {
  LXO_MATCH_FIRST = 0,   /**< flags of lxlMatch: settle for the first good match */
  LXO_MATCH_LONGEST = 1, /**< flags of lxlMatch: the longest match of the range */
  LXO_NO_MATCH = 109,    /**< result of lxlMatch */
};

/**
 * Finds the item from `first` to `last` (at most 43: day and month names and short words, as lxhlinfo answers them)
 * that the `length` bytes at the cursor start with, in any case, and moves past it. The words for yes and no also
 * match by their first character. The consumed count receives the bytes matched, but for multibyte text the cursor's
 * new offset. Returns the item or LXO_NO_MATCH; sets no status of its own.
 */
u64 lxlMatch(lxmcur* cursor, i32 length, u32 first, i32 last, u32 flags, lxglo* glo);

VORNIK_API_END
