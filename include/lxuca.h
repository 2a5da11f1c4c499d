/**
 * The Unicode Collation Algorithm: collation names and their options, collation elements, comparison and sort keys.
 *
 * A level is named by its level word (LX_COLLATION_PRIMARY and so on) or by its level number, 1 to 4. Nothing here
 * allocates or keeps state outside the caller's records.
 */
#pragma once

#include "lx.h"
#include "lxcmp.h"
#include "lxm.h"
#include "vortypes.h"

VORNIK_API_BEGIN

/* ---- Names and parameters ---- */

/** The options of a collation. Its value bits, strength among them, are those of an lxcollid. */
typedef u32 lxucaparam;

/** Which classes of options a parsed name gave. Handles and collation ids do not carry these bits. */
enum {
  LXUCA_GIVEN_STRENGTH = 0x1,      /**< AI, CI, S1 to S4 */
  LXUCA_GIVEN_VARIABLE = 0x2,      /**< VS, VN, VB */
  LXUCA_GIVEN_BACKWARD = 0x4,      /**< BY, BN */
  LXUCA_GIVEN_NORMALISATION = 0x8, /**< NY, NN */
  LXUCA_GIVEN_E = 0x10,            /**< EN */
  LXUCA_GIVEN_CASE_FIRST = 0x20,   /**< FN, FU */
  LXUCA_GIVEN_HIRAGANA = 0x40,     /**< HY, HN */
  LXUCA_GIVEN_D = 0x80,            /**< DN */
  LXUCA_GIVEN_M = 0x200            /**< MN */
};

/** Value bits, besides the strength and LX_COLLATION_HIRAGANA. */
#define LXUCA_SHIFTED 0u             /**< VS: variable characters count on the fourth level only */
#define LXUCA_NON_IGNORABLE 0x80000u /**< VN: they count like letters */
#define LXUCA_BLANKED 0x200000u      /**< VB: they do not count */
#define LXUCA_BACKWARD 0x400000u     /**< BY: accents are compared from the end */
#define LXUCA_UNNORMALISED 0x800000u /**< NN: only recorded; text is always decomposed */
#define LXUCA_UPPER_FIRST 0x2000000u /**< FU: only recorded */
#define LXUCA_CASE_FIRST_MASK 0x6000000u
#define LXUCA_E_MASK 0x1000000u /**< the classes E, D and M have no value but 0 */
#define LXUCA_D_MASK 0x10000000u
#define LXUCA_M_MASK 0xE0000000u

enum {
  LXUCA_TAILORING_ROOM = 12,    /**< the longest tailoring name with its terminator */
  LXUCA_ALL_OPTIONS_LENGTH = 27 /**< the suffixes of all nine classes */
};

/**
 * Parses a name such as UCA0001_DUCET_S4_VB, whose "UCA" the caller has checked. 1 when it is valid, else 0 and *param
 * is 0. *version points at its four version characters and *type at its type word; the tailoring and *isroot are those
 * of lxucaParseCollationType; *namelen loses the length of the options.
 */
u32 lxucaParseCollationName(const u8* name, u64* namelen, const u8** version, const u8** type, u64* typelen,
                            u8* tailoring, u64* tailoringlen, lxucaparam* param, u32* isroot);

/** Writes the terminated name of the tailoring that a type word selects. The root types have none, and set *isroot. */
void lxucaParseCollationType(const u8* type, u64 typelen, u8* tailoring, u64* tailoringlen, u32* isroot);

/**
 * Writes the suffixes of `all` classes, or of those that differ from `defaults`, and returns their length. No
 * terminator is written, but room for one is kept. Fails with 0: *status 6 without room, 35 for a value that no option
 * expresses.
 */
u64 lxucaToParameterString(u8* out, u64 outsize, lxucaparam param, lxucaparam defaults, u32 all, u32* status);

/** The value bits of the parsed options over a sort's defaults. Shifted weighting without a strength means strength 4.
 */
lxucaparam lxucaMergeCollationParameters(lxucaparam given, lxucaparam defaults);

/** 1 when the options suit the type word. Case order is checked when `param` gave it or `checkcasefirst` asks. */
u32 lxucaValidateParameter(lxucaparam param, u32 checkcasefirst, const u8* type, u64 typelen);

/* ---- Collation elements ---- */

/** A primary weight in bits 16 to 31, a secondary in bits 6 to 15, a tertiary in bits 0 to 5. */
typedef u32 lxucace;

/** The base of the weights of a code point that a sort does not list: 0xFB40, 0xFB80 or 0xFBC0. */
u32 lxucaGetImplicitWeightBase(u32 cp);

