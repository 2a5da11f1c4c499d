/*
 * Checks decomposition, composition, mark ordering, Hangul handling and block lookup against
 * Unicode's conformance file and ICU. The fixture binds a handle to Unicode data before each test,
 * and its helpers run the library through guarded buffers or in place. Decomposition can be
 * resumed, so its helper keeps calling with the same position until that turns negative.
 * Composition expects text that is already decomposed, which is why the tests feed it the output
 * of the one or of ICU's NFD.
 */
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <cstdio>
#include <sstream>
#include <vector>

#include "lxu.h"
#include "tests/nls/collation/unicode/samples.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/nls.h"

namespace vornik::test {
namespace {

using std::u16string;
using std::u16string_view;

// Random picks from this set meet in awkward orders: marks of equal and different classes, jamo
// beside whole syllables, and surrogate pairs. U+11C3 lies just past the trailing jamo that
// compose, and U+0F73 and U+1D160 decompose but are never composed again.
constexpr std::u32string_view kComposable =
    U"aeouAsк αιé\u0300\u0301\u0302\u0305\u0308\u0316\u0323\u0327\u0334\u0345ệᾂ\u0F73\u09C7\u09BEか\u3099漢"
    U"\u1100\u1161\u11A8\u11C3가각\U00011099\U000110BA\U0001D160\U0001D165\U0002F800";

/** The five columns of each line of Unicode's conformance file. */
std::vector<std::vector<u16string>> conformance_cases() {
  std::vector<std::vector<u16string>> cases;
  FILE* file = popen("bzcat " VORNIK_UNICODE_DIR "/NormalizationTest.txt.bz2", "r");
  for (char line[4096]; std::fgets(line, sizeof line, file) != nullptr;) {
    // Comment lines and the headings of the file's parts hold no case.
    if (line[0] == '#' || line[0] == '@') continue;
    std::istringstream fields{line};
    auto& columns = cases.emplace_back();
    // The size is tested first, so the remark after the fifth column is never read.
    for (std::string field; columns.size() < 5 && std::getline(fields, field, ';');) {
      columns.push_back(parse_code_points(field));
    }
  }
  pclose(file);
  return cases;
}

class Normalisation : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(lxuCvtToCtx(&bound, nls), &bound); }

  /** Through a guarded buffer of `room` units, in as many calls as that takes. */
  u16string decomposed(u16string_view text, u32 mode = LXU_CANONICAL, u32 room = 2000) {
    u16string all;
    auto* out = reinterpret_cast<u16*>(guarded.room(room * sizeof(u16)));
    for (i32 at = 0; at >= 0;) {
      const i32 before = at;
      all.append(out, out + lxuDecomposition(&bound, out, room, units(text), text.size(), &at, mode));
      // A call that does not advance would repeat forever, so it ends the loop with a text that no
      // expectation matches.
      if (at == before) return u"stuck";
    }
    return all;
  }

  u16string composed(u16string text) {
    // Output and input are the same buffer, which works because composing decomposed text never
    // lengthens it. The returned count then cuts off the leftover units.
    text.resize(lxuComposition(&bound, writable_units(text), units(text), text.size()));
    return text;
  }

  std::string composed_in(const lxcsobj* charset, std::string_view text) {
    u8* out = guarded.room(text.size());
    return {out, out + lxcsCompose(charset, out, bytes(text), text.size(), nls)};
  }

  Nls nls;
  lxhnd bound = nls.handle(".AL32UTF8");
  GuardedBuffer guarded{1 << 16};
};

TEST_F(Normalisation, ConformsInAllFourForms) {
  const auto cases = conformance_cases();
  // Without a minimum count, a failed read would leave no cases and the test would pass.
  ASSERT_GT(cases.size(), 19000U);
  for (const auto& columns : cases) {
    for (size_t i = 0; i < columns.size(); ++i) {
      const u16string canonical = decomposed(columns[i]);
      const u16string compatible = decomposed(columns[i], LXU_COMPATIBILITY);
      // The columns are source, NFC, NFD, NFKC and NFKD. The first three share the canonical forms
      // in columns 1 and 2; the last two are already compatibility forms and stay within columns 3
      // and 4.
      ASSERT_EQ(canonical, columns[i < 3 ? 2 : 4]);
      ASSERT_EQ(composed(canonical), columns[i < 3 ? 1 : 3]);
      ASSERT_EQ(compatible, columns[4]);
      ASSERT_EQ(composed(compatible), columns[3]);
    }
  }
}

