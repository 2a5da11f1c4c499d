/** The character cursor, which walks text of any character set. Nothing here reads beyond the cursor's length. */
#pragma once

#include "lx.h"

VORNIK_API_BEGIN

enum { LX_CURSOR_READ = 0, LX_CURSOR_WRITE = 1 }; /**< lxmcur.mode */
enum { LX_SHIFTED_IN = 0, LX_SHIFTED_OUT = 1 };   /**< lxmcur.shift_state */

/** A position in a caller's buffer. It owns nothing and may be copied to look ahead. */
typedef struct lxmcur {
  u32 single_byte;
  u32 shift_sensitive;
  u8* current;
  lxhnd* handle;
  u8* start;
  u32 shift_state;
  u64 length; /**< all ones for a text without a known end: never add it to `start` */
  u32 mode;
  u16 counter; /**< characters written, for the string operations that count them */
} lxmcur;

static_assert(sizeof(lxmcur) == 56 && offsetof(lxmcur, length) == 40, "lxmcur");

/* ---- Opening ---- */

/** Opens a cursor at the buffer's start. LX_CURSOR_READ passes leading shift bytes; returns their number. */
u64 lxmopen(const void* buffer, u64 length, lxmcur* out, const lxhnd* handle, lxglo* area, u32 mode);

/** lxmopen for reading. */
u64 lxmcpen(const void* buffer, u64 length, lxmcur* out, const lxhnd* handle, lxglo* area);

/** Passes the shift bytes at the cursor, each of which sets the shift state; returns their number. */
u64 lxmskps(lxmcur* cursor, lxglo* area);

/* ---- Moving ---- */

/**
 * Moves over one character and the shift bytes after it; returns the bytes passed. When no whole character is left,
 * even at the end, it moves one byte on and returns 0.
 */
u64 lxmfwdx(lxmcur* cursor, lxglo* area);

/** lxmfwdx with the set's class table supplied by the caller. */
u64 lxmfwtx(lxmcur* cursor, const u16* classes);

/** lxmfwdx for a shift-sensitive cursor. */
u64 lxpmfwdx(lxmcur* cursor, lxglo* area);

/** Turns the cursor to writing. Returns -1 when it stepped back over a shift byte and undid its effect, else 0. */
i32 lxmr2w(lxmcur* cursor, lxglo* area);

/* ---- The current character. One that the end cuts is its first byte, without class or case; at the end it is 0. */

/** Its bytes as one big-endian value. */
u32 lxmc2wx(const lxmcur* cursor, lxglo* area);

/** That value in lower case. */
u32 lxm2wlx(const lxmcur* cursor, lxglo* area);

/** That value in upper case. */
u32 lxm2wux(const lxmcur* cursor, lxglo* area);

/** The bytes it takes when copied from `source` to `destination`, a needed shift byte included. Clears the status. */
u64 lxmcpbx(const lxmcur* destination, const lxmcur* source, lxglo* area);

/** 1 when it is the multibyte twin of the single-byte character, else 0. */
u32 lxmctex(const lxmcur* cursor, u8 single_byte, lxglo* area);

/** Its display columns. An ambiguous width is 2 under the East Asian languages, else 1. */
u64 lxmdspx(const lxmcur* cursor, lxglo* area);

/** Its display columns, and one more when a shift byte follows it. */
u64 lxmdssln(const lxmcur* cursor, lxglo* area);

u32 lxmalnx(const lxmcur* cursor, lxglo* area); /**< non-zero for a letter or digit */
u32 lxmalpx(const lxmcur* cursor, lxglo* area); /**< non-zero for a letter */
u32 lxmdigx(const lxmcur* cursor, lxglo* area); /**< non-zero for a digit */
u32 lxmlowx(const lxmcur* cursor, lxglo* area); /**< non-zero for a lower-case letter */
u32 lxmuppx(const lxmcur* cursor, lxglo* area); /**< non-zero for an upper-case letter */
u32 lxmspax(const lxmcur* cursor, lxglo* area); /**< non-zero for a space */

/* ---- Character boundaries of whole buffers ---- */

/** `end`, moved back before a last UTF-8 character that lacks continuation bytes. */
const u8* lxptmutf8(const u8* start, const u8* end);

/**
 * The end of the last whole character within `length` bytes of a multibyte text. area->consumed receives `length`;
 * the character counts are the characters before the end only when the text had to be walked.
 */
const u8* lxptmult(const u8* text, u64 length, const lxhnd* handle, lxglo* area);

VORNIK_API_END
