/*
 * Checks case and base-letter conversion where a sort replaces a letter by something other than
 * its usual counterpart. Tables of conversions run through expect(), which compares the output,
 * the unread source, the status and the written count. Rules that depend on the following letter
 * come from ContextSort, which swaps its own sort into the object table for as long as it lives.
 * The last test passes the collation as an argument instead of relying on the handle's sort.
 */
#include "nls/records/sort_object.h"
#include "tests/nls/text/texts.h"

namespace vornik::test {
namespace {

// `room` also decides the status that expect() demands: the default of 64 means success, any other
// value LX_STATUS_NO_ROOM. A row that should succeed has to keep 64, even where it spells it out
// to reach `unconsumed`.
struct Conversion {
  const char* set;
  const char* sort;
  std::string_view text;
  u32 flags;
  std::string_view expected;
  u64 room = 64;
  std::string_view unconsumed = {};
};

void expect(Locale& locale, const Conversion& conversion) {
  // The trace reads `text` as a C string, so it stops at an embedded null and relies on the views
  // coming from literals.
  SCOPED_TRACE(conversion.set + " "s + conversion.sort + " " + conversion.text.data());
  Input in{locale, conversion.text};
  Output out{locale, conversion.room};
  lxoCnvCase(out, kAll, in, kAll, conversion.flags, locale.area());
  EXPECT_EQ(out.text(), locale.spell(conversion.expected));
  EXPECT_EQ(in.text.substr(in.offset()), locale.spell(conversion.unconsumed));
  EXPECT_EQ(locale->status, conversion.room == Conversion{}.room ? LX_STATUS_OK : LX_STATUS_NO_ROOM);
  EXPECT_EQ(locale->written, out.text().size());
}

TEST(SpecialCasing, OfTheShippedSorts) {
  const Conversion conversions[] = {
      {"ISO-8859-9", "TURKISH", "iı", LXS_UPPER, "İI"},
      {"ISO-8859-9", "TURKISH", "iI-IiI 2I", LXS_INITCAP, "İı-Iiı 2ı"},
      {"UTFE", "TURKISH", "Iİ", LXS_LOWER, "ıi"},
      {"AL16UTF16", "TURKISH", "iI iI", LXS_INITCAP, "İı İı"},
      {"AL32UTF8", "TURKISH", "i", LXS_UPPER | LXS_BINARY, "I"},
      {"AL32UTF8", "TURKISH", "i𐐨i", LXS_UPPER, "I𐐀İ"},
      {"AL16UTF16", "TURKISH", "i𐐨i", LXS_UPPER, "I𐐀İ"},
      {"AL32UTF8", "TURKISH", "ii", LXS_UPPER, "İ", 3},
      {"AL32UTF8", "TURKISH", "aɐ", LXS_UPPER, "A", 3, "ɐ"},
      {"GB18030", "TURKISH", "i", LXS_UPPER, "I"},
      {"ISO-8859-1", "GERMAN", "maße", LXS_UPPER, "MASSE"},
      {"ISO-8859-1", "GERMAN", "maß", LXS_UPPER, "MAS", 3},
      {"AL32UTF8", "GERMAN", "maße", LXS_UPPER, "MA", 3, "ße"},
      {"AL16UTF16", "GERMAN", "ßa", LXS_UPPER, "S", 3, "a"},
      {"ISO-8859-1", "GERMAN", "æä\0ö"sv, LXS_BASE_LETTER | kExact, "aea\0o"sv},
      {"GB18030", "GERMAN", "æä𠀋æ", LXS_BASE_LETTER, "aea𠀋ae"},
      {"AL16UTF16", "GERMAN", "æä", LXS_BASE_LETTER, "aea"},
      {"ISO-8859-1", "SPANISH", "á\0é"sv, LXS_BASE_LETTER | kExact, "a\0e"sv},
      {"AL32UTF8", "SPANISH", "á𐐀日", LXS_BASE_LETTER, "a𐐀日"},
      {"CP930", "SPANISH", "a<日>b", LXS_BASE_LETTER, "a<日>b"},
      {"AL32UTF8", "SPANISH", "Áß", LXS_BASE_LETTER | LXS_CASE_FOLD, "áss"},
      {"AL32UTF8", "SPANISH", "Ñ", LXS_BASE_LETTER | LXS_BINARY, "n"},
  };
  for (const Conversion& conversion : conversions) {
    Locale locale{conversion.set, conversion.sort};
    expect(locale, conversion);
  }
}

/** A sort whose rules depend on the next character, which no shipped one has. It takes the place of the locale's. */
class ContextSort {
 public:
  // The handle's sort is an index into the object table. Keeping a reference to that slot lets the
  // constructor overwrite it and the destructor put the shipped pointer back.
  explicit ContextSort(Locale& locale) : slot_{nls::table_of(locale.area())[locale.handle()->sort]}, shipped_{slot_} {
    using nls::SortFeature, nls::SortTable;
    lxlingobj& sort = image_.sort;
    sort.features = static_cast<u16>(SortFeature::SpecialUpper) | static_cast<u16>(SortFeature::SpecialBaseLetters);
    // Both lists keep the offset 0 of the zeroed header and so share the same five rules, for
    // upper case and base letters alike.
    for (const SortTable list : {SortTable::SpecialUpper, SortTable::SpecialBaseLetters})
      sort.counts[static_cast<u32>(list)] = std::size(image_.rules);
    sort.counts[static_cast<u32>(SortTable::BaseLetters)] = 1;
    // Offsets count from the first rule, right behind the header, so the page lies one rules array
    // further on. Reordering `image_` would break this.
    sort.offsets[static_cast<u32>(SortTable::BaseLetters)] = sizeof image_.rules;
    // Letters are their own base here, so that changes come from the rules. The exception is q:
    // its base of 0 ends the conversion, which is why "aqb" leaves b unread and still succeeds.
    for (u16 letter = 0; u16 & base : image_.base_letters) base = letter++;
    image_.base_letters['q'] = 0;
    slot_ = &image_;
  }
  ~ContextSort() { slot_ = shipped_; }

