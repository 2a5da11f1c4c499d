/* Small routines on byte strings and integers. Case and white space are those of the C library's current locale. */
#pragma once

#include "vortypes.h"

VORNIK_API_BEGIN

/** Compare without regard to case: the difference of the first folded bytes that differ. lstmclo reads n bytes. */
i32 lstclo(const char* a, const char* b);
i32 lstmclo(const void* a, const void* b, u64 n);

/** Copies a string in lower case and returns `target`, which may be the source. */
char* lstlo(char* target, const char* source);

/** Compares byte strings: the sign orders them, and the magnitude is 1 + the index at which they part. */
i32 lmebucp(const u8* a, u64 a_length, const u8* b, u64 b_length);

/** Right-justifies a string, cut to `width`, in width + 1 bytes and returns `target`, which may be the source. */
char* lstrj(char* target, const char* source, u64 width, i32 fill);

/** sprintf. */
i32 lstprintf(char* buffer, const char* format, ...);

/**
 * Writes an integer without a terminator and returns its length. A negative radix takes the value as signed, and 0
 * means -10. A radix outside 2 to 36 writes nothing.
 */
u64 lcv42b(char* buffer, u32 value, i32 radix);

/**
 * Read white space, a sign, "0x" in radix 16, and digits. Return the bytes consumed; 0 without a digit, for a radix
 * above 16 (0 means 10) or for a magnitude above 2147483647.
 */
u64 lcvb24(const char* text, u64 length, i32* value, u32 radix);
u64 lcvb2w(const char* text, u64 length, i32* value, u32 radix);

enum { LCV_BAD_RADIX = -1, LCV_OVERFLOW = -2, LCV_BAD_DIGIT = -3 };

/** The strict form: all of the text must be the number, though it may have no digit. The bytes consumed, or LCV_*. */
i32 lcvb2werr(const char* text, u64 length, i32* value, u32 radix);

/** EBCDIC to Latin-1. */
extern const u8 slsteatbl[256];
const u8* slstgeatbl(void);

/** Translates n bytes through slsteatbl and returns `target`. The two ranges may overlap. */
void* slste2a(void* target, const void* source, u64 n);

/** Call `work` with a buffer of `size` bytes that lives for the call; with null when there is no memory for it. */
void slmaacb(void (*work)(void* argument, void* buffer), void* argument, u64 size);
void smxaacb(void (*work)(void* argument, void* buffer), void* argument, u64 size);

VORNIK_API_END
