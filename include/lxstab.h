/** The tables behind the digit strings, roman numerals and spelled numbers of lxs.h. */
#pragma once

#include <assert.h>

#include "vortypes.h"

VORNIK_API_BEGIN

/* ---- Digits ---- */

/** The character of each digit value, with small (l) or capital (u) letters; ls is for CP930's small letters. */
typedef struct lxsdigits {
  u8 of_value[16];
} lxsdigits;

extern const lxsdigits lxscnvinIntToASCIITbl;
extern const lxsdigits lxscnvinIntToASCIITbu;
extern const lxsdigits lxscnvinIntToEBCDICTbl;
extern const lxsdigits lxscnvinIntToEBCDICTbu;
extern const lxsdigits lxscnvinIntToEBCDICTbls;

enum { LXS_NO_DIGIT = 255 };

/** The digit value of each byte, or LXS_NO_DIGIT. The Spec table is CP930's. */
typedef struct lxsdigitvalues {
  u8 of_byte[256];
} lxsdigitvalues;

extern const lxsdigitvalues lxppCodeDecToIntASCIITbl;
extern const lxsdigitvalues lxppCodeHexToIntASCIITbl;
extern const lxsdigitvalues lxppCodeDecToIntEBCDICTbl;
extern const lxsdigitvalues lxppCodeHexToIntEBCDICTbl;
extern const lxsdigitvalues lxppCodeHexToIntEBCDICTblSpec;

/* ---- Roman numerals ---- */

enum {
  LXS_ROMAN_PLACES = 4,
  LXS_ROMAN_LETTER_GROUPS = 14, /**< c, d, i, l, m, v, x and their capitals */
  LXS_ROMAN_LETTER_ROWS = 5,
  LXS_ROMAN_NUMERAL_GROUPS = 36, /**< U+2160 to U+2183 */
  LXS_ROMAN_NUMERAL_ROWS = 6
};

/** A few UTF-16 characters of a numeral. An unused row is all zero. */
typedef struct lxsromanrow {
  i32 count;
  u16 text[4];
  i32 value; /**< in the reading tables */
} lxsromanrow;

/** How each digit is written in each decimal place (ones first): `count` characters, padded with blanks. */
typedef struct lxsromandigits {
  lxsromanrow of[10][LXS_ROMAN_PLACES];
} lxsromandigits;

extern const lxsromandigits lxppToNumStrRomTbl;          /**< in small letters */
extern const lxsromandigits lxppToNumStrUnicodeRomanTbl; /**< in small roman numeral characters */

typedef struct lxsromannotation {
  i32 minimum;
  i32 maximum;
  i32 places;
  i32 reserved;
  const lxsromandigits* digits;
} lxsromannotation;

/** The notation in letters, then the one in numeral characters. */
extern const lxsromannotation lxppToNumStrIdx[2];

/** The elements that start with each letter, longer ones first. `count` is the characters of `text` after that one. */
typedef struct lxsromanletters {
  lxsromanrow groups[LXS_ROMAN_LETTER_GROUPS][LXS_ROMAN_LETTER_ROWS];
} lxsromanletters;

extern const lxsromanletters lxppFrNumStrRomTbl;
extern const i32 lxppFrNumStrRomTblLen; /**< its rows */
extern const i32 lxppFrNumStrRomTblWid; /**< the rows of a group */

/** The elements that start with each numeral character. Here `text` holds only the `count` characters that follow. */
typedef struct lxsromannumerals {
  lxsromanrow groups[LXS_ROMAN_NUMERAL_GROUPS][LXS_ROMAN_NUMERAL_ROWS];
} lxsromannumerals;

extern const lxsromannumerals lxppFrNumStrUnicodeRomTbl;
extern const i32 lxppFrNumStrUnicodeRomTblWid; /**< the rows of a group */

static_assert(sizeof(lxsromanrow) == 16 && sizeof(lxsromannotation) == 24, "roman tables");

