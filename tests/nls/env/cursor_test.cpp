/*
 * Checks the cursor that walks over text in multibyte character sets: character classes, case,
 * display width, steps forward and back, and cuts at a length. Texts are written in UTF-8 and
 * converted with ICU, so the expected bytes come from a source independent of the library. A
 * cursor needs its handle for the character set and, in sets with shift bytes, also keeps a shift
 * state that changes as it moves. The last test feeds it short random bytes.
 */
#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tests/support/guarded_buffer.h"
#include "tests/support/nls.h"

namespace vornik::test {
namespace {

using namespace std::string_literals;

std::string encoded(const char* converter, std::string_view utf8) {
  // Four bytes for each input byte plus four leave room for shift bytes and wider encodings. The
  // returned length then cuts the string to what was written.
  std::string out(4 * utf8.size() + 4, '\0');
  UErrorCode error = U_ZERO_ERROR;
  out.resize(ucnv_convert(converter, "UTF-8", out.data(), out.size(), utf8.data(), utf8.size(), &error));
  return out;
}

const u8* bytes_of(const std::string& text) { return reinterpret_cast<const u8*>(text.data()); }

// Pairs the library's name of a set with ICU's name for it. UTF-16BE is named with its byte order,
// so the converter writes no byte order mark.
constexpr std::pair<const char*, const char*> kMultibyteSets[] = {{".AL32UTF8", "UTF-8"},
                                                                  {".SHIFT-JIS", "Shift_JIS"},
                                                                  {".EUC-JP", "EUC-JP"},
                                                                  {".GB18030", "GB18030"},
                                                                  {".AL16UTF16", "UTF-16BE"}};

TEST(Cursor, ClassesCasesAndWidthsAreTheSameInEverySet) {
  const struct {
    const char* character;
    const char* upper;
    std::string classes;  // letter, digit, upper, lower, space
    u64 columns;
  } cases[] = {{"a", "A", "10010", 1},   {"7", "7", "01000", 1},   {" ", " ", "00001", 1},  {"ｑ", "Ｑ", "10010", 2},
               {"Ｑ", "Ｑ", "10100", 2}, {"猫", "猫", "10000", 2}, {"　", "　", "00001", 2}};
  Nls nls;
  std::vector sets(std::begin(kMultibyteSets), std::end(kMultibyteSets));
  // This set switches between one and two bytes with shift bytes, so it joins the list only here,
  // where each text is a single character.
  sets.emplace_back(".CP930", "ibm-930");
  for (const auto& [set, converter] : sets) {
    const lxhnd handle = nls.handle(set);
    for (const auto& c : cases) {
      const std::string text = encoded(converter, c.character);
      const std::string upper = encoded(converter, c.upper);
      const lxmcur cursor = nls.reader(text, handle);
      const lxmcur upper_cursor = nls.reader(upper, handle);
      std::string classes;
      // The order of the functions must match the order of the digits in classes.
      for (const auto test : {lxmalpx, lxmdigx, lxmuppx, lxmlowx, lxmspax})
        classes += test(&cursor, nls) != 0 ? '1' : '0';
      EXPECT_EQ(classes, c.classes) << set << c.character;
      // Upper-casing the character must give the plain code of its upper-case form, while the
      // lower-case code on the next line is the same for both. Characters without case map to
      // themselves.
      EXPECT_EQ(lxm2wux(&cursor, nls), lxmc2wx(&upper_cursor, nls)) << set << c.character;
      EXPECT_EQ(lxm2wlx(&cursor, nls), lxm2wlx(&upper_cursor, nls)) << set << c.character;
      EXPECT_EQ(lxmdspx(&cursor, nls), c.columns) << set << c.character;
    }
  }
}

TEST(Cursor, Utf8CutsOnlyACharacterThatALeadBegins) {
  // An incomplete character at the end is dropped only if it starts with a valid lead byte: E4 B8
  // lacks its third byte and goes. C0, C1, F5 and FF lead nothing and stray continuation bytes
  // have no lead, so they stay in the text.
  const struct {
    std::string text;
    size_t whole;
  } kCases[] = {
      {"a\xE4\xB8", 1}, {"\xE4\xB8\x80", 3}, {"\xF0\x9F\x98", 0},  {"\x80\x80", 2}, {"\xBF", 1}, {"a\xC1", 2},
      {"\xC0\x80", 2},  {"\xF5\x80\x80", 3}, {"a\xFB\x88\xBE", 4}, {"\xFF", 1},     {"\xC2", 0}, {"", 0},
  };
  for (const auto& [text, whole] : kCases) {
    EXPECT_EQ(lxptmutf8(bytes_of(text), bytes_of(text) + text.size()), bytes_of(text) + whole)
        << testing::PrintToString(text);
  }
}

TEST(Cursor, StepsAndCutsFallOnCharacterBoundaries) {
  Nls nls;
  for (const auto& [set, converter] : kMultibyteSets) {
    const lxhnd handle = nls.handle(set);
    std::string text;
    std::vector<size_t> ends{0};
    // In Shift-JIS the second byte of 表 is 0x5C, the backslash, so a step that took bytes for
    // characters would go wrong there.
    for (const char* character : {"a", "猫", "ｶ", "b", "c", "d", "表", "示", "Ω", "1", "ﾝ", "z"})
      ends.push_back((text += encoded(converter, character)).size());

    for (size_t length = 0; length <= text.size(); ++length) {
      // The greatest character end that is not beyond length. In UTF-8 "a猫" ends at 1 and 4, so a
      // length of 3 gives 1. The 0 at the front of ends makes std::prev valid for every length.
      const size_t whole = *std::prev(std::ranges::upper_bound(ends, length));
      EXPECT_EQ(lxptmult(bytes_of(text), length, &handle, nls), bytes_of(text) + whole) << set << length;
      if (converter == "UTF-8"s) {
        EXPECT_EQ(lxptmutf8(bytes_of(text), bytes_of(text) + length), bytes_of(text) + whole) << length;
      }
      lxmcur cursor = nls.reader({text.data(), length}, handle);
      for (size_t i = 1; i < ends.size() && ends[i] <= length; ++i)
        ASSERT_EQ(lxmfwdx(&cursor, nls), ends[i] - ends[i - 1]);
      EXPECT_EQ(lxmfwdx(&cursor, nls), 0U) << set << length;
      // A step that finds no whole character returns 0 but still leaves the cursor one byte beyond
      // the last boundary.
      EXPECT_EQ(cursor.current, bytes_of(text) + whole + 1);
    }
  }
}

TEST(Cursor, ShiftBytesGoWithTheCharacterBeforeThem) {
  Nls nls;
  const lxhnd handle = nls.handle(".CP930");
  const std::string text = encoded("ibm-930", "猫犬A");
  lxmcur cursor;
  // The length is given as unlimited, and only the first bytes are looked at. The answer 1 is the
  // shift byte in front of the first character, which the cursor has already passed.
  EXPECT_EQ(lxmcpen(text.data(), ~u64{0}, &cursor, &handle, nls), 1U);
  const lxmcur shifted_out = cursor;
  EXPECT_EQ(lxmdssln(&cursor, nls), 2U);
  EXPECT_EQ(lxmfwdx(&cursor, nls), 2U);
  // 犬 is the last double-byte character, so its two bytes and the shift byte behind it count as
  // three.
  EXPECT_EQ(lxmdssln(&cursor, nls), 3U);
  EXPECT_EQ(lxmfwdx(&cursor, nls), 3U);
  EXPECT_EQ(cursor.shift_state, LX_SHIFTED_IN);
  EXPECT_EQ(lxmcpbx(&shifted_out, &cursor, nls), 2U);

  // Going back from A, at offset 6, crosses just the shift byte at offset 5 and returns to the
  // double-byte state. That alone is no character, hence -1; the next call reaches 犬 and returns
  // 0.
  EXPECT_EQ(lxmr2w(&cursor, nls), -1);
  EXPECT_EQ(cursor.shift_state, LX_SHIFTED_OUT);
  EXPECT_EQ(cursor.current, bytes_of(text) + 5);
  EXPECT_EQ(lxmr2w(&cursor, nls), 0);
}

TEST(Cursor, AnAmbiguousWidthFollowsTheLanguage) {
  Nls nls;
  const std::string omega = encoded("UTF-16BE", "Ω");
  // Ω takes one column in Greek text and two in East Asian text, although the bytes and the
  // character set are the same.
  for (const auto& [language, columns] : {std::pair{"GREEK"s, 1U}, {"JAPANESE", 2}, {"CANTONESE", 2}}) {
    const lxhnd handle = nls.handle(language + ".AL16UTF16");
    const lxmcur cursor = nls.reader(omega, handle);
    EXPECT_EQ(lxmdspx(&cursor, nls), columns) << language;
  }
}

TEST(Cursor, RecognisesMultibyteTwins) {
  Nls nls;
  const lxhnd handle = nls.handle(".EUC-JP");
  // The full-width bar counts as the ASCII bar, and as no other ASCII character.
  const std::string bar = encoded("EUC-JP", "｜");
  const lxmcur cursor = nls.reader(bar, handle);
  EXPECT_EQ(lxmctex(&cursor, '|', nls), 1U);
  EXPECT_EQ(lxmctex(&cursor, '!', nls), 0U);
}

TEST(Cursor, NeverReadsBeyondTheText) {
  Nls nls;
  const GuardedBuffer memory;
  std::mt19937 random(3);
  for (const char* set :
       {".US7ASCII", ".UTF8", ".AL32UTF8", ".UTFE", ".AL16UTF16", ".GB18030", ".EUC-TW", ".CP930", ".HZ-GB-2312"}) {
    const lxhnd handle = nls.handle(set);
    for (int round = 0; round < 2000; ++round) {
      // Half of the bytes come from this list, which has shift bytes and lead bytes such as 0xF0,
      // so that characters broken off at the end of the text turn up often.
      const u8 telling[] = {0x0E, 0x0F, 0x31, 0x8E, 0xD8, 0x01, 0xED, 0xF0};
      std::vector<u8> text(random() % 6);
      std::ranges::generate(text, [&] { return random() % 2 == 0 ? telling[random() % 8] : random(); });
      lxmcur cursor;
      lxmcpen(memory.place(text), text.size(), &cursor, &handle, nls);
      u64 passed = 0;
      // Eight steps are more than the five bytes a text can have, so the functions are also called
      // at and beyond its end.
      for (int step = 0; step < 8; ++step) {
        lxmalnx(&cursor, nls), lxm2wlx(&cursor, nls), lxmdssln(&cursor, nls), lxmcpbx(&cursor, &cursor, nls);
        lxmctex(&cursor, '|', nls), lxmskps(&cursor, nls);
        passed += lxmfwdx(&cursor, nls);
      }
      // The steps together may not claim more bytes than the text has.
      ASSERT_LE(passed, text.size()) << set;
    }
  }
}

}  // namespace
}  // namespace vornik::test
