/*
 * Counts, skips and trims characters, checking the answers against ICU and worked rows. Flags
 * choose the unit: code points, UTF-16 units, the set's own characters, or complete ones, where
 * marks and jamo join what precedes them. count() leaves the bytes read in the locale's area, to
 * be checked before the next call. Skipping moves a cursor by the same units, and trimming reports
 * both the bytes and the characters kept.
 */
#include "tests/nls/text/texts.h"

namespace vornik::test {
namespace {

u32 count(Locale& locale, std::string_view text, u32 flags) {
  return lxsCntChar(bytes(text), text.size(), flags, locale.handle(), locale.area());
}

TEST(Count, AgreesWithUnicodeAndWithSkippingInEverySet) {
  for (const std::string& set : shipped_sets()) {
    SCOPED_TRACE(set);
    Locale locale{set};
    const auto sample = icu::UnicodeString::fromUTF8(locale.held_part(kSample));
    const std::string text = locale.encode(utf8(sample));
    const u32 code_points = sample.countChar32();
    // Text behind the NUL proves that counting stops there; consumed leaves the NUL out.
    EXPECT_EQ(count(locale, text + locale.encode("\0more"sv), LXS_CODE_POINTS | kTerminated), code_points);
    EXPECT_EQ(locale->consumed, text.size());
    // A character above U+FFFF makes two UTF-16 units, except in GB18030, where it counts once.
    EXPECT_EQ(count(locale, text, LXS_UTF16_UNITS), set == "GB18030" ? code_points : sample.length());

    // Goes one past the end on purpose: lxoSkip then passes nothing and reports the text too
    // short.
    for (u32 skipped = 0; skipped <= code_points + 1; ++skipped) {
      lxmcur cursor;
      // Opened anew each round, because skipping moves it.
      lxmcpen(text.data(), text.size(), &cursor, locale.handle(), locale.area());
      const u64 passed = lxoSkip(&cursor, skipped, LXS_CODE_POINTS, locale.area());
      const bool is_too_many = skipped > code_points;
      ASSERT_EQ(locale->status, is_too_many ? LX_STATUS_TEXT_TOO_SHORT : LX_STATUS_OK);
      ASSERT_EQ(cursor.current, bytes(text) + passed);
      ASSERT_EQ(locale.decode(text.substr(0, passed)),
                utf8(sample.tempSubString(0, is_too_many ? 0 : sample.moveIndex32(0, skipped))));
    }
  }
}

// Marks join the letter before them, so e with two marks and x make 2, and marks with no letter
// count nothing. Jamo join into syllables, but a second leading consonant starts another, so
// U+1100 U+1100 U+1161 gives 2. U+1D165 is a mark as well, yet AL16UTF16 counts it separately.
TEST(Count, FollowsTheSemanticsOfEachUnicodeForm) {
  const struct {
    const char* text;
    u32 flags;
    u32 al32utf8, utf8, al16utf16;  // UTFE counts as UTF8 does
  } cases[] = {
      {"a𠀋b", 0, 3, 4, 3},
      {"a𠀋b", LXS_CHARACTERS, 3, 4, 4},
      {"a𠀋b", LXS_COMPLETE_CHARACTERS, 3, 3, 3},
      {"e\u0301\u0323x", LXS_COMPLETE_CHARACTERS, 2, 2, 2},
      {"\u0301\u0301", LXS_COMPLETE_CHARACTERS, 0, 0, 0},
      {"\u1100\u1161\u11A8\u1161\u0301", LXS_COMPLETE_CHARACTERS, 1, 1, 1},
      {"\u1100\u1100\u1161", LXS_COMPLETE_CHARACTERS, 2, 2, 2},
      {"\u1161\u1161\u11A8\u11A8", LXS_COMPLETE_CHARACTERS, 2, 2, 2},
      {"a\U0001D165", LXS_COMPLETE_CHARACTERS, 1, 1, 2},
  };
  for (const auto& [text, flags, al32utf8, utf8, al16utf16] : cases) {
    for (const auto& [set, expected] :
         {std::pair{"AL32UTF8", al32utf8}, {"UTF8", utf8}, {"UTFE", utf8}, {"AL16UTF16", al16utf16}}) {
      Locale locale{set};
      EXPECT_EQ(count(locale, locale.encode(text), flags), expected) << set << " " << text;
      EXPECT_EQ(locale->consumed, locale.encode(text).size());
    }
  }
}

TEST(Count, StopsBeforeACutCharacterOrPair) {
  const struct {
    const char* set;
    // Bytes taken off the end of 𠀋. In UTF8 and AL16UTF16 exactly one half of the pair remains,
    // and it is not counted either.
    u64 missing;
  } cases[] = {{"AL32UTF8", 1}, {"GB18030", 2}, {"UTF8", 3}, {"UTFE", 1}, {"AL16UTF16", 2}};
  for (const auto& [set, missing] : cases) {
    Locale locale{set};
    const std::string text = locale.encode("a𠀋");
    EXPECT_EQ(count(locale, text.substr(0, text.size() - missing), LXS_CODE_POINTS), 1U) << set;
    EXPECT_EQ(locale->consumed, locale.encode("a").size()) << set;
  }
  EXPECT_EQ(lxsulen("\0\0"), 0U);
  // The result is in bytes, and only a zero pair at an even offset ends the text. The units here
  // are A 0, 0 A and 0 0, so the zeros at offsets 1 and 2 do not end it.
  EXPECT_EQ(lxsulen("A\0\0A\0\0"), 4U);
}

// Without a unit flag the count is in bytes and falls back to a whole character: 5 bytes of a𠀋b in
// AL16UTF16 pass only a. Counted in characters, a skip that meets the NUL too early passes
// nothing. One UTF-16 unit of 𠀋 in AL32UTF8 passes all four bytes.
TEST(Skip, MovesByBytesOrByItsOwnUnits) {
  const struct {
    const char* set;
    std::string_view text;
    u64 count;
    u32 flags;
    u64 passed;
    // Skipping one byte of A<日>B also passes the shift behind A, so that row expects the cursor
    // shifted out.
    u32 shift_state = LX_SHIFTED_IN;
  } cases[] = {
      {"US7ASCII", "a\0c"sv, 9, 0, 3},
      {"US7ASCII", "a\0c"sv, 9, kTerminated, 1},
      {"US7ASCII", "a\0c"sv, 2, kTerminated | LXS_CHARACTERS, 0},
      {"UTF8", "éé", 3, 0, 2},
      {"GB18030", "a𠀋", 3, 0, 1},
      {"AL16UTF16", "a𠀋b", 5, 0, 2},
      {"AL16UTF16", "a𠀋b", 3, LXS_UTF16_UNITS, 6},
      {"AL32UTF8", "𠀋b", 1, LXS_UTF16_UNITS, 4},
      {"AL16UTF16", "\u1100\u1100\u1161", 1, LXS_COMPLETE_CHARACTERS, 2},
      {"AL32UTF8", "\u1100\u1100\u1161", 1, LXS_COMPLETE_CHARACTERS, 9},
      {"AL32UTF8", "\u0301\u0301a", 1, LXS_COMPLETE_CHARACTERS, 4},
      {"CP930", "A<日>B", 1, 0, 2, LX_SHIFTED_OUT},
      {"CP930", "A<日>B", 4, 0, 5},
      {"CP930", "A>BC", 2, LXS_CHARACTERS, 3},
  };
  for (const auto& [set, text, count, flags, passed, shift_state] : cases) {
    SCOPED_TRACE(set + " "s + text.data());
    Locale locale{set};
    Input in{locale, text};
    EXPECT_EQ(lxoSkip(in, count, flags, locale.area()), passed);
    EXPECT_EQ(in.offset(), passed);
    EXPECT_EQ(in.cursor.shift_state, shift_state);
  }
}

// Tabs and blanks go by default; LXS_TRIM_PAD leaves the tab, keeping 5 of 6 bytes in the second
// row. U+3000 goes only with LXS_TRIM_WIDE_BLANKS: the CP930 text keeps 6 bytes without it and 3
// with it, the opening shift and 日, as the closing shift is not counted then.
TEST(Trim, KeepsWhatPrecedesTheLastRunOfBlanks) {
  const struct {
    const char* set;
    std::string_view text;
    u32 flags;
    u64 kept, characters, consumed;
    u64 character_limit = kAll;
  } cases[] = {
      {"US7ASCII", "a b \t ", 0, 3, 3, 6},
      {"US7ASCII", "a b \t ", LXS_TRIM_PAD, 5, 5, 6},
      {"CP037", "   ", 0, 0, 0, 3},
      {"US7ASCII", "ab \0c"sv, 0, 2, 2, 4},
      {"US7ASCII", "ab \0c"sv, kExact, 5, 5, 5},
      {"AL32UTF8", "é b", 0, 2, 1, 3, 2},
      {"GB18030", "𠀋\u3000 ", 0, 6, 2, 7},
      {"GB18030", "𠀋\u3000 ", LXS_TRIM_WIDE_BLANKS, 4, 1, 7},
      {"AL16UTF16", "一 \0"sv, 0, 4, 2, 6},
      {"AL16UTF16", "一 \u3000", LXS_TRIM_WIDE_BLANKS, 2, 1, 6},
      {"AL16UTF16", "一\u3000 ", LXS_TRIM_PAD, 4, 2, 6},
      {"CP930", "<日\u3000> ", 0, 6, 2, 7},
      {"CP930", "<日\u3000> ", LXS_TRIM_WIDE_BLANKS, 3, 1, 7},
  };
  for (const auto& [set, text, flags, kept, characters, consumed, character_limit] : cases) {
    SCOPED_TRACE(set + " "s + text.data());
    Locale locale{set};
    const Input in{locale, text};
    u64 length = in.size();
    u64 limit = character_limit;
    // Both pointers are read, then overwritten with the bytes and characters kept. With limit 2, é
    // b is read up to its blank, 3 bytes, and 2 are kept.
    EXPECT_EQ(lxsCntXExc(in.data(), &length, &limit, flags, locale.handle(), locale.area()), kept);
    EXPECT_EQ(std::tuple(length, limit, locale->consumed), std::tuple(kept, characters, consumed));
    // lxsCntExc takes no character limit, so a limited row has nothing to compare.
    if (character_limit != kAll) continue;
    EXPECT_EQ(lxsCntExc(in.data(), in.size(), flags, locale.handle(), locale.area()), kept);
    EXPECT_EQ(locale->chars_written, characters);
  }
}

TEST(Trim, KnowsUtf16InTheMachinesByteOrder) {
  // char16_t lies in memory in the machine's own order, so the little-endian set matches it only
  // on a little-endian machine.
  const char16_t units[] = {u'a', 0, u'\n', u' '};
  const auto* text = reinterpret_cast<const u8*>(units);
  for (const u32 set : {LXCS_ID_AL16UTF16LE, LXCS_ID_NATIVE_UTF16}) {
    Locale locale{"US7ASCII"};
    ASSERT_EQ(lxhnmod(locale.handle(), set, LX_ITEM_CHARSET, 0, locale.area()), 1U);
    // Under kExact the zero unit is text, so a and the zero stay as 4 bytes; with LXS_TRIM_PAD the
    // newline stays too, making 6.
    EXPECT_EQ(lxsCntExc(text, sizeof units, kExact, locale.handle(), locale.area()), 4U);
    EXPECT_EQ(lxsCntExc(text, sizeof units, kExact | LXS_TRIM_PAD, locale.handle(), locale.area()), 6U);
    if (set != LXCS_ID_NATIVE_UTF16) continue;
    // One byte on, the address is odd, which the native set refuses with a status of its own.
    EXPECT_EQ(lxsCntExc(text + 1, 4, 0, locale.handle(), locale.area()), 0U);
    EXPECT_EQ(locale->status, LX_STATUS_ODD_ADDRESS);
  }
}

}  // namespace
}  // namespace vornik::test
