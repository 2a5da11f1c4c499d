// Conversion between NUMBERs and native integers.
#include <bit>
#include <type_traits>

#include "src/corehto/lnx/limbs.h"
#include "src/corehto/lnx/operand.h"
#include "src/corehto/lnx/workers.h"
#include "src/support/exported_table.h"

namespace vornik::number {
namespace {

/** The exponent of the greatest u64. */
constexpr i32 kMaxIntegerExponent = 9;

// An exponent of 9 gives 10^18, the greatest power of 100 that 64 bits hold; at 10 the product
// would wrap.
constexpr slnxubpower power_of_base(u32 exponent) {
  u64 power = 1;
  for (u32 i = 0; i < exponent; ++i) power *= kBase;
  return {exponent, power};
}

/** A kind of native integer. */
struct IntegerType {
  u32 type;
  u64 size;

  constexpr bool exists() const {
    // Callers test this before using the other methods: a size of 0 would make unused_bits() 64,
    // an undefined shift. LNX_EITHER stops at four bytes.
    return std::has_single_bit(size) && size <= (type == LNX_EITHER ? sizeof(u32) : sizeof(u64)) && type <= LNX_SIGNED;
  }
  constexpr u32 unused_bits() const { return static_cast<u32>(8 * (sizeof(u64) - size)); }
  /** The greatest value, which is also the mask of a wrapped magnitude. */
  constexpr u64 maximum() const { return ~u64{0} >> unused_bits() >> (type == LNX_UNSIGNED ? 0 : 1); }
  /** The magnitude of the least or the greatest value, which is also its bit pattern. */
  constexpr u64 limit(bool negative) const {
    if (!negative) return maximum();
    // One signed byte gives 127 + 1 = 128, or 0x80, the pattern of -128. The other types have no
    // negative values, so their lower limit is 0.
    return type == LNX_SIGNED ? maximum() + 1 : 0;
  }

  // The value comes back zero-extended; lnxmin_int restores the sign.
  u64 read(const void* from) const {
    switch (size) {
      case sizeof(u8): return load<u8>(from);
      case sizeof(u16): return load<u16>(from);
      case sizeof(u32): return load<u32>(from);
      default: return load<u64>(from);
    }
  }

  void write(void* to, u64 bits) const {
    switch (size) {
      case sizeof(u8): return store<u8>(to, static_cast<u8>(bits));
      case sizeof(u16): return store<u16>(to, static_cast<u16>(bits));
      case sizeof(u32): return store<u32>(to, static_cast<u32>(bits));
      default: return store<u64>(to, bits);
    }
  }
};

constexpr Decimal decimal_of(u64 coefficient, i32 exponent, bool negative) {
  const u64 upper = coefficient / kLimbBase;
  // The greatest u64 is below 10^20, so three limbs of four digits hold any coefficient. Its last
  // digit lands at position 11, which is why position 0 gets the exponent 11 above the given one.
  const Digits digits = to_digits({upper / kLimbBase, upper % kLimbBase, coefficient % kLimbBase});
  return rounded_to_fit(digits, exponent + static_cast<i32>(3 * kDigitsPerLimb) - 1, negative);
}

/** Whether the integer part has more than 64 bits. */
bool overflows_64_bits(const Decimal& value) {
  constexpr Decimal kTwoTo64 = Decimal::of({18, 44, 67, 44, 7, 37, 9, 55, 16, 16}, kMaxIntegerExponent);
  return !is_smaller(value, kTwoTo64);
}

// The bits are meant to be stored even when the status is not LNX_OK.
struct Conversion {
  u64 bits;
  i32 status;
};

Conversion to_integer(const Decimal& value, IntegerType target, bool wrap) {
  // A fraction gives 0 and its own status, while the fraction of a greater value is dropped
  // silently: 2.7 gives 2 and LNX_OK.
  if (value.exponent < 0) return {0, value.is_zero() ? LNX_OK : LNX_BELOW_ONE};

  const auto with_sign = [&](u64 bits) { return value.negative && target.type == LNX_SIGNED ? -bits : bits; };
  const u64 magnitude = integer_magnitude(value);
  const u64 limit = target.limit(value.negative);
  // The magnitude is only known modulo 2^64, so the limit alone is not enough: 2^64 + 5 arrives
  // here as 5.
  if (magnitude <= limit && !overflows_64_bits(value)) return {with_sign(magnitude), LNX_OK};
  // Negative infinity saturates even when asked to wrap; positive infinity wraps as 10^126 does.
  if (!wrap || value == -kInfinity) return {limit, LNX_OUT_OF_RANGE};
  // The magnitude is masked before the sign is applied, unlike in a native cast: for a signed byte
  // 200 becomes 72, not -56, and -200 becomes -72.
  return {with_sign(magnitude & target.maximum()), LNX_OUT_OF_RANGE};
}

// The bound is spelled as a positive number even for a minimum. For a signed byte's minimum it
// holds the exponent byte of 1 and the digits 1 and 28.
template <typename Record>
constexpr auto limit_record(IntegerType integer, bool negative) {
  std::remove_const_t<Record> record{{}, integer.limit(negative), integer.maximum()};
  const Decimal bound = decimal_of(record.saturation, 0, false);
  record.bound[0] = exponent_byte(bound.exponent, false);
  for (i32 i = 0; i <= bound.exponent; ++i) record.bound[1 + i] = digit_byte(bound.digits[static_cast<u32>(i)], false);
  return record;
}

}  // namespace

Decimal from_coefficient(u64 coefficient, i32 exponent, bool negative) {
  return decimal_of(coefficient, exponent, negative);
}

Decimal from_integer(i64 value) {
  const auto bits = static_cast<u64>(value);
  // Negating the unsigned bits also works for the least i64, whose magnitude of 2^63 no i64 can
  // hold.
  return from_coefficient(value < 0 ? -bits : bits, 0, value < 0);
}

// Takes exponent + 1 digits from the front, so 1234.56, with exponent 1, gives 12 and then 1234.
// Greater values wrap modulo 2^64, and a negative exponent gives 0.
u64 integer_magnitude(const Decimal& value) {
  u64 magnitude = 0;
  Digits digits = value.digits;
  for (i32 i = 0; i <= value.exponent; ++i, digits = digits.shifted_left(1)) {
    magnitude = magnitude * kBase + digits.first();
  }
  return magnitude;
}

i32 lnxsni_int(const u8* n, u64 nlen, void* out, u64 size, u32 flags) {
  const IntegerType target{flags & LNX_TYPE_MASK, size};
  if (!target.exists()) return LNX_BAD_TYPE;
  const auto [bits, status] = to_integer(value_of(n, nlen), target, (flags & LNX_WRAP) != 0);
  // An unsupported type leaves the output untouched; any other outcome writes it, including
  // saturated and wrapped values.
  target.write(out, bits);
  return status;
}

}  // namespace vornik::number

