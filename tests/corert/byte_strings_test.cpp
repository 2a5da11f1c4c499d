/*
 * Holds the byte-string, integer-text, EBCDIC and scratch-buffer calls to exact results, including
 * their answers to bad input. Most cases are literal tables or single expectations; the EBCDIC
 * table is instead checked against iconv with five entries patched. Several tests pass the same or
 * overlapping memory as source and target, since the calls have to work in place.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <numeric>
#include <string>

#include "lst.h"

namespace {

TEST(ByteStrings, CompareWithoutRegardToCase) {
  EXPECT_EQ(lstclo("ABC", "abc"), 0);
  EXPECT_EQ(lstclo("a", "B"), -1);
  // The result is the difference of the lower-cased bytes, with the end of a string counting as 0:
  // 'b' - 0 here. Bytes are unsigned, so 0xE9 ranks above 'a'.
  EXPECT_EQ(lstclo("abc", "A"), 'b');
  EXPECT_EQ(lstclo("\xE9", "a"), 0xE9 - 'a');
  EXPECT_EQ(lstmclo("ab\0x", "AB\0y", 4), -1);
  char text[] = "MiXed 1";
  EXPECT_STREQ(lstlo(text, text), "mixed 1");
}

TEST(ByteStrings, AComparisonTellsWhereTheyPart) {
  // The answer is the position of the first difference, counted from 1 and negative when the first
  // text is the lesser. A text that ends early differs one past its end, so "ab" against "abc"
  // gives -3.
  const auto compare = [](std::string_view a, std::string_view b) {
    return lmebucp(reinterpret_cast<const u8*>(a.data()), a.size(), reinterpret_cast<const u8*>(b.data()), b.size());
  };
  EXPECT_EQ(compare("abc", "abd"), -3);
  EXPECT_EQ(compare("ab", "abc"), -3);
  EXPECT_EQ(compare("abc", "ab"), 3);
  EXPECT_EQ(compare("\xFF", "a"), 1);
  EXPECT_EQ(compare("abc", "abc"), 0);
}

TEST(ByteStrings, JustifyInPlace) {
  char text[8] = "abc";
  EXPECT_STREQ(lstrj(text, text, 5, '*'), "**abc");
  EXPECT_STREQ(lstrj(text, "abcdef", 3, ' '), "abc");
}

TEST(IntegerText, Prints) {
  const struct {
    u32 value;
    i32 radix;
    std::string text;
  } cases[] = {{0xFFFFFFFF, 0, "-1"},
               {0xFFFFFFFF, 10, "4294967295"},
               {255, 16, "ff"},
               {0, 10, "0"},
               {35, 36, "z"},
               {0x80000000, -2, "-1" + std::string(31, '0')},
               {5, 1, ""}};
  for (const auto& each : cases) {
    // The longest case is a minus sign and 32 binary digits, 33 characters. Zero and negative
    // radixes read the value as signed, positive ones as unsigned; radix 1 yields a length of 0.
    char buffer[40];
    EXPECT_EQ(std::string(buffer, lcv42b(buffer, each.value, each.radix)), each.text);
  }
}

TEST(IntegerText, Parses) {
  // Shows whether the output was written: overflow and a bad radix leave it alone, while "+" and
  // an empty text store 0.
  constexpr i32 kUntouched = 77;
  const struct {
    std::string_view text;
    u32 radix;
    u64 consumed;
    i32 value;
    i32 strict;
  } cases[] = {{"  -42x", 0, 5, -42, LCV_BAD_DIGIT},
               {"0x1F", 16, 4, 31, 4},
               {"2147483647", 10, 10, INT32_MAX, 10},
               {"2147483648", 10, 0, kUntouched, LCV_OVERFLOW},
               {"-2147483648", 10, 0, kUntouched, LCV_OVERFLOW},
               {"+", 10, 0, 0, 1},
               {"", 10, 0, 0, 0},
               {"1", 17, 0, kUntouched, LCV_BAD_RADIX}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.text);
    i32 value = kUntouched;
    EXPECT_EQ(lcvb24(each.text.data(), each.text.size(), &value, each.radix), each.consumed);
    // This must precede the strict call, which is given the same variable.
    EXPECT_EQ(value, each.value);
    EXPECT_EQ(lcvb2werr(each.text.data(), each.text.size(), &value, each.radix), each.strict);
  }
}

TEST(Ebcdic, IsCodePage1047ButForFiveEntries) {
  // The extra byte makes room for converting one place to the right within the same string, where
  // a plain forward loop would overwrite source bytes before reading them.
  std::string all(257, '\0');
  std::iota(all.begin(), all.end(), 0);
  std::string expected(256, '\0');
  char* in = all.data();
  char* out = expected.data();
  size_t in_left = 256;
  size_t out_left = 256;
  iconv_t converter = iconv_open("ISO-8859-1", "IBM1047");
  ASSERT_EQ(iconv(converter, &in, &in_left, &out, &out_left), 0U);
  iconv_close(converter);
  // Each pair is an EBCDIC byte and the value expected in place of iconv's.
  for (auto [from, to] : {std::pair{0x15, 0x0A}, {0x09, 0x96}, {0x21, 0x98}, {0x36, 0x81}, {0x38, 0x8D}}) {
    expected[from] = static_cast<char>(to);
  }
  slste2a(&all[1], all.data(), 256);
  EXPECT_EQ(all.substr(1), expected);
}

TEST(ScratchBuffer, HasTheFullSizeOrIsNull) {
  for (u64 size : {u64{1024}, u64{1025}}) {
    slmaacb([](void* wanted, void* buffer) { std::memset(buffer, 1, *static_cast<u64*>(wanted)); }, &size, size);
  }
  // No allocation of this size can succeed, so the callback has to be handed null.
  smxaacb([](void*, void* buffer) { EXPECT_EQ(buffer, nullptr); }, nullptr, (u64{1} << 62) + 2000);
}

}  // namespace