TEST_F(Normalisation, EveryCodePointHasItsClassAndDecomposition) {
  u16string all;
  for (char32_t code = 0; code <= UCHAR_MAX_VALUE; ++code) {
    ASSERT_EQ(lxu4GCombiningClass(&bound, code), u_getCombiningClass(code)) << u32{code};
    // Surrogates have their class checked but stay out of the text, where a high one followed by a
    // low one would read as a pair.
    if (!U_IS_SURROGATE(code)) all += utf16(code);
  }
  // Comparing inside EXPECT_TRUE keeps a failure from printing more than a million characters.
  EXPECT_TRUE(decomposed(all) == nfd(all));
  // A surrogate pair packed into one number is accepted too; this one is U+1D165.
  EXPECT_EQ(lxu4GCombiningClass(&bound, 0xD834DD65), 216U);
}

TEST_F(Normalisation, AnyRoomThatHoldsASequenceGivesTheWhole) {
  std::mt19937 random{1};
  for (int round = 0; round < 2000; ++round) {
    const u16string text = random_text(random, kComposable, random() % 200);
    ASSERT_EQ(decomposed(text, LXU_CANONICAL, 40 + random() % 40), nfd(text));
    ASSERT_EQ(composed(nfd(text)), nfc(text));
  }
  const u16string unbroken = repeated(u"йё", 3000);
  // Each letter becomes two units, so a room of 7 holds three letters and one unit stays unused at
  // every stop.
  EXPECT_EQ(decomposed(unbroken, LXU_CANONICAL, 7), nfd(unbroken));
  // These 5001 units form a single sequence, longer than the default room of 2000, so it has to
  // come out over several calls.
  const u16string marks = u"a" + repeated(u"\u0301", 5000);
  EXPECT_EQ(decomposed(marks), marks);
}

// Output stops at a sequence boundary and the position names the first character not written. For
// u"a가각" with room 5, a and 가 take 1 + 2 units and 각 needs 3 more, so 3 are written and the
// position is 2. A finished text leaves -1, even if it fills the room exactly or is empty.
TEST_F(Normalisation, DecompositionStopsBeforeTheSequenceThatDoesNotFit) {
  const struct {
    u16string_view text;
    u32 room;
    u32 written;
    i32 resume;
  } cases[] = {{u"abé", 3, 2, 2},   {u"abe\u0301", 3, 2, 2}, {u"é", 1, 0, 0}, {u"abā", 3, 1, 1},
               {u"a가각", 5, 3, 2}, {u"ab", 2, 2, -1},       {u"", 0, 0, -1}};
  for (const auto& c : cases) {
    u16 out[8];
    i32 at = 0;
    EXPECT_EQ(lxuDecomposition(&bound, out, c.room, units(c.text), c.text.size(), &at, LXU_CANONICAL), c.written);
    EXPECT_EQ(at, c.resume);
  }
  // A position already at -1 is a finished text and writes nothing, while one past the end of the
  // text is an error.
  i32 finished = -1;
  i32 beyond = 2;
  EXPECT_EQ(lxuDecomposition(&bound, nullptr, 0, units(u"a"), 1, &finished, LXU_CANONICAL), 0U);
  EXPECT_EQ(lxuDecomposition(&bound, nullptr, 0, units(u"a"), 1, &beyond, LXU_CANONICAL), LXU_FAILED);
}

TEST_F(Normalisation, ModesChooseTheMappings) {
  EXPECT_EQ(decomposed(u"é\u0301\u0316ﬁ", LXU_ORDER_ONLY), u"é\u0316\u0301ﬁ");
  EXPECT_EQ(decomposed(u"각é", LXU_CANONICAL | LXU_KEEP_SYLLABLES), u"각e\u0301");
  // Mode 1 opens the ligature but keeps the ſ that comes out of ẛ, which full compatibility
  // decomposition would turn into s.
  EXPECT_EQ(decomposed(u"ﬁẛ", 1), u"fiſ\u0307");
  EXPECT_EQ(decomposed(u"\xD834"), u"\xD834");
}

