/**
 * Comparing strings under a collation.
 *
 * Every comparison returns a negative number when the first string sorts first, 0 when the two are equal under the
 * collation and a positive number when the first sorts last. The magnitude is not normalised. Lengths count bytes.
 * Comparisons read these bits of the string flag word (lxs.h): binary, under the collation (lxCmpStr family only),
 * lower case (here: ignore case), base letter (here: ignore accents) and NUL-terminated. They leave the caller's
 * cursors where they were, and may run on any number of threads that each have an area of their own.
 */
#pragma once

#include "lx.h"
#include "lxm.h"
#include "vortypes.h"

VORNIK_API_BEGIN

/* Collation ids */

/** An effective collation id: the object index of a sort (0 = binary) in bits 0 to 13, its parameters above. */
typedef u32 lxcollid;

enum {
  LX_COLLATION_INDEX_MASK = 0x3FFF, /**< the object index; in an external id, the sort's id */
  LX_COLLATION_STRENGTH_MASK = 0x70000,
  LX_COLLATION_TERTIARY = 0,             /**< accents and case count */
  LX_COLLATION_PRIMARY = 0x10000,        /**< accents and case are ignored */
  LX_COLLATION_SECONDARY = 0x20000,      /**< case is ignored */
  LX_COLLATION_QUATERNARY = 0x30000,     /**< UCA sorts only: shifted punctuation counts too */
  LX_COLLATION_VARIABLE_MASK = 0x380000, /**< UCA variable weighting; 0 is "shifted" */
  LX_COLLATION_HIRAGANA = 0x8000000,     /**< UCA option HY */
  LX_COLLATION_ERROR = 16382,            /**< the effective id of a collation that could not be resolved */
  LX_COMPARE_ERROR = 0x7FFFFFFF          /**< what a comparison answers for LX_COLLATION_ERROR */
};

/** External ids that name no sort, but a collation derived from the handle's. They take no parameter bits. */
enum {
  LX_PSEUDO_COLUMN_CS = 16374, /**< binary */
  LX_PSEUDO_COLUMN_AI = 16375, /**< binary, ignoring accents */
  LX_PSEUDO_COLUMN_CI = 16376, /**< binary, ignoring case */
  LX_PSEUDO_COLUMN = 16377,    /**< binary */
  LX_PSEUDO_SORT_CS = 16378,   /**< the handle's collation, made sensitive to accents and case */
  LX_PSEUDO_SORT_AI = 16379,   /**< the handle's collation at primary strength */
  LX_PSEUDO_SORT_CI = 16380,   /**< the handle's collation at secondary strength, unless it is primary */
  LX_PSEUDO_SORT = 16381,      /**< the handle's collation */
  LX_PSEUDO_COMP = 16382,      /**< the handle's collation if it compares linguistically, else binary */
  LX_PSEUDO_BINARY = 16383     /**< binary; the one pseudo id that may carry parameter bits */
};

/** Mode bits of lxpPseudoToNamedCollation. */
enum {
  LX_PSEUDO_MODE_ANSI = 0x1,       /**< LX_PSEUDO_COMP follows the handle's ANSI comparison option */
  LX_PSEUDO_MODE_LINGUISTIC = 0x2, /**< LX_PSEUDO_COMP follows its linguistic comparison option; wins over ANSI */
  LX_PSEUDO_MODE_BINARY = 0x4,     /**< the COLUMN ids are binary, each at its own strength */
  LX_PSEUDO_MODE_CURRENT = 0x8     /**< the COLUMN ids derive from the current id; wins over BINARY */
};

/**
 * Turns an external id (a sort's id with parameter bits, or a pseudo id) into an effective one and loads its sort.
 * Fails with LX_COLLATION_ERROR: status 35 for an unknown id, the loader's status for a sort that does not load.
 */
lxcollid lxpGetInternalCollationID(const lxhnd* hnd, u32 external_id, lxglo* glo);

/** Resolves a pseudo id against `current`. An id that is none, or an unknown mode bit, gives `error` and status 35. */
lxcollid lxpPseudoToNamedCollation(lxcollid current, lxcollid binary, lxcollid error, const lxhnd* hnd, u32 pseudo_id,
                                   u32 mode, lxglo* glo);

