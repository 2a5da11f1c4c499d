/**
 * String operations on plain buffers: copying, counting, measuring, padding, case conversion, digit strings and
 * spelled numbers, in the character set of a language handle. Their cursor forms are in lxo.h.
 *
 * Sizes and lengths count bytes. No operation writes past its room or splits a character, and a character that the
 * end of the source cuts is left alone. Unless its contract says otherwise, an operation clears the status of the
 * global area on entry and leaves there the source bytes it consumed. All are reentrant.
 */
#pragma once

#include "lx.h"
#include "vortypes.h"

VORNIK_API_BEGIN

/** The flag word of the string operations and the comparisons. Some bits mean different things to different ones. */
typedef u32 lxsflags;
enum {
  LXS_BINARY = 0x1,     /**< ignore the collation: compare codes, convert case by the character set's tables */
  LXS_LINGUISTIC = 0x2, /**< the lxCmpStr family: compare under the collation */

  LXS_LOWER = 0x10,
  LXS_UPPER = 0x20, /**< wins over LXS_LOWER */
  LXS_INITCAP = 0x40,
  LXS_CASE_MASK = 0x70,
  LXS_BASE_LETTER = 0x200,
  LXS_CASE_FOLD = 0x400,

  LXS_IGNORE_CASE = 0x10,     /**< comparisons */
  LXS_IGNORE_ACCENTS = 0x200, /**< comparisons */
  LXS_SKIP_IGNORABLE = 0x800, /**< UCA comparisons: drop ignorable elements as they are produced */
  LXS_SUBSTRING = 0x20000,    /**< UCA comparisons: part of the substring mode */

  LXS_TO_SINGLE_BYTE = 0x80, /**< one character: to its single-byte twin */
  LXS_TO_MULTIBYTE = 0x100,  /**< one character: to its multibyte twin; wins over LXS_TO_SINGLE_BYTE */
  LXS_KEEP_SOURCE = 0x200,   /**< one character: the source cursor stays where it is */

  LXS_TRIM_WIDE_BLANKS = 0x20, /**< trailing blanks: multibyte spaces are blanks too */
  LXS_TRIM_PAD = 0x40,         /**< trailing blanks: remove the character set's pad character instead */
  LXS_SHIFT_COLUMNS = 0x80,    /**< display columns: every shift byte takes one */

  LXS_CHARACTERS = 0x1000,          /**< count characters of the set (units of AL16UTF16) */
  LXS_CODE_POINTS = 0x2000,         /**< a surrogate pair counts once */
  LXS_COMPLETE_CHARACTERS = 0x4000, /**< a base with its combining marks, or a jamo sequence, counts once */
  LXS_UTF16_UNITS = 0x8000,         /**< a supplementary character counts twice */
  LXS_SEMANTICS_MASK = 0xF000,

  LXS_UNCHECKED = 0x800000,        /**< the caller guarantees the room */
  LXS_NUL_TERMINATED = 0x10000000, /**< the input ends at its first NUL character, if that comes before its length */
  LXS_EXACT_LENGTH = 0x20000000,   /**< NUL characters are data */
  LXS_IN_CHARACTERS = 0x40000000,  /**< lxoPadStr's width, and lxoCpToOp's shift-sensitive length, count characters */
};

/* Copying */

/**
 * Copies whole characters and returns the bytes written. `flags` is compared as a whole: LXS_EXACT_LENGTH copies NULs
 * as data; with any other value the copy ends at a NUL and gets one when room is left, and LXS_NUL_TERMINATED
 * terminates an empty source too. Shift-sensitive text ends shifted in. A short copy is no failure.
 */
u64 lxsCpStr(u8* dst, u64 dstsize, const u8* src, u64 srclen, u32 flags, const lxhnd* handle, lxglo* glo);

/** Copies a NUL-terminated text with its terminator, without a limit. Leaves the status alone. */
void lxscop(u8* dst, const u8* src, const lxhnd* handle, lxglo* glo);