TEST_F(Normalisation, OrderingIsStableAndMovesPairsWhole) {
  u16string text = u"a\u0301\u0316\u0300\U0001D165b\u0301\u0316";
  // Starting at 7 touches only the marks after b. Starting at 0 then sorts those after a by class,
  // 216, 220, 230, 230, with U+0301 staying ahead of U+0300 because their classes are equal.
  lxcsco(&bound, writable_units(text), text.size(), 7);
  EXPECT_EQ(text, u"a\u0301\u0316\u0300\U0001D165b\u0316\u0301");
  lxcsco(&bound, writable_units(text), text.size(), 0);
  EXPECT_EQ(text, u"a\U0001D165\u0316\u0301\u0300b\u0316\u0301");
}

TEST_F(Normalisation, MarksThatArePassedOverBlockAndSurvive) {
  // The two Bengali signs compose only when adjacent, since the second has class 0 and any mark
  // between blocks it.
  EXPECT_EQ(composed(u"\u09C7\u0334\u09BE"), u"\u09C7\u0334\u09BE");
  // Both marks have class 230, so the first blocks the second. Below, U+0316 has class 220 and
  // lets U+0302 through.
  EXPECT_EQ(composed(u"a\u0305\u0301"), u"a\u0305\u0301");
  EXPECT_EQ(composed(u"a\u0316\u0302\u0305"), u"â\u0316\u0305");
  // A mark still composes across 98 others but not across 99, and in both cases the marks passed
  // over must survive in order.
  const u16string within = repeated(u"\u0316", 98);
  EXPECT_EQ(composed(u"a" + within + u"\u0301"), u"á" + within);
  EXPECT_EQ(composed(u"a" + within + u"\u0316\u0301"), u"a" + within + u"\u0316\u0301");
}

TEST_F(Normalisation, AnUnboundHandleCopies) {
  lxhnd unbound = nls.handle(".AL32UTF8");
  unbound.unicode_set = 0;
  u16string out(2, u'?');
  i32 at = 0;
  // The copy still respects the room of one unit, so the second ? stays, and the result reports
  // failure although text was written.
  EXPECT_EQ(lxuDecomposition(&unbound, writable_units(out), 1, units(u"éé"), 2, &at, LXU_CANONICAL), LXU_FAILED);
  EXPECT_EQ(out, u"é?");
  EXPECT_EQ(lxuComposition(&unbound, writable_units(out), units(u"e\u0301"), 2), LXU_FAILED);
  EXPECT_EQ(out, u"e\u0301");
  EXPECT_EQ(lxuCvtToCtx(&unbound, nullptr), nullptr);
  EXPECT_EQ(lxuStrLen(nullptr, units(out)), 2U);
}

TEST_F(Normalisation, TextComposesInEveryUnicodeSetAcrossPieces) {
  std::mt19937 random{2};
  for (const char* name : {"AL16UTF16", "AL32UTF8", "UTF8", "UTFE"}) {
    const lxcsobj* charset = nls.charset(name);
    for (int round = 0; round < 200; ++round) {
      const u16string text = random_text(random, kComposable, random() % 1500);
      ASSERT_EQ(composed_in(charset, encoded(nfd(text), charset, nls)), encoded(nfc(text), charset, nls)) << name;
    }
  }
}

TEST_F(Normalisation, CutCharactersAreDroppedAndOtherSetsCopied) {
  using namespace std::string_view_literals;
  // The literal needs its sv suffix because of the zero bytes. U+0041 and U+0301 become U+00C1,
  // and the odd fifth byte is dropped.
  EXPECT_EQ(composed_in(nls.charset("AL16UTF16"), "\0A\3\1\0"sv), "\0\xC1"sv);
  EXPECT_EQ(composed_in(nls.charset("AL32UTF8"), "e\xCC\x81\xE4\xB8"), "é");
  EXPECT_EQ(nls->status, LX_STATUS_OK);
  EXPECT_EQ(composed_in(nls.charset("ISO-8859-1"), "e\xCC\x81"), "e\xCC\x81");
  u8 out[3];
  EXPECT_EQ(std::string(out, out + lxcscom(&bound, out, bytes("e\xCC\x81"), 3)), "é");
}

