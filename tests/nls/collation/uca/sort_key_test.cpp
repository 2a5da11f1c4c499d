/*
 * Checks how sort keys are laid out in a caller's buffer and where trimming stops. The low-level
 * steps run in their order, dividing the buffer into regions, pushing weights and then compacting,
 * while whole keys are written through Collation at sizes around the exact fit. Trimming is
 * checked by byte offsets at both ends of a text.
 */
#include <gtest/gtest.h>

#include <array>

#include "tests/nls/collation/unicode/samples.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/uca.h"

namespace vornik::test {
namespace {

// The starts are the offsets of the second to fourth regions, so 20 bytes at quaternary strength
// split into 4, 6, 4 and 6. A level that the strength leaves out starts at the end of the buffer.
TEST(SortKeys, RegionsShareTheBuffer) {
  const struct {
    u32 strength;
    u64 size;
    u32 result;
    std::array<i64, 3> starts;
  } cases[] = {
      {LX_COLLATION_PRIMARY, 0, 1, {0, 0, 0}},       {LX_COLLATION_SECONDARY, 11, 1, {4, 11, 11}},
      {LX_COLLATION_TERTIARY, 8, 1, {0, 2, 8}},      {LX_COLLATION_TERTIARY, 24, 1, {8, 18, 24}},
      {LX_COLLATION_QUATERNARY, 20, 1, {4, 10, 14}}, {LX_COLLATION_QUATERNARY, 4, 0, {0, 2, 4}},
  };
  for (const auto& c : cases) {
    u8 buffer[24];
    lxucakey key;
    lxglo area{.consumed = 9};
    EXPECT_EQ(lxucaInitKeyBufferPosition(&key, buffer, c.size, c.strength, &area), c.result);
    // A success must leave the preset 9 alone, whereas a failure sets status 6 and clears the
    // count.
    EXPECT_EQ(std::pair(area.status, area.consumed), c.result == 1 ? std::pair(0U, 9UL) : std::pair(6U, 0UL));
    for (size_t i = 0; i < c.starts.size(); ++i) EXPECT_EQ(key.regions[i + 1].start - buffer, c.starts[i]) << c.size;
  }
}

TEST(SortKeys, OneElementIsWrittenUpToTheStrength) {
  u8 buffer[6];
  lxucakey key;
  ASSERT_EQ(lxucaInitKeyBufferPosition(&key, buffer, sizeof buffer, LX_COLLATION_SECONDARY, nullptr), 1U);
  EXPECT_EQ(lxucaPushWeightToBuffer(&key, 0x12344802, LX_COLLATION_SECONDARY), 0U);
  // The first element already needs all six bytes: primary 0x1234, two zero bytes, and 0x4802 >> 6
  // = 0x0120 as secondary. The second is refused with 6 and leaves no trace in the key.
  EXPECT_EQ(lxucaPushWeightToBuffer(&key, 0x56780000, LX_COLLATION_SECONDARY), 6U);
  lxucaCompactKeyBuffer(&key, LX_COLLATION_SECONDARY);
  EXPECT_EQ(std::vector(buffer, key.end), (std::vector<u8>{0x12, 0x34, 0, 0, 0x01, 0x20}));
}

TEST(SortKeys, FitExactlyTheirLength) {
  Nls nls;
  std::mt19937 random{1};
  const GuardedBuffer guarded;
  for (const char* name : {"DUCET", "DUCET_S1", "DUCET_S2_BY", "DUCET_S3", "DUCET_S4_VB"}) {
    const Collation collation{nls, name};
    for (int round = 0; round < 1000; ++round) {
      const std::string text =
          encoded(random_text(random, U"a -\u0301ệ一⑴\u0F7F", random() % 10), collation.charset, nls);
      const std::string key = collation.key(text);
      for (size_t size = key.size(); size < key.size() + 8; ++size) {
        u8* buffer = guarded.room(size);
        ASSERT_EQ(std::string(buffer, buffer + collation.write_key(text, buffer, size).value_or(0)), key) << text;
      }
      // Subtracting one relies on no key being empty. A one-byte key with no room gives a length
      // of 0 instead of no value.
      const auto cut = collation.write_key(text, guarded.room(key.size() - 1), key.size() - 1);
      ASSERT_EQ(cut, key.size() == 1 ? std::optional<size_t>{0} : std::nullopt) << text;
    }
  }
}

// Without LXUCA_TRIM_END the trailing position stays at the end of the text. If everything is
// ignorable both positions are the end, as with the 4 + 1 bytes of the emoji and space.
TEST(Trimming, FindsTheIgnorableEnds) {
  const struct {
    const char* collation;
    std::string_view text;
    u32 flags;
    i64 lead_end;
    i64 trail_start;
  } cases[] = {
      {"DUCET_S3", " -a l. ", LXUCA_TRIM_END, 2, 5}, {"DUCET_S3", " -a l. ", 0, 2, 7},
      {"DUCET", "\1 a \1", LXUCA_TRIM_END, 1, 4},    {"DUCET_AI", "\u0301é\u0302", LXUCA_TRIM_END, 2, 4},
      {"DUCET_S3", "word", LXUCA_TRIM_END, 0, 4},    {"DUCET_S3", "😀 ", LXUCA_TRIM_END, 5, 5},
      {"DUCET_S3", "", LXUCA_TRIM_END, 0, 0},
  };
  Nls nls;
  for (const auto& c : cases) {
    const Collation collation{nls, c.collation};
    const u8* lead_end = nullptr;
    const u8* trail_start = nullptr;
    const u8* result = lxucaFindTrimPosition(&lead_end, &trail_start, bytes(c.text), c.text.size(),
                                             c.flags | LXUCA_EXACT, &collation.handle, collation.id(), nls);
    EXPECT_EQ(result, trail_start);
    EXPECT_EQ(std::pair(lead_end - bytes(c.text), trail_start - bytes(c.text)), std::pair(c.lead_end, c.trail_start))
        << c.text;
  }
}

}  // namespace
}  // namespace vornik::test