/** Writes the two implicit elements of the first character of `n` units. Returns `secondary` in its place, << 6. */
u32 lxucaCalcImplicitKey(lxucace* pair, const u16* s, u64 n, u32 secondary);

/** Bits of the flag word that only this family reads; for the others see lxs.h. */
#define LXUCA_EXACT 0x1u    /**< convert no more than is needed, so that input positions are exact; substring mode */
#define LXUCA_TRIM_END 0x4u /**< lxucaFindTrimPosition: find the trailing ignorable characters too */

enum { LXUCA_STAGING_UNITS = 500, LXUCA_DECOMPOSED_UNITS = 2011 };

/**
 * The reader of one string's collation elements. The caller starts it by setting the fields marked (s) and by clearing
 * every other count and state; the arrays need no clearing. It points into itself, so it cannot be copied.
 */
typedef struct lxucactx {
  lxucaparam param;      /**< (s) */
  u32 flags;             /**< (s) those of a comparison; bit 31 must be clear */
  u16 common_secondary;  /**< (s) 0x20 with the sort's option 0x100, else 1 */
  u8 first_variable;     /**< (s) 1 with the sort's option 0x200, else 2 */
  u8 decomposition_mode; /**< (s) LXU_CANONICAL, and LXU_KEEP_SYLLABLES with the sort's option 0x40 */

  const u8* input;    /**< (s) shifted-out text must start with its shift byte */
  const u8* position; /**< (s) the next byte to convert */
  u64 length;         /**< (s) in bytes, or without a character set in units */
  u64 remaining;      /**< (s) of `length`, what is not converted yet */

  u16 staging[LXUCA_STAGING_UNITS]; /**< converted, not yet decomposed */
  u16* carry;                       /**< (s) `staging`; the units held back for the next conversion */
  u16 carried;

  u16 decomposed[LXUCA_DECOMPOSED_UNITS];
  u16* unit;     /**< (s) `decomposed`; the next unit to weigh */
  u16 needed;    /**< (s) 1; the units that must be available for a decision */
  u16 available; /**< the units from `unit` on */

  u32 after_variable; /**< the last element with a primary weight was variable */
  u32 trie_value;     /**< of a character that waits for the rest of a contraction */

  lxucace own_elements[21];
  const lxucace* element; /**< the next element of the current character */
  u16 element_count;      /**< those left */
  u16 quaternaries[23];   /**< one for each element, under shifted weighting at strength 4 */
  u16* quaternary;        /**< that of `element` */
  u16 quaternary_count;   /**< those produced */

  const u8* saved_positions[4]; /**< exact mode: by the number of units available, `position` at that time */

  const lxlingobj* sort;  /**< (s) */
  const u8* trie;         /**< (s) the sort's main trie */
  const lxcsobj* charset; /**< (s) null: the input is UTF-16 in the machine's byte order */
  const lxhnd* handle;    /**< (s) bound by lxuCvtToCtx */
  lxglo* area;            /**< (s) */
} lxucactx;

static_assert(sizeof(lxucactx) == 5328 && offsetof(lxucactx, unit) == 5080 && offsetof(lxucactx, sort) == 5288,
              "lxucactx");

/**
 * Replaces the context's elements by those of the next character or contraction; an ignored character has none. The
 * string is exhausted when `remaining`, `carried` and `available` are all 0. An incomplete last character is dropped.
 */
void lxucaGetKey(lxucactx* ctx);

/** Converts the next piece of the input and appends its decomposition to the available units. */
void lxucaConvertAndDecompose(lxucactx* ctx);

/** 1 when the current element has no weight on the levels up to that number. */
u32 lxucaIsIgnorable(const lxucactx* ctx, u32 level_number);

/** 1 when composition shortens the text from the character weighed last up to the last available starter. */
u32 lxucaIsComposible(const lxucactx* ctx);

/** Drops those leading elements of the current character that are ignorable up to the level. Returns how many are left.
 */
u32 lxucaSkipIgnorables(lxucactx* ctx, u32 level_word, u32 level_number);

/* ---- Comparison ----
 *
 * Results: -1 the first string sorts first, 0 equal, 2 it sorts last, 1 it sorts last because it continues the second.
 * Strings are so many bytes from a cursor's position, in the set of the first cursor's handle; the cursors do not move.
 * The consumed cells receive the bytes that were read; they may be null, and then lxoCmpStrUCA is faster.
 * `id` is the effective id of a UCA sort. Should the Unicode data
 * not load, text is weighed without being decomposed.
 */

/** Compares level by level up to the id's strength, or with LXUCA_EXACT as lxoCmpStrUCASubstring does. */
i32 lxoCmpStrUCA(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 flags, u64* aconsumed, u64* bconsumed, lxcollid id,
                 lxglo* glo);

