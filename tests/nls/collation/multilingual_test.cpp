/*
 * Checks the multilingual sorts at three depths: whole comparisons against ICU or listed results,
 * the production of keys from a small buffer of UTF-16 units, and the reading of units from
 * encoded text. Producing keeps the buffer and state that lxucGetKeys works on between steps, so a
 * test can stop after each one and look at keys, units held and units wanted. The last part feeds
 * random, partly damaged words to the quick comparison, through buffers and through cursors, and
 * requires the answers of lxoUcCmp, which full_comparison calls directly.
 */
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <random>

#include "nls/collation/collation_id.h"
#include "tests/nls/collation/comparing.h"
#include "tests/nls/collation/reference_collator.h"

namespace vornik::test {
namespace {

using namespace std::string_view_literals;
using Keys = std::vector<u32>;

// Stands before a second key that carries the unit itself in its upper half: U+E000 becomes
// 0xFFFF0000, 0xE0000000.
constexpr u32 kUnmapped = 0xFFFF0000;

TEST(Multilingual, WordsOrderAsInTheirLanguage) {
  const struct {
    const char* sort;
    const char* locale;
    const char* charset;
    const char* letters;
    // Has to match the suffix of the sort: rows with _CI ask ICU for secondary strength, the row
    // with _AI for primary. The others rely on this default.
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
        // The loops meet each pair in both orders and each word with itself, so a result that
        // doesn't change sign when the sides are swapped fails too.
        ASSERT_EQ(sign(compare(a, b)), reference(a, b)) << sort << ": " << a << " against " << b;
      }
    }
  }
}

