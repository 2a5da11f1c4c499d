/**
 * The processor-specific side of NUMBER arithmetic.
 *
 * lnxadd(), lnxsub(), lnxmul(), lnxsum() and lnxvsum() each have a portable and a vector kernel, which give the same
 * bytes. An entry point jumps through its dispatch cell; the first call fills the cell with the vector kernel when the
 * processor has SSE4.2, else with the portable one.
 */
#pragma once

#include "vortypes.h"

VORNIK_API_BEGIN

/** A kernel of lnxadd(), lnxsub() or lnxmul(). */
typedef void lnxbinarykernel(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen);
/** A kernel of lnxsum(). */
typedef void lnxsumkernel(u8* acc, u64* acclen, const u8* b, u64 blen);
/** A kernel of lnxvsum(). */
typedef i32 lnxvsumkernel(u8* acc, u64* acclen, u64 cap, const u8* b, u64 blen, u8* out, u64* outlen);

/** The portable kernels. */
lnxbinarykernel lnxaddgen, lnxsubgen, lnxmulgen;
lnxsumkernel lnxsumgen;
lnxvsumkernel lnxvsumgen;

/** The vector kernels. They need SSE4.2. */
lnxbinarykernel sslnxadd, sslnxsub, sslnxmul;
lnxsumkernel sslnxsum;
lnxvsumkernel sslnxvsum;

/** The dispatch cells, read and written whole and without a lock. */
extern lnxbinarykernel *lnxadd__larch_dydif, *lnxsub__larch_dydif, *lnxmul__larch_dydif;
extern lnxsumkernel* lnxsum__larch_dydif;
extern lnxvsumkernel* lnxvsum__larch_dydif;

/** The events of the hooks below. Any other does nothing. */
enum {
  SLNX_USE_PORTABLE = 1, /**< Use the portable kernel from now on. */
  SLNX_CHOOSE_AGAIN = 2  /**< Ask the processor again on the next call. */
};

/** Lets a host steer the kernel of lnxadd(). */
void slnxadd_dydi_notifcb(i32 event);
/** Lets a host steer the kernel of lnxsub(). */
void slnxsub_dydi_notifcb(i32 event);
/** Lets a host steer the kernel of lnxmul(). */
void slnxmul_dydi_notifcb(i32 event);
/** Lets a host steer the kernel of lnxsum(). */
void slnxsum_dydi_notifcb(i32 event);
/** Lets a host steer the kernel of lnxvsum(). */
void slnxvsum_dydi_notifcb(i32 event);
/** Does nothing: division has only one kernel. */
void slnxdiv_dydi_notifcb(i32 event);

/*
 * ---- Byte-shuffle masks ----
 *
 * Lane j of the result receives byte mask[j] of the source, or 0 where mask[j] is 128. The load masks are indexed by
 * the operand's length, the shift masks by the number of lanes.
 */

/** Digits 1 to 16 into lanes 15 downwards, from a fetch that starts at digit 1. */
extern const u8 sslnxloadhimaskarr[22][16];
/** Digits 17 to 20 into lanes 15 downwards, from a fetch that starts at digit 17. */
extern const u8 sslnxloadlomaskarr[22][16];
/** The digits into lanes 15 downwards, from a fetch that ends at the operand's last byte. */
extern const u8 sslnxloadnmaskarr[18][16];
/** As sslnxloadhimaskarr, into lanes 0 upwards. */
extern const u8 sslnxmulloadhimaskarr[22][16];
/** As sslnxloadlomaskarr, into lanes 0 upwards. */
extern const u8 sslnxmulloadlomaskarr[22][16];
/** As sslnxloadnmaskarr, into lanes 0 upwards. */
extern const u8 sslnxmulloadnmaskarr[18][16];
/** Moves a register toward lane 0. */
extern const u8 sslnxshifthimaskarr[22][16];
/** The lanes that sslnxshifthimaskarr moves out, where they land in the next lower register. */
extern const u8 sslnxshiftlomaskarr[22][16];
/** Moves a register toward lane 15. */
extern const u8 sslnxleftshiftmaskarr[22][16];

VORNIK_API_END
