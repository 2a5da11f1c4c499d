// UTF-16 texts for the tests of normalisation and of the UCA sorts.
#pragma once

#include <unicode/normalizer2.h>

#include <random>
#include <string>
#include <string_view>

#include "lxg.h"

namespace vornik::test {

// These casts copy nothing, so the text must outlive the pointer.
inline const u16* units(std::u16string_view text) { return reinterpret_cast<const u16*>(text.data()); }
// Writing through the pointer does not change the string's length; the caller resizes it.
inline u16* writable_units(std::u16string& text) { return reinterpret_cast<u16*>(text.data()); }
inline const u8* bytes(std::string_view text) { return reinterpret_cast<const u8*>(text.data()); }

inline icu::UnicodeString to_icu(std::u16string_view text) { return {text.data(), static_cast<i32>(text.size())}; }
inline std::u16string from_icu(const icu::UnicodeString& text) { return {text.getBuffer(), size_t(text.length())}; }
// The cast selects the constructor that takes a code point, which gives two units above U+FFFF.
inline std::u16string utf16(char32_t code) { return from_icu(icu::UnicodeString{static_cast<UChar32>(code)}); }

inline std::u16string nfd(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  // ICU functions do nothing once the status is a failure, so one status can run through both
  // calls.
  return from_icu(icu::Normalizer2::getNFDInstance(status)->normalize(to_icu(text), status));
}

inline std::u16string nfc(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  return from_icu(icu::Normalizer2::getNFCInstance(status)->normalize(to_icu(text), status));
}

/** The code points of a field of Unicode's files, such as "0041 0301". */
inline std::u16string parse_code_points(const std::string& field) {
  std::u16string text;
  char* end = nullptr;
  for (const char* at = field.c_str();; at = end) {
    const auto code = static_cast<char32_t>(std::strtoul(at, &end, 16));
    // strtoul skips the spaces itself and leaves end at its start when no digits remain, so an
    // empty field gives an empty text.
    if (end == at) return text;
    text += utf16(code);
  }
}

inline std::string encoded(std::u16string_view text, const lxcsobj* charset, lxglo* area) {
  // Four bytes for each unit, and a few to spare, are reserved first; the length returned then
  // trims the string.
  std::string out(text.size() * 4 + 8, '\0');
  out.resize(lxgu2t(reinterpret_cast<u8*>(out.data()), charset, out.size(), units(text), text.size(), 0, area));
  return out;
}

inline std::u16string repeated(std::u16string_view text, size_t times) {
  std::u16string all;
  while (times-- > 0) all += text;
  return all;
}

// The count is in code points, so the result can have more units. The alphabet must not be empty
// unless the count is 0.
inline std::u16string random_text(std::mt19937& random, std::u32string_view alphabet, size_t characters) {
  std::u16string text;
  while (characters-- > 0) text += utf16(alphabet[random() % alphabet.size()]);
  return text;
}

}  // namespace vornik::test