/* ---- Number words. Every table has one block for each language; English is the only one. ---- */

enum { LXS_SPELL_LANGUAGES = 1, LXS_NO_WORD = 255 };

/** A word or an ending in `size` bytes. Appending it first removes `back_off` characters from the text so far. */
#define LXS_WORD(size)   \
  struct {               \
    u8 length;           \
    u8 back_off;         \
    char text[(size)-2]; \
  }

typedef LXS_WORD(4) lxsword4;
typedef LXS_WORD(6) lxsword6;
typedef LXS_WORD(7) lxsword7;
typedef LXS_WORD(8) lxsword8;
typedef LXS_WORD(9) lxsword9;
typedef LXS_WORD(11) lxsword11;
typedef LXS_WORD(12) lxsword12;
typedef LXS_WORD(19) lxsword19;

/** Spelling codes (see lxsplndo), ended by a zero. */
typedef struct lxsspellcodes {
  char codes[6];
} lxsspellcodes;

/** Bits of lxsspellrule.flags, for languages that inflect. */
enum {
  LXS_RULE_INFLECTS = 0x1,  /**< lxsplh2 and lxsplx change "hundred" and the group words */
  LXS_RULE_FINAL_ONE = 0x2, /**< a cardinal that ends in 01 takes `after_one` */
  LXS_RULE_SILENT_ONE = 0x4 /**< one thousand and one million are written as the group word alone */
};

typedef struct lxsspellrule {
  u16 flags;
  lxsspellcodes group; /**< how three digits are spelled */
  lxsword4 separator;
  lxsword4 after_one; /**< its length may be LXS_NO_WORD */
} lxsspellrule;

typedef struct lxsspelllanguage {
  u16 index;
  u16 charset_id; /**< of the tables' texts */
} lxsspelllanguage;

/** The patterns of the numbers 20 to 99. */
typedef struct lxsspelltens {
  lxsspellcodes of[80];
} lxsspelltens;

static_assert(sizeof(lxsspellrule) == 16 && sizeof(lxsword19) == 19, "word tables");

extern const lxsspelllanguage lxsplang;
extern const lxsspellrule lxsplrl[LXS_SPELL_LANGUAGES];
extern const i32 lxsplbr[LXS_SPELL_LANGUAGES][4];       /**< the digit positions at which the groups break */
extern const lxsword12 lxsplg[LXS_SPELL_LANGUAGES][2];  /**< "thousand", "million" */
extern const lxsword8 lxsplx[LXS_SPELL_LANGUAGES][4];   /**< their changes after one: cardinal, then ordinal */
extern const lxsword11 lxspl1[LXS_SPELL_LANGUAGES];     /**< "first" */
extern const lxsword11 lxsplh[LXS_SPELL_LANGUAGES];     /**< "hundred" */
extern const lxsword6 lxsplh2[LXS_SPELL_LANGUAGES];     /**< its change after a digit other than one */
extern const lxsword7 lxsplz[LXS_SPELL_LANGUAGES];      /**< "and" */
extern const lxsword12 lxsplq[LXS_SPELL_LANGUAGES][19]; /**< 1 to 19 */
extern const lxsword19 lxsplp[LXS_SPELL_LANGUAGES][8];  /**< 20 to 90 */
extern const lxsspelltens lxsplr2[LXS_SPELL_LANGUAGES];
extern const lxsword9 lxsplod[LXS_SPELL_LANGUAGES][19]; /**< the ordinal endings of 1 to 19 */
extern const lxsword7 lxsplop[LXS_SPELL_LANGUAGES][8];  /**< of 20 to 90 */
extern const lxsword7 lxsplog[LXS_SPELL_LANGUAGES][3];  /**< of "hundred" and the group words */
extern const lxsword6 lxsple2[LXS_SPELL_LANGUAGES][20]; /**< the ordinal suffixes of 0 to 19 written in digits */

VORNIK_API_END