using namespace vornik;
using namespace vornik::number;

VORNIK_DEFINE_TABLE(SlnxUbgPowers, tabulate<5>(power_of_base));
VORNIK_DEFINE_TABLE(SlnxUb8Powers, tabulate<kMaxIntegerExponent + 1>(power_of_base));

// Each name must already be declared, because decltype takes the record's type from that
// declaration.
#define DEFINE_LIMITS(least, greatest, type, size)                                     \
  constinit decltype(least) least = limit_record<decltype(least)>({type, size}, true); \
  constinit decltype(greatest) greatest = limit_record<decltype(greatest)>({type, size}, false)

DEFINE_LIMITS(LnxsniUb1Minimum, LnxsniUb1Maximum, LNX_UNSIGNED, 1);
DEFINE_LIMITS(LnxsniUb2Minimum, LnxsniUb2Maximum, LNX_UNSIGNED, 2);
DEFINE_LIMITS(LnxsniUb4Minimum, LnxsniUb4Maximum, LNX_UNSIGNED, 4);
DEFINE_LIMITS(LnxsniUb8Minimum, LnxsniUb8Maximum, LNX_UNSIGNED, 8);
DEFINE_LIMITS(LnxsniEb1Minimum, LnxsniEb1Maximum, LNX_EITHER, 1);
DEFINE_LIMITS(LnxsniEb2Minimum, LnxsniEb2Maximum, LNX_EITHER, 2);
DEFINE_LIMITS(LnxsniEb4Minimum, LnxsniEb4Maximum, LNX_EITHER, 4);
DEFINE_LIMITS(LnxsniSb1FullMin, LnxsniSb1Maximum, LNX_SIGNED, 1);
DEFINE_LIMITS(LnxsniSb2FullMin, LnxsniSb2Maximum, LNX_SIGNED, 2);
DEFINE_LIMITS(LnxsniSb4FullMin, LnxsniSb4Maximum, LNX_SIGNED, 4);
DEFINE_LIMITS(LnxsniSb8FullMin, LnxsniSb8Maximum, LNX_SIGNED, 8);

extern "C" i32 lnxmin_int(const void* value, u64 size, u32 type, u8* out, u64* outlen) {
  const IntegerType source{type, size};
  if (!source.exists()) return LNX_BAD_TYPE;
  const u64 bits = source.read(value);
  // Moves the sign bit to the top and back: the byte 0xFE becomes -2. LNX_EITHER is read as signed
  // too.
  const i64 sign_extended = static_cast<i64>(bits << source.unused_bits()) >> source.unused_bits();
  // Unsigned values skip from_integer, whose i64 would turn those from 2^63 up negative.
  Result{out, outlen}.store_exactly(type == LNX_UNSIGNED ? from_coefficient(bits, 0, false)
                                                         : from_integer(sign_extended));
  return LNX_OK;
}

extern "C" i32 lnxmin(const void* value, u64 size, u32 type, u8* out, u64* outlen) {
  return lnxmin_int(value, size, type, out, outlen);
}

extern "C" i32 lnxsni(const u8* n, u64 nlen, void* out, u64 size, u32 flags) {
  return lnxsni_int(n, nlen, out, size, flags);
}