/** Compares the weights of one level, under the options in `param`. */
i32 lxoCmpStrUCAOneLevel(u32 level_word, lxmcur* a, u64 alen, lxmcur* b, u64 blen, lxucaparam param, u32 flags,
                         u64* aconsumed, u64* bconsumed, lxcollid id, lxglo* glo);

/** Compares the secondary weights from the ends of the strings. */
i32 lxoCmpStrUCABackwardly(lxmcur* a, u64 alen, lxmcur* b, u64 blen, lxucaparam param, u32 flags, u64* aconsumed,
                           u64* bconsumed, lxcollid id, lxglo* glo);

/**
 * Matches `b` against the beginning of `a`, element by element on all levels at once. With the results 0 and 1,
 * *aconsumed is the length of the match. Leading ignorable elements of `a` fail it, unless LXS_SUBSTRING is given.
 */
i32 lxoCmpStrUCASubstring(lxmcur* a, u64 alen, lxmcur* b, u64 blen, lxucaparam param, u32 flags, u64* aconsumed,
                          u64* bconsumed, lxcollid id, lxglo* glo);

/** Compares and consumes the current elements until two differ or one context has none; with `stop`, for one step. */
i32 lxucaCmpKey(lxucactx* a, lxucactx* b, u32 level_word, u32 stop);

/** Reads on to the next element with a weight on that level: 1 when there is one. */
u32 lxucaCheckOneLevel(lxucactx* ctx, u32 level_word);

/** The secondary weights of the last ten elements read. It is empty when `oldest` is the slot after `newest`. */
typedef struct lxucaring {
  u32 total; /**< elements read */
  u16 oldest;
  u16 newest;
  u16 weights[11];
} lxucaring;

static_assert(sizeof(lxucaring) == 32, "lxucaring");

/** Empties the ring and reads whole characters into it, until at least `upto` elements were read or the string ends. */
void lxucaFillWeightBuffer(lxucactx* ctx, lxucaring* ring, u32 upto);

/**
 * 1 when the rest of the ring, or an element before it, has a secondary weight. Earlier elements are read by starting
 * the context again; the ring's total tells how many there are, so `upto` is not read.
 */
u32 lxucaCheckWeightBackwardly(lxucactx* ctx, lxucaring* ring, u32 upto);

/* ---- Sort keys and trimming ----
 *
 * To make a key: start a context, lay out the key, push the elements of every lxucaGetKey call, reverse the secondary
 * region under LXUCA_BACKWARD, and compact. Keys order bytewise as their strings do, and fit a buffer of their length.
 */

enum { LXUCA_PRIMARIES, LXUCA_SECONDARIES, LXUCA_TERTIARIES, LXUCA_QUATERNARIES, LXUCA_REGION_COUNT };

/** One level's separator and weights. Its room ends where the next region starts. */
typedef struct lxucaregion {
  u8* start;
  u8* write;
} lxucaregion;

/** A key under construction. Once compacted, it runs from the start of the first region to `end`. */
typedef struct lxucakey {
  lxucaregion regions[LXUCA_REGION_COUNT];
  u8* end;
} lxucakey;

static_assert(sizeof(lxucakey) == 72, "lxucakey");

/** Divides `n` bytes among the levels of the strength in `param`. 1, or 0 with status 6 when the separators do not fit.
 */
u32 lxucaInitKeyBufferPosition(lxucakey* key, u8* buf, u64 n, lxucaparam param, lxglo* glo);

/** Appends the weights of the context's elements. 0, or 6 at the first weight that does not fit. */
u32 lxucaPushKeyToBuffer(lxucakey* key, const lxucactx* ctx);

/** Appends the weights of one element, up to the strength in `param`. 0, or 6 at the first that does not fit. */
u32 lxucaPushWeightToBuffer(lxucakey* key, lxucace element, lxucaparam param);

/** Reverses the weights of a region, given by the address of its `start`. */
void lxucaReversSecondary(u8** region);

/** Joins the regions. At primary strength a key without weights becomes one zero byte, if there is room for it. */
void lxucaCompactKeyBuffer(lxucakey* key, lxucaparam param);

/**
 * Finds where the leading ignorable characters end and, with LXUCA_TRIM_END, where the trailing ones start (else that
 * is the end of the text). The positions are exact only with LXUCA_EXACT. Returns *trailstart.
 */
const u8* lxucaFindTrimPosition(const u8** leadend, const u8** trailstart, const u8* src, u64 srclen, u32 flags,
                                const lxhnd* hnd, lxcollid id, lxglo* glo);

VORNIK_API_END
