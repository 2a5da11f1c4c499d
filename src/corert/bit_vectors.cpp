/*
 * Counts, searches, copies and combines bit vectors in which bit i is bit i % 8 of byte i / 8,
 * starting at the least significant. Ranges are half open. Copying and packing go through gather,
 * which keeps the bits after the n-th in the last byte, whereas the logical operations go through
 * combine, which overwrites whole bytes. The context plays no part in the results.
 */
#include <algorithm>
#include <atomic>
#include <bit>
#include <functional>

#include "larch.h"
#include "lbiv.h"
#include "src/support/bytes.h"

namespace vornik::core {
namespace {

constexpr u32 kLive = tag_word("LBIV");
constexpr u32 kEnded = 0x0BADF00D;

// The count must be below 32, the width of the shifted word: 0 gives 0 and 3 gives 7.
constexpr u32 low_bits(u64 count) { return (1U << count) - 1; }

bool test(const lbiv* bits, u64 index) { return (bits[index / 8] >> index % 8 & 1) != 0; }

/** The set bits in [from, to), for from < to; the count may stop once it has reached `enough`. */
[[gnu::always_inline]] inline u32 count_bits(const lbiv* bits, u32 from, u32 to, u32 enough) {
  constexpr ptrdiff_t kWord = sizeof(u64);
  const u8* at = bits + from / 8;
  const u8* const end = bits + to / 8;
  const auto count_word = [&](int word) { return __builtin_popcountll(load<u64>(at + word * kWord)); };

  // The bits before `from` are subtracted first, because the loops below count that byte whole. In
  // a byte of ones, the range 3 to 5 gives -3 + 5 = 2.
  i64 count = -__builtin_popcount(*at & low_bits(from % 8));
  // When `to` falls on a byte boundary the end byte is outside the range and must not be read.
  if (to % 8 != 0) count += __builtin_popcount(*end & low_bits(to % 8));
  for (; end - at >= 4 * kWord; at += 4 * kWord) {
    count += count_word(0) + count_word(1) + count_word(2) + count_word(3);
    if (count >= enough) return enough;
  }
  for (; end - at >= kWord; at += kWord) count += count_word(0);
  for (; at != end; ++at) count += __builtin_popcount(*at);
  return static_cast<u32>(std::min<i64>(count, enough));
}

// The same code built with the popcnt instruction; call it only after processor_counts_bits has
// said yes.
[[gnu::target("popcnt")]] u32 count_bits_in_hardware(const lbiv* bits, u32 from, u32 to, u32 enough) {
  return count_bits(bits, from, to, enough);
}

bool processor_counts_bits() {
  enum class Answer : u8 { Unknown, No, Yes };
  static constinit std::atomic<Answer> known{Answer::Unknown};
  // Relaxed order is enough: threads racing here store the same answer, and no other data depends
  // on it.
  if (known.load(std::memory_order_relaxed) == Answer::Unknown) {
    larch_qres result{};
    larch_query(LARCH_POPCNT, &result);
    known.store(result.value != 0 ? Answer::Yes : Answer::No, std::memory_order_relaxed);
  }
  return known.load(std::memory_order_relaxed) == Answer::Yes;
}

/** The first bit in [from, to) that differs from the bits of `unwanted`, a byte of all zeros or all ones. */
u32 find_first(const lbiv* bits, u64 from, u64 to, u8 unwanted) {
  while (from < to) {
    // The exclusive or turns wanted bits into ones and the shift drops those before `from`.
    // Looking for a clear bit in 0x07 from 1 leaves 0x7C, whose two trailing zeros lead to bit 3.
    const u32 candidates = static_cast<u8>(bits[from / 8] ^ unwanted) >> from % 8;
    if (candidates != 0) {
      from += std::countr_zero(candidates);
      break;
    }
    from += 8 - from % 8;
  }
  // The last byte is searched whole, so a hit may lie at or beyond `to` and then does not count.
  return from < to ? static_cast<u32>(from) : LBIV_NOT_FOUND;
}

/** Makes bit i of the target bit_at(i), for i < n, and keeps the later bits of its last byte. */
template <class BitAt>
void gather(lbiv* target, i64 n, BitAt bit_at) {
  for (i64 first = 0; first < n; first += 8) {
    const i64 count = std::min<i64>(n - first, 8);
    // For n = 10 the second byte takes two new bits and keeps its upper six.
    u32 byte = count < 8 ? target[first / 8] & ~low_bits(count) : 0;
    for (i64 bit = 0; bit < count; ++bit) byte |= u32{bit_at(first + bit)} << bit;
    target[first / 8] = static_cast<u8>(byte);
  }
}

template <class Operation>
void combine(lbiv* target, const lbiv* a, const lbiv* b, u64 n, Operation operation) {
  // The length is rounded up to whole bytes, so n = 10 writes 16 bits.
  for (u64 i = 0; i < (n + 7) / 8; ++i) target[i] = static_cast<u8>(operation(a[i], b[i]));
}

}  // namespace
}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" u64 lbivctx_getsize() { return sizeof(lbivctx); }