TEST(Hangul, SyllablesSplitWholeAndRunsCompose) {
  u16string out(8, u'\0');
  u32 written = 0;
  u32 at = 0;
  // 가 takes two units and 각 needs three, so a room of 4 stops after the first. The next call
  // continues from the same position and count, and its room of 5 is measured from the start of
  // the buffer.
  EXPECT_EQ(lxujmd(writable_units(out), &written, 4, units(u"가각x"), &at, 3), -1);
  EXPECT_EQ(std::pair(at, written), std::pair(1U, 2U));
  EXPECT_EQ(lxujmd(writable_units(out), &written, 5, units(u"가각x"), &at, 3), 0);
  EXPECT_EQ(out.substr(0, written), nfd(u"가각"));

  out = u"\u1100\u1161\u11A8가\u11C3x\u1100";
  u32 stop = at = written = 0;
  // This composes in place. U+11C3 cannot join 가 but still belongs to the run, and x ends it at 5.
  // With the limit set to the position, the last call finds nothing to do.
  EXPECT_EQ(lxujmc(writable_units(out), &written, units(out), &stop, &at, out.size()), 3U);
  EXPECT_EQ(out.substr(0, written), u"각가\u11C3");
  EXPECT_EQ(std::pair(at, stop), std::pair(5U, 5U));
  EXPECT_EQ(lxujmc(writable_units(out), &written, units(out), &stop, &at, at), 0U);
}

// The input is UTF-16 bytes for every set, so positions count two per unit, while the output is in
// the set named. For AL32UTF8 a leading jamo without a vowel is left unread, and without the final
// flag so is a syllable that reaches the end of the input, since more could follow.
TEST_F(Normalisation, HangulRunsEndByTheRulesOfTheirSet) {
  const struct {
    const char* charset;
    u16string_view text;
    u32 final;
    u16string_view written;
    u32 position;
    u32 stop;
  } cases[] = {
      {"AL16UTF16", u"\u1100\u1161\u1100x", 0, u"가\u1100", 6, 6},
      {"AL16UTF16", u"각\u1100\u1161", 0, u"각가", 6, 6},
      {"AL32UTF8", u"\u1100\u1161\u1100x", 0, u"가", 4, 4},
      {"AL32UTF8", u"각가\u11A8", 0, u"각", 2, 6},
      {"AL32UTF8", u"각가\u11A8", 1, u"각각", 6, 6},
  };
  for (const auto& c : cases) {
    const std::string in = encoded(c.text, nls.charset("AL16UTF16"), nls);
    u8 out[16];
    u32 written = 0;
    u32 stop = 0;
    u32 at = 0;
    const u32 result = lxcsjmc(out, &written, bytes(in), &stop, &at, in.size(), c.final, nls.charset(c.charset), nls);
    EXPECT_EQ(std::string(out, out + result), encoded(c.written, nls.charset(c.charset), nls));
    EXPECT_EQ(std::tuple(written, at, stop), std::tuple(result, c.position, c.stop));
  }
}

TEST(Blocks, AreThoseOfUnicodeSixInOrder) {
  std::vector<i32> blocks;  // as ICU numbers them
  // Blocks begin at multiples of 16, so testing the first and last code point of each sixteen
  // covers them all.
  for (char32_t code = 0; code <= UCHAR_MAX_VALUE; code += 16) {
    const i32 block = ublock_getCode(code);
    const bool old = block != UBLOCK_NO_BLOCK && block <= UBLOCK_CJK_UNIFIED_IDEOGRAPHS_EXTENSION_D;
    if (old && (blocks.empty() || blocks.back() != block)) blocks.push_back(block);
    // The current block was the last one added, so the size of the list is its number, counted
    // from 1. Code points outside these blocks give 0.
    ASSERT_EQ(lxu4GBlock(nullptr, code), old ? i32(blocks.size()) : 0) << u32{code};
    ASSERT_EQ(lxu4GBlock(nullptr, code + 15), lxu4GBlock(nullptr, code));
  }
  EXPECT_EQ(blocks.size(), size_t{LXU_BLOCK_COUNT});
  EXPECT_EQ(lxu4GBlock(nullptr, UCHAR_MAX_VALUE + 1), -1);
}

}  // namespace
}  // namespace vornik::test
