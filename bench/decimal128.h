#pragma once

// The peer of the NUMBER benchmarks, IEEE decimal128, and operands that both sides can hold.

#define DECIMAL_CALL_BY_REFERENCE 0
#define DECIMAL_GLOBAL_ROUNDING 0
#define DECIMAL_GLOBAL_EXCEPTION_FLAGS 0
#include <bid_conf.h>
#include <bid_functions.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "tests/corehto/lnx/numbers.h"

namespace vornik::bench {

inline constexpr _IDEC_round kHalfAway = BID_ROUNDING_TIES_AWAY;

/** The same values as text, as NUMBERs and as decimal128s. */
struct Operands {
  struct Stored {
    std::array<u8, LNX_BUFFER_SIZE> bytes;
    u8 length;
  };

  std::vector<std::string> texts;
  std::vector<Stored> numbers;
  std::vector<BID_UINT128> peers;
};

enum class Signs { Mixed, Positive };

/** Random values of `digits` significant decimal digits, between 10^-3 and 10^5. */
inline Operands random_operands(size_t count, int digits, Signs signs) {
  std::mt19937 engine{1};
  const auto between = [&](int low, int high) { return std::uniform_int_distribution{low, high}(engine); };
  Operands operands;
  for (size_t i = 0; i < count; ++i) {
    std::string text = signs == Signs::Mixed && between(0, 1) == 0 ? "-" : "";
    for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + between(d == 0 ? 1 : 0, 9));
    text += "e" + std::to_string(between(-2, 5) - digits);

    const test::NumberBytes bytes = test::number(text);
    Operands::Stored stored{{}, static_cast<u8>(bytes.size())};
    std::ranges::copy(bytes, stored.bytes.begin());
    _IDEC_flags flags = 0;
    operands.numbers.push_back(stored);
    operands.peers.push_back(bid128_from_string(text.data(), kHalfAway, &flags));
    operands.texts.push_back(text);
  }
  return operands;
}

}  // namespace vornik::bench
