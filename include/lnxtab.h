/** The read-only tables of the NUMBER library, for callers that work on the stored bytes themselves. */
#pragma once

#include "vortypes.h"

VORNIK_API_BEGIN

/*
 * ---- Digit tables ----
 *
 * A digit d is stored as d + 1 in a positive NUMBER (the _P tables) and as 101 - d in a negative one (the _N tables).
 * Unless noted, the index is a stored byte; an index that no digit uses holds 0.
 */

/** The stored byte of a digit, indexed by the digit. */
extern const u8 LnxqDigit_P[100], LnxqDigit_N[100];
/** The same digit stored with the other sign. */
extern const u8 LnxqNegate[102];
/** 1 when the digit is a multiple of ten, for either sign. */
extern const u8 LnxqFirstDigit[102];
/** The digit rounded half up to a multiple of ten, stored; 100 stands for a carry. */
extern const u8 LnxqRound_P[101], LnxqRound_N[102];
/** The digit without its units, stored. */
extern const u8 LnxqTruncate_P[101], LnxqTruncate_N[102];
/** Two bytes for each stored byte: the tens and the units of the digit. */
extern const u8 LnxqComponent_P[202], LnxqComponent_N[204];

/**
 * Digit sums, named for the signs of the two operands and of the result. The index is the sum of two stored bytes and
 * the incoming carry code; an entry is the stored byte of the result and the outgoing carry code, whose bit 0 tells
 * that a carry or borrow is pending. Entries 0 and 1 hold the codes to start with: nothing pending, and pending.
 */
extern const u8 LnxqAdd_PPP[202][2], LnxqAdd_PNP[204][2], LnxqAdd_PNN[203][2], LnxqAdd_NNN[205][2];

/* ---- Native integers ---- */

/** One end of the range of a native integer of 1, 2 or 4 bytes. */
typedef struct lnxsnilimit {
  u8 bound[8];    /**< Its magnitude as a NUMBER with all its integer digits, padded with zero bytes. */
  u64 saturation; /**< Its bit pattern. */
  u64 wrap_mask;  /**< The bits of a magnitude that wrapping keeps. */
} lnxsnilimit;

/** The same for 8 bytes. */
typedef struct lnxsnilimit8 {
  u8 bound[16];
  u64 saturation;
  u64 wrap_mask;
} lnxsnilimit8;

static_assert(sizeof(lnxsnilimit) == 24 && sizeof(lnxsnilimit8) == 32, "integer limit layout");

/** The limits of the unsigned (Ub), either-way (Eb) and signed (Sb) integers, by size. */
extern const lnxsnilimit LnxsniUb1Minimum, LnxsniUb1Maximum, LnxsniUb2Minimum, LnxsniUb2Maximum, LnxsniUb4Minimum,
    LnxsniUb4Maximum;
extern const lnxsnilimit LnxsniEb1Minimum, LnxsniEb1Maximum, LnxsniEb2Minimum, LnxsniEb2Maximum, LnxsniEb4Minimum,
    LnxsniEb4Maximum;
extern const lnxsnilimit LnxsniSb1FullMin, LnxsniSb1Maximum, LnxsniSb2FullMin, LnxsniSb2Maximum, LnxsniSb4FullMin,
    LnxsniSb4Maximum;
extern const lnxsnilimit8 LnxsniUb8Minimum, LnxsniUb8Maximum, LnxsniSb8FullMin, LnxsniSb8Maximum;

/** A power of 100 as an integer. */
typedef struct slnxubpower {
  u64 exponent;
  u64 power;
} slnxubpower;

/** The powers of 100 that fit 4 and 8 bytes, from 100^0 on. */
extern const slnxubpower SlnxUbgPowers[5], SlnxUb8Powers[10];

/* ---- Floating point ---- */

/** How much of a value a floating-point type carries. */
typedef struct lnxqprecision {
  u32 digits; /**< Base-100 digits. */
  u32 rounds; /**< 1: the next digit rounds the last. 0: the last holds one decimal more than the type carries. */
} lnxqprecision;

/** For long double, double and float: the precision when the first digit is below 10, and when it is not. */
extern const lnxqprecision LnxqParameters[3][2];

/** What the biases of 1, 2, 3 and 4 stored bytes add up to when they are read as one base-100 number. */
extern const u32 LnxnurPositiveOffsets[4], LnxnurNegativeOffsets[4];

/** The doubles nearest to 100^exponent and 100^-exponent. */
typedef struct slnxdblpower {
  i32 exponent;
  double power;
  double inverse;
} slnxdblpower;

/** The long doubles nearest to 100^exponent and 100^-exponent. */
typedef struct slnxldblpower {
  i32 exponent;
  long double power;
  long double inverse;
} slnxldblpower;

static_assert(sizeof(slnxdblpower) == 24 && sizeof(slnxldblpower) == 48, "power table layout");

/** The exponents 1, 2, 4, ..., 128. */
extern const slnxdblpower SlnxDblPowers[8];
extern const slnxldblpower SlnxLDblPowers[8];
/** The exponents 15 down to -34. */
extern const slnxdblpower SlnxDblFactors[50];
extern const slnxldblpower SlnxLDblFactors[50];

VORNIK_API_END