 private:
  struct {
    lxlingobj sort{};
    // Letter, required next character, replacement, flags and replacement length. c before H gives
    // K and swallows the H; n before G gives M and leaves the G to be converted itself.
    lxligcasing rules[5] = {{'c', 'H', {'K'}, LX_CASING_CONSUMES_CONTEXT, 1},
                            {'n', 'G', {'M'}, 0, 1},
                            {'w', 0, {u'日', 'V'}, LX_CASING_ALWAYS, 2},
                            {'x', 0, {'E', 'K', 'S'}, LX_CASING_ALWAYS, 3},
                            {u'本', 'A', {'B'}, LX_CASING_CONSUMES_CONTEXT, 1}};
    nls::SortPage page{0, 0, sizeof page};
    u16 base_letters[256];
  } image_;
  // Has to stay ahead of `shipped_`, which is initialised from it.
  lxobjtab& slot_;
  lxobjtab shipped_;
};

TEST(SpecialCasing, LooksAtTheMappedNextCharacter) {
  // In "chcngn" the first c sees h, mapped to H, and both become K. The second c sees N and stays
  // C, n before G gives M, G follows, and the last n has no successor: KCMGN. For base letters h
  // is not raised to H, so "chcH" gives chK.
  const Conversion conversions[] = {
      {"US7ASCII", "GERMAN", "chcngn", LXS_UPPER, "KCMGN"},
      {"AL32UTF8", "GERMAN", "chcngn", LXS_UPPER, "KCMGN"},
      {"AL16UTF16", "GERMAN", "chcngx", LXS_UPPER, "KCMGEKS"},
      {"AL32UTF8", "GERMAN", "xa", LXS_UPPER, "EK", 2, "a"},
      {"AL32UTF8", "GERMAN", "chcH", LXS_BASE_LETTER, "chK"},
      {"AL32UTF8", "GERMAN", "aqb", LXS_BASE_LETTER, "a", 64, "b"},
      {"US7ASCII", "GERMAN", "aqb", LXS_BASE_LETTER, "aq", 64, "b"},
      {"CP930", "GERMAN", "wx<本>A", LXS_BASE_LETTER, "<日>VEB"},
      {"CP930", "GERMAN", "aw", LXS_BASE_LETTER, "a", 4},
  };
  for (const Conversion& conversion : conversions) {
    Locale locale{conversion.set, conversion.sort};
    // Declared after the locale, so that the slot is restored before the locale's area is closed.
    const ContextSort sort{locale};
    expect(locale, conversion);
  }
}

TEST(SpecialCasing, FollowsAnExplicitCollation) {
  Locale turkish{"AL32UTF8", "TURKISH"};
  Locale plain{"AL32UTF8"};
  // The handle holds a table index but the calls take a collation id, so the boot entry
  // translates.
  const u32 turkish_id = nls::boot_of(plain.area()).entry(turkish.handle()->sort).id();
  const struct {
    Locale& locale;
    u32 collation;
    const char* expected;
  } cases[] = {
      {plain, turkish_id, "İ"}, {turkish, LX_PSEUDO_COMP, "İ"}, {turkish, LX_PSEUDO_BINARY, "I"}, {plain, 16000, ""}};
  for (const auto& [locale, collation, expected] : cases) {
    Output out{locale};
    // This call gets a bare pointer and cannot move the cursor, so the cursor call below starts
    // over at the same bytes.
    EXPECT_EQ(out.first(lxsCnvCase2(out.data(), out.size, bytes("i"), 1, LXS_UPPER, locale.handle(), collation,
                                    locale.area())),
              expected);
    lxoCnvCase2(out, kAll, Input{locale, "i"}, 1, LXS_UPPER, collation, locale.area());
    EXPECT_EQ(out.text(), expected);
    EXPECT_EQ(locale->status, *expected != 0 ? LX_STATUS_OK : LX_STATUS_BAD_COLLATION);
  }
}

}  // namespace
}  // namespace vornik::test
