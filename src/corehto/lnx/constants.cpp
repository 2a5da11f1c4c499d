// The constant NUMBERs that the library hands out.
#include <array>

#include "src/corehto/lnx/operand.h"
#include "src/support/exported_table.h"

namespace vornik::number {
namespace {

// Lays out constant NUMBERs as length-prefixed bytes and hands them out as tables, as pointers and
// through functions. length_prefixed() uses byte 0 as both the running count and the write index,
// so the count leaves out the prefix itself. Zero has no digits and gets length 1, pi has an
// exponent byte and 20 digits and gets 21, and -1 gets 3 because a negative value ends in a
// terminator. The functions return the address of a pointer, so callers dereference once to reach
// the table.
constexpr std::array<u8, kBufferSize> length_prefixed(const Decimal& value) {
  std::array<u8, kBufferSize> buffer{};
  u8& length = buffer[0];
  buffer[++length] = exponent_byte(value.exponent, value.negative);
  for (u32 i = 0; i < value.digits.count(); ++i) buffer[++length] = digit_byte(value.digits[i], value.negative);
  if (value.negative) buffer[++length] = kTerminator;
  return buffer;
}

}  // namespace

}  // namespace vornik::number

using namespace vornik::number;

VORNIK_DEFINE_TABLE(lnxqzero, length_prefixed(kZero));
VORNIK_DEFINE_TABLE(lnxqpos1, length_prefixed(kOne));
VORNIK_DEFINE_TABLE(lnxqtwo, length_prefixed(kTwo));
VORNIK_DEFINE_TABLE(lnxqten, length_prefixed(kTen));
VORNIK_DEFINE_TABLE(lnxqneg1, length_prefixed(-kOne));
VORNIK_DEFINE_TABLE(lnxqpi, length_prefixed(kPi));
VORNIK_DEFINE_TABLE(lnxqe, length_prefixed(kE));
VORNIK_DEFINE_TABLE(lnxqln10, length_prefixed(kLn10));

extern "C" {

const u8* const lnxqzptr = lnxqzero;
const u8* const lnxqoptr = lnxqpos1;
const u8* const lnxq10ptr = lnxqten;
const u8* const lnxqn1ptr = lnxqneg1;
const u8* const lnxqpiptr = lnxqpi;
const u8* const lnxqeptr = lnxqe;
const u8* const lnxqlntenptr = lnxqln10;

const u8* const* lnxqgtzero() { return &lnxqzptr; }
const u8* const* lnxqgtone() { return &lnxqoptr; }
const u8* const* lnxqgtten() { return &lnxq10ptr; }
const u8* const* lnxqgtneg1() { return &lnxqn1ptr; }
const u8* const* lnxqgtpi() { return &lnxqpiptr; }
const u8* const* lnxqgte() { return &lnxqeptr; }
const u8* const* lnxqgtln10() { return &lnxqlntenptr; }

}  // extern "C"
