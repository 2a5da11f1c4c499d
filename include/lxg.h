/*
 * Conversion of text between character sets: whole, in pieces, or bounded by character counts.
 *
 * Conversion never fails on data. What cannot be decoded or encoded becomes the replacement character and sets the
 * lossy mark of the NLS global area; the reason a call stopped is left in the area's status. No call reads past its
 * source or writes past its room. "Units" are UTF-16 units in the machine's byte order.
 */
#pragma once

#include "lx.h"
#include "lxcs.h"
#include "vortypes.h"

VORNIK_API_BEGIN

/* ---- Whole buffers ---------------------------------------------------------------------------------------------- */

/**
 * Converts whole characters while they fit and returns the bytes written; `glo` receives the bytes consumed and the
 * characters produced. Status 6: the room ended first; 34: the source ends inside a character; 8: a set is null and the
 * bytes were copied; 500: a buffer of set 1000 is misaligned. With set 1000 on a side, a `dstsize` of 0 counts.
 */
u64 lxgcnv(void* dst, const lxcsobj* dstcs, u64 dstsize, const void* src, const lxcsobj* srccs, u64 srclen, lxglo* glo);
/** lxgcnv with flags for lxgt2u and lxgu2t, which convert when a side is set 1000. */
u64 lxgcnvb(void* dst, const lxcsobj* dstcs, u64 dstsize, const void* src, const lxcsobj* srccs, u64 srclen, u16 flags,
            lxglo* glo);
/** The destination bytes that one source byte can take at worst; 0 with status 7 when a set is null. */
u64 lxgratio(const lxcsobj* dstcs, const lxcsobj* srccs, lxglo* glo);

/** Flags of lxgt2u and lxgu2t. */
enum {
  LXG_FLAG_NO_SPLIT = 0x2,    /**< with LXG_FLAG_PIECEWISE: the character that does not fit is lost */
  LXG_FLAG_CHECKED = 0x100,   /**< the caller has cleared the status and the lossy mark; a room of 0 does not count */
  LXG_FLAG_PIECEWISE = 0x1000 /**< lxgu2t: a last high surrogate waits; a character that does not fit is split */
};

/** Converts text to units and returns their number; `dstunits` 0 only counts. Status 7 for null, 799 and 1000. */
u32 lxgt2u(u16* dst, u32 dstunits, const u8* src, const lxcsobj* srccs, u32 srclen, u32 flags, lxglo* glo);
/** Converts units to text and returns its bytes; `dstsize` 0 only counts. The consumed count is in units. */
u32 lxgu2t(u8* dst, const lxcsobj* dstcs, u32 dstsize, const u16* src, u32 srcunits, u32 flags, lxglo* glo);

/* ---- Pieces ----------------------------------------------------------------------------------------------------- */

/** Where a piece stands in its text. */
typedef u16 lxgpiecemode;
enum {
  LXG_PIECE_MORE = 0, /**< more input follows */
  LXG_PIECE_LAST = 1, /**< the input ends here; output that does not fit still waits for another call */
  LXG_PIECE_FINAL = 2 /**< no call follows: a character that does not fit is lost, and all state is cleared */
};

/**
 * Converts one piece of a text, moves `*src` and lowers `*srclen` by what it took, and returns the bytes written.
 * Characters split by the end of a piece or of the room, and shift states, wait in `glo`, which therefore serves one
 * text at a time. After status 6 call again with the rest, which may be empty. Returns -1 with status 7 (a set is
 * null or the pair is not convertible), 500 (misaligned units) or 6 (a final call has no room for what waits).
 */
i64 lxgcvp(u8* dst, const lxcsobj* dstcs, u32 dstsize, const u8** src, const lxcsobj* srccs, u32* srclen, u16 mode,
           lxglo* glo);

/* ---- Bounded by bytes and characters ---------------------------------------------------------------------------- */
/*
 * Each count bounds its side on entry and tells what was consumed or written on return; a null character count sets no
 * bound. In the UTF-16 sets and in UTF8 a supplementary character counts as two. ISO 2022 sets are refused: status 7.
 */

/** How a set encodes its characters. */
typedef u32 lxgfamily;
enum {
  LXG_FAMILY_OF_SET = 0, /**< derive the family from the set */
  LXG_FAMILY_SINGLE_BYTE = 1,
  LXG_FAMILY_MULTIBYTE = 2,
  LXG_FAMILY_SHIFT_SENSITIVE = 3,
  LXG_FAMILY_NATIVE_UTF16 = 4,
  LXG_FAMILY_AL16UTF16 = 5,
  LXG_FAMILY_AL32UTF8 = 6,
  LXG_FAMILY_AL16UTF16LE = 7,
  LXG_FAMILY_GB18030 = 8
};
/** Added to the family of lxgu2tc: more source follows, so a last high surrogate is left alone. */
#define LXG_FAMILY_MORE_FOLLOWS 0x80000000u

/** lxgcnv within four counts. A cut last character is consumed, with status 34. The reserved arguments are not read. */
u64 lxgcnvc(u8* dst, const lxcsobj* dstcs, u64* dstlen, u64* dstchars, const u8* src, const lxcsobj* srccs, u64* srclen,
            u64* srcchars, u64 reserved1, u64 reserved2, lxglo* glo);
/** Text to units; returns the units written. Without a non-zero destination count it only counts. */
u32 lxgt2uc(u16* dst, u32* dstlen, u32* dstchars, const u8* src, const lxcsobj* srccs, u32* srclen, u32* srcchars,
            u32 family, lxglo* glo);