/* Counting and measuring */

/** The bytes of a text of 2-byte units before its first zero unit. */
u64 lxsulen(const void* text);

/**
 * The characters of a text under the length semantics of `flags`; NULs are data unless LXS_NUL_TERMINATED is given.
 * Status 7 and 0 when a character set that the count needs cannot be loaded.
 */
u32 lxsCntChar(const u8* text, u64 length, u32 flags, const lxhnd* handle, lxglo* glo);

/** The display columns of a text, which ends at its first NUL unless LXS_EXACT_LENGTH is given. */
u64 lxsCntDisp(const u8* text, u64 length, u32 flags, const lxhnd* handle, lxglo* glo);

/**
 * The bytes of a text without its trailing blanks (see LXS_TRIM_*), looking at no more than `*length` bytes and
 * `*characters` characters (null: any number); both cells receive what is kept. The text ends at its first NUL unless
 * LXS_EXACT_LENGTH is given. Leaves the status alone, but for UCS-2 text: cleared, or 500 at an odd address.
 */
u64 lxsCntXExc(const u8* text, u64* length, u64* characters, u32 flags, const lxhnd* handle, lxglo* glo);

/** lxsCntXExc without a character limit; the characters kept are left in the area's characters-written count. */
u64 lxsCntExc(const u8* text, u64 length, u32 flags, const lxhnd* handle, lxglo* glo);

/** The `side` of lxdprl. Every value but LXS_PAD_RIGHT pads on the left. */
enum { LXS_PAD_LEFT = 0, LXS_PAD_RIGHT = 1 };

/**
 * Writes a text padded to `columns` display columns with repetitions of the NUL-terminated `pad` (null or empty: the
 * character set's pad character); the area's bytes-written count receives the size of the output, which `out` must be
 * able to hold. Returns `out + length` when padding on the right, `out` on the left, and null when the text alone
 * reaches the width, to which it is then cut. Status 28 when a last column is left that no pad character fits.
 */
u8* lxdprl(const u8* text, u64 length, u8* out, u64 columns, const u8* pad, u32 side, const lxhnd* handle, lxglo* glo);

/* Case conversion */

/**
 * Converts a text to the case that `flags` names (see lxpoCnvCase) under the handle's collation, and returns the bytes
 * written. With LXS_NUL_TERMINATED the output is terminated when room is left; shift-sensitive output ends shifted
 * in. Status 6 when the output was cut. With LXS_BINARY, single-byte text leaves neither status nor counts, and UTF-8
 * text of exact length only the status (26 for more than one case) and the bytes written.
 */
u64 lxsCnvCase(u8* dst, u64 dstsize, const u8* src, u64 srclen, u32 flags, const lxhnd* handle, lxglo* glo);

/** lxsCnvCase under an external collation id; status 35 and 0 when that names no collation. */
u64 lxsCnvCase2(u8* dst, u64 dstsize, const u8* src, u64 srclen, u32 flags, const lxhnd* handle, u32 collation,
                lxglo* glo);

/** lxsCnvCase under an internal collation id, whose linguistic definition must be loaded. */
u64 lxpsCnvCase(u8* dst, u64 dstsize, const u8* src, u64 srclen, u32 flags, const lxhnd* handle, u32 collation,
                lxglo* glo);

/**
 * Converts single-byte text by the handle's tables (LXS_INITCAP, else LXS_UPPER, else lower case), up to and including
 * a NUL unless LXS_EXACT_LENGTH is given, when the buffers may also overlap. Returns `dst`; leaves the area alone.
 */
u8* lxsCnvSimple(u8* dst, const u8* src, u64 length, u32 flags, const lxhnd* handle, lxglo* glo);

/** Copies a NUL-terminated text in upper case, without a limit. Returns the bytes written, terminator included. */
u64 lxsbcpu(u8* dst, const u8* src, const lxhnd* handle, lxglo* glo);

