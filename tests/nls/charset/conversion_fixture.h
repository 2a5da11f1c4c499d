// What the tests of character sets share: texts as strings of bytes, conversions between guard pages, ICU as a judge.
#pragma once

#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <ostream>
#include <random>
#include <string>

#include "lxg.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/nls.h"

namespace vornik::test {

using namespace std::string_literals;

inline const u8* bytes_of(std::string_view text) { return reinterpret_cast<const u8*>(text.data()); }

/** UTF-16 units as the bytes of set 1000. */
inline std::string native(std::u16string_view units) {
  return {reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t)};
}

inline std::string icu_encode(const char* converter, std::u16string_view units) {
  std::string text(8 * units.size() + 16, '\0');
  const icu::UnicodeString source(units.data(), static_cast<i32>(units.size()));
  text.resize(source.extract(0, source.length(), text.data(), static_cast<u32>(text.size()), converter));
  return text;
}

inline std::u16string icu_decode(const char* converter, std::string_view text) {
  const icu::UnicodeString units(text.data(), static_cast<i32>(text.size()), converter);
  return {units.getBuffer(), static_cast<size_t>(units.length())};
}

/** What a conversion wrote and left in the area. */
struct Outcome {
  std::string text;
  u32 status = LX_STATUS_OK;
  bool lossy = false;

  bool operator==(const Outcome&) const = default;
  friend std::ostream& operator<<(std::ostream& stream, const Outcome& outcome) {
    return stream << testing::PrintToString(outcome.text) << ", status " << outcome.status
                  << (outcome.lossy ? ", lossy" : "");
  }
};

inline constexpr bool kLossy = true;

class ConversionTest : public testing::Test {
 protected:
  static constexpr size_t kCapacity = 1 << 20;
  static constexpr size_t kAmple = 1024;

  /** By name, or by id for the built-in sets that have no name. */
  const lxcsobj* set(const std::string& name) {
    return std::isdigit(name[0]) != 0 ? lxhci2h(std::stoi(name), nls) : nls.charset(name);
  }

  Outcome outcome(const u8* out, u64 written) {
    return {std::string(out, out + written), nls->status, nls->lossy == LX_LOSSY};
  }

  /** The source and the room end at guard pages; units, which must be aligned, at most one byte before. */
  const u8* place(const std::string& from, std::string_view text) {
    u8* source = source_.room(text.size() + (from == "1000" ? text.size() % 2 : 0));
    std::copy(text.begin(), text.end(), source);
    return source;
  }
  u8* room(const std::string& to, size_t size) { return destination_.room(size + (to == "1000" ? size % 2 : 0)); }

  Outcome convert(const std::string& from, std::string_view text, const std::string& to, size_t size = kAmple) {
    u8* out = room(to, size);
    const u64 written = lxgcnv(out, set(to), size, place(from, text), set(from), text.size(), nls);
    EXPECT_LE(written, size);
    return outcome(out, written);
  }

  std::string encode(std::u16string_view units, const std::string& to) {
    return convert("1000", native(units), to, 12 * units.size() + 8).text;
  }

  std::u16string decode(const std::string& from, std::string_view text) {
    const std::string bytes = convert(from, text, "1000", 2 * text.size() + 2).text;
    return {reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2};
  }

  /** One call of lxgcvp, which removes from `text` what it takes. */
  Outcome piece(const std::string& from, std::string& text, const std::string& to, u16 mode, u32 size = kAmple) {
    const u8* source = place(from, text);
    // Units go on where the piece before ended.
    if (from == "1000" && nls->pending_source_count % 2 != 0) source = place(from, ' ' + text) + 1;
    u8* out = room(to, size);
    auto left = static_cast<u32>(text.size());
    const u8* end = source + left;
    const i64 written = lxgcvp(out, set(to), size, &source, set(from), &left, mode, nls);
    EXPECT_LE(written, size);
    EXPECT_EQ(source + left, end);
    text.erase(0, text.size() - left);
    return written < 0 ? Outcome{"failed", nls->status} : outcome(out, written);
  }

  Outcome piece(const std::string& from, std::string&& text, const std::string& to, u16 mode, u32 size = kAmple) {
    return piece(from, text, to, mode, size);
  }

  bool carries_state() {
    return (nls->source_state | nls->dest_state | nls->pending_source_count | nls->pending_output_count |
            nls->source_designated | nls->dest_designated) != 0;
  }

  size_t below(size_t limit) { return random_() % limit; }

  Nls nls;

 private:
  GuardedBuffer source_{kCapacity};
  GuardedBuffer destination_{kCapacity};
  std::mt19937 random_{20240229};
};

/** A set of every kind. */
inline const std::string kKindsOfSet[] = {
    "US7ASCII", "ISO-8859-1", "CP037",       "SHIFT-JIS",   "EUC-JP",      "EUC-TW", "CP930",
    "GB18030",  "UTF8",       "UTFE",        "AL32UTF8",    "AL16UTF16",   "2002",   "1000",
    "799",      "HZ-GB-2312", "ISO-2022-KR", "ISO-2022-CN", "ISO-2022-JP", "9994",   "9995"};

}  // namespace vornik::test
