/*
 * Checks the conversions between integers and text in both directions: digits against snprintf,
 * Roman numerals and English words against ICU's rule sets. Tables cover what those references do
 * not settle, such as field widths, limits and malformed input. The helpers write() and read()
 * leave the status and the counts of the latest call in the locale's area, so a test has to look
 * at them before it converts anything else.
 */
#include <unicode/rbnf.h>

#include <random>

#include "tests/nls/text/texts.h"

namespace vornik::test {
namespace {

constexpr u32 kDecimal = LXS_NUM_DECIMAL;
constexpr u32 kGrouped = LXS_NUM_DECIMAL | LXS_NUM_GROUPED;
constexpr u32 kMonth = LXS_NUM_ROMAN | LXS_NUM_ROMAN_MONTH;

// Width and size count bytes, so a caller with a two-byte set doubles both. A conversion that
// fails returns 0 and so gives an empty string.
std::string write(Locale& locale, u32 value, u32 flags, u64 width = 0, u64 size = 64) {
  Output out{locale, size};
  return out.first(lxsCnvIntToNumStr(out.data(), size, value, width, flags, locale.handle(), locale.area()));
}

// A negative number comes back as its 32-bit pattern: -12 is returned as 4294967284.
u64 read(Locale& locale, std::string_view text, u32 flags) {
  return lxsCnvNumStrToInt(bytes(text), text.size(), flags, locale.handle(), locale.area());
}

/** What one of ICU's rule sets makes of a number. */
class Rules {
 public:
  Rules(icu::URBNFRuleSetTag tag, const char16_t* name) : format_{tag, icu::Locale::getUS(), error_} {
    format_.setDefaultRuleSet(name, error_);
  }

  std::string operator()(u32 value) const {
    icu::UnicodeString text;
    // The cast selects ICU's int32_t overload; an unsigned argument would be ambiguous between the
    // overloads.
    return utf8(format_.format(static_cast<i32>(value), text));
  }