/** Writes the upper case of one multibyte character (itself when it has none) into 4 bytes of room; its length. */
u16 lxpmmup(const lxcsobj* charset, u8* out, const u8* in, u16 length);

/** As lxpmmup, to lower case. */
u16 lxpmmlo(const lxcsobj* charset, u8* out, const u8* in, u16 length);

/* Digit strings and roman numerals */

/** The flag word of the integer writers and readers. */
enum {
  LXS_NUM_ROMAN = 0x1,         /**< written in small letters, read in either case; yields to the two bases */
  LXS_NUM_UNICODE_ROMAN = 0x2, /**< writers, as the whole word: the small roman numeral characters of Unicode sets */
  LXS_NUM_DECIMAL = 0x4,       /**< wins over LXS_NUM_HEX */
  LXS_NUM_HEX = 0x8,
  LXS_NUM_GROUPED = 0x10,           /**< the handle's group separator between every three digits */
  LXS_NUM_SIGNED = 0x200,           /**< readers: overrules LXS_NUM_DEFAULT_UNSIGNED */
  LXS_NUM_DEFAULT_UNSIGNED = 0x400, /**< readers */
  LXS_NUM_UNSIGNED = 0x800,
  LXS_NUM_UPPER_HEX = 0x2000,       /**< writers */
  LXS_NUM_RESERVE_BYTE = 0x8000000, /**< writers: the first byte of the field is the caller's; no room is tested */
  LXS_NUM_ROMAN_MONTH = 0x8000000,  /**< readers: one numeral from 1 to 12 at the start of the text */
};

/**
 * Writes an integer and returns the bytes written; the characters go to the area's characters-written count. Digits
 * are zero-filled to `width` bytes unless that is 0. Fails with 0 and status 6 (no room, or wider than `width`),
 * 10 (a roman numeral outside 1 to 3999) or 11 (no notation asked for).
 */
u64 lxsCnvIntToNumStr(u8* out, u64 size, u32 value, u64 width, u64 flags, const lxhnd* handle, lxglo* glo);

/**
 * Reads an integer and returns its 32 bits (a negative one in two's complement); a decimal one may have a sign. Fails
 * with 0 and status 9 (no number, or a roman numeral followed by something else), 10 (a magnitude beyond the signed or
 * unsigned limit) or 12 (no roman month).
 */
u64 lxsCnvNumStrToInt(const u8* text, u64 length, u32 flags, const lxhnd* handle, lxglo* glo);

/* Numbers in English words. These return the end of the unterminated text, or null when it does not fit; they leave
 * the status alone unless the conversion to the handle's character set sets one. */

/** The flags of lxspln. */
enum {
  LXS_SPELL_ORDINAL = 0x1,
  LXS_SPELL_UNCONVERTED = 0x80, /**< leave the words in US7ASCII */
};

/** Spells a number below one billion ("one hundred twenty-one"); null for larger ones. */
u8* lxspln(const lxhnd* handle, u32 number, u8* out, u32 size, u32 flags, lxglo* glo);

/** Writes the ordinal suffix of a number ("st", "nd", "rd", "th"); `size` must exceed its length. */
u8* lxsplth(const lxhnd* handle, u32 number, u8* out, i32 size, lxglo* glo);

/** Spells a year in two halves ("nineteen ninety-nine"), or as one number when its last two digits are below 10. */
u8* lxsply(const lxhnd* handle, u32 year, u8* out, i32 size, lxglo* glo);

/**
 * Carries out one spelling code of the word tables (lxstab.h): appends its words at `*out`, moves `*digits` past
 * the decimal digits it spelled and records the kind of the last word. Returns 0, or 1 for an unknown code.
 */
i32 lxsplndo(i32 code, u8** out, const u8** digits, i32 language, i64 value, u8* last_kind);

VORNIK_API_END
