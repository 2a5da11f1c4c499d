/**
 * Unicode services: combining classes, blocks, canonical ordering, decomposition and composition.
 *
 * The character data are tables of the AL16UTF16 character set, which the lxu functions reach through a handle that
 * lxuCvtToCtx has bound. Their texts are UTF-16 in the machine's byte order and their lengths count units; a high
 * surrogate forms one character with whatever unit follows it. Nothing here allocates, and all is reentrant.
 */
#pragma once

#include "lx.h"
#include "vortypes.h"

VORNIK_API_BEGIN

/** The mode of lxuDecomposition. Any other kind applies the canonical mappings and those without a canonical rival. */
enum {
  LXU_ORDER_ONLY = 0,
  LXU_CANONICAL = 8,
  LXU_COMPATIBILITY = 9,
  LXU_KIND_MASK = 0x7F,
  LXU_KEEP_SYLLABLES = 0x80 /**< with any kind: Hangul syllables stay whole */
};

/** The result of lxuDecomposition and lxuComposition when they fail. */
#define LXU_FAILED 0xFFFFFFFFu

enum { LXU_BLOCK_COUNT = 209 };

/** The first and the last code point of each block of Unicode 6.0, ascending. Block n is at index n - 1. */
extern const u32 lxu_block_starts[LXU_BLOCK_COUNT];
extern const u32 lxu_block_ends[LXU_BLOCK_COUNT];

/** Binds a private copy of a handle to `glo` and the Unicode data. Null without an area or when the data do not load.
 */
lxhnd* lxuCvtToCtx(lxhnd* copy, lxglo* glo);

/** The units before the first zero unit. */
u32 lxuStrLen(const void* ignored, const u16* s);

/** The canonical combining class of a code point or of a packed surrogate pair, (high << 16) | low. */
u32 lxu4GCombiningClass(const lxhnd* bound, u32 c);

/** The number of the block that holds `c`; 0 between blocks, -1 above U+10FFFF. */
i32 lxu4GBlock(const void* ignored, u32 c);

/** Orders combining marks canonically in place. Only those from index `start` on move, but as far left as they must. */
void lxcsco(const lxhnd* bound, u16* buf, u32 n, i32 start);

/**
 * Decomposes and orders in[*inpos, inlen) and returns the units written. *inpos becomes -1 when the input is used up,
 * else the start of the first sequence that did not fit, from which to go on; a negative *inpos gives 0. LXU_FAILED
 * when *inpos lies beyond the input, and when the handle is not bound: then as much as fits is copied unchanged.
 */
u32 lxuDecomposition(const lxhnd* bound, u16* out, u32 outsize, const u16* in, u32 inlen, i32* inpos, u32 mode);

/**
 * Composes `n` canonically ordered units into at most `n` and returns how many. When the handle is not bound the input
 * is copied and the result is LXU_FAILED.
 */
u32 lxuComposition(const lxhnd* bound, u16* out, const u16* in, u32 n);

/** Decomposes the run of Hangul syllables at in[*inpos] and advances both positions. 0, or -1 when `out` is full. */
i32 lxujmd(u16* out, u32* outpos, u32 outsize, const u16* in, u32* inpos, u32 inlen);

/**
 * Composes the run of jamo and syllables at in[*inpos] to out[*outpos], which may be the same place. *inpos and
 * *stoppos become the end of the run. Returns the new *outpos; without input, 0, and nothing changes.
 */
u32 lxujmc(u16* out, u32* outpos, const u16* in, u32* stoppos, u32* inpos, u32 inlen);

/**
 * Composes `len` bytes of AL16UTF16, of the UTF-8 family or of UTFE and returns the bytes written; a character that the
 * end cuts is dropped. Text of any other set is copied, as it is when the Unicode data do not load. `out` needs `len`
 * bytes, and besides room for the replacement of every malformed character.
 */
u32 lxcsCompose(const lxcsobj* cs, u8* out, const u8* in, u32 len, lxglo* glo);

/** lxcsCompose in the handle's set and with the area that it was built with. */
u32 lxcscom(const lxhnd* handle, u8* out, const u8* in, u32 len);

/**
 * Composes the Hangul run at byte *pos of big-endian UTF-16 and writes it in the set `cs` at out + *outpos. *pos and
 * *stop become the end of the run; returns the new *outpos. For sets other than AL16UTF16 a jamo that does not combine
 * ends the run, and unless `final` the input's last character is left, with *pos before it, for the next call.
 */
u32 lxcsjmc(u8* out, u32* outpos, const u8* in, u32* stop, u32* pos, u32 len, u32 final, const lxcsobj* cs, lxglo* glo);

VORNIK_API_END