/* Lookups in a sort */

/** The two weights of a character in a monolingual sort. */
typedef struct lxligweight {
  u8 major; /**< orders the letters; 0 for a character that only breaks ties */
  u8 minor; /**< orders the accents and cases of one letter */
} lxligweight;

/** A character that sorts as two. */
typedef struct lxligexpansion {
  u16 character;
  u16 reserved;
  lxligweight weights[2];
} lxligexpansion;

/** Two characters that sort as one. */
typedef struct lxligcontraction {
  u16 first;
  u16 second;
  lxligweight weight;
  u8 reserved[2];
} lxligcontraction;

/** Values of lxligcasing.kind. Any other value applies before its context only, and leaves the context in the text. */
enum {
  LX_CASING_ALWAYS = 1,          /**< applies whatever follows */
  LX_CASING_CONSUMES_CONTEXT = 2 /**< applies before its context only, and replaces both characters */
};

/** A special upper-case, lower-case or base-letter mapping. */
typedef struct lxligcasing {
  u16 key;
  u16 context; /**< the character that must follow */
  u16 output[3];
  u8 kind;
  u8 count; /**< output characters, 1 to 3 */
} lxligcasing;

static_assert(sizeof(lxligexpansion) == 8 && sizeof(lxligcontraction) == 8 && sizeof(lxligcasing) == 12, "");

/** The base letter of a character; the character itself when the sort has no page for it. */
u16 lxligbl(const lxlingobj* sort, u16 character);

/** The weight of a character in a table of `pages` pages of weights; 0 when its page is absent. */
u8 lxligkey(const u8* table, u16 pages, u16 character);

/** The expansion of a character, or null. */
const lxligexpansion* lxligss(const lxlingobj* sort, u16 character);

/** The contraction of a character with the next, or null. */
const lxligcontraction* lxligcs(const lxlingobj* sort, u16 character, u16 next);

/** The first special upper-case mapping of a character that applies before `next`, or null. */
const lxligcasing* lxligsu(const lxlingobj* sort, u16 character, u16 next);

/** The same for lower case. Of the ASCII characters only A to Z can have one. */
const lxligcasing* lxligsl(const lxlingobj* sort, u16 character, u16 next);

/** The same for base letters. */
const lxligcasing* lxligsbl(const lxlingobj* sort, u16 character, u16 next);

/*
 * The front ends. The plain forms use the handle's collation (for cursors, that of the first cursor's handle), the lxp
 * forms take an effective id, and the forms ending in 2 an external one, of which LX_PSEUDO_SORT and LX_PSEUDO_COMP
 * both mean the handle's collation here. An id that does not resolve gives LX_COMPARE_ERROR.
 */

/**
 * Compares byte strings that end at their length or their first NUL; note the order of the arguments. Without the
 * "under the collation" flag the bytes are compared. Single-byte text is weighed byte by byte, without expansions and
 * contractions, unless accents are ignored: then it compares as lxsCmpStr does. Under the collation, with the binary
 * sort and no NUL-terminated flag, both must be C strings: the lengths are then ignored.
 */
i32 lxCmpStr(const u8* a, const u8* b, u64 alen, u64 blen, u32 flags, const lxhnd* hnd, lxglo* glo);
i32 lxCmpStr2(const u8* a, const u8* b, u64 alen, u64 blen, u32 flags, const lxhnd* hnd, u32 external_id, lxglo* glo);
i32 lxpCmpStr(const u8* a, const u8* b, u64 alen, u64 blen, u32 flags, const lxhnd* hnd, lxcollid id, lxglo* glo);

/** Compares two buffers. An empty first string gives -1, an empty second string 2, two empty strings 0. */
i32 lxsCmpStr(const u8* a, u64 alen, const u8* b, u64 blen, u32 flags, const lxhnd* hnd, lxglo* glo);
i32 lxsCmpStr2(const u8* a, u64 alen, const u8* b, u64 blen, u32 flags, const lxhnd* hnd, u32 external_id, lxglo* glo);
i32 lxpsCmpStr(const u8* a, u64 alen, const u8* b, u64 blen, u32 flags, const lxhnd* hnd, lxcollid id, lxglo* glo);

