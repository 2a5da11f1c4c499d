/*
 * Compares texts under UCA collations and checks the order and also how far each text was read.
 * Tables of cases go through check, which puts each row to both entry points of Collation. The
 * later tests go below that: they move cursors, fill a ring of weights or compare single elements.
 * There the order of calls matters, since a context must be started on its text before weights or
 * keys are taken from it, and each step leaves it changed for the next.
 */
#include <gtest/gtest.h>

#include "lxs.h"
#include "tests/nls/collation/unicode/samples.h"
#include "tests/support/uca.h"

namespace vornik::test {
namespace {

using namespace std::string_view_literals;

struct Case {
  const char* collation;
  std::string_view a;
  std::string_view b;
  u32 flags;
  // Not just a sign: 1 says that a goes on after b has ended, as "ab" against "a", while 2 marks a
  // greater weight, as "b" against "ab". In the other direction both give -1.
  i32 order;
  // Counted in bytes, so "É" against "e" gives 2 and 1. A text that ends at a NUL counts the bytes
  // before it: "ab\0x" gives 2.
  u64 a_consumed;
  u64 b_consumed;
};

// The mode is added to the flags of each row. The same order is expected from compare and from
// order, so the two cannot drift apart.
void check(std::initializer_list<Case> cases, u32 mode) {
  Nls nls;
  for (const Case& c : cases) {
    const Collation collation{nls, c.collation};
    const auto [order, a_consumed, b_consumed] = collation.compare(c.a, c.b, c.flags | mode);
    EXPECT_EQ(std::tuple(order, a_consumed, b_consumed), std::tuple(c.order, c.a_consumed, c.b_consumed))
        << c.collation << " " << c.a << " | " << c.b;
    EXPECT_EQ(collation.order(c.a, c.b, c.flags | mode), c.order) << c.collation << " " << c.a << " | " << c.b;
  }
}

// The rows for "côte" and "coté" show the direction of the accents: forwards ô against o decides
// and gives 2, backwards é is met first and gives -1.
TEST(UcaComparison, TellsAContinuationFromADifference) {
  check({{"DUCET", "same", "same", 0, 0, 4, 4},
         {"DUCET", "b", "ab", 0, 2, 1, 2},
         {"DUCET", "ab", "a", 0, 1, 2, 1},
         {"DUCET", "a", "\1", 0, 2, 1, 1},
         {"DUCET", "\1", "a", 0, -1, 1, 1},
         {"DUCET", "a-b", "ab", 0, -1, 3, 2},
         {"DUCET_S3", "a-b", "ab", 0, 0, 3, 2},
         {"DUCET_CI", "a\u0301", "a", 0, 1, 3, 1},
         {"DUCET_AI", "É", "e", 0, 0, 2, 1},
         {"DUCET", "A-b", "ab", LXS_IGNORE_CASE, 0, 3, 2},
         {"DUCET", "côte", "coté", 0, 2, 5, 5},
         {"DUCET_BY", "côte", "coté", 0, -1, 5, 5},
         {"DUCET_BY", "\u0301a", "a", 0, 1, 3, 1},
         {"DUCET", "ab\0x"sv, "ab\0y"sv, LXS_NUL_TERMINATED, 0, 2, 2},
         {"DUCET", "\0x"sv, "a", LXS_NUL_TERMINATED, -1, 0, 0},
         {"DUCET", "a", "\0x"sv, LXS_NUL_TERMINATED, 2, 0, 0}},
        0);
}

// The consumed lengths mark where the match ends: "Élan vital" against "ela" stops after 4 bytes,
// two for É and one each for l and a. Accents that follow belong to the match, and "-ab" against
// "a" finds its match behind the hyphen only with LXS_SUBSTRING.
TEST(UcaComparison, SubstringModeMeasuresTheMatch) {
  check({{"DUCET_AI", "Élan vital", "ela", 0, 1, 4, 3},
         {"DUCET_AI", "Élà", "ela\u0301\u0302", 0, 0, 5, 7},
         {"DUCET_S3", "abd", "abc", 0, 2, 2, 3},
         {"DUCET_S3", "Ab", "a", 0, 2, 1, 1},
         {"DUCET_S3", "a-bc", "ab", 0, 1, 3, 2},
         {"DUCET_S3", "-ab", "a", 0, -1, 1, 1},
         {"DUCET_S3", "-ab", "a", LXS_SUBSTRING, 1, 2, 1},
         {"DUCET_S3", "á", "a", 0, 2, 2, 1},
         {"DUCET_S3", "a\1", "a", 0, 0, 1, 1},
         {"DUCET_S3", "a", "a\1", 0, -1, 1, 2},
         {"DUCET_CI", "a", "A\1", 0, 0, 1, 2},
         {"DUCET", "a-b", "a.", 0, -1, 1, 2},
         {"DUCET", "😀x", "😀", 0, 1, 4, 4},
         {"DUCET", "", "a", 0, -1, 0, 1}},
        LXUCA_EXACT);
}

TEST(UcaComparison, ReadsOnlyAsFarAsTheFirstDifference) {
  Nls nls;
  // The texts differ in their first letter, so one filling of the staging buffer must be enough,
  // although 5,000 letters are there.
  const auto outcome = Collation{nls, "DUCET"}.compare(std::string(5000, 'a'), std::string(5000, 'b'));
  EXPECT_EQ(std::tuple(outcome.order, outcome.a_consumed), std::tuple(-1, u64{LXUCA_STAGING_UNITS}));
}

TEST(UcaComparison, StartsWithinAShiftedRun) {
  Nls nls;
  const Collation collation{nls, "DUCET", "CP930"};
  const std::string whole = encoded(u"日本語A", collation.charset, nls);
  const std::string tail = encoded(u"本語A", collation.charset, nls);
  lxmcur a = nls.reader(whole, collation.handle);
  lxmcur b = nls.reader(tail, collation.handle);
  // Moves a past 日 into the double-byte run. The bytes there do not tell which shift state they
  // are in, so the cursor has to carry it into the comparison.
  lxmfwdx(&a, nls);
  u64 consumed[2];
  // The 6 bytes of a are two each for 本 and 語, the shift back and A. The limit of 4 ends b before
  // its own A, so a goes on longer and the order is 1.
  EXPECT_EQ(lxoCmpStrUCAOneLevel(LX_COLLATION_PRIMARY, &a, 6, &b, 4, collation.param(), 0, &consumed[0], &consumed[1],
                                 collation.id(), nls),
            1);
  EXPECT_EQ(std::pair(consumed[0], consumed[1]), std::pair(6UL, 4UL));
}

TEST(UcaComparison, BackwardWindowsMeetEveryWeightOnce) {
  Nls nls;
  const Collation backward{nls, "DUCET_CI_VN_BY"};
  // Twenty lengths of padding are more than the ligature's eighteen elements, so a window's end
  // can fall at every place inside it.
  for (size_t padding = 0; padding < 20; ++padding) {
    // The ligature is eighteen elements, so the windows of the two strings end within it at different places.
    const std::u16string tail = repeated(u"ﷺ", 250) + std::u16string(padding, u'x');
    const std::string a = encoded(u"éa" + tail, backward.charset, nls);
    const std::string b = encoded(u"eá" + tail + u"\1\1\1", backward.charset, nls);
    // Read from the end, the accent of "eá" comes before that of "éa", so a is the lesser. A
    // weight skipped or met twice at a window's edge would upset the equal tails.
    EXPECT_EQ(backward.order(a, b), -1);
    EXPECT_EQ(backward.order(a + "\1", a), 0);
  }
}

TEST(UcaComparison, TheRingHoldsTheLastTenWeights) {
  Nls nls;
  const Collation ducet{nls, "DUCET"};
  lxucactx ctx;
  lxucaring ring;
  // The letter is the first of 25 weights and has left the ring by the end, so finding it takes
  // more than the ring. With hyphens alone nothing is found. The same ring serves both rounds, so
  // filling must also restart its total.
  for (const auto& [head, found] : {std::pair{"a", 1U}, std::pair{"-", 0U}}) {
    const std::string text = head + std::string(24, '-');
    ducet.start(ctx, text);
    lxucaFillWeightBuffer(&ctx, &ring, ~0U);
    EXPECT_EQ(ring.total, 25U);
    EXPECT_EQ(lxucaCheckWeightBackwardly(&ctx, &ring, ring.total), found);
  }
  ducet.start(ctx, "éab");
  // The limit of 2 is used up by é alone, which has 0x20 for the letter and 0x24 for the acute; a
  // and b are not reached.
  lxucaFillWeightBuffer(&ctx, &ring, 2);
  EXPECT_EQ(std::tuple(ring.total, ring.weights[ring.oldest], ring.weights[ring.newest]), std::tuple(2U, 0x20, 0x24));
}

TEST(UcaComparison, ElementsCompareStepByStep) {
  Nls nls;
  const Collation ducet{nls, "DUCET"};
  lxucactx a;
  lxucactx b;
  // Each sign expands to a parenthesis, a digit and a parenthesis, so the contexts hold three
  // elements that differ only in the middle one.
  ducet.start(a, "⑵");
  ducet.start(b, "⑴");
  lxucaGetKey(&a);
  lxucaGetKey(&b);
  EXPECT_EQ(lxucaCmpKey(&a, &b, LX_COLLATION_PRIMARY, 1), 0);
  // Shows where the first call left the contexts, and so stands before the next call: the equal
  // parentheses are passed and the digits come next, where 2 against 1 gives the order 2.
  EXPECT_EQ(std::pair(a.element_count, b.element_count), std::pair(u16{2}, u16{3}));
  EXPECT_EQ(lxucaCmpKey(&a, &b, LX_COLLATION_PRIMARY, 0), 2);
  // The digits differ on the first level alone, so their second level is equal.
  EXPECT_EQ(lxucaCmpKey(&a, &b, LX_COLLATION_SECONDARY, 0), 0);
}

}  // namespace
}  // namespace vornik::test
