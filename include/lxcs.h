/* Character sets: the object that describes one, and what it answers about a single character. */
#pragma once

#include "lx.h"
#include "vortypes.h"

VORNIK_API_BEGIN

struct lxmcur;

/** The character sets that the library tells apart by id. */
enum {
  LXCS_ID_US7ASCII = 1,
  LXCS_ID_REPERTOIRE_INDEX = 799, /**< two-byte codes that number the characters of all single-byte sets */
  LXCS_ID_EUC_JP = 830,
  LXCS_ID_CP930 = 835,
  LXCS_ID_EUC_KR = 840,
  LXCS_ID_GB2312 = 850,
  LXCS_ID_GB18030 = 854,
  LXCS_ID_CNS_11643 = 863,
  LXCS_ID_UTF8 = 871, /**< a supplementary character is two three-byte surrogate halves */
  LXCS_ID_UTFE = 872, /**< UTF-EBCDIC over UTF-16 units */
  LXCS_ID_AL32UTF8 = 873,
  LXCS_ID_NATIVE_UTF16 = 1000, /**< UTF-16 in the machine's byte order */
  LXCS_ID_AL16UTF16 = 2000,
  LXCS_ID_AL16UTF16LE = 2002,
  LXCS_ID_ISO2022JP_FULLKANA = 9994,
  LXCS_ID_ISO2022JP_HALFKANA = 9995,
  LXCS_ID_HZ = 9996,
  LXCS_ID_ISO2022KR = 9997,
  LXCS_ID_ISO2022CN = 9998,
  LXCS_ID_ISO2022JP = 9999
};

/** What kind of set an object describes. */
typedef u32 lxcsflags;
enum {
  LXCS_FLAG_ASCII_BASED = 0x1,
  LXCS_FLAG_ALTERNATE = 0x2,            /**< an alternate single-byte set, with a display table */
  LXCS_FLAG_SHIFT_SENSITIVE = 0x4,      /**< shift bytes switch between one-byte and `width`-byte characters */
  LXCS_FLAG_HANDLE_MARK = 0x8,          /**< only copied into language handles */
  LXCS_FLAG_CASE_DELTAS = 0x10,         /**< the case sub-tables hold 16 deltas instead of pairs */
  LXCS_FLAG_COMPOSITE = 0x80,           /**< an ISO 2022-style set made of component sets; it has no tables */
  LXCS_FLAG_WIDE_TABLES = 0x100,        /**< big-endian UTF-16: the 256-entry tables describe U+0000 to U+00FF */
  LXCS_FLAG_DECODE_TRIE = 0x800,        /**< the table towards Unicode is a trie, not a matrix */
  LXCS_FLAG_FIXED_WIDTH = 0x2000,       /**< every character is `width` bytes long */
  LXCS_FLAG_UTF8_FAMILY = 0x4000,       /**< a six-byte character is two surrogate halves and counts as two */
  LXCS_FLAG_UTF8_BASED = 0x8000,        /**< UTF-8, except for two ranges that table sets map themselves */
  LXCS_FLAG_BYTEWISE_ORDER = 0x10000,   /**< texts may be compared byte by byte */
  LXCS_FLAG_ASCII_COMPATIBLE = 0x20000, /**< a character that starts below 0x80 is that ASCII character */
  LXCS_FLAG_SUPPLEMENTARY = 0x10000000  /**< the mapping tables reach beyond the Basic Multilingual Plane */
};

/** The bits of a class word (of a first byte) and of a type word (of a multibyte character). */
enum {
  LXCS_CLASS_TRAIL_COUNT = 0x3, /**< class words only: the bytes that follow this first byte */
  LXCS_CLASS_UPPER = 0x4,
  LXCS_CLASS_LOWER = 0x8,
  LXCS_CLASS_WIDE = 0x10, /**< two display columns */
  LXCS_CLASS_DIGIT = 0x20,
  LXCS_CLASS_SPACE = 0x40,
  LXCS_CLASS_PUNCTUATION = 0x80,
  LXCS_CLASS_CONTROL = 0x100,
  LXCS_CLASS_HEX_DIGIT = 0x200,
  LXCS_CLASS_BLANK = 0x400,
  LXCS_CLASS_LETTER = 0x800,
  LXCS_CLASS_ALPHANUMERIC = 0x820
};

enum {
  LXCS_SLOT_COUNT = 48,
  LXCS_MAX_CHAR_BYTES = 6,          /**< the room that every lxcsu2m converter needs */
  LXCS_WIDTH_AMBIGUOUS = 3,         /**< a display width that depends on the language */
  LXCS_NO_DIGIT_VALUE = 0x7FFFFFFF, /**< lxcsugnv of a character that has none */
  LXCS_LENGTH_FROM_TWO_BYTES = 0x1  /**< lxcgbgwt: do not look at the second half of a pair */
};

