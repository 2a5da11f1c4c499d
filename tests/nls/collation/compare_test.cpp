// The front ends, binary order and the byte-string comparison.

#include <cstring>

#include "nls/collation/collation_id.h"
#include "nls/env/derived.h"
#include "tests/nls/collation/comparing.h"
#include "tests/support/guarded_buffer.h"

namespace vornik::test {
namespace {

using namespace std::string_view_literals;

constexpr u32 kCase = LXS_IGNORE_CASE;
constexpr u32 kAccents = LXS_IGNORE_ACCENTS;
constexpr u32 kNul = LXS_NUL_TERMINATED;
constexpr u32 kUnknownSort = 15999;
constexpr u32 kNameMatch = kNul | kCase | LXS_LINGUISTIC;

TEST(FrontEnds, AnswerEmptyStringsAndUnknownCollationsInTheirOrder) {
  Comparing french{"ISO-8859-1", "FRENCH"};
  expect_results(french, {{"", "", 0, 0}, {"", "abc", 0, -1}, {"abc", "", 0, 2}});
  lxmcur cursor = french.nls.reader("abc", french.handle);

  // lxsCmpStr2 resolves the collation before it looks at the lengths, so an unknown id is an error
  // even for two empty texts. The cursor front end below answers 0 for the same id and lengths.
  EXPECT_EQ(lxsCmpStr2(nullptr, 0, nullptr, 0, 0, &french.handle, kUnknownSort, french.nls), LX_COMPARE_ERROR);
  EXPECT_EQ(lxoCmpNStr2(&cursor, 0, nullptr, 0, 0, kUnknownSort, french.nls), 0);
  EXPECT_EQ(lxoCmpNStr(&cursor, 0, nullptr, 0, 0, french.nls), 0);
  // Two empty texts are answered without clearing the status, so a caller may still see an earlier
  // error here. The comparison of three bytes below does reset it.
  EXPECT_EQ(french.nls->status, LX_STATUS_BAD_COLLATION);
  EXPECT_EQ(lxoCmpNStr(&cursor, 3, nullptr, 0, 0, french.nls), 2);
  EXPECT_EQ(french.nls->status, LX_STATUS_OK);
}

TEST(FrontEnds, AllTakeTheirCollationFromTheExternalId) {
  Comparing french{"ISO-8859-1", "FRENCH"};
  // In bytes "abc" is greater, as 'a' is 0x61 and 'A' is 0x41. The French sort puts lower case
  // first, and the CI id makes the two equal, so the results tell which collation was used.
  const std::pair<u32, int> rows[] = {
      {LX_PSEUDO_BINARY, 1}, {LX_PSEUDO_SORT, -1}, {LX_PSEUDO_COMP, -1}, {LX_PSEUDO_COLUMN_CI, 0}};
  const u8* a = bytes_of("abc");
  const u8* b = bytes_of("ABC");
  lxmcur first = french.nls.reader("abc", french.handle);
  lxmcur second = french.nls.reader("ABC", french.handle);
  for (const auto& [id, order] : rows) {
    EXPECT_EQ(sign(lxsCmpStr2(a, 3, b, 3, 0, &french.handle, id, french.nls)), order) << id;
    EXPECT_EQ(sign(lxCmpStr2(a, b, 3, 3, LXS_LINGUISTIC, &french.handle, id, french.nls)), order) << id;
    EXPECT_EQ(sign(lxoCmpStr2(&first, 3, &second, 3, 0, id, french.nls)), order) << id;
    EXPECT_EQ(sign(lxoCmpNStr2(&first, 3, b, 3, 0, id, french.nls)), order) << id;
  }
  EXPECT_LT(lxoCmpStr(&first, ~u64{0}, &second, ~u64{0}, 0, french.nls), 0);
  EXPECT_GT(lxoCmpStr(&first, 3, &second, 3, LXS_BINARY, french.nls), 0);
  // The comparisons leave the cursor where it started, which is why the loop above can use the
  // same two cursors for every id.
  EXPECT_EQ(first.current, first.start);
}

// The texts are copied to the start of a page, into its middle and to just before an unmapped page, where word-wide
// comparisons of the same bytes take other steps: the answer is still the difference of the first bytes that differ.
TEST(FrontEnds, AnswerTheSameWhereverTheTextsLie) {
  const GuardedBuffer first_room;
  const GuardedBuffer second_room;
  // The copies of one text stay in the room together, so all the pointers remain valid while they
  // are paired with those of the other room. At offset 4093 a text of more than three bytes runs
  // across a 4096-byte boundary.
  const auto placements = [](const GuardedBuffer& room, const std::string& text) {
    std::vector<const u8*> at{room.place(text)};
    for (const size_t offset : {0, 1029, 2048, 4093}) {
      at.push_back(static_cast<const u8*>(std::memcpy(room.begin() + offset, text.data(), text.size())));
    }
    return at;
  };
  // The results are differences of bytes: ß begins with 0xC3 in UTF-8, so that row gives 195 - 115
  // = 80. A text that is the start of the other gives -1 instead. The last pair agrees for 21
  // bytes, so the difference lies beyond the first two 8-byte words.
  const Comparison rows[] = {{"abc", "abd", 0, 'c' - 'd'},
                             {"abcdefgh", "abcdefgx", 0, 'h' - 'x'},
                             {"a", "zz", 0, 'a' - 'z'},
                             {"ab", "abc", 0, -1},
                             {"Straße", "Strasse", 0, 0xC3 - 's'},
                             {"a letter of twenty-one", "a letter of twenty-onE", 0, 32}};
  for (const char* charset : {"AL32UTF8", "ISO-8859-1", "SHIFT-JIS"}) {
    Comparing binary{charset};
    for (const auto& [a, b, flags, result] : rows) {
      const std::string x = binary.encode(a);
      const std::string y = binary.encode(b);
      // The literal results hold for UTF-8 only. In the other sets the answer for the strings
      // where they were encoded is the measure, so there the test shows only that the place does
      // not matter.
      const i32 expected = charset == std::string_view{"AL32UTF8"} ? result : binary.raw(x, y);
      for (const u8* first : placements(first_room, x)) {
        for (const u8* second : placements(second_room, y)) {
          EXPECT_EQ(lxsCmpStr(first, x.size(), second, y.size(), flags, &binary.handle, binary.nls), expected)
              << a << " against " << b << " in " << charset;
        }
      }
    }
  }
}

TEST(FrontEnds, WideCharactersCompareByTheirUpperCases) {
  Comparing utf8{"AL32UTF8"};
  EXPECT_EQ(lxwcicx(0xC3A9, 0xC389, &utf8.handle, utf8.nls), 0);
  // By their own codes 'a' (97) would follow 'B' (66); as 'A' (65) it comes first.
  EXPECT_EQ(lxwcicx('a', 'B', &utf8.handle, utf8.nls), -1);
  EXPECT_EQ(lxwcicx(0xF09F9880, 'B', &utf8.handle, utf8.nls), 1);
}

// A table of another kind of sort in a slot would be built and searched by every comparison for nothing.
TEST(FrontEnds, KeepOneTableOfTheSortsOwnKindForASetAndAMapping) {
  using enum nls::DerivedKind;
  for (const auto& [sort, kind] : {std::pair{"GERMAN", MonolingualWeights},
                                   {"MULTILINGUAL", MultilingualKeys},
                                   {"MULTILINGUAL_CI", MultilingualKeys},
                                   {"UCA0001_DUCET", UcaWeights},
                                   {"UCA0001_DANISH", UcaWeights}}) {
    Comparing compare{"AL32UTF8", sort};
    // Words the tables answer, and texts that they leave to the full comparison: a cut character, a mark.
    for (const auto& [a, b] : {std::pair{"Straße", "Strasse"}, {"\xC3", "a"}, {"e\u0301", "é"}, {"ab", "ab\xFF"}}) {
      compare(a, b);
      compare(a, b, LXS_IGNORE_CASE);
    }
    const u16 slot = nls::sort_index(nls::collation_of(&compare.handle));
    u32 tables = 0;
    for (const auto each : {MonolingualWeights, MultilingualKeys, UcaWeights})
      tables += lxdcntblk(compare.nls, slot, static_cast<u32>(each));
    // Ignoring case maps letters to lower case, and a multilingual sort keys each mapping apart.
    const u32 expected = std::string_view{sort} == "MULTILINGUAL" ? 2u : 1u;
    // Together the two checks rule out tables of other kinds: if this sort's own kind already
    // accounts for the whole sum, the other two must count 0.
    EXPECT_EQ(lxdcntblk(compare.nls, slot, static_cast<u32>(kind)), expected) << sort;
    EXPECT_EQ(tables, expected) << sort;
  }
}

TEST(BinaryOrder, SingleByteText) {
  Comparing latin{"ISO-8859-1"};
  // These are exact values and not signs. The same pair gives 'c' - 'd' = -1 in UTF-8 above, so
  // only the sign can be relied on across sets.
  expect_results(latin, {{"abc", "abd", 0, -3},
                         {"ÉTÉ", "été", kCase, 0},
                         {"ÉTÉ", "étéxyz", kCase, -3},
                         {"Été", "ete", kAccents, 0},
                         {"éta", "ete", kAccents, 'a' - 'e'},
                         {"été\0x"sv, "ete", kAccents | kNul, 0},
                         {"été", "etexyz", kAccents | kNul, -1},
                         {"étéxyz", "ete", kAccents | kNul, 3},
                         {"étéé", "ete\0"sv, kAccents | kNul, 'e'},
                         {"abc\0x"sv, "abc\0y"sv, kNul, 0}});
  EXPECT_EQ(Comparing("ISO-8859-1", "BINARY_AI")("Été", "ete"), 0);
  // In this EBCDIC set '.' is 0x4B and ',' is 0x6B. They differ in just the bit that separates the
  // cases in ASCII, so folding by that bit would make them equal.
  EXPECT_NE(Comparing("CP037", "BINARY_CI")(".", ","), 0);
  EXPECT_EQ(Comparing("CP037", "BINARY_CI")("Été", "éTÉ"), 0);
}

TEST(BinaryOrder, MultibyteTextGoesByCharacters) {
  Comparing japanese{"SHIFT-JIS"};
  // ﾝ is the single byte 0xDD and あ begins with 0x82, so plain bytes would put あ first. By
  // characters, the one of a single byte comes before the one of two.
  expect_results(japanese,
                 {{"ﾝ", "あ", 0, -1}, {"あ", "ﾝ", 0, 1}, {"Ａ", "ａ", kCase, 0}, {"あ\0い"sv, "あ", kNul, 0}});
  EXPECT_EQ(japanese.raw("a\x82", "a"), 0);

  Comparing utf8{"AL32UTF8"};
  expect_results(utf8, {{"aéé", "a", 0, 4}, {"\u212Ax", "ky", kCase, -1}, {"Éa", "eA", kAccents, 0}});
  // The combining accent is passed over, so the first text ends where the other still has x.
  // Compared as a character, U+0301 would have been greater than x.
  EXPECT_LT(utf8("e\u0301", "ex", kAccents), 0);

  Comparing utf16{"AL16UTF16"};
  // In UTF-16 the character 一 is 0x4E00 and 'a' is 0x0061. A zero byte within a character must not
  // end the text; only a whole zero character does.
  expect_results(utf16, {{"a一b", "a一c", kNul, -1}, {"a\0b"sv, "A", kNul | kCase, 0}});
  EXPECT_EQ(Comparing("GB18030")("ÿ𐐀", "Ÿ𐐨", kCase), 0);
}

TEST(BinaryOrder, ShiftBytesAreNotCharacters) {
  Comparing host{"CP930"};
  expect_results(host, {{"Z", "あ", 0, -1}, {"あ", "Z", 0, 1}, {"B", "A", 0, 2}, {"Ａx", "ａX", kCase, 0}});
  EXPECT_EQ(host("ΑA", "αa", kAccents), 0);
  const std::string plain = host.encode("あい");
  // The same two characters with a needless shift byte in front and a shift back and forth between
  // them; neither may count in the order.
  const std::string padded = "\x0F" + host.encode("あ") + host.encode("い");
  EXPECT_EQ(host.raw(plain, padded), 0);

  lxmcur a = host.nls.reader(plain, host.handle);
  lxmcur b = host.nls.reader(plain, host.handle);
  u64 walked[2] = {};
  // Both walks report the two characters they passed, as many as the smaller limit allows, and the
  // text with the larger limit is greater. The first cursor stops before the closing shift byte,
  // so its state is still that of double-byte text.
  EXPECT_EQ(lxoBinCmpMutl(&a, 5, &b, 2, 0, &walked[0], &walked[1], 0, host.nls), 1);
  EXPECT_EQ(walked[0], 2);
  EXPECT_EQ(walked[1], 2);
  EXPECT_EQ(a.shift_state, LX_SHIFTED_OUT);
}

TEST(BinaryOrder, StandsInForAMonolingualSortOutsideUnicode) {
  // The French sort would put a before A, so a greater a shows that the codes decide. The _CI of
  // the name has no effect here, and only the flag in the next line folds case.
  EXPECT_GT(Comparing("SHIFT-JIS", "FRENCH_CI")("a", "A"), 0);
  EXPECT_EQ(Comparing("SHIFT-JIS", "FRENCH")("a", "A", kCase), 0);
}

TEST(ByteStrings, WithoutASort) {
  Comparing latin{"ISO-8859-1"};
  EXPECT_EQ(latin.as_byte_strings("FÉVRIER", "février", kNameMatch), 0);
  EXPECT_EQ(latin.as_byte_strings("abc", "abcd", 0), -1);
  EXPECT_EQ(latin.as_byte_strings("abcd", "abc\0d"sv, 0), 1);
  EXPECT_EQ(latin.as_byte_strings("a", "d", 0), -3);
  // The lengths do not bound the texts: the difference is in the third byte although both lengths
  // are 1, and the next line finds equality with lengths 1 and 2. A caller must therefore end its
  // texts with a NUL.
  EXPECT_LT(lxCmpStr(bytes_of("abc"), bytes_of("abd"), 1, 1, LXS_LINGUISTIC, &latin.handle, latin.nls), 0);
  EXPECT_EQ(lxCmpStr(bytes_of("abc"), bytes_of("ABC"), 1, 2, LXS_LINGUISTIC | kCase, &latin.handle, latin.nls), 0);
}

TEST(ByteStrings, UnderAMonolingualSort) {
  Comparing french{"ISO-8859-1", "FRENCH"};
  // Letters decide first, then accents, so "été" stays before "etz" but follows "ete". The hyphen
  // is passed over at first: "a-c" follows "ab" because c follows b, and only when the letters
  // agree does it count, even ahead of case in "ab-" against "AB".
  const Comparison rows[] = {
      {"été", "etz", 0, -1}, {"été", "ete", 0, 1}, {"ÉTÉ", "été", kCase, 0}, {"a-c", "ab", 0, 1},
      {"a-b", "ab", 0, -1},  {"ab-", "AB", 0, 1},  {"ab-", "ab,", 0, 1},     {"ab\0xyz"sv, "ab", 0, 0},
  };
  for (const auto& [a, b, flags, order] : rows) {
    EXPECT_EQ(sign(french.as_byte_strings(a, b, flags | LXS_LINGUISTIC)), order) << a << " against " << b;
  }
  // Czech places the letter ch after h, so it would follow d. This front end weighs each byte of a
  // single-byte set alone and compares c with d.
  EXPECT_LT(Comparing("ISO-8859-2", "CZECH").as_byte_strings("ch", "d", LXS_LINGUISTIC), 0);
}

TEST(ByteStrings, MatchNamesUnderEverySortInEverySet) {
  for (const char* charset : {"ISO-8859-5", "AL32UTF8", "AL16UTF16", "SHIFT-JIS"}) {
    for (const char* sort : {"BINARY", "BINARY_AI", "RUSSIAN", "MULTILINGUAL", "CODE_POINT", "UCA0001_DUCET"}) {
      Comparing compare{charset, sort};
      EXPECT_EQ(compare.as_byte_strings("ИЮНЬ", "июнь", kNameMatch), 0) << charset << " " << sort;
      EXPECT_NE(compare.as_byte_strings("ИЮЛЬ", "июнь", kNameMatch), 0) << charset << " " << sort;
    }
  }
}

// Where lxCmpStr compares under a sort by the comparison of cursors (in multibyte text, or without accents, or under
// a sort that is not monolingual), the three front ends give one answer for the same texts and flags, up to a NUL.
// The texts: neighbouring words with letters that vary in case and accents only, and stray or cut bytes.
TEST(ByteStrings, AnswerAsTheOtherFrontEndsWhereTheyCompareAlike) {
  constexpr std::string_view kPieces =
      "a e é E É c C ch Ch cH capelle Molist \u0319 \u0301 ß ss æ ø - ' \xC3 \x80 \xFF";
  const std::vector<std::string> words = random_words(kPieces, 200, 4);
  std::mt19937 random{7};
  size_t compared = 0;
  for (const char* charset : {"AL32UTF8", "ISO-8859-1", "ISO-8859-2"}) {
    for (const char* sort :
         {"FRENCH", "GERMAN", "CZECH", "FRENCH_AI", "MULTILINGUAL", "MULTILINGUAL_FRENCH", "UCA0001_DUCET"}) {
      Comparing compare{charset, sort};
      // The name alone decides: in a single-byte set, a sort without an underscore in its name is
      // compared only under the flag words that ignore accents. A sort added to the list above
      // falls under the same rule.
      const bool by_single_bytes = (compare.handle.flags & LX_HANDLE_SINGLE_BYTE) != 0 &&
                                   std::string_view{sort}.find('_') == std::string_view::npos;
      for (size_t count = 0; count < 400; ++count) {
        const std::string& word = words[random() % words.size()];
        std::string a = compare.encode(word);
        // Half of the pairs begin as two copies of one text, so that the bytes added or cut below
        // decide the order. The added bytes run from 1 to 255 and so never end a text early.
        std::string b = random() % 2 == 0 ? compare.encode(words[random() % words.size()]) : a;
        if (random() % 4 == 0) b += static_cast<char>(random() % 255 + 1);
        if (random() % 4 == 0) b.insert(b.begin() + random() % b.size(), static_cast<char>(random() % 255 + 1));
        if (random() % 8 == 0) a.pop_back();
        if (a.empty() || b.empty()) continue;
        for (const u32 flags : {0u, kCase, kAccents, kCase | kAccents}) {
          if (by_single_bytes && (flags & kAccents) == 0) continue;  // weighed byte by byte
          const u32 given = flags | kNul;
          lxmcur first = compare.nls.reader(a, compare.handle);
          lxmcur second = compare.nls.reader(b, compare.handle);
          const i32 expected = compare.raw(a, b, given);
          EXPECT_EQ(lxoCmpStr(&first, a.size(), &second, b.size(), given, compare.nls), expected);
          EXPECT_EQ(lxCmpStr(bytes_of(a), bytes_of(b), a.size(), b.size(), given | LXS_LINGUISTIC, &compare.handle,
                             compare.nls),
                    expected)
              << sort << " in " << charset << ", flags " << std::hex << flags << ": " << a << " against " << b;
          ++compared;
        }
      }
    }
  }
  // The skips above could quietly empty the test, so a minimum number of comparisons is required.
  EXPECT_GT(compared, 10000u);
}

TEST(FirstDifference, ReportsTheCharactersBeforeIt) {
  const auto find = [](Comparing compare, std::string_view a, std::string_view b, u32 flags) {
    lxmcur first = compare.nls.reader(a, compare.handle);
    lxmcur second = compare.nls.reader(b, compare.handle);
    // The value 99 marks a count that was not written. In the single-byte set only the first one
    // is filled in, and the return value is added as the fifth.
    std::vector<u64> found(4, 99);
    found.push_back(lxpFindFirstDiff(&first, a.size(), &second, b.size(), found.data(), flags, compare.nls));
    EXPECT_EQ(second.current - second.start, found[0]);
    return found;
  };
  using Found = std::vector<u64>;
  // The texts differ in the last byte of é and è, but the answer is 7, where that character
  // starts. Then come the starts of the three characters before it, nearest first: b at 6, € at 3
  // and é at 1. Where there are fewer, as in the next row, the rest are 0.
  EXPECT_EQ(find(Comparing{"AL32UTF8"}, "aé€bé", "aé€bè", 0), Found({7, 6, 3, 1, 1}));
  EXPECT_EQ(find(Comparing{"AL32UTF8"}, "é", "éa", 0), Found({2, 0, 0, 0, 1}));
  EXPECT_EQ(find(Comparing{"US7ASCII"}, "abc", "abd", 0), Found({2, 99, 99, 99, 1}));
  // Both texts end at the NUL at offset 1, so the c and d behind it are not compared and the
  // return value is 0 for no difference.
  EXPECT_EQ(find(Comparing{"US7ASCII"}, "a\0c"sv, "a\0d"sv, kNul), Found({1, 99, 99, 99, 0}));
}

}  // namespace
}  // namespace vornik::test