// The context lives in the caller's buffer; one that is too small gives null and is left
// untouched.
extern "C" lbivctx* lbivctx_init(void* buffer, u64 size) {
  if (size < sizeof(lbivctx)) return nullptr;
  auto* ctx = static_cast<lbivctx*>(buffer);
  store<lbivctx>(buffer, {slbiv_osd_init(ctx), kLive});
  return ctx;
}

extern "C" void lbivctx_term(lbivctx* ctx) { store<u32>(reinterpret_cast<u8*>(ctx) + offsetof(lbivctx, tag), kEnded); }

extern "C" u32 lbiv_popcount(const lbivctx* /*ctx*/, const lbiv* bits, u32 from, u32 to, u32 cap) {
  // count_bits relies on from < to, so empty and reversed ranges end here.
  if (from >= to) return 0;
  // A cap of zero means no limit.
  const u32 enough = cap != 0 ? cap : UINT32_MAX;
  return processor_counts_bits() ? count_bits_in_hardware(bits, from, to, enough) : count_bits(bits, from, to, enough);
}

extern "C" u32 lbivffs(const lbiv* bits, u32 from, u32 to) { return find_first(bits, from, to, 0x00); }
extern "C" u32 lbivffc(const lbiv* bits, u32 from, u32 to) { return find_first(bits, from, to, 0xFF); }

// With `from` not negative, target and source may be the same vector: each byte is written after
// its bits are read, and later reads lie further on.
extern "C" void lbivncpy(lbiv* target, const lbiv* source, i32 from, i32 n) {
  gather(target, n, [&](i64 i) { return test(source, from + i); });
}

extern "C" void lbivpk(lbiv* target, const u8* flags, i32 n, i32 mask) {
  gather(target, n, [&](i64 i) { return (flags[i] & mask) != 0; });
}

// Only the mask's bits change in each flag byte; the others are kept.
extern "C" void lbivupk(u8* flags, const lbiv* source, i32 n, i32 mask) {
  for (i32 i = 0; i < n; ++i) flags[i] = static_cast<u8>(test(source, i) ? flags[i] | mask : flags[i] & ~mask);
}

extern "C" void lbivor(lbiv* target, const lbiv* a, const lbiv* b, u32 n) { combine(target, a, b, n, std::bit_or{}); }
extern "C" void lbivxor(lbiv* target, const lbiv* a, const lbiv* b, u32 n) { combine(target, a, b, n, std::bit_xor{}); }
extern "C" void lbivand(lbiv* target, const lbiv* a, const lbiv* b, u32 n) { combine(target, a, b, n, std::bit_and{}); }

// Each result bit is the inverse of a AND b, so only two ones give zero. lbivnot depends on this
// when it passes one source twice.
extern "C" void lbivandnot(lbiv* target, const lbiv* a, const lbiv* b, u32 n) {
  combine(target, a, b, n, [](u8 x, u8 y) { return ~(x & y); });
}

extern "C" void lbivnot(lbiv* target, const lbiv* source, u32 n) { lbivandnot(target, source, source, n); }

extern "C" u8 slbiv_osd_init(lbivctx* /*ctx*/) { return 0; }

extern "C" u32 slbiv_popcount(const lbivctx* ctx, const lbiv* bits, u32 from, u32 to, u32 cap) {
  return lbiv_popcount(ctx, bits, from, to, cap);
}

extern "C" u32 slbiv_popcount_ub4(u32 word) { return std::popcount(word); }
extern "C" u32 slbiv_popcount_ub8(u64 word) { return std::popcount(word); }
