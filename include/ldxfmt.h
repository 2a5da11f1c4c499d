/**
 * Date format models from within: the items of a compiled format, the tables of the elements, and the scanner behind
 * ldxsti and ldxsto (ldx.h).
 */
#pragma once

#include "ldx.h"

VORNIK_API_BEGIN

/**
 * An item of a compiled format: an element with its modifiers, a literal with its kind and followed by its text, or
 * the end with the last fill state. Literal text is in the handle's character set, but UTF-8 for a UTF-16 handle.
 */
typedef struct ldxfmtitem {
  u8 code;
  u8 modifiers;
} ldxfmtitem;

/** The item codes. */
enum {
  LDX_ITEM_END = 0,
  LDX_ITEM_CC,
  LDX_ITEM_SCC,
  LDX_ITEM_I,
  LDX_ITEM_Y,
  LDX_ITEM_IY,
  LDX_ITEM_YY,
  LDX_ITEM_IYY,
  LDX_ITEM_YYY,
  LDX_ITEM_IYYY,
  LDX_ITEM_YYYY = 10,
  LDX_ITEM_Y_YYY, /**< Y,YYY */
  LDX_ITEM_SYYYY,
  LDX_ITEM_SY_YYY, /**< SY,YYY */
  LDX_ITEM_YEAR,
  LDX_ITEM_SYEAR,
  LDX_ITEM_Q,
  LDX_ITEM_MM,
  LDX_ITEM_IW,
  LDX_ITEM_WW,
  LDX_ITEM_W = 20,
  LDX_ITEM_D,
  LDX_ITEM_DD,
  LDX_ITEM_DDD,
  LDX_ITEM_HH24,
  LDX_ITEM_HH12, /**< also HH */
  LDX_ITEM_MI,
  LDX_ITEM_SS,
  LDX_ITEM_SSSSS,
  LDX_ITEM_J,
  LDX_ITEM_MONTH = 30,
  LDX_ITEM_MON,
  LDX_ITEM_DAY,
  LDX_ITEM_DY,
  LDX_ITEM_AM,        /**< also PM */
  LDX_ITEM_AM_DOTTED, /**< A.M., P.M. */
  LDX_ITEM_AD,        /**< also BC */
  LDX_ITEM_AD_DOTTED, /**< A.D., B.C. */
  LDX_ITEM_RM,
  LDX_ITEM_FM, /**< never compiled: it toggles LDX_MODIFIER_FILL */
  LDX_ITEM_RR = 40,
  LDX_ITEM_RRRR,
  LDX_ITEM_FX,
  LDX_ITEM_E,
  LDX_ITEM_EE,
  LDX_ITEM_NYYYY,
  LDX_ITEM_LITERAL = 46, /**< plus the length of its text */
  LDX_ITEM_DL,           /**< these three are never compiled: the territory's formats take their place */
  LDX_ITEM_DS,
  LDX_ITEM_TS,
};

/** The modifiers of an element. */
enum {
  LDX_MODIFIER_ORDINAL = 0x01, /**< TH */
  LDX_MODIFIER_SPELLED = 0x02, /**< SP */
  LDX_MODIFIER_INITCAP = 0x04,
  LDX_MODIFIER_CAPITALS = 0x08,
  LDX_MODIFIER_FILL = 0x10, /**< FM is not in effect */
};

/** The kinds of literal. */
enum { LDX_LITERAL_QUOTED = 1, LDX_LITERAL_BLANKS = 2, LDX_LITERAL_PUNCTUATION = 4 };
enum { LDX_LITERAL_MAX = 209 /**< bytes of text */ };

/* Tables */

/** A row of a keyword table. Tables are sorted by name and end with a row of zeros. */
typedef struct ldxkeyword {
  u8 name[7]; /**< in capitals, zero-padded */
  u8 length;  /**< the characters that a match consumes */
  u32 value;
} ldxkeyword;

