#include "tests/nls/collation/comparing.h"
#include "tests/nls/collation/reference_collator.h"

namespace vornik::test {
namespace {

using namespace std::string_view_literals;
using Keys = std::vector<u32>;

constexpr u32 kUnmapped = 0xFFFF0000;

TEST(Multilingual, WordsOrderAsInTheirLanguage) {
  const struct {
    const char* sort;
    const char* locale;
    const char* charset;
    const char* letters;
    UCollationStrength strength = UCOL_TERTIARY;
  } languages[] = {
      {"MULTILINGUAL", "und", "AL32UTF8", "e é e\u0301 È q\u0301 q и й и\u0306 α Ά 𐐀 𐐨 1"},
      {"MULTILINGUAL_CI", "und", "AL16UTF16", "e é E\u0301 È ß s 𐐀 𐐨", UCOL_SECONDARY},
      {"MULTILINGUAL_AI", "und", "UTF8", "e é E\u0301 È f ß s 𐐨", UCOL_PRIMARY},
      {"MULTILINGUAL", "und", "TIS-620", "ก ข เก แก เข า ไข่ a"},
      {"MULTILINGUAL_FRENCH", "fr_CA", "ISO-8859-1", "e é è ê E o ô"},
      {"MULTILINGUAL_TSPANISH", "es@collation=traditional", "AL32UTF8", "c C h H d l L m n ñ n\u0303 Ñ o"},
      {"MULTILINGUAL_JAPANESE_CI", "ja", "CP930", "カ ガ キ ア イ ン カー ガー キー", UCOL_SECONDARY},
      {"MULTILINGUAL_KOREAN", "und", "AL32UTF8", "가 각 나 힣 \u1100\u1161 \u1100\u1161\u11A8 \u1102\u1161 a"},
  };
  for (const auto& [sort, locale, charset, letters, strength] : languages) {
    const ReferenceCollator reference{locale, strength};
    Comparing compare{charset, sort};
    const std::vector<std::string> words = random_words(letters, 90, 3);
    for (const std::string& a : words) {
      for (const std::string& b : words) {
        ASSERT_EQ(sign(compare(a, b)), reference(a, b)) << sort << ": " << a << " against " << b;
      }
    }
  }
}

TEST(Multilingual, ResultsTellALongerStringFromAGreaterOne) {
  for (const char* sort : {"MULTILINGUAL", "MULTILINGUAL_TSPANISH"}) {
    Comparing compare{"AL32UTF8", sort};
    expect_results(compare, {{"ab", "a", 0, 1},
                             {"a", "ab", 0, -1},
                             {"b", "a", 0, 2},
                             {"Ab", "a", 0, 2},
                             {"á", "a", 0, 2},
                             {"à", "á", 0, 2},
                             {"C", "cx", 0, -1},
                             {"q\u0301z", "qa", 0, 2},
                             {"a", "\0"sv, LXS_NUL_TERMINATED, 2},
                             {"a\1", "a", 0, 1},
                             {"a\1b", "ab", 0, 1},
                             {"\1ab", "ab", 0, 2},
                             {"ab", "a\1b", 0, -1},
                             {"a\2b", "a\1b", 0, 2},
                             {"a\1\1", "A", LXS_IGNORE_CASE, 0},
                             {"a\u00ADb", "ab", 0, 0},
                             {"e\u0301x", "éx", LXS_IGNORE_ACCENTS, 0}});
  }
}

TEST(Multilingual, IdeographsThenUnmappedCharactersComeLast) {
  for (const char* charset : {"AL32UTF8", "UTF8", "GB18030"}) {
    Comparing(charset, "MULTILINGUAL")
        .expect_ascending({"z", "가", "각", "一", "龍", "㐀", "𠀀", "𠀁", "\U000F0000", "\uE000", "\uE001"});
  }
}

TEST(Multilingual, AProlongedSoundMarkTakesTheVowelBeforeIt) {
  Comparing("AL32UTF8", "MULTILINGUAL_JAPANESE").expect_ascending({"カー", "カア", "カイ", "キア", "キー", "キウ"});
  EXPECT_EQ(Comparing("SHIFT-JIS", "MULTILINGUAL_JAPANESE_CI")("ｷﾞｰ", "ギイ"), 0);
  EXPECT_EQ(Comparing("AL32UTF8", "MULTILINGUAL_JAPANESE")("キ\u3099ー", "ギー"), 0);
}

TEST(Multilingual, ReportsTheBytesItRead) {
  Comparing compare{"AL32UTF8", "MULTILINGUAL"};
  const auto read = [&](std::string_view a, std::string_view b) {
    lxmcur first = compare.nls.reader(a, compare.handle);
    lxmcur second = compare.nls.reader(b, compare.handle);
    std::pair<u64, u64> bytes;
    lxoUcCmp(&first, a.size(), &second, b.size(), 0, 4, &bytes.first, &bytes.second, compare.handle.sort, compare.nls);
    EXPECT_EQ(first.current, first.start);
    return bytes;
  };
  using Bytes = std::pair<u64, u64>;
  EXPECT_EQ(read("été", "été"), Bytes(5, 5));
  EXPECT_EQ(read("étés", "été"), Bytes(5, 5));
  EXPECT_EQ(read("abxx", "acxx"), Bytes(3, 3));
  EXPECT_EQ(read("ca", "a"), Bytes(1, 1));
}

/** Drives lxucGetKeys over a buffer of units. */
struct Producing : Comparing {
  Producing(const char* sort_name, std::u16string_view text) : Comparing{"AL16UTF16", sort_name} { add(text); }