/** Units to text; returns the bytes written. Without a non-zero destination count it only counts. */
u32 lxgu2tc(u8* dst, const lxcsobj* dstcs, u32* dstlen, u32* dstchars, const u16* src, u32* srclen, u32* srcchars,
            u32 family, lxglo* glo);

/* ---- GB18030: the front ends come here for it, but any two sets with tables will do ----------------------------- */

/** Where lxgbcnv and lxgbcvp leave their counts. */
enum {
  LXG_REPORT_IN_COUNTS = 0, /**< in the four counts: what was consumed and written */
  LXG_REPORT_IN_AREA = 1    /**< as lxgcnv and lxgcvp do */
};

/** Converts a whole buffer within four counts and returns the bytes written. A cut last character sets no status. */
u64 lxgbcnv(u8* dst, const lxcsobj* dstcs, u64* dstlen, u64* dstchars, const u8* src, const lxcsobj* srccs, u64* srclen,
            u64* srcchars, u8 report, lxglo* glo);
/** lxgcvp within four counts. */
i32 lxgbcvp(u8* dst, const lxcsobj* dstcs, u32* dstlen, u32* dstchars, const u8** src, const lxcsobj* srccs,
            u32* srclen, u32* srcchars, u16 mode, u8 report, lxglo* glo);

/* ---- Composite sets (9996 to 9999) ------------------------------------------------------------------------------ */

/** lxgcnv with a composite set on a side. Status 30: the sequence that closes the text did not fit. */
u64 lxg2cnv(u8* dst, const lxcsobj* dstcs, u64 dstsize, const u8* src, const lxcsobj* srccs, u64 srclen, lxglo* glo);
/** lxgcvp with a composite set on one side; -1 with status 7 when both are. */
i32 lxg2cvp(u8* dst, const lxcsobj* dstcs, u32 dstsize, const u8** src, const lxcsobj* srccs, u32* srclen,
            u16 piecemode, lxglo* glo);
/** Composite text to units; `dstunits` 0 only counts. The flags are not read. */
u32 lxg2t2u(u16* dst, u32 dstunits, const u8* src, const lxcsobj* srccs, u32 srclen, u32 flags, lxglo* glo);
/** Units to composite text; `dstbytes` 0 only counts, generously. The flags are not read. */
u32 lxg2u2t(u8* dst, const lxcsobj* dstcs, u32 dstbytes, const u16* src, u32 srcunits, u32 flags, lxglo* glo);
/** Rewrites text of the component set `compcs` with the sequences and 7-bit bytes of the composite set `cs`. */
u64 lxg2o2i(u8* dst, const lxcsobj* cs, u64 dstsize, const u8* src, const lxcsobj* compcs, u64 srclen, lxglo* glo);

/* ---- ISO-2022-JP with tables of its own (9994 and 9995). The reserved arguments are not read. ------------------- */

/** The set in force in such a text, and what else an escape sequence can turn out to be. */
extern const u8 LXCS2_ASCII_JISROMAN, LXCS2_JISX0208, LXCS2_JISX0212, LXCS2_HALF_WIDTH_KATAKANA,
    LXCS2_SEQUENCE_INCOMPLETE, LXCS2_INVALID_SEQUENCE;
/** The escape sequences that are written. */
extern const u8 JISROMAN_ESCSEQ[3], JISX0208_ESCSEQ[3], JISX0212_ESCSEQ[4], HALF_WIDTH_KATAKANA_ESCSEQ[3];
/** The Unicode value of each half-width katakana byte from 0x21; 0 when it has none. */
extern const u16 lxcs2olHWMapping[94];

/** lxgcnv with such a set on a side. Status 10: an invalid escape sequence, whose text was skipped. */
u64 lxg2olcnv(void* dst, const lxcsobj* dstcs, u64 dstsize, const u8* src, const lxcsobj* srccs, u64 srclen,
              lxglo* glo);
/** Converts one piece, all of which is taken whatever the room. Every piece that is written is closed. */
u64 lxg2olcvp(void* dst, const lxcsobj* dstcs, u32 dstsize, const u8** src, const lxcsobj* srccs, u32* srclen,
              u64 reserved, lxglo* glo);
/** Decodes a whole text and returns the bytes of the units written. Unmapped codes give U+0081. */
u32 lxg2olt2u(u16* dst, u32 dstbytes, const u8* src, const lxcsobj* cs, u32 srclen, u64 reserved, lxglo* glo);
/** Encodes a whole text and returns the bytes written. */
u32 lxg2olu2t(u8* dst, const lxcsobj* cs, u32 dstsize, const u16* src, u32 srcunits, u64 reserved, lxglo* glo);
/** Decodes one piece and returns the bytes of the units written. */
u32 lxg2olcvpt2u(u16* dst, u32 dstbytes, const u8** src, const lxcsobj* cs, u32* srclen, u64 reserved, lxglo* glo);
/** Encodes one piece of text in `srccs`, by way of `pivot` (`pivotsize` bytes), and returns the bytes written. */
u32 lxg2olcvpu2t(const u8** src, const lxcsobj* srccs, u32* srclen, u8* dst, const lxcsobj* dstcs, u32 dstsize,
                 u16* pivot, u32 pivotsize, u64 reserved, lxglo* glo);

VORNIK_API_END
