// NUMBER operands. Invalid ones must stay within their buffers; valid ones give valid results, however they are passed.

#include "lnx.h"
#include "tests/fuzz/harnesses.h"

namespace vornik::fuzz {
namespace {

// The longest length that fits the one-byte prefix which prefixed() writes; 256 would wrap to 0.
constexpr size_t kLongestOperand = 255;

bool is_valid(std::string_view n) { return !n.empty() && lnxchk(Buffer(n), n.size()) != 0; }

std::string prefixed(std::string_view n) { return static_cast<char>(n.size()) + std::string(n); }

// Runs one group of calls on two operands. Nearly all calls go through binary() or unary(), which
// try both ways of passing operands and apply check(). The laws about values hold only where both
// operands are valid; for the others only the laws of room count.
class Operations {
 public:
  explicit Operations(Input& input) : input_(input), a_(number_from(input)), b_(number_from(input)) {}

  void arithmetic() {
    for (const auto operation : {lnxsub, lnxdiv, lnxmod}) binary(operation);
    const bool is_finite = lnxint(a_, a_.size()) < LNX_POSITIVE_INFINITY;
    for (const auto operation : {lnxadd, lnxmul}) {
      const std::string result = binary(operation);
      // The lambda swaps the operands inside binary(), so in the length-prefixed pass the result
      // lies over the second operand instead of the first.
      const std::string swapped =
          binary([&](auto a, u64 alen, auto b, u64 blen, auto... out) { operation(b, blen, a, alen, out...); });
      if (are_valid_ && is_finite) LAW(result == swapped);
    }
    for (const auto operation : {lnxabs, lnxneg, lnxcopy}) unary(operation);
    // The capture draws the divisor once, so that both passes in binary() use the same one.
    for (const auto operation : {lnxqIDiv, lnxqIMod})
      unary([&, by = input_.integer()](auto n, u64 length, auto... out) { operation(n, length, by, out...); });
    const int order = sign(lnxcmp(a_, a_.size(), b_, b_.size()));
    LAW(order == -sign(lnxcmp(b_, b_.size(), a_, a_.size())));
    // Valid NUMBERs sort as their bytes do. The comparison takes bytes as unsigned, so a negative
    // one, whose first byte is below 128, comes before zero.
    if (are_valid_) LAW(order == sign(a_.all().compare(b_.all())));
  }

  void in_place() {
    // A longer operand would not fit the result buffer into which on_copy puts it.
    if (a_.size() > LNX_MAX_LENGTH) return;
    const auto on_copy = [&](auto operation) {
      return result_of([&](u8* out, u64* outlen) {
        std::memcpy(out, a_, *outlen = a_.size());
        operation(out, outlen);
      });
    };
    on_copy(lnxinc), on_copy(lnxdec);
    const std::string sum = on_copy([&](u8* acc, u64* acclen) { lnxsum(acc, acclen, b_, b_.size()); });
    if (are_valid_) LAW(sum == binary(lnxadd));
    const Buffer accumulator(a_.all());
    u64 length = a_.size(), outlen = 0;
    lnxvsum(accumulator, &length, 0, b_, b_.size(), Buffer(LNX_BUFFER_SIZE), &outlen);
  }

  void rounding() {
    for (const auto operation : {lnxrou, lnxtru, lnxshift, lnxflo, lnxfpr}) unary(operation, input_.integer());
    // Drawn in its own statement, so that it always comes before the second integer below.
    const i32 limit = input_.integer();
    u32 overflow = 0;
    unary(lnxsca, limit, input_.integer(), &overflow);
  }

  void native_values() {
    const Buffer native(input_.below(sizeof(long double) + 1));
    const u32 type = input_.below(4);
    const i32 status = lnxsni(a_, a_.size(), native, native.size(), type | (input_.flag() ? LNX_WRAP : 0));
    // A native value that was stored without an error must convert back to the operand cut to a
    // whole number.
    if (are_valid_ && status == LNX_OK) {
      LAW(unary(lnxtru, 0) == result_of([&](auto... out) { lnxmin(native, native.size(), type, out...); }));
    }
    lnxnur(a_, a_.size(), native, native.size());
    // Stands outside are_valid_: the result must be valid whatever bytes the second operand has.
    LAW(is_valid(result_of([&](auto... out) { lnxren(b_, b_.size(), out...); })));
  }

