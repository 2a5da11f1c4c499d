/*
 * Checks how an external collation id becomes the internal one, and how a sort's casing,
 * base-letter and weight tables are searched. An internal id is the sort's index in the handle's
 * area with strength bits added, so the tests combine the two with a bitwise or. The lookups run
 * on shipped sorts and also on small tables built by hand, whose layout in memory is part of what
 * is tested.
 */
#include "nls/records/sort_object.h"
#include "tests/nls/collation/comparing.h"

namespace vornik::test {
namespace {

constexpr u32 kPrimary = LX_COLLATION_PRIMARY;
constexpr u32 kSecondary = LX_COLLATION_SECONDARY;

TEST(CollationId, PseudoIdsDeriveFromTheHandle) {
  Comparing french{"ISO-8859-1", "FRENCH_CI"};
  const u32 index = french.handle.sort;
  // The ids 16378 to 16381 lead to the handle's own sort, and 16381 adds the secondary strength
  // because the handle was opened as FRENCH_CI. The last row shows that a strength bit survives on
  // an id whose base gives 0.
  const std::pair<u32, lxcollid> expected[] = {
      {16374, 0},
      {16375, kPrimary},
      {16376, kSecondary},
      {16377, 0},
      {16378, index},
      {16379, index | kPrimary},
      {16380, index | kSecondary},
      {16381, index | kSecondary},
      {16382, 0},
      {16383, 0},
      {16383 | kSecondary, kSecondary},
  };
  for (const auto& [external, effective] : expected) {
    EXPECT_EQ(lxpGetInternalCollationID(&french.handle, external, french.nls), effective) << external;
  }
  french.handle.options |= LX_OPTION_LINGUISTIC;
  EXPECT_EQ(lxpGetInternalCollationID(&french.handle, LX_PSEUDO_COMP, french.nls), index | kSecondary);
}

TEST(CollationId, ModesChooseWhatThePseudoIdsMean) {
  Comparing binary{"US7ASCII"};
  binary.handle.options |= LX_OPTION_ANSI;
  binary.handle.flags |= LX_HANDLE_UCA_SORT;
  // These two are arbitrary answers handed to the function, distinct from the current sort 9, so a
  // row shows which of its arguments the result came from.
  constexpr lxcollid kBinary = 1;
  constexpr lxcollid kError = 2;
  constexpr u32 kNonIgnorable = 0x80000;
  const struct {
    lxcollid current;
    u32 pseudo_id;
    u32 mode;
    lxcollid result;
  } rows[] = {
      {9 | kPrimary, LX_PSEUDO_COLUMN, 8, 9 | kPrimary},
      {9 | kPrimary, LX_PSEUDO_COLUMN_CS, 8, 9},
      {9 | kPrimary, LX_PSEUDO_COLUMN_CI, 8, 9 | kPrimary},
      {9, LX_PSEUDO_COLUMN_AI, 12, 9 | kPrimary},
      {9, LX_PSEUDO_COLUMN_AI, 0, kBinary},
      {9, LX_PSEUDO_COMP, 1, 9},
      {9, LX_PSEUDO_COMP, 3, kBinary},
      {9 | kPrimary, LX_PSEUDO_SORT_CS, 0, 9 | LX_COLLATION_QUATERNARY},
      {9 | kPrimary | kNonIgnorable, LX_PSEUDO_SORT_CS, 0, 9 | kNonIgnorable},
      {9, LX_PSEUDO_SORT, 16, kError},
      {9, 16373, 0, kError},
  };
  for (const auto& [current, pseudo_id, mode, result] : rows) {
    // A row that ends in an error sets the status, which would otherwise carry over into the next
    // row's check.
    binary.nls->status = LX_STATUS_OK;
    EXPECT_EQ(lxpPseudoToNamedCollation(current, kBinary, kError, &binary.handle, pseudo_id, mode, binary.nls), result)
        << pseudo_id << " in mode " << mode;
    EXPECT_EQ(binary.nls->status, result == kError ? LX_STATUS_BAD_COLLATION : LX_STATUS_OK);
  }
}

TEST(CollationId, ASortIsFoundByItsIdAndKeepsItsParameters) {
  Comparing swedish{"ISO-8859-1", "SWEDISH"};
  // The id is exchanged for the index in the handle, while the strength bit given with it is kept.
  EXPECT_EQ(lxpGetInternalCollationID(&swedish.handle, swedish.sort()->id | kPrimary, swedish.nls),
            swedish.handle.sort | kPrimary);
  EXPECT_EQ(lxpGetInternalCollationID(&swedish.handle, 15999, swedish.nls), LX_COLLATION_ERROR);
  EXPECT_EQ(swedish.nls->status, LX_STATUS_BAD_COLLATION);
}

TEST(SortLookup, FindsTheShippedCasingAndBaseLetters) {
  Comparing turkish{"AL32UTF8", "TURKISH"};
  EXPECT_EQ(lxligsu(turkish.sort(), u'i', 0)->output[0], u'İ');
  EXPECT_EQ(lxligsl(turkish.sort(), u'I', u'x')->output[0], u'ı');
  EXPECT_EQ(lxligsl(turkish.sort(), u'A', 0), nullptr);
  for (const auto* pair : {u"ée", u"çç", u"Iı", u"İi", u"Ğğ"}) EXPECT_EQ(lxligbl(turkish.sort(), pair[0]), pair[1]);

  Comparing german{"AL32UTF8", "GERMAN"};
  EXPECT_EQ(lxligsu(german.sort(), u'ß', 0)->count, 2);
  EXPECT_EQ(lxligsbl(german.sort(), u'æ', 0)->output[1], u'e');

  Comparing spanish{"AL32UTF8", "SPANISH"};
  // Ñ loses only its case, since ñ is a letter of its own in Spanish, while Ž loses its accent
  // too. A character without a base letter comes back unchanged.
  for (const auto* pair : {u"ée", u"Üu", u"Ññ", u"Žz", u"--", u"一一"}) {
    EXPECT_EQ(lxligbl(spanish.sort(), pair[0]), pair[1]);
  }
}

TEST(SortLookup, TakesTheFirstCasingThatAppliesBeforeTheNextCharacter) {
  struct {
    // The list must follow the sort object directly, because the lookup gets only the object's
    // address and the count set below.
    lxlingobj sort{};
    lxligcasing list[4] = {{u'a', 0, {1}, LX_CASING_ALWAYS, 1},
                           {u'Σ', u'x', {2}, LX_CASING_CONSUMES_CONTEXT, 1},
                           {u'Σ', u'y', {3}, 0, 1},
                           {u'Σ', 0, {4}, LX_CASING_ALWAYS, 1}};
  } object;
  object.sort.counts[static_cast<u32>(nls::SortTable::SpecialLower)] = 4;
  EXPECT_EQ(lxligsl(&object.sort, u'Σ', u'x'), &object.list[1]);
  EXPECT_EQ(lxligsl(&object.sort, u'Σ', u'y'), &object.list[2]);
  EXPECT_EQ(lxligsl(&object.sort, u'Σ', u'z'), &object.list[3]);
  EXPECT_EQ(lxligsl(&object.sort, u'a', 0), nullptr);
}

TEST(SortLookup, SearchesThePagesOfAWeightTable) {
  struct {
    // The five directory entries take 20 bytes, so offset 20 is the first weight. A weight lies at
    // the page's offset plus the character's low byte: 0x3001 is on page 0x30 at 23 + 1 = 24,
    // which holds 15. The pages overlap here, and the last one still fits, since 3 + 256 is below
    // 260.
    nls::SortPage directory[5] = {{0x01, 0, 20}, {0x04, 0, 21}, {0x09, 0, 22}, {0x20, 1, 42}, {0x30, 0, 23}};
    u8 weights[260] = {11, 12, 13, 14, 15};
  } table;
  const auto weight = [&](u16 character) { return lxligkey(reinterpret_cast<const u8*>(&table), 5, character); };
  EXPECT_EQ(std::vector<int>({weight(0x0100), weight(0x0400), weight(0x0900), weight(0x3001)}),
            std::vector<int>({11, 12, 13, 15}));
  // A page whose characters weigh alike is that weight alone.
  EXPECT_EQ(std::vector<int>({weight(0x2000), weight(0x20FF)}), std::vector<int>({42, 42}));
  // The three characters lie before the first page, between two pages and after the last one; a
  // page that is absent weighs 0.
  EXPECT_EQ(weight(0x0000) + weight(0x0500) + weight(0x3100), 0);
  EXPECT_EQ(lxligkey(nullptr, 0, u'a'), 0);
}

}  // namespace
}  // namespace vornik::test
