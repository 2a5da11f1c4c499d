/*
 * Checks the stream that turns encoded text into collation elements. The fixture's helpers start
 * one shared context on a text and call lxucaGetKey until the input is used up, collecting
 * positions or quaternary weights. Other tests compare whole keys, which must not change with the
 * character set, the mode or ignorable padding. The context holds nothing usable before start, so
 * each walk begins there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/nls/collation/unicode/samples.h"
#include "tests/support/uca.h"

namespace vornik::test {
namespace {

class ElementStream : public testing::Test {
 protected:
  /** The input position after each call. */
  std::vector<i64> exact_positions(const Collation& collation, std::string_view text) {
    std::vector<i64> positions;
    for (collation.start(ctx, text, LXUCA_EXACT); Collation::has_text(ctx);) {
      lxucaGetKey(&ctx);
      positions.push_back(ctx.position - ctx.input);
    }
    return positions;
  }

  std::vector<u16> quaternaries(const Collation& collation, std::string_view text) {
    std::vector<u16> weights;
    for (collation.start(ctx, text); Collation::has_text(ctx);) {
      lxucaGetKey(&ctx);
      // The count may be 0, so a collation without quaternaries gives an empty list however many
      // calls are made.
      weights.insert(weights.end(), ctx.quaternary, ctx.quaternary + ctx.quaternary_count);
    }
    return weights;
  }

  Nls nls;
  lxucactx ctx;
};

// A code point cp gives the primaries base + (cp >> 15) and (cp & 0x7FFF) | 0x8000. U+FA6D has
// base 0xFB40, hence 0xFB41 and 0xFA6D; U+20000 has 0xFB80, hence 0xFB84 and 0x8000; U+9FCD and a
// lone surrogate have 0xFBC0. The 0x20 passed in is the secondary, and 0x20 << 6 is the 0x800
// expected back.
TEST(ImplicitWeights, FollowTheKindOfCharacter) {
  const struct {
    std::u16string_view text;
    lxucace first;
    lxucace second;
  } cases[] = {{u"一", 0xFB400802, 0xCE000000},         {u"\uFA6D", 0xFB410802, 0xFA6D0000},
               {u"\U00020000", 0xFB840802, 0x80000000}, {u"\u9FCD", 0xFBC10802, 0x9FCD0000},
               {u"\xD840", 0xFBC10802, 0xD8400000},     {u"\xD840x", 0xFBC10802, 0xD8400000}};
  for (const auto& c : cases) {
    lxucace pair[2];
    EXPECT_EQ(lxucaCalcImplicitKey(pair, units(c.text), c.text.size(), 0x20), 0x800U);
    EXPECT_EQ(std::pair(pair[0], pair[1]), std::pair(c.first, c.second));
  }
}

TEST_F(ElementStream, NothingDependsOnWherePiecesEnd) {
  const std::pair<const char*, std::u16string_view> cases[] = {{"DUCET", u"\u0CC6\u0CC2\u0CD5"},
                                                               {"DUCET", u"\U00011131\U00011127"},
                                                               {"DUCET", u"и\u0301\U0001D165\u0316"},
                                                               {"DUCET", u"и\u0316\u0306"},
                                                               {"DANISH", u"aaå"},
                                                               {"JAPANESE", u"かーがゝ\u3099きゞ"}};
  for (const auto& [sort, tail] : cases) {
    for (const char* set : {"AL32UTF8", "UTF8", "AL16UTF16"}) {
      const Collation collation{nls, sort, set};
      const std::string key = collation.key(encoded(tail, collation.charset, nls));
      // U+0001 carries no weight, so the key of the bare tail must come back. Shifting the tail
      // one unit at a time puts its contractions and marks at fifteen successive offsets, where
      // the end of a piece would cut them differently.
      for (size_t padding = 490; padding < 505; ++padding) {
        const std::u16string text = std::u16string(padding, u'\1').append(tail).append(u"\1\1");
        EXPECT_EQ(collation.key(encoded(text, collation.charset, nls)), key) << sort << set << padding;
      }
    }
  }
}

TEST_F(ElementStream, EverySetGivesTheSameKeyInBothModes) {
  const std::u16string text = u"l ll" + repeated(u"日本語のデーターと", 150) + u"1ゝゞ l";
  const std::string key = Collation{nls, "JAPANESE"}.key(encoded(text, nls.charset("AL32UTF8"), nls));
  for (const char* set : {"UTFE", "AL16UTF16", "SHIFT-JIS", "EUC-JP", "CP930", "GB18030"}) {
    const Collation collation{nls, "JAPANESE", set};
    EXPECT_EQ(collation.key(encoded(text, collation.charset, nls)), key) << set;
    EXPECT_EQ(collation.key(encoded(text, collation.charset, nls), LXUCA_EXACT), key) << set;
  }
}

