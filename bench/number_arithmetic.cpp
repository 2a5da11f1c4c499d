// NUMBER arithmetic beside decimal128, and the logarithm beside MPFR.
#include <mpfr.h>

#include "bench/decimal128.h"
#include "bench/harness.h"
#include "lnx.h"

namespace vornik::bench {
namespace {

constexpr size_t kOperations = 4096;

using UnaryOperation = void(const u8*, u64, u8*, u64*);
using PeerOperation = BID_UINT128(BID_UINT128, BID_UINT128, _IDEC_round, _IDEC_flags*);

/** Runs operation(i, out, outlen) on every row. */
template <typename Operation>
auto ours(Operation operation) {
  return [operation] {
    std::array<u8, LNX_BUFFER_SIZE> out{};
    u64 length = 0;
    for (size_t i = 0; i < kOperations; ++i) operation(i, out.data(), &length);
  };
}

// Keeps a bare pointer into numbers, so the operands must stay alive and unchanged in size while
// the closure is used.
auto our_unary(UnaryOperation* operation, const Operands& operands) {
  return ours([operation, n = operands.numbers.data()](size_t i, u8* out, u64* outlen) {
    operation(n[i].bytes.data(), n[i].length, out, outlen);
  });
}

// The second operand lies kOperations further on, so there must be twice kOperations of them: row
// 0 takes 0 and 4096, row 4095 takes 4095 and 8191.
auto our_binary(lnxbinarykernel* operation, const Operands& operands) {
  return ours([operation, n = operands.numbers.data()](size_t i, u8* out, u64* outlen) {
    operation(n[i].bytes.data(), n[i].length, n[kOperations + i].bytes.data(), n[kOperations + i].length, out, outlen);
  });
}

// Takes the same pairs as our_binary. flags gathers the exceptions of the whole loop and is not
// read.
auto peer_binary(PeerOperation* operation, const Operands& operands) {
  return [operation, x = operands.peers.data()] {
    _IDEC_flags flags = 0;
    for (size_t i = 0; i < kOperations; ++i) keep(operation(x[i], x[kOperations + i], kHalfAway, &flags));
  };
}

Row row(const std::string& name, int digits, const char* peer, double goal) {
  return {name + ", " + std::to_string(digits) + " digits", peer, goal, kOperations};
}

void compare_basic_operations(const Table& table, int digits) {
  const Operands operands = random_operands(2 * kOperations, digits, Signs::Mixed);
  const auto beside_peer = [&](const char* name, lnxbinarykernel* operation, PeerOperation* peer, double goal) {
    table.compare(row(name, digits, "decimal128", goal), our_binary(operation, operands), peer_binary(peer, operands));
  };
  // The peer is the library's own portable kernel, and the goal of 1 asks that the plain entry be
  // no slower than it.
  const auto beside_portable = [&](const char* name, lnxbinarykernel* operation, lnxbinarykernel* portable) {
    table.compare(row(name, digits, "portable kernel", 1), our_binary(operation, operands),
                  our_binary(portable, operands));
  };
  // Short operands get more leeway: a ratio of 1.4 meets the goal at 8 digits and misses it at 34.
  beside_peer("lnxadd", lnxadd, bid128_add, digits <= 8 ? 1.5 : 1);
  beside_portable("lnxadd", lnxadd, lnxaddgen);
  beside_peer("lnxmul", lnxmul, bid128_mul, 1);
  beside_portable("lnxmul", lnxmul, lnxmulgen);
  beside_peer("lnxdiv", lnxdiv, bid128_div, 1);
}

void compare_square_root(const Table& table, int digits) {
  // Positive, as a negative number has no real square root. The peer walks the whole vector, so
  // its size must be the row's kOperations.
  const Operands operands = random_operands(kOperations, digits, Signs::Positive);
  table.compare(row("lnxsqr", digits, "decimal128", 4), our_unary(lnxsqr, operands), [&] {
    _IDEC_flags flags = 0;
    for (const BID_UINT128& x : operands.peers) keep(bid128_sqrt(x, kHalfAway, &flags));
  });
}

void compare_rounding(const Table& table, int digits) {
  constexpr i32 kPlaces = 2;
  const Operands operands = random_operands(kOperations, digits, Signs::Mixed);
  _IDEC_flags flags = 0;
  // quantize gives its first operand the exponent of the second, so 0.01 means two places: 123.456
  // becomes 123.46. The constant is parsed before the timing.
  const BID_UINT128 hundredth = bid128_from_string(const_cast<char*>("0.01"), kHalfAway, &flags);
  // Fixes the places so that lnxrou fits the signature of a unary operation.
  const auto round = [](const u8* n, u64 nlen, u8* out, u64* outlen) { lnxrou(n, nlen, out, outlen, kPlaces); };
  table.compare(row("lnxrou to 2 places", digits, "decimal128 quantize", 1), our_unary(round, operands), [&] {
    for (const BID_UINT128& x : operands.peers) keep(bid128_quantize(x, hundredth, kHalfAway, &flags));
  });
}

void compare_logarithm(const Table& table, int digits) {
  constexpr mpfr_prec_t kBits = 136;
  const Operands operands = random_operands(kOperations, digits, Signs::Positive);
  // The extra value at the end receives each logarithm, so the inputs are left alone for the next
  // call.
  std::vector<__mpfr_struct> values(kOperations + 1);
  // mpfr_init2 allocates the digits of each value and the vector does not own them, so each value
  // needs the mpfr_clear below.
  for (auto& value : values) mpfr_init2(&value, kBits);
  for (size_t i = 0; i < kOperations; ++i) mpfr_set_str(&values[i], operands.texts[i].c_str(), 10, MPFR_RNDN);

  table.compare(row("lnxln", digits, "MPFR, 136 bits", 2), our_unary(lnxln, operands), [&] {
    for (size_t i = 0; i < kOperations; ++i) mpfr_log(&values.back(), &values[i], MPFR_RNDN);
  });
  for (auto& value : values) mpfr_clear(&value);
}

}  // namespace

VORNIK_BENCHMARKS(number) {
  // 34 digits is the full precision of decimal128.
  for (const int digits : {8, 34}) {
    compare_basic_operations(table, digits);
    compare_square_root(table, digits);
    compare_rounding(table, digits);
    compare_logarithm(table, digits);
  }
}

}  // namespace vornik::bench