/** The element names with their codes, in ASCII and in EBCDIC. */
extern const ldxkeyword ldxfda[55], ldxfde[55];

/** The suffixes with their modifiers, in ASCII and in EBCDIC. */
extern const ldxkeyword ldxfdx[5], ldxfdy[5];

/** "A.D." and "A.M." with the value 0, "B.C." and "P.M." with 1, in ASCII and in EBCDIC. */
extern const ldxkeyword ldxpaa[5], ldxpae[5];

/** For each letter from A to Z, the first element name that starts with it, or LDX_NO_KEYWORD. */
extern const i32 ldxfdi[26];
enum { LDX_NO_KEYWORD = 0x7FFFFFFF };

/** For each item code up to LDX_ITEM_LITERAL, the first element name that spells it, or -1. */
extern const i32 ldxfdci[47];

/** What an element may hold. For a name from the language, the range is that of its NLS items. */
typedef struct ldxattributes {
  u16 error; /**< for a value out of range */
  i16 minimum;
  i32 maximum;
  u32 flags;
} ldxattributes;

enum {
  LDX_ELEMENT_WIDTH = 0x0F, /**< in characters; for month and day names, their longest-name item less 93 */
  LDX_ELEMENT_GROUPED = 0x10,
  LDX_ELEMENT_SIGNED = 0x20,
  LDX_ELEMENT_UNPADDED = 0x40,
  LDX_ELEMENT_NAME = 0x80, /**< no number: it takes no suffix */
};

/** The attributes by item code. */
extern const ldxattributes ldxfcd[51];

/** Elements of which an input format may hold only one. */
typedef struct ldxconflict {
  u64 error;
  const u8* codes; /**< ends with 0 */
} ldxconflict;

/** The conflicts in the order in which they are reported; the last row has no list. */
extern const ldxconflict ldxpmxa[10];
extern const u8 ldxpme1[3], ldxpme2[9], ldxpme3[3], ldxpme4[3], ldxpme5[3], ldxpme6[5], ldxpme7[4], ldxpme8[4],
    ldxpme9[6];

static_assert(sizeof(ldxkeyword) == 12 && sizeof(ldxattributes) == 12 && sizeof(ldxconflict) == 16, "fixed layouts");

/* The scanner */

/** Suspends a format while the text of its DL, DS or TS is scanned. Clear `active` before the first item. */
typedef struct ldxsnfexp {
  u32 active;
  u64 remaining;
  const u8* position;
  const u8* start; /**< of the item in which the format was suspended */
  u8 text[100];
} ldxsnfexp;

/**
 * Compiles the next item of a format (a literal that starts with blanks makes two), advances the four cells and returns
 * its code, LDX_ITEM_LITERAL for any literal. The fill state is the context's `scanner_state`. Raises as ldxsto does.
 */
i32 ldxsnf(ldxctx* ctx, const u8** position, u64* remaining, ldxfmt** out, u64* room, ldxsnfexp* expansion);

/**
 * ldxsnf over plain bytes with the tables of the context's handle or, when `byte_mode` is 0, over big-endian UTF-16
 * with those of `scan_handle`, its literals converted to `target_set`, the character set of `target_handle`. `ascii`
 * is 0 for the names and special characters of EBCDIC.
 */
i32 ldxsnfcom(ldxctx* ctx, const u8** position, u64* remaining, ldxfmt** out, u64* room, lxhnd* scan_handle,
              lxhnd* target_handle, const lxcsobj* target_set, u32 byte_mode, u32 ascii, ldxsnfexp* expansion);

/** The longest keyword from `first` on that the text starts with, in any case; null when there is none. */
const ldxkeyword* ldxmfn(ldxctx* ctx, const void* text, u64 length, const ldxkeyword* first);

/** ldxmfn over big-endian UTF-16, with the upper-case table of `handle`. */
const ldxkeyword* ldxmfnu(ldxctx* ctx, const void* text, u64 length, const ldxkeyword* first, lxhnd* handle);

VORNIK_API_END