/** Which replacement stands for a character that a set lacks. Every value above 2 acts as 2. */
enum {
  LXCS_REPLACE_BY_VALUE = 0, /**< the multibyte replacement from U+3000 on, else the single-byte one */
  LXCS_REPLACE_SINGLE_BYTE = 1,
  LXCS_REPLACE_MULTIBYTE = 2
};

/**
 * A character set: read-only, shared by all threads, followed by the data of its sub-tables.
 *
 * The built-in objects 799, 1000 and 2002 and the composite sets end early: 1000 before `classes`, 2002 after it; 799
 * and the composites keep other things from there on. A code is a character's bytes read as a big-endian number.
 */
typedef struct lxcsobj {
  lxobjhdr header;
  u16 id;
  u16 item_number; /**< answered as a numeric item of a handle */
  lxcsflags flags;
  u16 trail_count; /**< matrix sets: trail byte values per lead byte */
  u16 reserved1[3];
  u8 first_twin; /**< the single bytes from here to `last_twin` have a multibyte twin */
  u8 last_twin;
  u8 replacement_byte; /**< 0: none */
  union {
    u8 first_lead; /**< matrix sets */
    u8 last_trail; /**< trie sets: the largest last byte of a character */
  };
  u8 first_trail; /**< the smallest last byte of a multibyte character */
  u8 shift_in;
  u8 shift_out;
  u8 width;     /**< bytes of the longest character; in a shift-sensitive set, of every shifted-out one */
  u8 last_lead; /**< matrix sets */
  u8 reserved2[5];
  u16 reserved3;
  u32 replacement_code; /**< the multibyte replacement; 0: none */
  u32 pad_code;
  u32 wildcard_one;
  u32 wildcard_any;
  u16 classes[256]; /**< by first byte */
  // C++ has no anonymous struct: marked, GCC and Clang take this one as C does.
  __extension__ union {
    struct {
      u8 upper[256];
      u8 lower[256];
    };
    u16 properties[256]; /**< AL16UTF16: of U+0000 to U+00FF */
  };
  union {
    u16 to_unicode[256]; /**< of each one-byte character */
    u16 wide_upper[256]; /**< with LXCS_FLAG_WIDE_TABLES */
  };
  union {
    u16 repertoire_codes[256]; /**< single-byte sets: the code of each byte in set 799 */
    u16 wide_lower[256];       /**< with LXCS_FLAG_WIDE_TABLES */
  };
  u16 counts[LXCS_SLOT_COUNT];
  u32 offsets[LXCS_SLOT_COUNT]; /**< from the end of this record; a sub-table ends where the next one starts */
} lxcsobj;
static_assert(sizeof(lxcsobj) == 2476 && offsetof(lxcsobj, id) == 92 && offsetof(lxcsobj, first_twin) == 108 &&
                  offsetof(lxcsobj, replacement_code) == 124 && offsetof(lxcsobj, classes) == 140 &&
                  offsetof(lxcsobj, lower) == 908 && offsetof(lxcsobj, properties) == 652 &&
                  offsetof(lxcsobj, to_unicode) == 1164 && offsetof(lxcsobj, counts) == 2188,
              "the layout of a character-set data file");

/* ---- Lengths ---------------------------------------------------------------------------------------------------- */

/**
 * The bytes of the character at `s`, of which `avail` are there; the answer may exceed `avail`. A surrogate pair is one
 * character of 4 or 6 bytes, which LXCS_LENGTH_FROM_TWO_BYTES in `flags` decides on the first half alone.
 */
u16 lxcgbgwt(const lxcsobj* cs, const u8* s, u64 avail, u32 flags);
/** The length by the GB18030 rule: 4 when a digit follows a lead byte, even if fewer than four bytes are there. */
u16 lxcgbgwt2(const lxcsobj* cs, const u8* s, u64 avail);
/** lxcgbgwt2 over a class table. */
u16 lxcgbgwt3(const u16* classtab, const u8* s, u64 avail);

/* ---- Classes and widths. The character at `s` must be whole; what a set does not list is "absent" (0). ----------- */