 private:
  // Must stay declared before format_, whose constructor already writes to it; members are
  // initialised in the order of declaration.
  UErrorCode error_ = U_ZERO_ERROR;
  icu::RuleBasedNumberFormat format_;
};

TEST(Digits, AgreeWithPrintfAndReadBackInEverySet) {
  const std::pair<u32, const char*> notations[] = {{kDecimal, "%d"},
                                                   {kDecimal | LXS_NUM_UNSIGNED, "%u"},
                                                   {LXS_NUM_HEX | LXS_NUM_UNSIGNED, "%x"},
                                                   {LXS_NUM_HEX | LXS_NUM_UNSIGNED | LXS_NUM_UPPER_HEX, "%X"}};
  std::mt19937 random{1};
  for (const std::string& set : shipped_sets()) {
    Locale locale{set};
    for (int round = 0; round < 100; ++round) {
      // The shift keeps the sign, so numbers of every magnitude occur, negative ones too. A shift
      // by 31 leaves 0 or -1.
      const u32 value = static_cast<i32>(random()) >> round % 32;
      for (const auto& [flags, format] : notations) {
        char expected[16];
        const u64 characters = std::snprintf(expected, sizeof expected, format, value);
        const std::string text = write(locale, value, flags);
        ASSERT_EQ(text, locale.encode(expected)) << set;
        ASSERT_EQ(locale->chars_written, characters);
        // The blank must end the number: the 1 after it may change neither the value nor the bytes
        // consumed.
        ASSERT_EQ(read(locale, text + locale.encode(" 1"), flags), value) << set;
        ASSERT_EQ(locale->consumed, text.size());
      }
    }
  }
}

TEST(Digits, FillTheirFieldOrFail) {
  // Zeros fill the width, and the separators count towards it. For 1234 at width 8 the next comma
  // would stand first in the field, so a zero takes its place; at width 9 there is room for a
  // digit before that comma.
  const struct {
    i32 value;
    u32 flags;
    u64 width;
    const char* expected;
    u32 status = LX_STATUS_OK;
  } cases[] = {
      {1234, kGrouped, 0, "1,234"},
      {1234, kGrouped, 8, "0001,234"},
      {1234, kGrouped, 9, "0,001,234"},
      {-123, kGrouped, 5, "-0123"},
      {-42, kDecimal | LXS_NUM_HEX, 6, "-00042"},
      {-255, LXS_NUM_HEX, 0, "-ff"},
      {INT32_MIN, kDecimal, 0, "-2147483648"},
      {-42, kDecimal, 2, "", LX_STATUS_NO_ROOM},
      {1, kDecimal, 12, "", LX_STATUS_NO_ROOM},
      {INT32_MAX, kGrouped, 0, "", LX_STATUS_NO_ROOM},
      {3888, LXS_NUM_ROMAN, 0, "", LX_STATUS_NO_ROOM},
      {0, LXS_NUM_ROMAN, 0, "", LX_STATUS_OUT_OF_RANGE},
      {4000, LXS_NUM_ROMAN, 0, "", LX_STATUS_OUT_OF_RANGE},
      {1, LXS_NUM_UNICODE_ROMAN | LXS_NUM_GROUPED, 0, "", LX_STATUS_NO_NUMBER_KIND},
  };
  for (const auto& [set, unit] : {std::pair{"CP037", 1}, {"AL16UTF16", 2}}) {
    Locale locale{set};
    for (const auto& [value, flags, width, expected, status] : cases) {
      // Eleven characters are just enough for -2147483648. They are too few for 2,147,483,647 with
      // its 13 and for the 15 letters of 3888 in Roman numerals.
      EXPECT_EQ(locale.decode(write(locale, value, flags, width * unit, 11 * unit)), expected) << set;
      EXPECT_EQ(locale->status, status) << value;
    }
  }
  Locale ascii{"US7ASCII"};
  EXPECT_EQ(write(ascii, 7, kDecimal | LXS_NUM_RESERVE_BYTE, 3), "#07");
}

TEST(Digits, AreReadAsFarAsTheyGo) {
  // The consumed count is in bytes and includes shifts: "1>2<" takes four. Commas may stand
  // anywhere between digits, but a second one in a row ends the number, so "1,23,,4" gives 123
  // after five bytes. In Roman numerals CM is 900 but IM is 1001. The long numeral adds up as
  // 10000 + 10000 + 5000 + 1000 + 900 + 12 + 4000 = 30912. A month stops before it would pass 12,
  // so "xiii" gives 12 after three letters.
  const struct {
    const char* set;
    const char* text;
    u32 flags;
    i64 value;
    u64 consumed;
    u32 status = LX_STATUS_OK;
  } cases[] = {
      {"CP037", "+12a", kDecimal, 12, 3},
      {"US7ASCII", "-2147483647", kDecimal, -2147483647, 11},
      {"US7ASCII", "-2147483648", kDecimal, 0, 10, LX_STATUS_OUT_OF_RANGE},
      {"US7ASCII", "4294967295", kDecimal | LXS_NUM_DEFAULT_UNSIGNED, UINT32_MAX, 10},
      {"US7ASCII", "80000000", LXS_NUM_HEX | LXS_NUM_DEFAULT_UNSIGNED | LXS_NUM_SIGNED, 0, 7, LX_STATUS_OUT_OF_RANGE},
      {"US7ASCII", "-1", LXS_NUM_HEX, 0, 0, LX_STATUS_NO_NUMBER},
      {"US7ASCII", "1,23,,4", kGrouped, 123, 5},
      {"US7ASCII", "1,234", kDecimal, 1, 1},
      {"US7ASCII", "", kDecimal, 0, 0},
      {"US7ASCII", "1", 0, 0, 0},
      {"SHIFT-JIS", "１", kDecimal, 0, 0, LX_STATUS_NO_NUMBER},
      {"AL16UTF16", "-１,٢Ⅹ", kGrouped, -12, 8},
      {"CP930", "1>2<日>", kDecimal, 12, 4},
      {"US7ASCII", "XIv", LXS_NUM_ROMAN, 14, 3},
      {"US7ASCII", "im", LXS_NUM_ROMAN, 1001, 2},
      {"US7ASCII", "xiv ", LXS_NUM_ROMAN, 0, 3, LX_STATUS_NO_NUMBER},
      {"US7ASCII", "", LXS_NUM_ROMAN, 0, 0, LX_STATUS_NO_NUMBER},
      {"AL16UTF16", "ↂↂↁⅯⅭⅯⅫmↁ", LXS_NUM_ROMAN, 30912, 18},
      {"AL32UTF8", "Ↄ", LXS_NUM_ROMAN, 0, 0, LX_STATUS_NO_NUMBER},
      {"EUC-JP", "Ⅰ", LXS_NUM_ROMAN, 0, 0, LX_STATUS_NO_NUMBER},
      {"US7ASCII", "xiii", kMonth, 12, 3},
      {"US7ASCII", "ivi", kMonth, 4, 2},
      {"US7ASCII", "X-1", kMonth, 10, 1},
      {"UTFE", "ⅹⅰ", kMonth, 11, 6},
      {"US7ASCII", "xiv", kMonth, 0, 3, LX_STATUS_BAD_ROMAN_MONTH},
      {"US7ASCII", "m", kMonth, 0, 1, LX_STATUS_BAD_ROMAN_MONTH},
      {"US7ASCII", "q", kMonth, 0, 0, LX_STATUS_BAD_ROMAN_MONTH},
  };
  for (const auto& [set, text, flags, value, consumed, status] : cases) {
    Locale locale{set};
    // The cast turns the expected negative values into the unsigned pattern that read() returns.
    EXPECT_EQ(read(locale, locale.spell(text), flags), static_cast<u32>(value)) << text;
    EXPECT_EQ(std::tuple(locale->consumed, locale->status), std::tuple(consumed, status)) << text;
  }
}

TEST(Digits, KeepTheShiftStateOfACursor) {
  Locale cp930{"CP930"};
  Output out{cp930, 14};
  // Writes a shift and a two-byte character without shifting back, so the number that follows has
  // to begin with the shift to single bytes.
  const auto after_kanji = [&](u32 value, u64 width, u32 flags) {
    lxoCpToOp(out, kAll, Input{cp930, "<日"}.data(), 3, kExact, cp930.area());
    return lxoCnvIntToNumStr(out, kAll, value, width, flags, cp930.area());
  };
  // The width includes that shift, which leaves two places for 07.
  EXPECT_EQ(after_kanji(7, 3, kDecimal), 3U);
  EXPECT_EQ(after_kanji(1, 0, LXS_NUM_ROMAN), 2U);
  // The earlier calls used 3 + 3 + 3 + 2 bytes and the character here takes the last 3 of the 14,
  // so nothing of the number fits.
  EXPECT_EQ(after_kanji(7, 0, kDecimal), 0U);
  EXPECT_EQ(cp930->status, LX_STATUS_NO_ROOM);
  EXPECT_EQ(out.text(), cp930.spell("<日>07<日>i<日"));

  // Length 2 covers just the digits and 9 goes beyond the six bytes of text, yet both calls take
  // the shift after "12" as well. The cursor is then in the shifted state before the character,
  // where the next read finds no digit.
  for (const u64 length : {2, 9}) {
    Input in{cp930, "12<日>"};
    EXPECT_EQ(lxoCnvNumStrToInt(in, length, kDecimal, cp930.area()), 12U);
    EXPECT_EQ(std::tuple(in.offset(), cp930->consumed, in.cursor.shift_state), std::tuple(3U, 3U, 1U));
    EXPECT_EQ(lxoCnvNumStrToInt(in, length, kDecimal, cp930.area()), 0U);
  }
}

TEST(RomanNumerals, AgreeWithIcuAndReadBack) {
  const Rules roman{icu::URBNF_NUMBERING_SYSTEM, u"%roman-lower"};
  for (const char* set : {"CP930", "AL32UTF8", "UTFE", "AL16UTF16"}) {
    Locale locale{set};
    for (u32 value = 1; value < 4000; ++value) {
      ASSERT_EQ(write(locale, value, LXS_NUM_ROMAN), locale.encode(roman(value))) << set;
      for (const u32 flags : {LXS_NUM_ROMAN, LXS_NUM_UNICODE_ROMAN}) {
        // Numerals written as letters and those written as Unicode characters are both read with
        // the plain Roman flag.
        ASSERT_EQ(read(locale, write(locale, value, flags), LXS_NUM_ROMAN), value) << set;
      }
    }
    // The string suffix makes this compare contents; two plain literals would be compared as
    // pointers.
    const bool has_numerals = set != "CP930"s;
    EXPECT_EQ(locale.decode(write(locale, 12, LXS_NUM_UNICODE_ROMAN)), has_numerals ? "ⅻ" : "xii");
    // The units become one character, as ⅷ does for 8 here. CP930 has no such characters and gets
    // letters instead.
    EXPECT_EQ(locale.decode(write(locale, 1948, LXS_NUM_UNICODE_ROMAN)), has_numerals ? "ⅿⅽⅿⅹⅼⅷ" : "mcmxlviii");
  }
}

// The callback returns the end of what it wrote, or null on failure, which is shown as "(none)" to
// keep it apart from empty text.
std::string spelled(Locale& locale, u64 size, auto spell) {
  Output out{locale, size};
  const u8* end = spell(out.data(), size);
  return end == nullptr ? "(none)" : locale.decode(out.first(end - out.data()));
}

TEST(Words, AgreeWithIcu) {
  const Rules cardinal{icu::URBNF_SPELLOUT, u"%spellout-cardinal"};
  const Rules ordinal{icu::URBNF_SPELLOUT, u"%spellout-ordinal"};
  const Rules suffixed{icu::URBNF_ORDINAL, u"%digits-ordinal"};
  std::vector<u32> numbers{100'000, 1'000'000, 1'000'001, 200'000'000, 100'100'100, 999'999'999};
  // The largest product, 2100 * 472391 = 992021100, stays below 1000000000, the first number that
  // lxspln refuses.
  for (u32 number = 1; number <= 2100; ++number) numbers.insert(numbers.end(), {number, number * 472'391U});
  for (const char* set : {"US7ASCII", "CP037", "AL16UTF16"}) {
    Locale locale{set};
    for (const u32 number : numbers) {
      for (const u32 flags : {0, int{LXS_SPELL_ORDINAL}}) {
        ASSERT_EQ(spelled(locale, 256,
                          [&](u8* out, u32 size) {
                            return lxspln(locale.handle(), number, out, size, flags, locale.area());
                          }),
                  flags == 0 ? cardinal(number) : ordinal(number));
      }
      // Four bytes just hold the two letters in AL16UTF16. ICU writes the digits as well, as in
      // "21st", so only its last two characters are compared.
      ASSERT_EQ(spelled(locale, 4,
                        [&](u8* out, i32 size) { return lxsplth(locale.handle(), number, out, size, locale.area()); }),
                suffixed(number).substr(suffixed(number).size() - 2));
    }
  }
}

TEST(Words, HaveTheirOwnZeroYearsAndLimits) {
  Locale locale{"AL32UTF8"};
  const auto number = [&](u32 value, u32 flags, u64 room = 64) {
    return spelled(locale, room,
                   [&](u8* out, u32 size) { return lxspln(locale.handle(), value, out, size, flags, locale.area()); });
  };
  EXPECT_EQ(number(0, 0, 4), "zero");
  // The room must hold the whole word: "zero" fits in four bytes and gives nothing at all in
  // three.
  EXPECT_EQ(number(0, 0, 3), "(none)");
  EXPECT_EQ(number(0, LXS_SPELL_ORDINAL), "zeroeth");
  EXPECT_EQ(number(1'000'000'000, 0), "(none)");
  EXPECT_EQ(
      spelled(locale, 2, [&](u8* out, i32 size) { return lxsplth(locale.handle(), 0, out, size, locale.area()); }),
      "(none)");
  // 1999 and 2010 are read as two pairs of digits. 1905, which ends in 05, and 44, which has no
  // hundreds, come out as plain cardinals.
  for (const auto& [year, expected] : {std::pair{1999U, "nineteen ninety-nine"},
                                       {2010, "twenty ten"},
                                       {1905, "one thousand nine hundred five"},
                                       {44, "forty-four"}}) {
    EXPECT_EQ(
        spelled(locale, 64, [&](u8* out, i32 size) { return lxsply(locale.handle(), year, out, size, locale.area()); }),
        expected);
  }
  Locale ebcdic{"CP037"};
  Output out{ebcdic};
  // With this flag the text is not in the locale's EBCDIC set, so it is compared with the literal
  // without being decoded.
  EXPECT_EQ(out.first(lxspln(ebcdic.handle(), 2, out.data(), 9, LXS_SPELL_UNCONVERTED, ebcdic.area()) - out.data()),
            "two");
}

TEST(Words, ComeFromCodesThatOtherLanguagesCouldUse) {
  u8 text[64];
  u8* out = text;
  const u8* digits = bytes("127");
  u8 kind = 0;
  // Each call moves both pointers on, so the codes work as a sequence and their order matters. The
  // view leaves out the literal's closing NUL, which would otherwise be passed as a code.
  for (const char code : "B_B_&-O"sv) ASSERT_EQ(lxsplndo(code, &out, &digits, 0, code == 'O' ? 70 : 0, &kind), 0);
  EXPECT_EQ(std::string(text, out), "two and-sixty");
  // The digit pointer has reached the terminator, so all three digits were used up.
  EXPECT_EQ(std::tuple(*digits, kind), std::tuple(0, 'P'));
  // A code that is not known is answered with 1 instead of 0.
  EXPECT_EQ(lxsplndo('Z', &out, &digits, 0, 0, &kind), 1);
}

}  // namespace
}  // namespace vornik::test
