/*
 * Checks case mapping, folding and base-letter conversion against ICU, then pins cuts, terminators
 * and counts with worked rows. Most tests go through convert(), which gives lxsCnvCase a fresh
 * buffer and returns only the bytes written. Status and counts stay in the locale's area, so a
 * test must read them before its next call on that locale.
 */
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include "tests/nls/text/texts.h"

namespace vornik::test {
namespace {

// Room is both the buffer's size and the limit passed on, so a small room forces a cut.
std::string convert(Locale& locale, std::string_view text, u32 flags, u64 room = 64) {
  Output out{locale, room};
  return out.first(lxsCnvCase(out.data(), room, bytes(text), text.size(), flags, locale.handle(), locale.area()));
}

// The property also covers characters that change only in longer mappings: ß is listed although
// u_toupper returns ß itself.
std::vector<UChar32> cased_characters() {
  std::vector<UChar32> cased;
  for (UChar32 code = 1; code <= UCHAR_MAX_VALUE; ++code) {
    if (u_hasBinaryProperty(code, UCHAR_CHANGES_WHEN_CASEMAPPED)) cased.push_back(code);
  }
  return cased;
}

TEST(Case, IsUnicodesSimpleMappingWhereTheSetHoldsIt) {
  const std::vector<UChar32> cased = cased_characters();
  for (const std::string& set : shipped_sets()) {
    Locale locale{set};
    for (const UChar32 code : cased) {
      if (!locale.holds(utf8(code))) continue;
      const std::string text = locale.encode(utf8(code));
      for (const auto& [flag, partner] : {std::pair{LXS_UPPER, u_toupper(code)}, {LXS_LOWER, u_tolower(code)}}) {
        // A partner missing from the set leaves the character as it is: the capital of ÿ is
        // U+0178, which ISO-8859-1 lacks, so ÿ is expected back.
        std::string expected = locale.holds(utf8(partner)) ? locale.encode(utf8(partner)) : text;
        // In CP930 a partner of another encoded length is not used.
        if (set == "CP930" && expected.size() != text.size()) expected = text;
        // UTF8 and UTFE spell a character above U+FFFF as two halves. The plain conversion copies
        // them unchanged; with LXS_BINARY, UTF8 maps the pair and UTFE still does not, hence two
        // expectations.
        const bool is_two_halves = code > 0xFFFF && (set == "UTF8" || set == "UTFE");
        ASSERT_EQ(convert(locale, text, kExact | flag), is_two_halves ? text : expected) << set << " " << utf8(code);
        ASSERT_EQ(convert(locale, text, kExact | LXS_BINARY | flag), is_two_halves && set == "UTFE" ? text : expected)
            << set << " " << utf8(code);
      }
    }
  }
}

TEST(Case, IsFoldedAsUnicodeFoldsIt) {
  const std::vector<UChar32> cased = cased_characters();
  for (const std::string& set : shipped_sets()) {
    Locale locale{set};
    for (const UChar32 code : cased) {
      const std::string folded = utf8(icu::UnicodeString{code}.foldCase());
      // Folding can lengthen text, as ß becomes ss, so the set must hold the whole result as well
      // as the character.
      if (!locale.holds(utf8(code) + folded) || (code > 0xFFFF && (set == "UTF8" || set == "UTFE"))) continue;
      ASSERT_EQ(convert(locale, locale.encode(utf8(code)), kExact | LXS_CASE_FOLD), locale.encode(folded))
          << set << " " << utf8(code);
    }
  }
}

TEST(Case, BaseLettersAreTheSmallLettersOfTheDecomposition) {
  UErrorCode error = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(error);
  for (const char* set : {"AL32UTF8", "AL16UTF16"}) {
    Locale locale{set};
    // Ends before the Hangul syllables, which NFD would split into jamo; the conversion keeps them
    // whole, as the row with 한 in WorkedExamples shows.
    for (UChar32 code = 1; code < 0xAC00; ++code) {
      const icu::UnicodeString parts = nfd->normalize(icu::UnicodeString{code}, error);
      std::string expected;
      for (i32 at = 0; at < parts.length(); ++at) {
        // É decomposes to E and U+0301; the mark is dropped and E lowered, which gives e.
        if ((U_GET_GC_MASK(parts[at]) & U_GC_M_MASK) == 0) expected += utf8(u_tolower(parts[at]));
      }
      ASSERT_EQ(locale.decode(convert(locale, locale.encode(utf8(code)), kExact | LXS_BASE_LETTER)), expected) << code;
    }
  }
}

// Without kExact a NUL ends the text: US7ASCII copies and counts it, AL32UTF8 stops before it
// unless kTerminated is set. A mapped letter can outgrow its source: aɐ fits in 3 bytes, but Ɐ
// alone takes 3, so room 3 gets only A. In CP930 < and > are one byte each and the closing one
// needs its place: A<Ｂ> fills room 5 as 1 + 1 + 2 + 1, and room 6 still cannot take the next
// letter.
TEST(Case, WorkedExamples) {
  const struct {
    const char* set;
    std::string_view text;
    u32 flags;
    u64 room;
    std::string_view expected;
    u32 status;
    // For ā𐐨 in AL16UTF16, six bytes read are three 16-bit units, and the added NUL makes four
    // written.
    u64 consumed, characters_consumed, characters_written;
  } cases[] = {
      {"US7ASCII", "hello wORLD-foo 9bar", LXS_INITCAP, 64, "Hello World-Foo 9bar", 0, 20, 20, 20},
      {"US7ASCII", "abc\0def"sv, LXS_UPPER, 10, "ABC\0"sv, 0, 4, 4, 4},
      {"US7ASCII", "abcd", LXS_UPPER | kExact, 2, "AB", 6, 2, 2, 2},
      {"US7ASCII", "ab\0"sv, LXS_UPPER | kTerminated, 2, "AB", 6, 2, 2, 2},
      {"US7ASCII", "ab", LXS_UPPER, 0, "", 6, 0, 0, 0},
      {"US7ASCII", "ab", 0, 9, "", 0, 0, 0, 0},
      {"TIS-620", "aกb", LXS_INITCAP, 9, "Aกb", 0, 3, 3, 3},
      {"AL32UTF8", "aกb 2éÉ", LXS_INITCAP, 64, "AกB 2éé", 0, 11, 7, 7},
      {"AL32UTF8", "ab\0c"sv, LXS_UPPER, 9, "AB", 0, 2, 2, 2},
      {"AL32UTF8", "ab\0c"sv, LXS_UPPER | kTerminated, 9, "AB\0"sv, 0, 3, 3, 3},
      {"AL32UTF8", "ab\0"sv, LXS_UPPER | kTerminated, 2, "AB", 0, 2, 2, 2},
      {"AL32UTF8", "ab", LXS_UPPER | kTerminated, 9, "AB\0"sv, 0, 2, 2, 3},
      {"AL32UTF8", "aɐ", LXS_UPPER, 3, "A", 6, 1, 1, 1},
      {"GB18030", "éɐ éɐ", LXS_INITCAP, 64, "Éɐ Éɐ", 0, 13, 5, 5},
      {"AL16UTF16", "ā𐐨", LXS_UPPER | kTerminated, 9, "Ā𐐀\0"sv, 0, 6, 3, 4},
      {"AL16UTF16", "ab", LXS_UPPER, 3, "A", 6, 2, 1, 1},
      {"CP930", "<ａｂ>c", LXS_UPPER | kTerminated, 9, "<ＡＢ>C\0"sv, 0, 7, 3, 3},
      {"CP930", "a\0b"sv, LXS_UPPER, 9, "A\0B"sv, 0, 3, 3, 3},
      {"CP930", "a<ｂｃ>", LXS_UPPER, 5, "A<Ｂ>", 6, 4, 2, 2},
      {"CP930", "a<ｂｃ>", LXS_UPPER, 6, "A<Ｂ>", 6, 4, 2, 2},
      {"CP930", "a<ｂ>", LXS_UPPER | kTerminated, 4, "A\0"sv, 6, 2, 1, 1},
      {"ISO-8859-1", "Aß", LXS_CASE_FOLD, 2, "as", 6, 2, 2, 2},
      {"ISO-8859-1", "É\0É"sv, LXS_BASE_LETTER, 9, "e\0"sv, 0, 2, 2, 2},
      {"ISO-8859-1", "É\0É"sv, LXS_BASE_LETTER | kExact, 9, "e\0e"sv, 0, 3, 3, 3},
      {"ISO-8859-1", "É\0"sv, LXS_BASE_LETTER, 1, "e", 0, 1, 1, 1},
      {"AL32UTF8", "E\u0301한が", LXS_BASE_LETTER | LXS_CASE_FOLD, 9, "e한か", 0, 9, 4, 4},
      {"AL32UTF8", "ßÉa", LXS_CASE_FOLD, 3, "ss", 6, 2, 2, 2},
      {"AL16UTF16", "ß𐐀", LXS_CASE_FOLD, 7, "ss", 6, 2, 1, 2},
      {"CP930", "A<Ｂが>", LXS_BASE_LETTER, 9, "a<ｂか>", 0, 7, 3, 3},
      {"CP930", "A<Ｂ>", LXS_CASE_FOLD, 3, "a", 6, 2, 2, 2},
  };
  for (const auto& [set, text, flags, room, expected, status, consumed, characters_consumed, characters_written] :
       cases) {
    SCOPED_TRACE(set + " "s + text.data() + " in " + std::to_string(room));
    Locale locale{set};
    EXPECT_EQ(convert(locale, locale.spell(text), flags, room), locale.spell(expected));
    EXPECT_EQ(std::tuple(locale->status, locale->consumed, locale->chars_consumed, locale->chars_written),
              std::tuple(status, consumed, characters_consumed, characters_written));
    EXPECT_EQ(locale->written, locale.spell(expected).size());
  }
}

TEST(Case, InPiecesEqualsTheWholeAndEveryCutIsReported) {
  for (const std::string& set : shipped_sets()) {
    Locale locale{set};
    // Stops before 𐐨, because a piece could otherwise end between the halves of a pair.
    const std::string text = locale.encode(locale.held_part(kSample.substr(0, kSample.find("𐐨"))));
    for (const u32 flags : {LXS_UPPER, LXS_CASE_FOLD, LXS_BASE_LETTER}) {
      const std::string whole = convert(locale, text, kExact | flags, 256);
      // Four bytes are enough for a four-byte GB18030 character or a CP930 one between its shifts.
      for (u64 room = 4; room < 12; ++room) {
        lxmcur in;
        lxmcpen(text.data(), text.size(), &in, locale.handle(), locale.area());
        Output out{locale};
        // Each call continues where both cursors stand. A result of zero also ends the loop, and
        // text left behind then fails the comparison below.
        while (lxoCnvCase(out, room, &in, kAll, kExact | flags, locale.area()) != 0 && locale->status != LX_STATUS_OK) {
          ASSERT_LE(locale->written, room);
        }
        ASSERT_EQ(locale.decode(out.text()), locale.decode(whole)) << set << " in " << room;
      }
    }
  }
}

TEST(Case, CopiesHalfAPairAndLeavesACutCharacter) {
  Locale utf16{"AL16UTF16"};
  // 𐐨 is D801 DC28, and room for one unit takes D801 alone.
  EXPECT_EQ(convert(utf16, utf16.encode("𐐨"), LXS_UPPER, 2), "\xD8\x01");
  EXPECT_EQ(utf16->status, LX_STATUS_NO_ROOM);
  // The letter between the halves keeps them from forming a pair, so DC28 stays instead of
  // becoming DC00.
  EXPECT_EQ(convert(utf16, "\xD8\x01\0a\xDC\x28"sv, LXS_UPPER), "\xD8\x01\0A\xDC\x28"sv);
  Locale gb{"GB18030"};
  // 81 30 begins a four-byte character, which stays unread without an error.
  EXPECT_EQ(convert(gb, "a\x81\x30", LXS_UPPER), "A");
  EXPECT_EQ(std::tuple(gb->status, gb->consumed), std::tuple(0U, 1U));
}

TEST(Case, ShortcutsReportLess) {
  constexpr u32 kShortcut = LXS_BINARY | kExact;
  Locale latin{"ISO-8859-1"};
  // Planted first, because the single-byte shortcut leaves the status alone even when room 3 cuts
  // abcdef.
  latin->status = LX_STATUS_INCOMPLETE;
  EXPECT_EQ(convert(latin, "abcdef", kShortcut | LXS_UPPER, 3), "ABC");
  // Initcap wins where upper is given too, and without kExact the text ends behind the NUL.
  EXPECT_EQ(convert(latin, "aB c\0d"sv, LXS_BINARY | LXS_INITCAP | LXS_UPPER), "Ab C\0"sv);
  EXPECT_EQ(latin->status, LX_STATUS_INCOMPLETE);

  for (const char* set : {"AL32UTF8", "UTF8"}) {
    Locale locale{set};
    EXPECT_EQ(convert(locale, "abc", kShortcut | LXS_UPPER, 2), "AB");
    EXPECT_EQ(std::tuple(locale->status, locale->written), std::tuple(6U, 2U));
    // The NUL separates words, so the é behind it becomes a capital too. The two bytes of a cut
    // character are dropped with the status still OK.
    EXPECT_EQ(convert(locale, "é\0éÉ\xE6\x97"sv, kShortcut | LXS_INITCAP), "É\0Éé"sv);
    EXPECT_EQ(locale->status, LX_STATUS_OK);
    EXPECT_EQ(convert(locale, "a\xED\xA0\x81", kShortcut | LXS_UPPER), "A\xED\xA0\x81");
    // Upper and lower together give no result at all.
    EXPECT_EQ(convert(locale, "a", kShortcut | LXS_UPPER | LXS_LOWER), "");
    EXPECT_EQ(locale->status, LX_STATUS_NO_MAPPING);
  }
}

TEST(Case, SingleBytesMayOverlap) {
  Locale latin{"ISO-8859-1"};
  u8 text[] = "abc.";
  // The target lies one byte past the source. A plain forward loop would read its own output and
  // give aAAA, so source bytes must be read before they are overwritten.
  EXPECT_EQ(lxsCnvSimple(text + 1, text, 3, kExact | LXS_UPPER, latin.handle(), latin.area()), text + 1);
  EXPECT_STREQ(reinterpret_cast<char*>(text), "aABC");
}

TEST(Case, UpperCopyTakesTheTerminatorOfEverySet) {
  for (const std::string& set : shipped_sets()) {
    Locale locale{set};
    for (const std::string& sample : {""s, locale.held_part("abc 一 Привет 𠀋 日本")}) {
      const std::string text = locale.encode(sample + '\0');
      Output out{locale};
      // No length is passed: the copy must find the NUL in the set's own width, two bytes in
      // AL16UTF16, and consumed includes it.
      EXPECT_EQ(out.first(lxsbcpu(out.data(), bytes(text), locale.handle(), locale.area())),
                locale.encode(capitals(sample) + '\0'))
          << set;
      EXPECT_EQ(locale->consumed, text.size()) << set;
    }
  }
}

TEST(Case, OfOneMultibyteCharacterMayChangeItsLength) {
  Locale unicode{"AL32UTF8"};
  Output out{unicode, 4};
  EXPECT_EQ(out.first(lxpmmup(unicode.charset(), out.data(), bytes("ɐ"), 2)), "Ɐ");
  // Works in place on the result of the call before, so the order matters: three bytes of Ɐ shrink
  // to two.
  EXPECT_EQ(out.first(lxpmmlo(unicode.charset(), out.data(), out.data(), 3)), "ɐ");
  EXPECT_EQ(out.first(lxpmmlo(unicode.charset(), out.data(), bytes("日"), 3)), "日");
}

}  // namespace
}  // namespace vornik::test
