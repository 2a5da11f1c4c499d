/*
 * Checks the sorts that can write a text's whole order into one key: Thai, Canadian French, kana
 * and code point. key_of converts a UTF-8 text to the set under test and calls a key maker
 * directly, so that a layout can be stated byte by byte; Comparing then runs the same sorts by
 * name through the ordinary comparison. A failure shows in the status of the Comparing's own area,
 * so a test reads it before the next call on that area can replace it.
 */
#include "lxsftab.h"
#include "tests/nls/collation/comparing.h"
#include "tests/support/counting_allocator.h"

namespace vornik::test {
namespace {

using namespace std::string_view_literals;
using Key = std::vector<u8>;

// Filling the room with 0xEE exposes a byte that the key maker counted but never wrote. A returned
// length of 0 becomes the empty Key, which the tests read as failure.
Key key_of(lxsfkeymaker make_key, Comparing& set, std::string_view text, size_t room = 1000) {
  const std::string encoded = set.encode(text);
  Key key(room, 0xEE);
  key.resize(make_key(key.data(), room, bytes_of(encoded), encoded.size(), &set.handle, set.nls));
  return key;
}

TEST(ThaiSorts, KeysPutVowelsAfterConsonantsAndToneMarksLast) {
  for (const char* charset : {"TIS-620", "CP838", "AL32UTF8"}) {
    Comparing set{charset};
    // The leading vowel 0xE0 changes places with its consonant 0xA1, and the tone mark 0xE8 moves
    // behind the letters. Three characters besides the tone mark give 2 * 3 + 2 = 8 bytes, and the
    // empty text gives 2.
    EXPECT_EQ(key_of(lxsmdth, set, "เก่ข"), Key({0xA1, 0xE0, 0xA2, 0, 0, 0xE8, 0, 0}));
    EXPECT_EQ(set.nls->consumed, 4);
    EXPECT_EQ(key_of(lxsmtth, set, "กิ๊ฯเ"), Key({0xA1, 0xD4, 127, 0xE0, 0, 0xEA, 0, 0, 0, 0}));
    EXPECT_EQ(key_of(lxsmdth, set, ""), Key({0, 0}));
    EXPECT_EQ(key_of(lxsmdth, set, "ab", 4), Key{});
    EXPECT_EQ(set.nls->status, LX_STATUS_NO_ROOM);
    for (const char* sort : {"THAI_DICTIONARY", "THAI_TELEPHONE"}) {
      Comparing thai{charset, sort};
      thai.expect_ascending({"กา", "ก่า", "ก้า", "เก", "ขา"});
      EXPECT_EQ(thai("ABกา\0x"sv, "abกา", LXS_IGNORE_CASE | LXS_NUL_TERMINATED), 0);
    }
  }
}

TEST(CanadianFrenchSort, ComparesAccentsFromTheEndThenCaseThenPunctuation) {
  for (const char* charset : {"ISO-8859-1", "AL32UTF8", "AL16UTF16"}) {
    Comparing french{charset, "CANADIAN_FRENCH"};
    EXPECT_EQ(key_of(lxsmdcf, french, "É-ãµ", 11), Key({'e', 'a', 23, 18, 10, 10, 0, 2, 36, 4, 100}));
    EXPECT_EQ(key_of(lxsmdcf, french, "É-ãµ", 10), Key{});
    EXPECT_EQ(french.nls->status, LX_STATUS_NO_ROOM);
    // Read from the end, côte and coté differ first at the last letter, so the accent there
    // outweighs the one on the o.
    french.expect_ascending({"cote", "co te", "co-te", "cot-e", "Cote", "côte", "coté", "côté"}, LXS_NUL_TERMINATED);
    EXPECT_EQ(french("CÔTÉ", "côté", LXS_IGNORE_CASE), 0);
  }
}

TEST(CodedSorts, TheirTablesAreExported) {
  EXPECT_EQ(tlevel[0xE0], LXSF_THAI_LEADING_VOWEL);
  EXPECT_EQ(Key({ascii_ebcdic[0x3F], ascii_ebcdic[0x42]}), Key({0x3F, 0xA1}));
  EXPECT_EQ(table['-'].special, 36);
  EXPECT_EQ(Key({alpha_tbl[74], case_tbl[17], hg_tbl[0], zg_tbl[85], d_tbl[83], s_tbl[1]}), Key({35, 1, 49, 8, 1, 1}));
}

TEST(KanaSort, KeysHoldSoundsThenPlanes) {
  for (const char* charset : {"EUC-JP", "AL32UTF8", "CP930"}) {
    Comparing kana{charset, "JAPANESE_KANA"};
    EXPECT_EQ(key_of(lxsmdja, kana, "ぱｮー漢Ａ1"),
              Key({126, 140, 105, 11, 2, 0, 0b10000000, 0, 0b10110000, 0b01111010, 0b11000000, 0b00100000}));
    EXPECT_EQ(key_of(lxsmdja, kana, "か゛ハ゜"), key_of(lxsmdja, kana, "がパ"));
    kana.expect_ascending({"9", "ａ", "a", "A", "ぁ", "あ", "ア", "ｱ", "か", "が", "カア", "カー", "ん"});
    EXPECT_EQ(kana("ＡBカ", "ａbカ", LXS_IGNORE_CASE), 0);
  }
}

TEST(KanaSort, ReportsMalformedTextAndLackOfRoom) {
  Comparing kana{"EUC-JP", "JAPANESE_KANA"};
  std::string long_text;
  for (int count = 0; count < 300; ++count) long_text += "あ";
  EXPECT_EQ(key_of(lxsmdja, kana, long_text, 527).size(), 527);
  EXPECT_EQ(key_of(lxsmdja, kana, long_text, 526), Key{});
  EXPECT_EQ(kana.nls->status, LX_STATUS_NO_ROOM);
  EXPECT_EQ(key_of(lxsmdja, kana, "゛あ"), Key{});
  EXPECT_EQ(kana.nls->status, LX_STATUS_MALFORMED_KEY);

  u8 key[16];
  // The call before left this same status behind, so without the reset the last check could pass
  // on a stale value.
  kana.nls->status = LX_STATUS_OK;
  EXPECT_EQ(lxsmdja(key, sizeof key, bytes_of("a\xA4"), 2, &kana.handle, kana.nls), 6);
  EXPECT_EQ(kana.nls->status, LX_STATUS_MALFORMED_KEY);
}

TEST(KanaSort, TextsMayGrowWhenLowerCasedOrConverted) {
  // Ⱥ takes two bytes in UTF-8 and ⱥ three, so lower-casing turns the 5 bytes of the first text
  // into 7.
  EXPECT_EQ(Comparing("AL32UTF8", "JAPANESE_KANA_CI")("ȺȺa", "ⱥⱥA"), 0);
  EXPECT_LT(Comparing("ISO-8859-1", "JAPANESE_KANA")("éééa", "éééb"), 0);
}

TEST(CodePointSort, HoldsInEverySet) {
  for (const char* charset : {"AL32UTF8", "UTF8", "AL16UTF16", "GB18030"}) {
    Comparing codes{charset, "CODE_POINT"};
    codes.expect_ascending({"A", "a", "aa", "ÿ", "Ā", "あ", "\uFFEE", "𐐀", "𠀀"});
    // A character up to U+FFFF takes two bytes, high byte first. One beyond takes 0xFF 0xFF and
    // then four bytes, here 0, 2, 0, 0 for U+20000, which puts it after U+FFEE.
    EXPECT_EQ(key_of(lxsmasc, codes, "aÿ𠀀"), Key({0, 'a', 0, 0xFF, 0xFF, 0xFF, 0, 2, 0, 0})) << charset;
    EXPECT_EQ(codes("AΩ", "aω", LXS_IGNORE_CASE), 0);
  }
  Comparing host{"CP930", "CODE_POINT"};
  host.expect_ascending({"1", "A", "Aあ", "あ", "あA", "ｱ"});
  EXPECT_EQ(key_of(lxsmasc, host, "あA"), Key({0x30, 0x42, 0, 'A'}));
  EXPECT_EQ(Comparing("AL32UTF8", "CODE_POINT").raw("a\xE3\x81", "a"), 0);
}

TEST(CodedSorts, ReportLackOfMemoryAndLeakNothing) {
  const std::string a(3000, 'A');
  const std::string b(3000, 'b');
  for (const char* sort : {"THAI_DICTIONARY_CI", "JAPANESE_KANA_CI", "CANADIAN_FRENCH_CI"}) {
    Comparing compare{"AL32UTF8", sort};
    ASSERT_LT(compare.raw(a, b), 0);
    const long blocks = live_blocks();
    // Each turn lets one more allocation succeed before the failure, until a comparison ends
    // without meeting it. A failed allocation may still leave the right order; otherwise the
    // status must tell.
    for (long successes = 0;; ++successes) {
      fail_allocation_after(successes);
      const i32 order = compare.raw(a, b);
      if (!allocation_failed()) break;
      EXPECT_TRUE(order < 0 || compare.nls->status == LX_STATUS_NO_ROOM) << sort << " after " << successes;
      EXPECT_EQ(live_blocks(), blocks);
    }
    fail_allocation_after(-1);
  }
}

}  // namespace
}  // namespace vornik::test
