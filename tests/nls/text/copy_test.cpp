/*
 * Copies text into buffers and cursors and checks what a short room, a NUL or an incomplete
 * character does to the result. lxsCpStr fills a plain buffer, may add a NUL and closes an open
 * shift run. lxoCpStr and lxoCpToOp append at a cursor and leave the run open; with kTerminated
 * the first copies the NUL and the second only consumes it. Table rows go through expect_counts,
 * and a final sweep runs all three calls over many rooms and every shipped set.
 */
#include "tests/nls/text/texts.h"

namespace vornik::test {
namespace {

struct Copy {
  const char* set;
  std::string_view text;
  u64 room;
  u32 flags;
  std::string_view expected;
  u64 consumed;
  // Zero is also expected after some quick cuts, not only where a row leaves the counts out.
  u64 characters_consumed = 0;
  u64 characters_written = 0;
  u64 length = kAll;  // the text's own unless given
};

void expect_counts(Locale& locale, const Output& out, const Copy& copy) {
  EXPECT_EQ(out.text(), locale.spell(copy.expected));
  // Holds for rows cut by the room too, so a short copy shows in the counts and not in the status.
  EXPECT_EQ(locale->status, LX_STATUS_OK);
  EXPECT_EQ(locale->consumed, copy.consumed);
  EXPECT_EQ(locale->chars_consumed, copy.characters_consumed);
  EXPECT_EQ(locale->chars_written, copy.characters_written);
  EXPECT_EQ(out.cursor.counter, copy.characters_written);
}

// A closing shift needs its place: for <日本> in room 5, <日> takes 4 bytes and 本 needs 2 more, so 3
// source bytes are consumed. A NUL is added only if its whole unit fits: 一a in AL16UTF16 takes 4
// bytes, so room 5 leaves it out and room 6 takes it.
TEST(CopyBuffer, TerminatesAndBalancesByItsMode) {
  const Copy copies[] = {
      {"US7ASCII", "", 10, kTerminated, "\0"sv, 0},
      {"US7ASCII", "", 10, 0, "", 0},
      {"US7ASCII", "abc", 10, 0, "abc\0"sv, 3},
      {"US7ASCII", "abc\0"sv, 3, 0, "abc", 4},
      {"US7ASCII", "a\0c"sv, 10, kExact, "a\0c"sv, 3},
      {"US7ASCII", "a\0c"sv, 10, kExact | LXS_BINARY, "a\0"sv, 2},
      {"AL16UTF16", "", 10, kTerminated, "\0"sv, 0},
      {"AL16UTF16", "一a", 5, 0, "一a", 4},
      {"AL16UTF16", "一a", 6, 0, "一a\0"sv, 4},
      {"SHIFT-JIS", "日", 1, 0, "\0"sv, 0},
      {"AL32UTF8", "a日", 3, kExact, "a", 1},
      {"GB18030", "a𠀋", 4, kExact, "a", 1},
      {"CP930", "<日本>", 5, 0, "<日>", 3},
      {"CP930", "<日本>", 6, kTerminated, "<日本>", 6},
      {"CP930", "<日本", 10, kTerminated, "<日本>\0"sv, 5},
      {"CP930", "A<日>", 4, kTerminated, "A\0"sv, 2},
      {"CP930", "AB\0C"sv, 10, 0, "AB", 3},
      {"CP930", "\0A"sv, 10, 0, "\0A"sv, 2},
      {"CP930", "\0A"sv, 10, kTerminated, "\0"sv, 1},
  };
  for (const Copy& copy : copies) {
    SCOPED_TRACE(&copy - copies);
    Locale locale{copy.set};
    const Input in{locale, copy.text};
    Output out{locale, copy.room};
    // The planted status must be overwritten, while the two counts below must stay zero.
    locale->status = LX_STATUS_INCOMPLETE;
    locale->chars_consumed = locale->chars_written = 0;
    // lxsCpStr gets a bare pointer, so the cursor is moved by hand for text() to see the bytes.
    out.cursor.current +=
        lxsCpStr(out.data(), out.size, in.data(), in.size(), copy.flags, locale.handle(), locale.area());
    expect_counts(locale, out, copy);
  }
}

TEST(CopyBuffer, WritesNoWholeUnitIntoOneByte) {
  Locale utf16{"AL16UTF16"};
  const Input in{utf16, "a"};
  Output out{utf16, 1};
  EXPECT_EQ(out.first(lxsCpStr(out.data(), 1, in.data(), in.size(), 0, utf16.handle(), utf16.area())), "\0"s);
}

TEST(CopyBuffer, WithoutALimitTakesTheTerminatorOfItsSet) {
  for (const char* set : {"AL32UTF8", "AL16UTF16"}) {
    Locale locale{set};
    Output out{locale};
    lxscop(out.data(), Input{locale, "a一\0b"sv}.data(), locale.handle(), locale.area());
    // consumed includes the terminator, 1 + 3 + 1 = 5 bytes in AL32UTF8 and 6 in AL16UTF16. One
    // byte more shows that the # behind it was not touched.
    EXPECT_EQ(out.first(locale->consumed + 1), locale.encode("a一\0"sv) + "#");
  }
}

// é日 in AL32UTF8 needs 5 bytes: room 4 keeps é but reports zero characters, while room 2 keeps é
// and reports one. A NUL without room is still consumed, as ab in room 2 shows. Needless shifts
// between double-byte runs vanish, so A<日><本> becomes A<日本.
TEST(CopyCursor, CopiesTheNulAndCountsUnlessTheCutWasQuick) {
  const Copy copies[] = {
      {"US7ASCII", "a\0c"sv, 10, 0, "a\0c"sv, 3, 3, 3},
      {"US7ASCII", "a\0c"sv, 10, kTerminated, "a\0"sv, 2, 2, 2},
      {"US7ASCII", "ab\0"sv, 2, kTerminated, "ab", 3, 3, 2},
      {"AL16UTF16", "a𠀋", 5, kExact, "a", 2, 1, 1, 3},
      {"AL16UTF16", "𠀋\0a"sv, 10, kTerminated, "𠀋\0"sv, 6, 3, 3},
      {"AL32UTF8", "é\0c"sv, 10, 0, "é\0"sv, 3, 2, 2},
      {"AL32UTF8", "é日", 4, kExact, "é", 2, 0, 0},
      {"AL32UTF8", "é日", 2, kExact, "é", 2, 1, 1},
      {"SHIFT-JIS", "ab日", 3, kExact, "ab", 2, 0, 0},
      {"EUC-JP", "日本語", 5, kExact, "日本", 4, 2, 2},
      {"GB18030", "ab𠀋", 5, kExact, "ab", 2, 2, 2},
      {"CP930", "A<日本>B\0C"sv, 20, 0, "A<日本>B\0"sv, 9, 5, 5},
      {"CP930", "A<日><本>", 20, kExact, "A<日本", 9, 3, 3},
      {"CP930", "A<日本>", 5, 0, "A<日", 4, 2, 2},
  };
  for (const Copy& copy : copies) {
    SCOPED_TRACE(&copy - copies);
    Locale locale{copy.set};
    Input in{locale, copy.text};
    Output out{locale, copy.room};
    EXPECT_EQ(lxoCpStr(out, kAll, in, copy.length, copy.flags, locale.area()), locale.spell(copy.expected).size());
    expect_counts(locale, out, copy);
    EXPECT_EQ(in.offset(), copy.consumed);
  }
}

TEST(CopyToCursor, ConsumesTheNulWithoutCopyingIt) {
  const Copy copies[] = {
      {"US7ASCII", "ab\0c"sv, 10, kTerminated, "ab", 3, 3, 2},
      {"US7ASCII", "ab\0c"sv, 2, kTerminated, "ab", 3, 3, 2},
      {"US7ASCII", "ab\0c"sv, 10, kExact, "ab\0c"sv, 4, 4, 4},
      {"AL16UTF16", "abc", 10, 0, "ab", 4, 2, 2, 2},
      {"AL16UTF16", "一\0"sv, 10, kTerminated, "一", 4, 2, 1},
      {"AL32UTF8", "日本\0"sv, 10, 0, "日本", 6, 2, 2, 2},
      {"AL32UTF8", "日本\0"sv, 10, 0, "日本", 7, 3, 2, 3},
      {"AL32UTF8", "日本", 5, kExact, "日", 3, 0, 0},
      {"EUC-JP", "日本語", 5, kExact, "日本", 4, 2, 2},
      {"GB18030", "a𠀋", 4, kTerminated, "a", 1, 1, 1},
      {"CP930", "<日>A\0"sv, 10, kTerminated, "<日>A", 6, 3, 2},
      {"CP930", "A<日本>", 10, kExact, "A<日本", 7, 3, 3},
      {"CP930", "A<日>B", 10, LXS_IN_CHARACTERS, "A<日", 5, 2, 2, 2},
      {"CP930", "A<日>", 3, kTerminated, "A", 2, 1, 1},
  };
  for (const Copy& copy : copies) {
    SCOPED_TRACE(&copy - copies);
    Locale locale{copy.set};
    const Input in{locale, copy.text};
    Output out{locale, copy.room};
    // The source is a bare pointer, so the length is held to the text's size. In the rows with
    // flags 0 it counts characters: 2 takes the six bytes of 日本, and 3 also consumes the NUL.
    EXPECT_EQ(lxoCpToOp(out, kAll, in.data(), std::min(copy.length, in.size()), copy.flags, locale.area()),
              locale.spell(copy.expected).size());
    expect_counts(locale, out, copy);
  }
}

TEST(Copy, EndsBetweenCharactersInEveryRoomAndSet) {
  for (const std::string& set : shipped_sets()) {
    Locale locale{set};
    // These sets spell 𠀋 as two halves, and a copy that kept one half would no longer decode to a
    // beginning of the sample.
    const bool cuts_pairs = set == "AL16UTF16" || set == "UTF8" || set == "UTFE";
    const std::string sample = locale.held_part(cuts_pairs ? kSample.substr(0, kSample.find("𠀋")) : kSample);
    const std::string text = locale.encode(sample);
    // Starts at 2, the size of one AL16UTF16 unit.
    for (u64 room = 2; room <= text.size(); ++room) {
      for (const u32 flags : {kExact, kTerminated}) {
        lxmcur in;
        lxmcpen(text.data(), text.size(), &in, locale.handle(), locale.area());
        Output buffer{locale, room}, cursor{locale, room}, appended{locale, room};
        buffer.cursor.current +=
            lxsCpStr(buffer.data(), room, bytes(text), text.size(), flags, locale.handle(), locale.area());
        lxoCpStr(cursor, kAll, &in, kAll, flags, locale.area());
        lxoCpToOp(appended, kAll, bytes(text), text.size(), flags, locale.area());
        for (const Output* out : {&buffer, &cursor, &appended}) {
          // c_str() ends the text at the NUL that lxsCpStr may have added.
          const std::string copied = locale.decode(out->text()).c_str();
          ASSERT_TRUE(sample.starts_with(copied)) << set << " in " << room << ": " << copied;
          // A character with its shifts needs at most four bytes here, so a cut leaves three free
          // at most. Writing past the room fails too, because the unsigned difference wraps round.
          ASSERT_LT(room - out->text().size(), 4U) << set << " in " << room;
          // The buffer may end in a NUL, and a shift-sensitive cursor lacks the closing shift that
          // encode adds, so neither is compared byte for byte.
          if (out == &buffer || locale.has(LX_HANDLE_SHIFT_SENSITIVE)) continue;
          ASSERT_EQ(locale.encode(copied), out->text());
        }
      }
    }
  }
}

}  // namespace
}  // namespace vornik::test
