/*
 * Checks the calls that bound a conversion by bytes and by characters on both sides at once. A
 * table drives the first test: each row gives four bounds, and the call must stop at the bound met
 * first and put the counts it reached in their place. The other tests bound one side alone, or say
 * that more text follows. The texts and the rooms end at guard pages, so a step past a byte bound
 * faults.
 */
#include <array>

#include "tests/nls/charset/conversion_fixture.h"

namespace vornik::test {
namespace {

using Counted = ConversionTest;

TEST_F(Counted, StopsAtWhicheverBoundComesFirst) {
  using Counts = std::array<u64, 4>;  // destination bytes and characters, source bytes and characters
  const std::string pair = "\xF0\x90\x90\x81";
  // A character is what its own set counts. The character of `pair` is one in AL32UTF8 but two in
  // 2002, so with room for one character nothing is taken, and with room for two the counts are 4,
  // 2, 4, 1. Shift codes add bytes but no characters: CP930 reads 4 bytes for one.
  const struct {
    std::string from, text, to;
    Counts bounds;
    Outcome expected;
    Counts counts;
  } kCases[] = {
      {"UTF8", "", "GBK", {9, 9, 0, 9}, {}, {0, 0, 0, 0}},
      {"UTF8", "a", "GBK", {9, 0, 1, 1}, {"", 6}, {0, 0, 0, 0}},
      {"SHIFT-JIS", "\x88\xEAz", "AL32UTF8", {4, 1, 3, 1}, {"一"}, {3, 1, 2, 1}},
      {"SHIFT-JIS", "\x88\xEAz", "AL32UTF8", {4, 1, 3, 2}, {"一", 6}, {3, 1, 2, 1}},
      {"SHIFT-JIS", "a\x88", "AL32UTF8", {9, 9, 2, 9}, {"a", 34}, {1, 1, 2, 1}},
      {"AL32UTF8", pair, "2002", {9, 1, 4, 1}, {"", 6}, {0, 0, 0, 0}},
      {"AL32UTF8", pair, "2002", {9, 2, 4, 1}, {"\x01\xD8\x01\xDC"}, {4, 2, 4, 1}},
      {"AL16UTF16", "\xD8\x01\xDC\x01", "AL32UTF8", {9, 9, 4, 1}, {"", 6}, {0, 0, 0, 0}},
      {"AL16UTF16", "\xD8\x01\xDC\x01", "2002", {9, 9, 4, 1}, {"\x01\xD8"}, {2, 1, 2, 1}},
      {"CP930", "\x0E\x45\x41\x0F\xC1", "UTF8", {9, 9, 5, 1}, {"一"}, {3, 1, 4, 1}},
      {"CP930", "\x0E\x45\x41", "CP930", {9, 9, 3, 9}, {"\x0E\x45\x41\x0F"}, {4, 1, 3, 1}},
      {"GB18030", "a\x81\x30", "UTF8", {9, 9, 3, 9}, {"a"}, {1, 1, 3, 1}},
      {"GB18030", "\x90\x30\x81\x30", "2002", {9, 1, 4, 9}, {"", 6}, {0, 0, 0, 0}},
      {"AL32UTF8", "a" + pair, "1000", {4, 9, 5, 9}, {native(u"a"), 6}, {2, 1, 1, 1}},
      {"AL32UTF8", "é", "1000", {2, 1, 2, 2}, {native(u"é")}, {2, 1, 2, 1}},
      {"AL32UTF8", "\xE4\x41", "1000", {8, 8, 2, 2}, {"", 34}, {0, 0, 0, 0}},
      {"1000", native(u"\U00010401ab"), "AL32UTF8", {9, 2, 8, 9}, {pair + 'a', 6}, {5, 2, 6, 3}},
      {"9999", "a", "UTF8", {9, 9, 1, 1}, {"", 7}, {0, 0, 0, 0}},
  };
  for (const auto& [from, text, to, bounds, expected, counts] : kCases) {
    SCOPED_TRACE(from + " to " + to + ": " + testing::PrintToString(text));
    // The call overwrites its bounds with its counts, so it gets a copy of the row.
    Counts cells = bounds;
    u8* out = room(to, bounds[0]);
    const u64 written =
        lxgcnvc(out, set(to), &cells[0], &cells[1], place(from, text), set(from), &cells[2], &cells[3], 0, 0, nls);
    EXPECT_EQ(outcome(out, written), expected);
    EXPECT_EQ(cells, counts);
  }
}

TEST_F(Counted, CountsUnitsWithinACharacterBoundAlone) {
  u32 characters = 2;
  // With no destination the call only counts: 'a' and a four-byte character make 1 + 2 units from
  // 1 + 4 bytes.
  EXPECT_EQ(
      lxgt2uc(nullptr, nullptr, nullptr, place("", "a\x90\x30\x81\x30"), set("GB18030"), nullptr, &characters, 0, nls),
      3U);
  EXPECT_EQ(nls->consumed, 5U);
}

TEST_F(Counted, LeavesAHighSurrogateWhenMoreFollows) {
  const u16 units[] = {0xD800, 'a', 0xD800};
  u8* out = room("", 8);
  u32 bytes = 8, taken = sizeof units;
  const u32 written =
      lxgu2tc(out, set("AL32UTF8"), &bytes, nullptr, units, &taken, nullptr, LXG_FAMILY_MORE_FOLLOWS, nls);
  // The first half is followed by 'a' and is replaced, which is lossy; the last might still find
  // its other half, so 4 of the 6 bytes are taken.
  EXPECT_EQ(outcome(out, written), (Outcome{"\uFFFDa", 0, kLossy}));
  EXPECT_EQ(taken, 4U);
}

}  // namespace
}  // namespace vornik::test
