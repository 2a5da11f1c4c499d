/*
 * Checks writing, copying and converting text one character at a time through cursors. The tests
 * build a Locale, open cursors on it and compare the returned byte count with the text produced
 * and with the status and consumed count in the area. One area serves every call on a Locale, so
 * these fields have to be read before a later call replaces them.
 */
#include "tests/nls/text/texts.h"

namespace vornik::test {
namespace {

// The room of 7 is spent as 3 (shift-out and two bytes), 2 (shift-in and one byte), 1 and 1. With
// 2 bytes left, the second 0x4562 again needs 3 and is refused whole: a lone shift-out in the
// buffer would put the C2 that follows in the wrong state.
TEST(WriteCharacter, ShiftsAsNeededAndWritesNothingThatDoesNotFit) {
  Locale cp930{"CP930"};
  Output out{cp930, 7};
  EXPECT_EQ(lxoWriWChar(out, 0x4562, 0, cp930.area()), 3U);
  EXPECT_EQ(lxoWriChar(out, 0xC1, 0, cp930.area()), 2);
  EXPECT_EQ(lxoWriWChar(out, 0x4562, 0, cp930.area()), 0U);
  EXPECT_EQ(cp930->status, LX_STATUS_NO_ROOM);
  // Just the low byte of 0x1C2 is written. It fits, yet the status of the refusal before it stays,
  // whereas the successful lxoWriWChar below sets it back to OK.
  EXPECT_EQ(lxoWriChar(out, 0x1C2, 0, cp930.area()), 1);
  EXPECT_EQ(cp930->status, LX_STATUS_NO_ROOM);
  EXPECT_EQ(lxoWriWChar(out, 0xC3, 0, cp930.area()), 1U);
  EXPECT_EQ(cp930->status, LX_STATUS_OK);
  EXPECT_EQ(out.text(), "\x0E\x45\x62\x0F\xC1\xC2\xC3");
}

TEST(WriteCharacter, TakesItsWidthFromTheCode) {
  const struct {
    const char* set;
    u32 code;
    std::string_view expected;
  } cases[] = {{"ISO-8859-1", 0x1E9, "\xE9"},
               {"AL32UTF8", 0xE697A5, "日"},
               {"AL32UTF8", 0xF0A0808B, "𠀋"},
               {"AL16UTF16", 'A', "\0A"sv},
               {"AL32UTF8", 0, "\0"sv},
               {"AL16UTF16", 0x10041, "\0\1\0A"sv},
               {"AL16UTF16", 0xD801DC00, "\xD8\x01\xDC\x00"sv}};
  for (const auto& [set, code, expected] : cases) {
    Locale locale{set};
    Output out{locale};
    // With no length left in the cursor, the write goes through because of LXS_UNCHECKED; the
    // buffer behind it still has its 256 bytes.
    out.cursor.length = 0;
    EXPECT_EQ(lxoWriWChar(out, static_cast<i32>(code), LXS_UNCHECKED, locale.area()), expected.size());
    EXPECT_EQ(out.text(), expected) << set;
  }
}

TEST(CopyCharacter, RebuildsAnyTextOneCharacterAtATime) {
  for (const std::string& set : shipped_sets()) {
    Locale locale{set};
    const std::string text = locale.encode(locale.held_part(kSample));
    lxmcur in;
    // What opening steps over counts as consumed too, so its result seeds the sum.
    u64 consumed = lxmcpen(text.data(), text.size(), &in, locale.handle(), locale.area());
    // The room is exactly the size of the source, so one superfluous shift byte would fail the
    // copy. The sample ends in plain letters, which leaves no shift open at the end.
    Output out{locale, text.size()};
    while (lxoCpChar(out, kAll, &in, kAll, 0, locale.area()) != 0) consumed += locale->consumed;
    EXPECT_EQ(out.text(), text) << set;
    EXPECT_EQ(consumed, text.size()) << set;
    EXPECT_EQ(locale->status, LX_STATUS_OK) << set;
  }
}

TEST(CopyCharacter, LeavesTheSourceWhenAskedToOrWhenItFails) {
  Locale gb{"GB18030"};
  Input in{gb, "𠀋"};
  Output out{gb};
  // The character takes 4 bytes in GB18030, so a room of 3 and a source length of 2 both fall
  // short, each with its own status. A source length of 0 is no error. The last row writes in
  // spite of a room of 0 and reports 4 bytes consumed although the cursor stays put.
  const struct {
    u64 room, srclen;
    u32 flags;
    u64 written;
    u32 status;
  } cases[] = {{3, kAll, 0, 0, LX_STATUS_NO_ROOM},
               {kAll, 2, 0, 0, LX_STATUS_INCOMPLETE},
               {kAll, 0, 0, 0, LX_STATUS_OK},
               {0, kAll, LXS_KEEP_SOURCE | LXS_UNCHECKED, 4, LX_STATUS_OK}};
  for (const auto& [room, srclen, flags, written, status] : cases) {
    EXPECT_EQ(lxoCpChar(out, room, in, srclen, flags, gb.area()), written);
    EXPECT_EQ(gb->status, status);
    EXPECT_EQ(gb->consumed, written);
    EXPECT_EQ(in.offset(), 0U);
  }
}

TEST(ConvertCharacter, GivesTwinsAndCases) {
  // Where flags compete, multibyte wins over single-byte, single-byte over upper case (ａ gives a,
  // not A) and upper over lower. A character without a twin, such as the tab, comes back
  // unchanged. In CP930 a shift after the character is consumed with it: <Ａ>B uses 2 bytes for Ａ
  // and 1 for the shift-in, hence 3.
  const struct {
    const char* set;
    const char* text;
    u32 flags;
    const char* expected;
    u64 consumed;
  } cases[] = {
      {"SHIFT-JIS", "A", LXS_TO_MULTIBYTE | LXS_TO_SINGLE_BYTE, "Ａ", 1},
      {"SHIFT-JIS", "ａ", LXS_TO_SINGLE_BYTE | LXS_UPPER, "a", 2},
      {"SHIFT-JIS", "日", LXS_TO_SINGLE_BYTE, "日", 2},
      {"EUC-JP", "\t", LXS_TO_MULTIBYTE, "\t", 1},
      {"ISO-8859-1", "é", LXS_TO_MULTIBYTE, "é", 1},
      {"ISO-8859-1", "é", LXS_UPPER | LXS_LOWER, "É", 1},
      {"AL32UTF8", "ɐ", LXS_UPPER, "Ɐ", 2},
      {"AL32UTF8", "É", LXS_LOWER | LXS_KEEP_SOURCE, "É", 0},
      {"AL16UTF16", "𐐀", LXS_LOWER, "𐐨", 4},
      {"CP930", "<Ａ>B", LXS_TO_SINGLE_BYTE, "A", 3},
      {"CP930", "A<日>", LXS_TO_MULTIBYTE, "<Ａ", 2},
      {"CP930", "<ａ日>", LXS_UPPER, "<Ａ", 2},
  };
  for (const auto& [set, text, flags, expected, consumed] : cases) {
    SCOPED_TRACE(set + " "s + text);
    Locale locale{set};
    Input in{locale, text};
    // Opening moves past a leading shift-out in CP930, so offsets are measured from here and not
    // from 0.
    const u64 start = in.offset();
    Output out{locale};
    const u64 size = locale.spell(expected).size();
    EXPECT_EQ(lxoCpChar(out, size - 1, in, kAll, flags, locale.area()), 0U);
    EXPECT_EQ(locale->status, LX_STATUS_NO_ROOM);
    EXPECT_EQ(lxoCvChar(out, size, in, kAll, flags, locale.area()), size);
    // The refused attempt shares this output, so an exact match also shows that it wrote nothing.
    EXPECT_EQ(out.text(), locale.spell(expected));
    EXPECT_EQ(locale->consumed, consumed);
    EXPECT_EQ(in.offset(), start + consumed);
  }
}

// The result is the character's bytes read as one number: é in AL32UTF8 is C3 A9, hence 0xC3A9.
// LXS_INITCAP yields 0.
TEST(ConvertCharacter, GivesTheWideValueInACase) {
  Locale latin{"ISO-8859-1"};
  Locale unicode{"AL32UTF8"};
  EXPECT_EQ(lxoCnvCh2Wide(Input{latin, "é"}, LXS_UPPER, latin.area()), 0xC9U);
  EXPECT_EQ(lxoCnvCh2Wide(Input{unicode, "É"}, LXS_LOWER, unicode.area()), 0xC3A9U);
  EXPECT_EQ(lxoCnvCh2Wide(Input{latin, "é"}, LXS_INITCAP, latin.area()), 0U);
}

}  // namespace
}  // namespace vornik::test