/** Compares the texts at two cursors, as lxsCmpStr does. Clears the status first. */
i32 lxoCmpStr(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 flags, lxglo* glo);
i32 lxoCmpStr2(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 flags, u32 external_id, lxglo* glo);
i32 lxpoCmpStr(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 flags, lxcollid id, lxglo* glo);

/** Compares the text at a cursor with a buffer in the same character set. */
i32 lxoCmpNStr(lxmcur* a, u64 alen, const u8* b, u64 blen, u32 flags, lxglo* glo);
i32 lxoCmpNStr2(lxmcur* a, u64 alen, const u8* b, u64 blen, u32 flags, u32 external_id, lxglo* glo);

/** Compares the upper cases of two wide characters: -1, 0 or 1. */
i32 lxwcicx(u32 a, u32 b, const lxhnd* hnd, lxglo* glo);

/* The comparisons among which lxpoCmpStr chooses (those of the UCA sorts are in lxuca.h) */

/**
 * Binary order of multibyte text: a shorter character sorts before a longer one, and shift bytes do not count. When a
 * string ends the walk, the two cells receive the bytes walked.
 */
i32 lxoBinCmpMutl(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 flags, u64* awalked, u64* bwalked, lxcollid id,
                  lxglo* glo);

/**
 * A monolingual sort: major weights decide, minor weights break ties. `mode` is not read. Status 6 tells that the
 * area's allocate callback had no memory for a long run of minor weights, so that only the major ones are sure to have
 * counted.
 */
i32 lxoMonoCmp(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 flags, u64 mode, u64* aconsumed, u64* bconsumed,
               lxcollid id, lxglo* glo);

/**
 * Weighs one character of a monolingual sort into two-byte arrays. An expansion fills both places of both arrays, a
 * contraction the first of each, any other character only major[0]. Returns 1 when `next` was contracted with it.
 */
u32 lxphlc(u8* major, u8* minor, u16 character, u16 next, const lxlingobj* sort);

/**
 * A multilingual sort, over 1, 2 or (any other value) all `levels`. A result of 1 means that the first string equals
 * the second as far as that goes, and is longer.
 */
i32 lxoUcCmp(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 flags, u8 levels, u64* aconsumed, u64* bconsumed,
             lxcollid id, lxglo* glo);

/**
 * Moves both cursors to their first differing characters; returns 1, or 0 when there are none. offsets[0] receives the
 * offset of that character in `a`, and for multibyte text offsets[1] to [3] those of the three before it (else 0).
 */
i32 lxpFindFirstDiff(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u64 offsets[4], u32 flags, lxglo* glo);

/* The keys of the multilingual sorts: primary << 16 | secondary << 8 | tertiary */

/** What the key producer keeps for one string. Start it all zero, but with wanted = 1 and saved_keys[0] all ones. */
typedef struct lxucstate {
  u64 pending;   /**< units held when more were last asked for */
  u64 held;      /**< units in the caller's buffer */
  u64 wanted;    /**< units needed to go on: 1 once the buffer is empty, 0 while units remain */
  u64 key_count; /**< keys that the last call produced */
  u8 at_mark;    /**< this, saved_keys and composed are the caller's to use */
  u32 saved_keys[12];
  u8 history[52]; /**< the current base character and its marks, in big-endian UTF-16 */
  u64 history_length;
  u8 ended; /**< set by the caller when its string has no more characters */
  u8 composed;
} lxucstate;

static_assert(sizeof(lxucstate) == 152, "");

/** Results of lxucUC2key and lxucGetKeys. */
enum {
  LX_KEYS_UNKNOWN_TAG = 0,  /**< the table holds a value without meaning */
  LX_KEYS_DISABLED_TAG = 1, /**< the table holds a tag that the sort does not enable */
  LX_KEYS_READY = 4,
  LX_KEYS_CONTRACTION = 6,
  LX_KEYS_CONTEXT = 8,
  LX_KEYS_PRE_VOWEL = 9,
  LX_KEYS_SURROGATE = 10,
  LX_KEYS_JAMO = 11
};