TEST(Multilingual, ResultsTellALongerStringFromAGreaterOne) {
  for (const char* sort : {"MULTILINGUAL", "MULTILINGUAL_TSPANISH"}) {
    Comparing compare{"AL32UTF8", sort};
    // A mere extra tail gives 1, as "ab" against "a", but a case difference ahead of the tail
    // gives 2, as "Ab" against "a". Where the first string is the lesser, the rows expect -1
    // whatever the cause. Control characters count after letters and case and drop out under
    // LXS_IGNORE_CASE, so "a\1\1" ties with "A", while the soft hyphen U+00AD doesn't count even
    // without flags. The sv suffix keeps the NUL in the view, and the flag makes that string
    // empty.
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

// Characters without a mapping order by UTF-16 unit and not by code point: U+F0000 begins with the
// surrogate DB80, which is below E000, so it comes before U+E000.
TEST(Multilingual, IdeographsThenUnmappedCharactersComeLast) {
  for (const char* charset : {"AL32UTF8", "UTF8", "GB18030"}) {
    Comparing(charset, "MULTILINGUAL")
        .expect_ascending({"z", "가", "각", "一", "丁", "龍", "\U000F0000", "\uE000", "\uE001"});
  }
}

/** Ideographs go by radical and strokes across their blocks, those beyond U+FFFF included, as in ICU. */
TEST(Multilingual, IdeographsGoByRadicalAndStrokes) {
  // The fixed seed makes a failure repeat with the same words.
  std::mt19937 random{6};
  for (const auto& [sort, locale] : {std::pair{"MULTILINGUAL", "und"}, {"MULTILINGUAL_KOREAN_CI", "und"}}) {
    const ReferenceCollator icu{locale};
    Comparing compare{"AL32UTF8", sort};
    size_t disagreements = 0;
    for (int count = 0; count < 2000; ++count) {
      std::string a = "x";
      std::string b = "x";
      for (std::string* text : {&a, &b}) {
        UChar32 code;
        // Draws again until the code is a unified ideograph, since the range also holds Hangul,
        // private use and unassigned codes. Even rounds then add "y" and odd rounds add nothing,
        // so ideographs are compared both before a letter and at the end of a word.
        do code = 0x3400 + static_cast<UChar32>(random() % (0x32000 - 0x3400));
        while (!u_hasBinaryProperty(code, UCHAR_UNIFIED_IDEOGRAPH));
        icu::UnicodeString{code}.toUTF8String(*text);
        *text += count % 2 == 0 ? "y" : "";
      }
      if (sign(compare(a, b)) == icu(a, b)) continue;
      // Only the first five disagreements are printed, but all of them are counted for the check
      // after the loop.
      if (++disagreements <= 5) ADD_FAILURE() << sort << ": " << a << " against " << b;
    }
    EXPECT_EQ(disagreements, 0u) << sort;
  }
  // A radical, and a compatibility ideograph, weigh as the ideograph that they stand for.
  Comparing compare{"AL32UTF8", "MULTILINGUAL_CI"};
  EXPECT_EQ(compare("⼀", "一"), 0);
  EXPECT_EQ(compare("\uF900", "豈"), 0);
  EXPECT_EQ(sign(compare("⼀", "丁")), -1);
}

TEST(Multilingual, AProlongedSoundMarkTakesTheVowelBeforeIt) {
  // After カ the mark stands for ア, so カー goes just before カア. After キ it stands for イ, so キー falls
  // between キア and キウ.
  Comparing("AL32UTF8", "MULTILINGUAL_JAPANESE").expect_ascending({"カー", "カア", "カイ", "キア", "キー", "キウ"});
  // The half-width spelling is three characters, ｷ, its voicing mark and the sound mark, so the
  // vowel has to be found across the voicing mark.
  EXPECT_EQ(Comparing("SHIFT-JIS", "MULTILINGUAL_JAPANESE_CI")("ｷﾞｰ", "ギイ"), 0);
  EXPECT_EQ(Comparing("AL32UTF8", "MULTILINGUAL_JAPANESE")("キ\u3099ー", "ギー"), 0);
}

TEST(Multilingual, ReportsTheBytesItRead) {
  Comparing compare{"AL32UTF8", "MULTILINGUAL"};
  const auto read = [&](std::string_view a, std::string_view b) {
    lxmcur first = compare.nls.reader(a, compare.handle);
    lxmcur second = compare.nls.reader(b, compare.handle);
    std::pair<u64, u64> bytes;
    // Both cursors are passed at their start and the byte counts come back through the two
    // pointers. The first cursor must not have moved, so a caller learns how far the comparison
    // read from the counts alone.
    lxoUcCmp(&first, a.size(), &second, b.size(), 0, 4, &bytes.first, &bytes.second, compare.handle.sort, compare.nls);
    EXPECT_EQ(first.current, first.start);
    return bytes;
  };
  using Bytes = std::pair<u64, u64>;
  // The counts are bytes: é takes two, so "été" is 5. The extra s of "étés" isn't counted, as
  // reading ends with the shorter word. "abxx" and "acxx" differ in their second byte, and the
  // count is 3.
  EXPECT_EQ(read("été", "été"), Bytes(5, 5));
  EXPECT_EQ(read("étés", "été"), Bytes(5, 5));
  EXPECT_EQ(read("abxx", "acxx"), Bytes(3, 3));
  EXPECT_EQ(read("ca", "a"), Bytes(1, 1));
}

/** Drives lxucGetKeys over a buffer of units. */
struct Producing : Comparing {
  Producing(const char* sort_name, std::u16string_view text) : Comparing{"AL16UTF16", sort_name} { add(text); }

  // Appends after the units still held, so text can be added between steps. The caller keeps the
  // total within the 32 units of the buffer.
  void add(std::u16string_view text) {
    for (const char16_t unit : text) units[state.held++] = unit;
  }

  // Makes one call, which takes units from the front of the buffer and returns a code saying
  // whether keys are ready or what it met or lacks.
  u64 step() { return lxucGetKeys(sort(), &state, units, room, &handle, nls); }

  // The keys of the latest step only. A zero has to follow the last key, at key_count.
  Keys keys() const {
    EXPECT_EQ(room[state.key_count], 0);
    return {room, room + state.key_count};
  }

  // The key of a character by itself, with no neighbours considered. Only the first key is
  // returned, so it suits characters for which one key is enough.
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
  // The ninth ideograph has rank 8 counted from zero, which shows as 0x8008 against 0x8000 in the
  // second key. A lone surrogate is unmapped and gives its own unit, and an unmapped pair gives
  // two keys for each of its units, four in all.
  const std::pair<std::u16string_view, Keys> rows[] = {
      {u"\0"sv, {1}},
      {u"\uE000", {kUnmapped, 0xE0000000}},
      {u"\u00AD", {}},
      // Two keys by the rank in radical and stroke order: 一 is the first ideograph, 𠀀 the ninth.
      {u"一", {0xFFF00101, 0x80000101}},
      {u"𠀀", {0xFFF00101, 0x80080101}},
      {u"\xD840", {kUnmapped, 0xD8400000}},
      {u"\U0001000C", {kUnmapped, 0xD8000000, kUnmapped, 0xDC0C0000}},
  };
  for (const auto& [text, keys] : rows) {
    Producing producer{"MULTILINGUAL", text};
    // Says that no units follow. Without it the lone surrogate would be answered with a request
    // for its other half, as in the next test.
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
  // The first step finds a unit whose keys depend on what comes next and asks for more: two units
  // for a leading jamo, which a vowel and a final may follow, and one in the other rows. Once the
  // text is marked as ended, the second step must make keys of what it has and leave nothing held.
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
  // Before the consonant ก the vowel's key moves behind the consonant's. Before a Latin letter or
  // an unmapped character it stays in front. Each step takes the vowel and its neighbour together.
  for (const Keys& keys :
       {Keys{thai.key_of(u'ก'), vowel}, {vowel, thai.key_of(u'a')}, {vowel, kUnmapped, 0xE0000000}}) {
    EXPECT_EQ(thai.step(), LX_KEYS_READY);
    EXPECT_EQ(thai.keys(), keys);
  }
}

TEST(MultilingualKeys, JamoComposeInTheBufferOrAreUnmapped) {
  Producing korean{"MULTILINGUAL_KOREAN", u"\u1100\u1100\u1161\u11A8a"};
  korean.step();
  // The first jamo is followed by another consonant and not by a vowel, so it can't begin a
  // syllable and comes out as unmapped.
  EXPECT_EQ(korean.keys(), Keys({kUnmapped, 0x11000000}));
  // The next three jamo are replaced in the buffer by one syllable, AC00 + 1 = AC01, which is 각.
  // No keys are ready yet and no units are wanted, so the caller only has to step again.
  EXPECT_EQ(korean.step(), LX_KEYS_JAMO);
  EXPECT_EQ(korean.state.wanted, 0);
  // The rest of the text has closed up behind the syllable, and a zero follows it.
  EXPECT_EQ(std::u16string(korean.units, korean.units + 3), u"각a\0"sv);
}

TEST(MultilingualKeys, ContractionsAndContextsOnTheirOwn) {
  Producing spanish{"MULTILINGUAL_TSPANISH", u"cha"};
  u64 consumed = 0;
  // The contraction takes c and h, and "a" moves to the front of the buffer. Its key must be below
  // that of d, since ch is a letter between c and d in this sort.
  lxucConKey(spanish.sort(), &spanish.state, spanish.room, spanish.units, &consumed);
  EXPECT_EQ(consumed, 2);
  EXPECT_EQ(spanish.units[0], u'a');
  EXPECT_LT(spanish.keys().at(0), spanish.key_of(u'd'));
  // Without a state there is nothing to take from, and consumed has to be set back to 0 from the 2
  // of the call before.
  lxucConKey(spanish.sort(), nullptr, spanish.room, spanish.units, &consumed);
  EXPECT_EQ(consumed, 0);

  Producing japanese{"MULTILINGUAL_JAPANESE", u"キー"};
  japanese.step();
  EXPECT_EQ(japanese.step(), LX_KEYS_CONTEXT);
  // Only the upper halves have to agree: the mark takes the vowel イ but may differ from it in the
  // lower half, as キー and キイ are not the same text.
  EXPECT_EQ(japanese.keys().at(0) >> 16, japanese.key_of(u'イ') >> 16);
  u8 context[4] = {0, 'a'};
  EXPECT_EQ(lxucCsKey(japanese.sort(), context, bytes_of("\x30\xAD"), japanese.room), 1);
  EXPECT_EQ(lxucCsKey(japanese.sort(), context, bytes_of("\x30\xFC"), japanese.room), 0);
  EXPECT_EQ(context[1], 0);
}

TEST(MultilingualKeys, ALongRunOfMarksRestartsTheHistory) {
  Producing producer{"MULTILINGUAL", u"a" + std::u16string(23, u'\u0301')};
  // Each step takes one unit and adds 2 to the history: "a" and 22 marks bring it to 46 in 23
  // steps. The last mark would make 48, and the history starts again at 2 instead.
  for (u64 length = 2; length <= 46; length += 2) {
    producer.step();
    EXPECT_EQ(producer.state.history_length, length);
  }
  producer.step();
  EXPECT_EQ(producer.state.history_length, 2);
}

TEST(ReadingUnits, CountsCharactersAndKeepsToItsRoom) {
  // The count limits characters and the room limits units, one of which stays unused: "a" doesn't
  // fit a room of 1, nor "a" with a surrogate pair a room of 3. A leading accent under
  // LXS_BASE_LETTER is read but neither written nor counted, so 2 + 2 bytes give one "e". In CP930
  // the 7 bytes are one for A, two for each of Ω and あ, and the shifts before and after them.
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
    // A value that no row expects, so the call has to write the count even when it reads nothing.
    u64 bytes = 99;
    out.resize(lxucom2u(out.data(), room, &cursor, &bytes, count, flags, 0, set.nls));
    EXPECT_EQ(std::u16string(out.begin(), out.end()), units) << text;
    EXPECT_EQ(bytes, consumed) << text;
    EXPECT_EQ(cursor.current - cursor.start, consumed) << text;
  }
}

// ---- The quick comparison in front of the full one ----

// Letters that most words are made of, in every case and with every accent that the sets spell.
constexpr std::string_view kLetters =
    "a b c d e f g h i l m n o r s t u y z A B C E L N O S Z à á â ä ç è é ê ë î ï ñ ó ô ö ù û ü ÿ À É Ê Ö Ü ø å æ œ Œ "
    "ł ő ş ž Ž ß ß ẞ α β γ ε ω ά έ Α Ω д и й л о ж я Д Й Я ё ' - 1 ";
// Few letters, that make many words alike but for their accents, case and composition.
constexpr std::string_view kAlike = "e é è ê E É È e\u0301 E\u0301 и й и\u0306 o ô ö O o\u0302 ' ";
// And what makes a character depend on its neighbours, or keeps it from being read at all.
constexpr std::string_view kHostile =
    "\u0301 \u0308 \u0323 \u0306 \u0338 ch ll Ch lll cch ch\u0323 cà \u00AD ß ﬁ \1 เ ก ่ \u1100 \u1161 \u11A8 가 カ ー "
    "ｰ \u3099 ḁ 一 𐐀 "
    "\uE000 ";

const char* const kMultilingualSorts[] = {"MULTILINGUAL", "MULTILINGUAL_FRENCH", "MULTILINGUAL_TSPANISH",
                                          "MULTILINGUAL_JAPANESE", "MULTILINGUAL_KOREAN"};

const char* const kEverySet[] = {"AL32UTF8",     "UTF8",         "US7ASCII",     "ISO-8859-1",   "ISO-8859-2",
                                 "ISO-8859-5",   "ISO-8859-6",   "ISO-8859-7",   "ISO-8859-8",   "ISO-8859-9",
                                 "ISO-8859-15",  "TIS-620",      "CP037",        "CP838",        "KOI8-R",
                                 "WINDOWS-1250", "WINDOWS-1251", "WINDOWS-1252", "WINDOWS-1256", "AL16UTF16",
                                 "UTFE",         "GB18030",      "EUC-JP",       "CP930"};

/** Words in a set: mostly common letters, some with a hostile piece, a damaged byte or a cut end. */
std::vector<std::string> hostile_words(Comparing& compare, std::mt19937& random, size_t count) {
  // Letters come from two pools, three parts ordinary to one part of near-identical forms, so that
  // some words tie on their letters and are decided by accents or case.
  std::vector<std::string> letters = random_words(kLetters, 3 * count, 9);
  std::ranges::copy(random_words(kAlike, count, 4), std::back_inserter(letters));
  const std::vector<std::string> pieces = random_words(kHostile, count, 2);
  std::vector<std::string> words;
  for (size_t at = 0; at < count; ++at) {
    std::string word = letters[random() % letters.size()];
    // The place is a byte offset taken before encoding, so a piece can also land inside a
    // multi-byte letter.
    if (random() % 4 == 0) word.insert(random() % (word.size() + 1), pieces[random() % pieces.size()]);
    word = compare.encode(word);
    // A word that encodes to nothing is dropped, because the steps below divide by its size. The
    // list can therefore be shorter than count.
    if (word.empty()) continue;
    // The damage is done after encoding, to the bytes of the set itself: a byte replaced, a UTF-8
    // lead byte put in, the last byte cut off or a NUL put in. One word can get several of these,
    // and the size check keeps the cut from emptying it.
    if (random() % 16 == 0) word[random() % word.size()] = static_cast<char>(random());
    if (random() % 16 == 0) word.insert(random() % word.size(), 1, "\xC3\xE0\xF0"[random() % 3]);
    if (random() % 16 == 0 && word.size() > 1) word.pop_back();
    if (random() % 32 == 0) word.insert(random() % word.size(), 1, '\0');
    words.push_back(word);
  }
  return words;
}

/** Two words of the same letters with other accents or case, and so with the same primary weights. */
std::pair<std::string, std::string> twins(Comparing& compare, std::mt19937& random) {
  static const std::vector<std::vector<std::string_view>> kLetterForms = {
      {"e", "é", "è", "ê", "E", "É", "È", "e\u0301"},
      {"o", "ô", "ö", "O", "o\u0302"},
      {"a", "à", "â", "A"},
      {"ss", "ß", "sS", "SS", "ẞ", "s\u0301s", "sś"},
      {"ae", "æ", "Æ", "AE", "aé"}};
  std::string a;
  std::string b;
  for (size_t left = 1 + random() % 5; left != 0; --left) {
    // Both words take a form from the same list at each place, which keeps their primary weights
    // equal, but each draws its own form, so the two can also come out the same.
    const std::vector<std::string_view>& forms = kLetterForms[random() % kLetterForms.size()];
    a += forms[random() % forms.size()];
    b += forms[random() % forms.size()];
  }
  return {compare.encode(a), compare.encode(b)};
}

/** lxoUcCmp, as the dispatcher would call it without the quick path before it. */
i32 full_comparison(Comparing& compare, std::string_view a, std::string_view b, u32 flags) {
  const lxcollid id = nls::collation_of(&compare.handle);
  // The strength in the collation id has to be turned into flags here: primary ignores accents and
  // secondary ignores case, on top of the flags passed in.
  const u32 strength = id & LX_COLLATION_STRENGTH_MASK;
  if (strength == LX_COLLATION_PRIMARY) flags |= LXS_IGNORE_ACCENTS;
  if (strength == LX_COLLATION_SECONDARY) flags |= LXS_IGNORE_CASE;
  lxmcur first;
  lxmcur second;
  // Opening a cursor returns a number of bytes that no longer count as text, so it is taken off
  // the length given to the comparison.
  const u64 a_shifts = lxmcpen(a.data(), a.size(), &first, &compare.handle, compare.nls);
  const u64 b_shifts = lxmcpen(b.data(), b.size(), &second, &compare.handle, compare.nls);
  u64 a_read = 0;
  u64 b_read = 0;
  // Clears the status, so that what an earlier comparison left there isn't taken for a result of
  // this one.
  compare.nls->status = LX_STATUS_OK;
  return lxoUcCmp(&first, a.size() - a_shifts, &second, b.size() - b_shifts, flags, 4, &a_read, &b_read, id,
                  compare.nls);
}

class EveryMultilingualSort : public testing::TestWithParam<const char*> {};

TEST_P(EveryMultilingualSort, ComparesQuicklyAsTheFullComparisonDoes) {
  // One generator runs through all strengths and sets, so each combination gets other words, yet
  // every run of the test repeats them.
  std::mt19937 random{4};
  constexpr u32 kFlags[] = {
      0, LXS_IGNORE_CASE, LXS_IGNORE_ACCENTS, LXS_IGNORE_CASE | LXS_IGNORE_ACCENTS, LXS_CASE_FOLD, LXS_NUL_TERMINATED};
  for (const char* strength : {"", "_CI", "_AI"}) {
    for (const char* charset : kEverySet) {
      Comparing compare{charset, std::string{GetParam()} + strength};
      std::vector<std::string> words = hostile_words(compare, random, 160);
      const std::string label = std::string{GetParam()} + strength + " in " + charset;
      const auto exact = [&](const std::string& a, const std::string& b, u32 flags) {
        return full_comparison(compare, a, b, flags);
      };
      // The second way into the quick comparison: the caller opens the cursors itself and
      // lxoCmpStr gets those instead of the buffers.
      const auto through_cursors = [&](const std::string& a, const std::string& b, u32 flags) {
        lxmcur first = compare.nls.reader(a, compare.handle);
        lxmcur second = compare.nls.reader(b, compare.handle);
        return lxoCmpStr(&first, a.size(), &second, b.size(), flags, compare.nls);
      };
      auto check = buffer_road_check(compare, label, exact);
      FastRoadCheck check_cursors{compare.nls, label + ", cursors", through_cursors, exact};
      const auto expect_agreement = [&](const std::string& a, const std::string& b) {
        // The flags are drawn once for each pair, so both roads are held to the same full
        // comparison. A failed assertion leaves only this lambda, and the loops go on to the next
        // pair.
        const u32 flags = kFlags[random() % std::size(kFlags)];
        ASSERT_TRUE(check(a, b, flags) && check_cursors(a, b, flags));
      };
      for (size_t round = 0; round < 600; ++round) {
        expect_agreement(words[random() % words.size()], words[random() % words.size()]);
      }
      for (size_t round = 0; round < 200; ++round) {
        const auto [a, b] = twins(compare, random);
        if (!a.empty() && !b.empty()) expect_agreement(a, b);
        // One a letter short of the other, or a byte.
        if (a.size() > 1 && b.size() > 1) {
          expect_agreement(a, b.substr(0, b.size() - 1));
          expect_agreement(b.substr(0, b.size() - 1), a);
        }
        // A hostile or damaged beginning, then letters.
        const std::string& start = words[random() % words.size()];
        // The shared beginning moves the difference behind the hostile part, so the quick
        // comparison has to get past that part or give up on it correctly.
        expect_agreement(start + words[random() % words.size()], start + words[random() % words.size()]);
      }
      // Sorting by the full comparison brings the closest words together, and neighbours are the
      // hardest pairs to tell apart. Words that tie keep the order in which they were drawn.
      std::ranges::stable_sort(words,
                               [&](const auto& a, const auto& b) { return full_comparison(compare, a, b, 0) < 0; });
      for (size_t at = 1; at < words.size(); ++at) {
        expect_agreement(words[at - 1], words[at]);
        expect_agreement(words[at], words[at - 1]);
      }
    }
  }
}

// Each sort's name becomes the name of its test, which works because the names hold only letters
// and underscores.
INSTANTIATE_TEST_SUITE_P(Sorts, EveryMultilingualSort, testing::ValuesIn(kMultilingualSorts),
                         [](const auto& sort) { return sort.param; });

}  // namespace
}  // namespace vornik::test
