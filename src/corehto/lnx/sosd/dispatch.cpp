// The choice between the portable and the vector kernels.
#include <atomic>

#include "lnx.h"
#include "src/support/vector_kernel.h"

namespace vornik::number {
namespace {

/** The lanes need SSE4.2, and serve the wider kernels too. */
bool runs_lanes() { return vector_kernel() >= VectorKernel::Sse42; }

/** One operation's cell. Whatever it holds at any moment computes the same result, so access needs no ordering. */
template <auto& cell, auto portable, auto vector>
struct Dispatch {
  // The cells are declared as plain pointers, so atomic_ref makes this load and the store in
  // install() atomic. A notification on one thread may replace a kernel while another thread calls
  // it; the caller runs whichever pointer it loaded.
  static auto kernel() { return std::atomic_ref{cell}.load(std::memory_order_relaxed); }
  static void install(decltype(portable) chosen) { std::atomic_ref{cell}.store(chosen, std::memory_order_relaxed); }

  /** What the cell holds until the first call. */
  template <typename Status, typename... Arguments>
  static Status resolve(Arguments... arguments) {
    // Threads that make their first calls together may all get here. Each of them works out the
    // choice and stores it, which needs no lock.
    const auto chosen = runs_lanes() ? vector : portable;
    // Stored before the call, so later calls go straight to the kernel. This call uses the local
    // `chosen` and does not read the cell again, so it finishes even if notify() puts resolve back
    // meanwhile.
    install(chosen);
    return chosen(arguments...);
  }

  static void notify(i32 event) {
    if (event == SLNX_USE_PORTABLE) install(portable);
    // Nothing is chosen here: the next call through the cell runs resolve again. Events other than
    // these two leave the cell as it is.
    if (event == SLNX_CHOOSE_AGAIN) install(resolve);
  }
};

using Add = Dispatch<lnxadd__larch_dydif, lnxaddgen, sslnxadd>;
using Subtract = Dispatch<lnxsub__larch_dydif, lnxsubgen, sslnxsub>;
using Multiply = Dispatch<lnxmul__larch_dydif, lnxmulgen, sslnxmul>;
using Sum = Dispatch<lnxsum__larch_dydif, lnxsumgen, sslnxsum>;
using BoundedSum = Dispatch<lnxvsum__larch_dydif, lnxvsumgen, sslnxvsum>;

// NOLINTBEGIN(bugprone-reserved-identifier): named after their cells
constexpr lnxbinarykernel* lnxadd__larch_dydiini = Add::resolve;
constexpr lnxbinarykernel* lnxsub__larch_dydiini = Subtract::resolve;
constexpr lnxbinarykernel* lnxmul__larch_dydiini = Multiply::resolve;
constexpr lnxsumkernel* lnxsum__larch_dydiini = Sum::resolve;
constexpr lnxvsumkernel* lnxvsum__larch_dydiini = BoundedSum::resolve;
// NOLINTEND(bugprone-reserved-identifier)

}  // namespace

}  // namespace vornik::number

using namespace vornik::number;

extern "C" {

// constinit has the cells filled before any dynamic initialisation runs, so a static constructor
// can already call these operations. No cell is ever null, which is why the entry points call
// without a test.
constinit lnxbinarykernel* lnxadd__larch_dydif = lnxadd__larch_dydiini;
constinit lnxbinarykernel* lnxsub__larch_dydif = lnxsub__larch_dydiini;
constinit lnxbinarykernel* lnxmul__larch_dydif = lnxmul__larch_dydiini;
constinit lnxsumkernel* lnxsum__larch_dydif = lnxsum__larch_dydiini;
constinit lnxvsumkernel* lnxvsum__larch_dydif = lnxvsum__larch_dydiini;

void lnxadd(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen) {
  Add::kernel()(a, alen, b, blen, out, outlen);
}

void lnxsub(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen) {
  Subtract::kernel()(a, alen, b, blen, out, outlen);
}

void lnxmul(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen) {
  Multiply::kernel()(a, alen, b, blen, out, outlen);
}

void lnxsum(u8* acc, u64* acclen, const u8* b, u64 blen) { Sum::kernel()(acc, acclen, b, blen); }

i32 lnxvsum(u8* acc, u64* acclen, u64 cap, const u8* b, u64 blen, u8* out, u64* outlen) {
  return BoundedSum::kernel()(acc, acclen, cap, b, blen, out, outlen);
}

void slnxadd_dydi_notifcb(i32 event) { Add::notify(event); }
void slnxsub_dydi_notifcb(i32 event) { Subtract::notify(event); }
void slnxmul_dydi_notifcb(i32 event) { Multiply::notify(event); }
// Sums have cells of their own, and sslnxsum adds with sslnxadd directly. Switching addition to
// the portable kernel therefore leaves sums as they were.
void slnxsum_dydi_notifcb(i32 event) { Sum::notify(event); }
void slnxvsum_dydi_notifcb(i32 event) { BoundedSum::notify(event); }
// Division has no cell here, so there is nothing to switch.
void slnxdiv_dydi_notifcb(i32 /*event*/) {}

}  // extern "C"