  void add(std::u16string_view text) {
    for (const char16_t unit : text) units[state.held++] = unit;
  }

  u64 step() { return lxucGetKeys(sort(), &state, units, room, &handle, nls); }

  Keys keys() const {
    EXPECT_EQ(room[state.key_count], 0);
    return {room, room + state.key_count};
  }

  u32 key_of(u16 unit) {
    u32 found[100];
    u64 count = 0;
    lxucUC2key(sort(), &unit, found, &count);
    return found[0];
  }

  lxucstate state{.wanted = 1};
  u16 units[32] = {};
  u32 room[100] = {};
};

TEST(MultilingualKeys, OfSingleCharacters) {
  const std::pair<std::u16string_view, Keys> rows[] = {
      {u"\0"sv, {1}},
      {u"\uE000", {kUnmapped, 0xE0000000}},
      {u"\u00AD", {}},
      {u"一", {0xFFF00101, 0xCE000101}},
      {u"𠀀", {0xFFF60101, 0x80000101}},
      {u"\xD840", {kUnmapped, 0xD8400000}},
      {u"\U0001000C", {kUnmapped, 0xD8000000, kUnmapped, 0xDC0C0000}},
  };
  for (const auto& [text, keys] : rows) {
    Producing producer{"MULTILINGUAL", text};
    producer.state.ended = 1;
    EXPECT_EQ(producer.step(), LX_KEYS_READY);
    EXPECT_EQ(producer.keys(), keys);
    EXPECT_EQ(producer.state.held, 0);
    EXPECT_EQ(producer.state.wanted, 1);
  }
}

TEST(MultilingualKeys, AskForTheUnitsTheyLack) {
  const std::tuple<const char*, std::u16string_view, u64, u64> rows[] = {
      {"MULTILINGUAL_TSPANISH", u"c", LX_KEYS_CONTRACTION, 1},
      {"MULTILINGUAL", u"เ", LX_KEYS_PRE_VOWEL, 1},
      {"MULTILINGUAL", u"\xD840", LX_KEYS_SURROGATE, 1},
      {"MULTILINGUAL_KOREAN", u"\u1100", LX_KEYS_JAMO, 2},
  };
  for (const auto& [sort, text, code, wanted] : rows) {
    Producing producer{sort, text};
    EXPECT_EQ(producer.step(), code);
    EXPECT_EQ(producer.state.wanted, wanted);
    producer.state.ended = 1;
    producer.step();
    EXPECT_EQ(producer.state.held, 0);
    EXPECT_FALSE(producer.keys().empty());
  }
}

TEST(MultilingualKeys, APreVowelFollowsItsConsonantOnly) {
  Producing thai{"MULTILINGUAL", u"เกเaเ\uE000"};
  const u32 vowel = thai.key_of(u'เ');
  for (const Keys& keys :
       {Keys{thai.key_of(u'ก'), vowel}, {vowel, thai.key_of(u'a')}, {vowel, kUnmapped, 0xE0000000}}) {
    EXPECT_EQ(thai.step(), LX_KEYS_READY);
    EXPECT_EQ(thai.keys(), keys);
  }
}

TEST(MultilingualKeys, JamoComposeInTheBufferOrAreUnmapped) {
  Producing korean{"MULTILINGUAL_KOREAN", u"\u1100\u1100\u1161\u11A8a"};
  korean.step();
  EXPECT_EQ(korean.keys(), Keys({kUnmapped, 0x11000000}));
  EXPECT_EQ(korean.step(), LX_KEYS_JAMO);
  EXPECT_EQ(korean.state.wanted, 0);
  EXPECT_EQ(std::u16string(korean.units, korean.units + 3), u"각a\0"sv);
}

TEST(MultilingualKeys, ContractionsAndContextsOnTheirOwn) {
  Producing spanish{"MULTILINGUAL_TSPANISH", u"cha"};
  u64 consumed = 0;
  lxucConKey(spanish.sort(), &spanish.state, spanish.room, spanish.units, &consumed);
  EXPECT_EQ(consumed, 2);
  EXPECT_EQ(spanish.units[0], u'a');
  EXPECT_LT(spanish.keys().at(0), spanish.key_of(u'd'));
  lxucConKey(spanish.sort(), nullptr, spanish.room, spanish.units, &consumed);
  EXPECT_EQ(consumed, 0);

  Producing japanese{"MULTILINGUAL_JAPANESE", u"キー"};
  japanese.step();
  EXPECT_EQ(japanese.step(), LX_KEYS_CONTEXT);
  EXPECT_EQ(japanese.keys().at(0) >> 16, japanese.key_of(u'イ') >> 16);
  u8 context[4] = {0, 'a'};
  EXPECT_EQ(lxucCsKey(japanese.sort(), context, bytes_of("\x30\xAD"), japanese.room), 1);
  EXPECT_EQ(lxucCsKey(japanese.sort(), context, bytes_of("\x30\xFC"), japanese.room), 0);
  EXPECT_EQ(context[1], 0);
}

TEST(MultilingualKeys, ALongRunOfMarksRestartsTheHistory) {
  Producing producer{"MULTILINGUAL", u"a" + std::u16string(23, u'\u0301')};
  for (u64 length = 2; length <= 46; length += 2) {
    producer.step();
    EXPECT_EQ(producer.state.history_length, length);
  }
  producer.step();
  EXPECT_EQ(producer.state.history_length, 2);
}

TEST(ReadingUnits, CountsCharactersAndKeepsToItsRoom) {
  const struct {
    const char* charset;
    std::string_view text;
    u32 flags;
    u64 count;
    u64 room;
    std::u16string_view units;
    u64 consumed;
  } rows[] = {
      {"AL32UTF8", "", 0, 1, 9, u"", 0},
      {"AL32UTF8", "𠀀a", 0, 1, 9, u"𠀀", 4},
      {"AL32UTF8", "a𠀀", 0, 2, 3, u"a", 1},
      {"AL32UTF8", "a", 0, 1, 1, u"", 0},
      {"AL32UTF8", "\u0301Éa", LXS_BASE_LETTER, 1, 9, u"e", 4},
      {"ISO-8859-1", "ABÇ\0D"sv, LXS_LOWER | LXS_NUL_TERMINATED, 9, 9, u"abç", 3},
      {"ISO-8859-1", "ßa", LXS_CASE_FOLD, 1, 9, u"ss", 1},
      {"GB18030", "ÿ", 0, 1, 9, u"ÿ", 4},
      {"CP930", "AΩあB", LXS_CASE_FOLD, 3, 9, u"aωあ", 7},
  };
  for (const auto& [charset, text, flags, count, room, units, consumed] : rows) {
    Comparing set{charset};
    const std::string encoded = set.encode(text);
    lxmcur cursor = set.nls.reader(encoded, set.handle);
    std::vector<u16> out(room);
    u64 bytes = 99;
    out.resize(lxucom2u(out.data(), room, &cursor, &bytes, count, flags, 0, set.nls));
    EXPECT_EQ(std::u16string(out.begin(), out.end()), units) << text;
    EXPECT_EQ(bytes, consumed) << text;
    EXPECT_EQ(cursor.current - cursor.start, consumed) << text;
  }
}

}  // namespace
}  // namespace vornik::test