  void powers() {
    unary(lnxsqr), unary(lnxln), unary(lnxpow, input_.integer());
    binary(input_.flag() ? lnxlog : lnxbex);
  }

  void trigonometry() {
    unary(lnxqtra, input_.below(LNX_EXP + 1));
    const u32 function = input_.below(LNX_ATAN + 1);
    const Buffer out(LNX_BUFFER_SIZE);
    u64 length = 0;
    // These calls return a status, and what they wrote is checked only when that is LNX_OK.
    if (lnxqtri(a_, a_.size(), out, &length, function) == LNX_OK) check(out.first(length));
    if (lnxatn2(a_, a_.size(), b_, b_.size(), out, &length) == LNX_OK) check(out.first(length));
  }

 private:
  void check(std::string_view result) const { LAW(!are_valid_ || is_valid(result)); }

  // Gives the operation a fresh buffer and a length of 0, and returns what it wrote. Buffer::first
  // breaks a law if the reported length exceeds the buffer, even for invalid operands.
  std::string result_of(auto operation) const {
    const Buffer out(LNX_BUFFER_SIZE);
    u64 length = 0;
    operation(out.data(), &length);
    check(out.first(length));
    return std::string(out.first(length));
  }

  /** Once with lengths, and once length-prefixed with the result over the first operand. */
  std::string binary(auto operation) const {
    const std::string result =
        result_of([&](auto... out) { operation(a_.data(), a_.size(), b_.data(), b_.size(), out...); });
    std::string first = prefixed(a_.all());
    // The result is written over the first operand, so a short operand needs the room of a whole
    // result.
    first.resize(std::max<size_t>(first.size(), LNX_BUFFER_SIZE));
    const Buffer shared(first);
    // A length of 0 says that the operand carries its length in its first byte, and a null length
    // pointer that the result shall do so too.
    operation(shared.data(), 0, Buffer(prefixed(b_.all())).data(), 0, shared.data(), nullptr);
    // Only the start is compared, since bytes of the old operand may remain behind the result.
    if (are_valid_) LAW(shared.all().starts_with(prefixed(result)));
    return result;
  }

  // Borrows both passes of binary() and ignores the second operand.
  std::string unary(auto operation, auto... more) const {
    return binary([&](u8* n, u64 nlen, u8*, u64, u8* out, u64* outlen) { operation(n, nlen, out, outlen, more...); });
  }

  Input& input_;
  Buffer a_;
  Buffer b_;
  // Must stay below a_ and b_, because members are initialized in the order of their declaration.
  bool are_valid_ = is_valid(a_.all()) && is_valid(b_.all());
};

}  // namespace

std::string number_from(Input& input) {
  constexpr u8 kZero = 128, kTerminator = 102;
  std::string n(input.field().substr(0, kLongestOperand));
  // Returns before the flag is drawn, so an empty field spends no choice.
  if (n.empty()) return {static_cast<char>(kZero)};
  if (input.flag()) return n;
  n.resize(std::min<size_t>(n.size(), LNX_MAX_LENGTH));
  const bool is_negative = static_cast<u8>(n[0]) < kZero;
  for (size_t at = 1; at < n.size(); ++at) {
    // Turns a byte into a base-100 digit, with at least 1 at both ends so that no zero leads or
    // trails. A digit of 25 is stored as 26 in a positive NUMBER and as 76 in a negative one.
    const int digit = std::max(static_cast<u8>(n[at]) % 100, at == 1 || at + 1 == n.size() ? 1 : 0);
    n[at] = static_cast<char>(is_negative ? 101 - digit : digit + 1);
  }
  // A negative NUMBER shorter than the maximum ends in the byte 102.
  if (is_negative && n.size() < LNX_MAX_LENGTH) n += kTerminator;
  return n;
}

void numbers(Input& input, const Locales& /*locales*/) {
  static constexpr void (Operations::*kGroups[])() = {&Operations::arithmetic, &Operations::in_place,
                                                      &Operations::rounding,   &Operations::native_values,
                                                      &Operations::powers,     &Operations::trigonometry};
  // Drawn before the operands, so the first choice byte alone picks the group.
  const auto group = input.one_of(kGroups);
  (Operations(input).*group)();
}

}  // namespace vornik::fuzz