/** The type word of the multibyte character at `s` in a trie; 0 when absent. */
u16 lxcsgmt(const u8* s, const u8* trie);
/** The class or type word of the multibyte character at `s`. In AL16UTF16 a high surrogate begins one of four bytes. */
u16 lxcsgmc(const lxcsobj* cs, const u8* s);
/** The type word of a GB18030 character; LXCS_CLASS_WIDE for a four-byte one that is not listed. */
u16 lxcgbgmt(const lxcsobj* cs, const u8* s, u32 nbytes);
/** The display columns of the character at `s`: 1, 2 (also when it is not listed) or LXCS_WIDTH_AMBIGUOUS. */
u16 lxcsgmw(const lxcsobj* cs, const u8* s);
/** The display columns of a GB18030 character. */
u16 lxcgbgmw(const lxcsobj* cs, const u8* s, u64 avail);
/** The property word of a big-endian UTF-16 unit; bits 6 and 7 are its display width. */
u16 lxcsugpv(const lxcsobj* cs, const u8* s);

/* ---- Case, twins and values ------------------------------------------------------------------------------------- */

/** Writes the upper case of one multibyte character (itself when it has none) and returns its length, at most 4. */
u16 lxcsmup(const lxcsobj* cs, u8* out, const u8* in, u32 nbytes);
/** Writes the lower case of one multibyte character (itself when it has none) and returns its length, at most 4. */
u16 lxcsmlo(const lxcsobj* cs, u8* out, const u8* in, u32 nbytes);
/** The code of the upper case of the character with code `wc`. */
u32 lxcswup(const lxcsobj* cs, u32 wc);
/** The code of the lower case of the character with code `wc`. */
u32 lxcswlo(const lxcsobj* cs, u32 wc);

/** The single byte whose multibyte twin (its full-width shape) is the character at `s`; 0 when there is none. */
u8 lxcsm2s(const lxcsobj* cs, const u8* s, u32 nbytes);
/** Writes the multibyte twin of `byte` and returns its length; 0 for a byte outside the set's range of twins. */
u16 lxcss2m(const lxcsobj* cs, u8* out, u32 byte);

/** The numeric value of a character; INT64_MAX when it has none. */
i64 lxcsugnv2(const lxcsobj* cs, const u8* s, u32 nbytes);
/** The numeric value of a character; LXCS_NO_DIGIT_VALUE when it has none or one beyond 31 bits. */
i32 lxcsugnv(const lxcsobj* cs, const u8* s, u32 nbytes);
/** The canonical combining class of a character; 0 when it is not listed. */
u16 lxcsugcm(const lxcsobj* cs, const u8* s, u32 nbytes);

/**
 * The characters of the zero-terminated name under `name` when, regardless of case, the text under `text` begins with
 * it; else 0. Moves `name` and leaves `text` as it is.
 */
u32 lxipfx(const struct lxmcur* text, struct lxmcur* name, const u16* classtab, lxglo* glo);

/* ---- One character towards Unicode ------------------------------------------------------------------------------ */
/*
 * A Unicode value is a UTF-16 unit or a packed surrogate pair, (high << 16) | low. Each converter takes one whole
 * character of two bytes or more (one-byte characters are in `to_unicode`) and answers U+FFFD for what it cannot
 * decode. The converter is chosen by the set's id; other sets take UTF32 with LXCS_FLAG_SUPPLEMENTARY, else x.
 */

/** Table sets within the Basic Multilingual Plane. */
u32 lxcsm2ux(const lxcsobj* cs, const u8* s, u32 nbytes);
/** Table sets with supplementary characters. */
u32 lxcsm2uUTF32(const lxcsobj* cs, const u8* s, u32 nbytes);
/** Two or three bytes, or six for a pair. Accepts overlong two-byte forms and lone surrogates. */
u32 lxcsm2uUTF8(const lxcsobj* cs, const u8* s, u32 nbytes);
/** Two to four bytes. Accepts overlong two-byte forms. */
u32 lxcsm2uAL32UTF8(const lxcsobj* cs, const u8* s, u32 nbytes);
/** Two to four bytes, one UTF-16 unit. */
u32 lxcsm2uUTFE(const lxcsobj* cs, const u8* s, u32 nbytes);
/** One big-endian unit, or two as a pair; nothing is checked. */
u32 lxcsm2uAL16UTF16(const lxcsobj* cs, const u8* s, u32 nbytes);
/** One little-endian unit, or two as a pair; nothing is checked. */
u32 lxcsm2uAL16UTF16LE(const lxcsobj* cs, const u8* s, u32 nbytes);
/** Two or four bytes. */
u32 lxcsm2uGB18030(const lxcsobj* cs, const u8* s, u32 nbytes);
/** Any GB18030 character, one-byte ones included. */
u32 lxcgbt2u(const lxcsobj* cs, const u8* s, u32 nbytes);

