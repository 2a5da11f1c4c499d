// What every operation promises about memory: both length modes, any overlap, and no access outside the arguments.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/corehto/lnx/numbers.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/guarded_buffer.h"

namespace vornik::test {
namespace {

/** An operation on one NUMBER, in the shape of one on two. */
template <auto operation, auto... extra>
void on_first(const u8* n, u64 nlen, const u8*, u64, u8* out, u64* outlen) {
  // The second operand is ignored, which lets callers pass two to every entry of the table. The
  // pack `extra` is fixed at compile time and comes last, so on_first<lnxrou, 3> calls lnxrou(n,
  // nlen, out, outlen, 3).
  operation(n, nlen, out, outlen, extra...);
}

// lnxatn2() returns a status and so does not fit the kernel type; the wrapper drops it.
void angle_of_point(const u8* y, u64 ylen, const u8* x, u64 xlen, u8* out, u64* outlen) {
  lnxatn2(y, ylen, x, xlen, out, outlen);
}

// The portable and the vector kernels are listed by their own names, so both run whatever the
// dispatch cells hold. A failure prints the index into this table, so the order of the entries is
// what identifies the operation.
constexpr lnxbinarykernel* kOperations[] = {lnxaddgen,
                                            sslnxadd,
                                            lnxsubgen,
                                            sslnxsub,
                                            lnxmulgen,
                                            sslnxmul,
                                            lnxdiv,
                                            lnxmod,
                                            lnxlog,
                                            lnxbex,
                                            angle_of_point,
                                            on_first<lnxabs>,
                                            on_first<lnxneg>,
                                            on_first<lnxcopy>,
                                            on_first<lnxsqr>,
                                            on_first<lnxln>,
                                            on_first<lnxrou, 3>,
                                            on_first<lnxtru, -1>,
                                            on_first<lnxshift, 5>,
                                            on_first<lnxflo, 1>,
                                            on_first<lnxfpr, 7>,
                                            on_first<lnxpow, INT32_MIN>,
                                            on_first<lnxqtra, LNX_TAN>,
                                            on_first<lnxqtra, LNX_SINH>};

TEST(CallingConvention, AResultMayOverlapTheOperandsInEitherLengthMode) {
  RandomNumbers random;
  for (size_t index = 0; index < std::size(kOperations); ++index) {
    // The result starts at each offset from 0 to 4 * LNX_BUFFER_SIZE - 1, which takes it from
    // before the operands, across both, to behind them. The fifth buffer length in `memory` leaves
    // a full result room at the last offset.
    for (int place = 0; place < 4 * LNX_BUFFER_SIZE; ++place) {
      const NumberBytes a = random.next(-1, 1);
      const NumberBytes b = random.next(-1, 0);
      std::array<u8, 5 * LNX_BUFFER_SIZE> memory{};
      u8* const first = &memory[LNX_BUFFER_SIZE];
      // copy() returns the end of what it wrote, so the second operand follows the first without a
      // gap and one result can overlap both.
      u8* const second = std::ranges::copy(length_prefixed(a), first).out;
      std::ranges::copy(length_prefixed(b), second);

      const int skip_a = random.between(0, 1);
      const int skip_b = random.between(0, 1);
      const bool prefixed = random.between(0, 1) == 0;
      u8* out = &memory[place];
      u64 length = 0;
      // A length of 0 says that the first byte holds the length. For a three-byte operand a skip
      // of 0 passes (first, 0), and a skip of 1 passes (first + 1, 3), the same digits without the
      // length byte.
      kOperations[index](first + skip_a, skip_a * a.size(), second + skip_b, skip_b * b.size(), out,
                         prefixed ? nullptr : &length);
      if (prefixed) length = *out++;
      // The expected bytes come from the same operation on the untouched vectors, so this shows
      // that overlap changes nothing, not that the value is right.
      ASSERT_EQ(NumberBytes(out, out + length), binary(kOperations[index], a, b)) << index << " at " << place;
    }
  }
}

/** A valid NUMBER, one with a byte spoilt, or noise of any length. */
NumberBytes doubtful_bytes(RandomNumbers& random) {
  NumberBytes bytes = random.next(-3, 3);
  const auto noise = [&] { return static_cast<u8>(random.between(0, 255)); };
  const int kind = random.between(0, 2);
  // The new byte can equal the old one, so this kind still yields a valid NUMBER now and then.
  if (kind == 1) bytes[random.between(0, static_cast<int>(bytes.size()) - 1)] = noise();
  if (kind == 2) {
    bytes.resize(random.between(0, 30));
    std::ranges::generate(bytes, noise);
  }
  return bytes;
}

TEST(CallingConvention, NoBytesLeadOutsideTheArgumentsAndNothingIsAllocated) {
  const GuardedBuffer first;
  const GuardedBuffer second;
  const GuardedBuffer result;
  RandomNumbers random;
  const long allocations = allocation_count();
  for (int i = 0; i < 1500; ++i) {
    const u8* a = first.place(length_prefixed(doubtful_bytes(random)));
    NumberBytes other = doubtful_bytes(random);
    // `other` is passed with its explicit length, and a length of 0 would make its first byte be
    // read as a length instead.
    if (other.empty()) other = kZeroNumber;
    // Odd rounds put the operand at the very start of the buffer, where a read before its first
    // byte leaves the buffer; subtracting the size from the end of the copy gives back that start.
    const u8* b = i % 2 == 0 ? second.place(other) : std::ranges::copy(other, second.begin()).out - other.size();

    u8* out = result.room(LNX_BUFFER_SIZE);
    for (lnxbinarykernel* operation : kOperations) {
      // Running both orders gives the operations on one NUMBER each of the two inputs, one
      // length-prefixed and one with an explicit length. Damaged input has no agreed result, so
      // only the length byte is checked.
      operation(a, 0, b, other.size(), out, nullptr);
      ASSERT_LE(out[0], LNX_MAX_LENGTH);
      operation(b, other.size(), a, 0, out, nullptr);
      ASSERT_LE(out[0], LNX_MAX_LENGTH);
    }
    // The results of these calls do not matter here; they only have to stay inside their
    // arguments.
    lnxqchk(a, 0, LNX_CHECK_ALLOW_PADDING);
    lnxcmp(a, 0, b, other.size());
    lnxint(a, 0);
    lnxsni(a, 0, result.room(sizeof(i64)), sizeof(i64), LNX_SIGNED | LNX_WRAP);
    lnxnur(a, 0, result.room(sizeof(double)), sizeof(double));
  }
  EXPECT_EQ(allocation_count(), allocations);
}

TEST(BoundedSum, StaysInTheAccumulatorExactlyWhenItFits) {
  const GuardedBuffer memory;
  RandomNumbers random;
  const NumberBytes specials[] = {kZeroNumber, kPlusInfinity, kMinusInfinity};
  const auto next = [&] { return random.between(0, 9) == 0 ? specials[random.between(0, 2)] : random.next(-2, 2); };
  for (int i = 0; i < 4000; ++i) {
    const NumberBytes start = next();
    const NumberBytes term = next();
    const NumberBytes total = binary(lnxaddgen, start, term);
    const auto cap = static_cast<u64>(random.between(0, LNX_BUFFER_SIZE));
    // The accumulator may always use the bytes it already fills, even above the cap. With a start
    // of 3 bytes and a cap of 2, a total of 3 bytes still fits and one of 4 goes to `out`.
    const u64 room = std::max(cap, start.size());

    u8* acc = memory.room(1 + room);
    std::ranges::copy(length_prefixed(start), acc);
    std::array<u8, LNX_BUFFER_SIZE> out{};
    u64 outlen = 0;
    const i32 fits =
        (i % 2 == 0 ? lnxvsumgen : sslnxvsum)(acc, nullptr, cap, term.data(), term.size(), out.data(), &outlen);
    ASSERT_EQ(fits, total.size() <= room ? 1 : 0);
    ASSERT_EQ(fits ? NumberBytes(acc + 1, acc + 1 + *acc) : NumberBytes(out.data(), out.data() + outlen), total);
    // `outlen` was 0 before the call, so it must stay untouched when the sum fits and be set when
    // it does not.
    ASSERT_EQ(outlen == 0, fits == 1);
  }
}

}  // namespace
}  // namespace vornik::test