TEST_F(ElementStream, WithoutACharacterSetTheInputIsUnits) {
  const Collation collation{nls, "DUCET"};
  const std::u16string_view text = u"l😀";
  // The length is 3 units, not 6 bytes, because without a character set the context counts what
  // remains in units. Its position still moves through bytes: 2 after the l, 6 after the surrogate
  // pair. The character set has to be cleared after start and before the first read.
  collation.start(ctx, {reinterpret_cast<const char*>(text.data()), text.size()}, LXUCA_EXACT);
  ctx.charset = nullptr;
  lxucaGetKey(&ctx);
  EXPECT_EQ(std::pair(ctx.position - ctx.input, ctx.remaining), std::pair(2L, 2UL));
  lxucaGetKey(&ctx);
  EXPECT_EQ(std::pair(ctx.position - ctx.input, ctx.element_count), std::pair(6L, u16{1}));
}

TEST_F(ElementStream, ExactModeReturnsWhatItLookedAheadAt) {
  using Positions = std::vector<i64>;
  const Collation ducet{nls, "DUCET"};
  // Both elements of é report 3, the end of its bytes.
  EXPECT_EQ(exact_positions(ducet, "léa"), (Positions{1, 3, 3, 4}));
  // The first l contracts with the dot and ends at 3. The l of ĺ could begin another contraction,
  // but the x looked at for that is not counted.
  EXPECT_EQ(exact_positions(ducet, "l·ĺx"), (Positions{3, 5, 5, 6}));
  // U+0306 contracts with и across U+0316, so the first call already ends at 6. The mark passed
  // over follows as an element of its own, at the same position.
  EXPECT_EQ(exact_positions(ducet, "и\u0316\u0306xy"), (Positions{6, 6, 7, 8}));
  // The cut character at the end adds no position and shows only in the status.
  EXPECT_EQ(exact_positions(ducet, "😀l😀\xE4"), (Positions{4, 5, 9}));
  EXPECT_EQ(nls->status, LX_STATUS_INCOMPLETE);
  EXPECT_EQ(exact_positions({nls, "DUCET", "UTF8"}, "\xED\xA0\xBD\xED\xB8\x80x"), (Positions{6, 7}));
}

TEST_F(ElementStream, ShiftedElementsAndHiraganaHaveQuaternaries) {
  using Weights = std::vector<u16>;
  const Collation ducet{nls, "DUCET_HY"};
  // A mark after a shifted space is weighed 0 like the ignorable U+0001, but after a letter it
  // gets 0xFFFF.
  EXPECT_EQ(quaternaries(ducet, " \u0301\1a\u0301"), (Weights{0x209, 0, 0, 0xFFFF, 0xFFFF}));
  EXPECT_EQ(quaternaries(ducet, "がカ"), (Weights{0xFFF0, 0xFFFF, 0xFFFF}));
  // The length mark takes the weight of the kana before it.
  EXPECT_EQ(quaternaries({nls, "JAPANESE_HY"}, "かーカー"), (Weights{0xFFF0, 0xFFF0, 0xFFFF, 0xFFFF}));
  EXPECT_EQ(quaternaries({nls, "SCHINESE"}, "北"), (Weights{0xFFFF, 0xFFFF}));
  EXPECT_EQ(quaternaries({nls, "DUCET_S4_VB"}, "a b"), Weights{});
}

TEST_F(ElementStream, ElementsCanBeSkippedAndProbed) {
  const Collation ducet{nls, "DUCET"};
  ducet.start(ctx, "⑴e\u0301x");
  lxucaGetKey(&ctx);
  EXPECT_EQ(std::pair(lxucaIsIgnorable(&ctx, 3), lxucaIsIgnorable(&ctx, 4)), std::pair(1U, 0U));
  // No lxucaGetKey comes between these calls, so they all work on the elements of ⑴.
  EXPECT_EQ(lxucaSkipIgnorables(&ctx, LX_COLLATION_QUATERNARY, 4), 3U);
  EXPECT_EQ(lxucaSkipIgnorables(&ctx, LX_COLLATION_TERTIARY, 3), 2U);
  EXPECT_EQ(lxucaSkipIgnorables(&ctx, LX_COLLATION_TERTIARY, 0), 0U);
  lxucaGetKey(&ctx);
  // The e is followed by a combining mark, the mark itself only by x.
  EXPECT_EQ(lxucaIsComposible(&ctx), 1U);
  lxucaGetKey(&ctx);
  EXPECT_EQ(lxucaIsComposible(&ctx), 0U);
  EXPECT_EQ(lxucaCheckOneLevel(&ctx, LX_COLLATION_PRIMARY), 1U);
  ctx.element_count = 0;
  EXPECT_EQ(lxucaCheckOneLevel(&ctx, LX_COLLATION_PRIMARY), 0U);
}

}  // namespace
}  // namespace vornik::test