/* ---- One character towards bytes -------------------------------------------------------------------------------- */
/*
 * Each converter writes one character into `out` (LXCS_MAX_CHAR_BYTES of room) and returns its length. A value that
 * the set lacks becomes the replacement that `mode` chooses. Writing a replacement, U+FFFD included, sets the lossy
 * mark of `glo`. The sets 799 and 1000 have no converter: status 7 and 0 bytes.
 */

/** Table sets within the Basic Multilingual Plane; takes the low 16 bits of `ucs`. */
u16 lxcsu2mx(const lxcsobj* cs, u8* out, u32 ucs, u32 mode, lxglo* glo);
/** Table sets with supplementary characters. */
u16 lxcsu2mUTF32(const lxcsobj* cs, u8* out, u32 ucs, u32 mode, lxglo* glo);
/** A pair takes six bytes; a lone surrogate is written as it is. */
u16 lxcsu2mUTF8(const lxcsobj* cs, u8* out, u32 ucs, u32 mode, lxglo* glo);
/** A pair takes four bytes; a lone surrogate is replaced. */
u16 lxcsu2mAL32UTF8(const lxcsobj* cs, u8* out, u32 ucs, u32 mode, lxglo* glo);
/** One unit; a pair is replaced, so pass its halves one by one. */
u16 lxcsu2mUTFE(const lxcsobj* cs, u8* out, u32 ucs, u32 mode, lxglo* glo);
/** One big-endian unit, or two for a pair. */
u16 lxcsu2mAL16UTF16(const lxcsobj* cs, u8* out, u32 ucs, u32 mode, lxglo* glo);
/** One little-endian unit, or two for a pair. */
u16 lxcsu2mAL16UTF16LE(const lxcsobj* cs, u8* out, u32 ucs, u32 mode, lxglo* glo);
/** One, two or four bytes. */
u16 lxcsu2mGB18030(const lxcsobj* cs, u8* out, u32 ucs, u32 mode, lxglo* glo);
/** Chooses the converter that belongs to `cs`, whatever set it is, and calls it. */
u16 lxcgbu2t(const lxcsobj* cs, u8* out, u32 ucs, u32 mode, lxglo* glo);
/** Writes the set's replacement for `ucs` and sets the lossy mark. */
u16 lxcsureplace(const lxcsobj* cs, u8* out, u32 ucs, u32 mode, lxglo* glo);
/** Looks a 16-bit value up under one table of 256 page entries; 0 bytes when it is not mapped. */
u16 lxcsu22m(const u8* level1, u32 ucs16, u8* out);

/* ---- GB18030 and composite sets --------------------------------------------------------------------------------- */

/** Writes the four GB18030 bytes whose linear index, ((b0 * 10 + b1) * 126 + b2) * 10 + b3, is `linear`. */
void lxcgbunLinear(u32 linear, u8* out);

/** What lx2seq looks for. */
enum { LXCS_SEQ_DESIGNATION = 0, LXCS_SEQ_SHIFT = 1, LXCS_SEQ_INTERNAL_FORM = 2 };
/**
 * Finds the first component of a composite set that the bytes at `s` select, stores its number in `*index` and returns
 * 1; 0 when there is none. A sequence that `avail` cuts short matches by its beginning.
 */
u32 lx2seq(const lxcsobj* composite, const u8* s, u8* index, u8 mode, u64 avail);
/** 1, with the id of the first component's set in `*id`, when text in `cs` can go through that one set; else 0. */
u32 lxmatch(const lxcsobj* cs, const lxcsobj* composite, u16* id);

/* ---- Tables ----------------------------------------------------------------------------------------------------- */

/** A run of Unicode values whose four-byte GB18030 forms are consecutive; offsets count from 81 30 81 30. */
typedef struct lxcgbrange {
  u32 first_ucs;
  u32 last_ucs;
  u16 first_offset;
  u16 last_offset;
} lxcgbrange;
static_assert(sizeof(lxcgbrange) == 12, "a GB18030 range");

/** The 206 four-byte ranges of the Basic Multilingual Plane in ascending order, then a record of zeros. */
extern const lxcgbrange lxcgbMaping[207];
/** The number of set bits of each 4-bit value. */
extern const u8 lxcsbm[16];
/** The mask of the n low bits. */
extern const u8 lxcsbmr[8];
/** From an EBCDIC byte to the intermediate byte of UTF-EBCDIC. */
extern const u8 lxcse2i[256];
/** From an intermediate byte of UTF-EBCDIC to the EBCDIC byte. */
extern const u8 lxcsi2e[256];

VORNIK_API_END
