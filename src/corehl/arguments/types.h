// Everything that depends on the type code of an argument: one row for each code.
#pragma once

#include <array>

#include "lwsfd.h"

namespace vornik::core {

/** What follows a type code among the arguments, and so how it is captured. */
enum class Passing : u8 {
  Unknown,
  End,
  OnlyStored,  // the result of capturing another type
  Integer,
  Double,
  Pointer,
  ViaPointer,
  Number,
  // The rest are copied, and the copy belongs to the list.
  TerminatedText,
  Bytes,
  CountedText,
  UnterminatedText,
  Columns,
};

enum class Sign : u8 { None, Unsigned, Signed };

struct ArgumentType {
  const char* name = "unknown type";
  Passing passing = Passing::Unknown;
  Sign sign = Sign::None;  // of the value, where it has an integer view; of the length, for counted copies
  u8 size = 0;             // of the value
  u8 stored_as = 0;        // when the list holds another code

  [[nodiscard]] constexpr bool is_known() const { return passing != Passing::Unknown; }
  [[nodiscard]] constexpr bool is_copied() const { return passing >= Passing::TerminatedText; }

  /** The value that the low `size` bytes of a word stand for. */
  [[nodiscard]] constexpr u64 widen(u64 word) const {
    const int spare_bits = 64 - 8 * size;
    word <<= spare_bits;
    return sign == Sign::Signed ? static_cast<u64>(static_cast<i64>(word) >> spare_bits) : word >> spare_bits;
  }
};

inline constexpr auto kArgumentTypes = [] {
  using enum Passing;
  using enum Sign;
  std::array<ArgumentType, LSFVORNUM + 1> types{};
  types[LSFEND] = {"LSFEND", End};
  types[LSFIVALUE] = {"LSFIVALUE", Integer, Signed, 8};
  types[LSFFVALUE] = {"LSFFVALUE", Double};
  types[LSFUB1] = {"LSFUB1", ViaPointer, Unsigned, 1};
  types[LSFUB2] = {"LSFUB2", ViaPointer, Unsigned, 2};
  types[LSFUB4] = {"LSFUB4", ViaPointer, Unsigned, 4};
  types[LSFSB1] = {"LSFSB1", ViaPointer, Signed, 1};
  types[LSFSB2] = {"LSFSB2", ViaPointer, Signed, 2};
  types[LSFSB4] = {"LSFSB4", ViaPointer, Signed, 4};
  types[LSFEB1] = {"LSFEB1", ViaPointer, Signed, 1};
  types[LSFEB2] = {"LSFEB2", ViaPointer, Signed, 2};
  types[LSFEB4] = {"LSFEB4", ViaPointer, Signed, 4};
  types[LSFUWORD] = {"LSFUWORD", ViaPointer, Unsigned, 4};
  types[LSFSWORD] = {"LSFSWORD", ViaPointer, Signed, 4};
  types[LSFEWORD] = {"LSFEWORD", ViaPointer, Signed, 4};
  types[LSFSIZET] = {"LSFSIZET", ViaPointer, Unsigned, 8};
  types[LSFFLT] = {"LSF FLOAT", OnlyStored};
  types[LSFFLTP] = {"LSFFLTP", ViaPointer, None, sizeof(float), LSFFLT};
  types[LSFDBL] = {"DOUBLE LSFFLT", OnlyStored};
  types[LSFDBLP] = {"LSFDBLP", ViaPointer, None, sizeof(double), LSFDBL};
  types[LSFTXT] = {"LSFTXT", ViaPointer, Unsigned, 1};
  types[LSFDVOID] = {"LSFDVOID", Pointer};
  types[LSFTXTP] = {"LSFTXTP", TerminatedText};
  types[LSFBUFLN] = {"LSFBUFLN", Bytes, Unsigned};
  types[LSFBIGBUFLN] = {"LSFBIGBUFLN", Bytes, Signed};
  types[LSFTXTLN] = {"LSFTXTLN", CountedText, Unsigned};
  types[LSFTXTDP] = {"LSFTXTDP", Columns, Unsigned};
  types[LSFBIGTXTLN] = {"LSFBIGTXTLN", UnterminatedText, Signed};
  types[LSFBIGDPTXT] = {"LSFBIGDPTXT", UnterminatedText, Signed};
  types[LSFFUNCP] = {"LSFFUNCP", Pointer};
  types[LSFSBIG_VOR] = {"LSFSBIG_VOR", ViaPointer, Signed, 8};
  types[LSFUBIG_VOR] = {"LSFUBIG_VOR", ViaPointer, Unsigned, 8};
  types[LSFSB8] = {"LSFSB8", ViaPointer, Signed, 8};
  types[LSFUB8] = {"LSFUB8", ViaPointer, Unsigned, 8};
  types[LSFVORNUM] = {"LSFVORNUM", Number};
  return types;
}();

constexpr ArgumentType argument_type(u32 code) {
  return code < kArgumentTypes.size() ? kArgumentTypes[code] : ArgumentType{};
}

}  // namespace vornik::core
