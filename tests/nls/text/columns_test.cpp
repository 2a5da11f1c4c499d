/*
 * Measures, limits and pads text by display columns, then fills fixed-width fields. The Columns
 * tests treat a wide character as two columns whatever its bytes, while the width given to
 * lxoPadStr in the Field tests counts bytes or characters. In CP930 rows < and > stand for the
 * one-byte shifts around a double-byte run. Calls that take cursors are also checked by where the
 * cursors end.
 */
#include "tests/nls/text/texts.h"

namespace vornik::test {
namespace {

// é日ｱ in AL32UTF8 makes 1 + 2 + 1 = 4 columns, and 2 + 3 + 3 bytes plus the NUL make 9 consumed. A
// NUL that ends the text takes no column; under kExact it takes one.
TEST(Columns, AreCountedByWidthAndLanguage) {
  const struct {
    const char* set;
    std::string_view text;
    u32 flags;
    u64 columns, consumed;
    // Width can depend on the language: 一α in AL16UTF16 is 3 columns by default and 4 under
    // KOREAN, where α is wide.
    const char* language = "AMERICAN";
  } cases[] = {
      {"US7ASCII", "ab\0c"sv, kTerminated, 2, 3},
      {"US7ASCII", "ab\0c"sv, kExact, 4, 4},
      {"AL32UTF8", "é日ｱ\0a"sv, 0, 4, 9},
      {"UTFE", "é日", kExact, 3, 6},
      {"GB18030", "𠀋ɐ中", kExact, 5, 10},
      {"AL16UTF16", "一α\0a"sv, kTerminated, 3, 6},
      {"AL16UTF16", "一α", kExact, 4, 4, "KOREAN"},
      {"CP930", "<日本>A\0"sv, kTerminated, 5, 8},
      {"CP930", "<日本>A", kTerminated | LXS_SHIFT_COLUMNS, 7, 7},
      {"CP930", "<日本>A", kExact | LXS_SHIFT_COLUMNS, 6, 7},
  };
  for (const auto& [set, text, flags, columns, consumed, language] : cases) {
    SCOPED_TRACE(set + " "s + text.data());
    Locale locale{set, "BINARY", language};
    const Input in{locale, text};
    EXPECT_EQ(lxsCntDisp(in.data(), in.size(), flags, locale.handle(), locale.area()), columns);
    EXPECT_EQ(locale->consumed, consumed);
  }
}

// A character that would pass the limit is left out whole: in A<日本> with 4 columns, A and 日 make 3
// and 本 would make 5. With LXS_SHIFT_COLUMNS the opening shift counts as well, so A<日 is already
// 4. The output cursor keeps the run open, so no closing shift is expected there.
TEST(Columns, LimitACopy) {
  const struct {
    const char* set;
    std::string_view text;
    u64 columns;
    u32 flags;
    std::string_view expected;
    u64 room = 20;
  } cases[] = {
      {"US7ASCII", "abc", 2, kExact, "ab"},      {"US7ASCII", "ab\0c"sv, 2, 0, "ab\0"sv},
      {"US7ASCII", "ab\0c"sv, 9, 0, "ab", 2},    {"EUC-JP", "日本語", 3, 0, "日"},
      {"GB18030", "𠀋𠀋", 4, 0, "𠀋", 7},        {"AL32UTF8", "日\0a"sv, 2, 0, "日\0"sv},
      {"AL16UTF16", "日\0a"sv, 2, 0, "日"},      {"AL16UTF16", "日\0a"sv, 4, 0, "日\0"sv},
      {"CP930", "A<日本>", 4, 0, "A<日"},        {"CP930", "A<日>B", 4, LXS_SHIFT_COLUMNS, "A<日"},
      {"CP930", "A<日>\0"sv, 3, 0, "A<日>\0"sv},
  };
  for (const auto& [set, text, columns, flags, expected, room] : cases) {
    SCOPED_TRACE(set + " "s + text.data());
    Locale locale{set};
    Input in{locale, text};
    Output out{locale, room};
    EXPECT_EQ(lxoCpDisp(out, kAll, in, kAll, columns, flags, locale.area()), locale.spell(expected).size());
    EXPECT_EQ(out.text(), locale.spell(expected));
    EXPECT_EQ(locale->consumed, in.offset());
  }
}

// The pad text repeats: 日 in 8 columns leaves 6, filled by two rounds of a 3-column pad. When one
// column is left for a wide pad, SHIFT-JIS gets a blank, while AL16UTF16 leaves it empty and
// reports LX_STATUS_PAD_TOO_WIDE. Pad and text share one pair of shifts in CP930.
TEST(Columns, ArePaddedOrCutToAWidth) {
  const struct {
    const char* set;
    const char* text;
    u64 columns;
    const char* pad;
    u32 side;
    const char* expected;
    // Set wherever null is returned, which includes a text that fills the columns exactly, as 日本
    // does with 4.
    bool is_cut = false;
    u32 status = LX_STATUS_OK;
  } cases[] = {
      {"US7ASCII", "ab", 5, "xy", LXS_PAD_RIGHT, "abxyx"},
      {"US7ASCII", "ab", 5, "xy", LXS_PAD_LEFT, "xyxab"},
      {"CP037", "ab", 4, "", LXS_PAD_RIGHT, "ab  "},
      {"US7ASCII", "abc", 2, "", LXS_PAD_RIGHT, "ab", true},
      {"AL32UTF8", "日本", 4, "", LXS_PAD_RIGHT, "日本", true},
      {"GB18030", "𠀋𠀋", 3, "", LXS_PAD_LEFT, "𠀋 ", true},
      {"SHIFT-JIS", "日", 8, "本.", LXS_PAD_LEFT, "本.本.日"},
      {"SHIFT-JIS", "a", 4, "本", LXS_PAD_RIGHT, "a本 "},
      {"AL16UTF16", "一", 4, "", LXS_PAD_RIGHT, "一  "},
      {"AL16UTF16", "a", 4, "本", LXS_PAD_RIGHT, "a本", false, LX_STATUS_PAD_TOO_WIDE},
      {"AL16UTF16", "日本", 3, "", LXS_PAD_RIGHT, "日", true, LX_STATUS_PAD_TOO_WIDE},
      {"CP930", "<日>", 3, "", LXS_PAD_RIGHT, "<日> "},
      {"CP930", "<日>", 6, "<本>", LXS_PAD_LEFT, "<本本日>"},
      {"CP930", "<日本>", 2, "", LXS_PAD_RIGHT, "<日>", true},
  };
  for (const auto& [set, text, columns, pad, side, expected, is_cut, status] : cases) {
    SCOPED_TRACE(set + " "s + expected);
    Locale locale{set};
    const u64 length = locale.spell(text).size();
    // More text follows the given length, so reading too far would show in the output.
    const Input in{locale, text + "beyond"s};
    // The pad has no length argument and ends at its NUL; an empty pad means blanks.
    const Input padding{locale, pad + "\0"s};
    Output out{locale, locale.spell(expected).size()};
    const u8* result =
        lxdprl(in.data(), length, out.data(), columns, padding.data(), side, locale.handle(), locale.area());
    EXPECT_EQ(out.first(locale->written), locale.spell(expected));
    // Points at the first padding byte: behind the text when padding right, at the buffer's start
    // when padding left.
    EXPECT_EQ(result, is_cut ? nullptr : out.data() + (side == LXS_PAD_RIGHT ? length : 0));
    EXPECT_EQ(locale->status, status);
  }
}

// A field too narrow for the text is refused, not cut. An incomplete character within the length
// is dropped first: three bytes of a𠀋 in GB18030 leave a, and width 4 then takes three pads. Width
// kAll fills the room of 10, and width 5 in AL16UTF16 gives two whole units.
TEST(Field, HoldsATextAndItsPadding) {
  const struct {
    const char* set;
    std::string_view text;
    i64 length;
    u64 width;
    u32 flags;
    const char* expected;  // null: refused
  } cases[] = {
      {"US7ASCII", "abc", 2, 4, 0, "ab.."},
      {"US7ASCII", "abc\0"sv, LXO_PAD_TERMINATED, 3, 0, "abc"},
      {"US7ASCII", "abc", 3, kAll, 0, "abc......."},
      {"US7ASCII", "abc", 3, 2, 0, nullptr},
      {"US7ASCII", "", 0, 0, 0, nullptr},
      {"GB18030", "a𠀋", 3, 4, 0, "a..."},
      {"AL16UTF16", "一\0"sv, LXO_PAD_TERMINATED, 3, LXS_IN_CHARACTERS, "一.."},
      {"AL16UTF16", "ab", 3, 5, 0, "a."},
      {"CP930", "<日本>\0"sv, LXO_PAD_TERMINATED, 8, 0, "<日本>.."},
      {"CP930", "<日本>\0"sv, LXO_PAD_TERMINATED, 4, 0, nullptr},
  };
  for (const auto& [set, text, length, width, flags, expected] : cases) {
    SCOPED_TRACE(set + " "s + text.data());
    Locale locale{set};
    Output out{locale, 10};
    // The pad is passed as a single byte, which for AL16UTF16 is the low one, hence back().
    const i64 written =
        lxoPadStr(out, Input{locale, text}, length, locale.encode(".").back(), width, flags, locale.area());
    EXPECT_EQ(out.text(), locale.spell(expected != nullptr ? expected : ""));
    EXPECT_EQ(written, std::ssize(out.text()));
    EXPECT_EQ(locale->written, out.text().size());
    EXPECT_EQ(locale->status, expected != nullptr ? LX_STATUS_OK : LX_STATUS_NO_ROOM);
  }
}

// From the start, width includes what is already there: 8 less the 3 bytes of abc gives 5, and 99
// is held to the room of 10. From here, width is all new, and 8 is refused because 7 bytes remain.
// In CP930 the closing shift counts as written, 1 + 2 = 3, and a shift opened with nothing behind
// it is taken back.
TEST(Field, IsFilledBehindWhatTheCursorHolds) {
  const struct {
    const char* set;
    const char* before;
    i64 mode;
    u64 width;
    i64 written;
    const char* expected;
  } cases[] = {
      {"US7ASCII", "abc", LXO_PAD_FROM_START, 8, 5, "abc....."},
      {"US7ASCII", "abc", LXO_PAD_FROM_START, 99, 7, "abc......."},
      {"US7ASCII", "abc", LXO_PAD_FROM_START, 2, 0, "abc"},
      {"US7ASCII", "abc", LXO_PAD_FROM_HERE, 2, 2, "abc.."},
      {"US7ASCII", "abc", LXO_PAD_FROM_HERE, 8, 0, "abc"},
      {"CP930", "<日", LXO_PAD_FROM_HERE, 3, 3, "<日>.."},
      {"CP930", "A<", LXO_PAD_FROM_START, 3, 2, "A.."},
  };
  for (const auto& [set, before, mode, width, written, expected] : cases) {
    SCOPED_TRACE(expected);
    Locale locale{set};
    Output out{locale, 10};
    out.cursor.current = std::ranges::copy(locale.spell(before), out.data()).out;
    // Both CP930 texts end inside a double-byte run, and the cursor must know that to close it.
    out.cursor.shift_state = out.cursor.shift_sensitive;
    EXPECT_EQ(lxoPadStr(out, nullptr, mode, locale.encode(".").back(), width, 0, locale.area()), written);
    EXPECT_EQ(out.text(), locale.spell(expected));
    EXPECT_EQ(locale->status, written != 0 ? LX_STATUS_OK : LX_STATUS_NO_ROOM);
  }
}

TEST(Field, TakesATextThatIsAlreadyInPlace) {
  Locale cp930{"CP930"};
  Output out{cp930, 10};
  std::ranges::copy(cp930.spell("A<日>\0"sv), out.data());
  // Source and target are the same cursor. The text takes 1 + 1 + 2 + 1 = 5 bytes, so width 7 adds
  // two pads, the first over the NUL.
  EXPECT_EQ(lxoPadStr(out, out, LXO_PAD_TERMINATED, cp930.encode(".")[0], 7, 0, cp930.area()), 7);
  EXPECT_EQ(out.text(), cp930.spell("A<日>.."));
}

}  // namespace
}  // namespace vornik::test