/**
 * Keys the head of a buffer of state->held units, and removes the units it used. `keys` (room for 100) receives the
 * keys and a zero, state->key_count their number. A result other than READY and CONTEXT names what needs
 * state->wanted more units (or state->ended) before the next call. JAMO is also the result when jamo were composed in
 * the buffer, to be keyed by the next call, and when one that composes with nothing was keyed as unmapped.
 */
u64 lxucGetKeys(const lxlingobj* sort, lxucstate* state, u16* units, u32* keys, const lxhnd* hnd, lxglo* glo);

/** Looks one unit up: its keys and READY, or else the kind of character it is, with its table value in keys[0]. */
u64 lxucUC2key(const lxlingobj* sort, const u16* unit, u32* keys, u64* count);

/**
 * The key of a big-endian `character` after `context` (two big-endian units, cleared when no entry names them).
 * Returns 0, or 1 when the character's key does not depend on its context.
 */
u64 lxucCsKey(const lxlingobj* sort, u8* context, const u8* character, u32* keys);

/** Keys and removes the contraction at the head of a buffer. Without a state or units it only clears `consumed`. */
void lxucConKey(const lxlingobj* sort, lxucstate* state, u32* keys, u16* units, u64* consumed);

/**
 * Reads up to `count` characters at a cursor as at most room - 1 UTF-16 units, lower-cased, folded or as base letters
 * as the flags ask; characters that this deletes are passed over. Advances the cursor by `consumed` bytes and returns
 * the units written: 0 at the end of the text.
 */
u64 lxucom2u(u16* out, u64 room, lxmcur* cursor, u64* consumed, u64 count, u32 flags, lxcollid id, lxglo* glo);

/* The sorts implemented in code */

/** Makes a key whose byte order is the sort's order and returns its length; 0 with status 6 when it does not fit. */
typedef u64 lxsfkeymaker(u8* out, u64 outsize, const u8* in, u64 inlen, const lxhnd* hnd, lxglo* glo);

/** Compares the texts at two cursors. Status 6 tells that there was no memory for their keys. */
typedef i32 lxsfcomparer(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 ignore_case, u32 nul_terminated, lxglo* glo);

/** A slot of lxsftb. */
typedef union lxsfslot {
  lxsfkeymaker* key_maker;
  lxsfcomparer* comparer;
} lxsfslot;

/** Slot 0 is empty; then, in the order below, each sort's key maker (odd slots) and comparer (even slots). */
extern const lxsfslot lxsftb[11];
extern const u64 lxsftb_size;

/** Thai dictionary order: a leading vowel sorts after its consonant, tone marks break ties. Needs 2 * inlen + 1 bytes.
 */
lxsfkeymaker lxsmdth;
lxsfcomparer lxscdth;

/** Thai telephone order, which follows the same rules. */
lxsfkeymaker lxsmtth;
lxsfcomparer lxsctth;

/** Kana order: only kana, Latin letters and digits weigh. Status 20 for a mark with nothing before it, or a cut text.
 */
lxsfkeymaker lxsmdja;
lxsfcomparer lxscdja;

/** Canadian French order: letters, then accents from the end of the text, then case, then punctuation. */
lxsfkeymaker lxsmdcf;
lxsfcomparer lxscdcf;

/** Code point order. The key maker needs 2 * inlen + 1 bytes. */
lxsfkeymaker lxsmasc;
lxsfcomparer lxscasc;

/** A comparison by keys, as the scratch callbacks below receive it. */
typedef struct lxsfctx {
  u64 alen;
  u64 aroom; /**< bytes for the key of `a` */
  u64 blen;
  u64 broom;
  lxmcur* a;
  lxmcur* b;
  lxglo* glo;
  i32 result; /**< out: the order of the two keys over the length of the shorter */
} lxsfctx;

/** Callbacks for slmaacb that make and compare the two keys in a scratch of aroom + broom bytes. */
void lxscdtc(void* context, void* scratch);
void lxscttc(void* context, void* scratch);
void lxscdjc(void* context, void* scratch);

/**
 * Callbacks for slmaacb that lower-case both texts into a scratch of alen + blen bytes and compare their keys. They
 * leave the lengths of the lower cases in the context.
 */
void lxscdtl(void* context, void* scratch);
void lxscttl(void* context, void* scratch);
void lxscdjl(void* context, void* scratch);

VORNIK_API_END
