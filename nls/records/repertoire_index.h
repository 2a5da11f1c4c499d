// Set 799 numbers the characters of all single-byte sets. Its table and each set's codes in it come from one list.
#pragma once

#include <array>
#include <cstddef>

#include "lxcs.h"

namespace vornik::nls {

inline constexpr size_t kRepertoireSize = 2000;

/** The code of every character that is not listed. Codes from kRepertoireSize - 1 on are read as this one. */
inline constexpr u16 kUnknownRepertoireCode = 129;

/** The Unicode value of each code; U+FFFD for those that are free. Stored texts hold the codes: only append. */
constexpr std::array<u16, kRepertoireSize> repertoire_values() {
  constexpr struct {
    u16 first, last;
  } kRuns[] = {
      {0x0000, 0x0080}, {0xFFFD, 0xFFFD}, {0x0081, 0x021F},  // Latin
      {0x02B9, 0x0329},                                      // modifiers and accents
      {0x0374, 0x03CE},                                      // Greek
      {0x0400, 0x045F}, {0x0490, 0x04FF},                    // Cyrillic
      {0x05B0, 0x05F4},                                      // Hebrew
      {0x060C, 0x06D5},                                      // Arabic
      {0x0E01, 0x0E5B},                                      // Thai
      {0x200B, 0x203E}, {0x20A7, 0x20AF}, {0x2116, 0x2126},  // punctuation, currencies, letter-like symbols
      {0x2219, 0x221E}, {0x2248, 0x2248}, {0x2260, 0x2265}, {0x2320, 0x2321},  // mathematics
      {0x2500, 0x25A0},                                                        // box drawing
      {0xF8C1, 0xF8C8},                                                        // the free bytes of TIS-620
  };
  std::array<u16, kRepertoireSize> values{};
  values.fill(0xFFFD);
  size_t code = 0;
  for (const auto& run : kRuns) {
    for (u32 value = run.first; value <= run.last; ++value) values[code++] = static_cast<u16>(value);
  }
  return values;
}

static_assert(repertoire_values()[kUnknownRepertoireCode] == 0xFFFD);

}  // namespace vornik::nls
