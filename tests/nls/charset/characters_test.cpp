// The questions about one character, and the per-character converters.

#include "lxo.h"
#include "lxs.h"
#include "nls/env/cursor.h"
#include "tests/nls/charset/conversion_fixture.h"

namespace vornik::test {
namespace {

using Characters = ConversionTest;

TEST_F(Characters, LengthsKeepPairsTogetherAsFarAsTheyCanSee) {
  const struct {
    std::string set, text;
    u32 flags, length;
  } kCases[] = {
      {"UTF8", "\xED\xA0\x80\xED\xB0", 0, 6},
      {"UTF8", "\xED\xA0\x80\xED", 0, 3},
      {"UTF8", "\xED\xA0", 1, 6},
      {"AL16UTF16", "\xD8\x01\xDC", 0, 4},
      {"AL16UTF16", "\xD8\x01\xDC", 1, 2},
      {"2002", "\x01\xD8\x01\xDC", 0, 4},
      {"2002", "\x01\xD8\x01", 0, 2},
      {"2002", "\x01\xD8", 1, 4},
      {"GB18030", "\x81\x30", 0, 4},
      {"GB18030", "\x81", 0, 2},
      {"AL32UTF8", "\xF8", 0, 1},
      {"1000", "a", 0, 2},
  };
  for (const auto& [name, text, flags, length] : kCases) {
    EXPECT_EQ(lxcgbgwt(set(name), place("", text), text.size(), flags), length) << name << testing::PrintToString(text);
  }
  EXPECT_EQ(lxcgbgwt3(set("GBK")->classes, bytes_of("\x81\x39"), 2), 4);
}

TEST_F(Characters, DecodersRefuseMalformedBytes) {
  const struct {
    decltype(&lxcsm2ux) decoder;
    std::string set, text;
    u32 value;
  } kCases[] = {
      {lxcsm2uAL32UTF8, "AL32UTF8", "\xF0\x90\x80\x80", 0xD800DC00},
      {lxcsm2uAL32UTF8, "AL32UTF8", "\xF4\x90\x80\x80", 0xFFFD},
      {lxcsm2uAL32UTF8, "AL32UTF8", "\xF9\x80\x80\x80", 0xFFFD},
      {lxcsm2uAL32UTF8, "AL32UTF8", "\xFC\x80\x80\x80", 0xFFFD},
      {lxcsm2uAL32UTF8, "AL32UTF8", "\xE0\x90\x80\x80", 0xFFFD},
      {lxcsm2uAL32UTF8, "AL32UTF8", "\xC1\x80\x80\x80", 0xFFFD},
      {lxcsm2uAL32UTF8, "AL32UTF8", "\x41\x80\x80\x80", 0xFFFD},
      {lxcsm2uAL32UTF8, "AL32UTF8", "\x91\x80\x80\x80", 0xFFFD},
      {lxcsm2uAL32UTF8, "AL32UTF8", "\xF5\x80\x80\x80", 0xFFFD},
      {lxcsm2uAL32UTF8, "AL32UTF8", "\xF0\x8F\xBF\xBF", 0xFFFD},
      {lxcsm2uAL32UTF8, "AL32UTF8", "\xED\xA0\x80", 0xFFFD},
      {lxcsm2uAL32UTF8, "AL32UTF8", "\xC0\x80", 0},
      {lxcsm2uUTF8, "UTF8", "\xED\xA0\x80", 0xD800},
      {lxcsm2uUTF8, "UTF8", "\xED\xA0\x80\xED\xB0\x80", 0xD800DC00},
      {lxcsm2uUTF8, "UTF8", "\xED\xA0\x41\xED\xB0\x42", 0xFFFD},
      {lxcsm2uUTF8, "UTF8", "M @]0@", 0xFFFD},
      {lxcsm2uUTF8, "UTF8", "\xED\xB0\x80\xED\xA0\x80", 0xFFFD},
      // Never a byte past the count.
      {lxcsm2uUTF8, "UTF8", "\xED\xA0\x80\xED", 0xFFFD},
      {lxcsm2uAL32UTF8, "AL32UTF8", "\xF0", 0xFFFD},
      {lxcsm2uUTFE, "UTFE", "\xDD", 0xFFFD},
      {lxcsm2uAL16UTF16, "AL16UTF16", "\xD8\x01\xDC", 0xFFFD},
      {lxcsm2uAL16UTF16LE, "2002", "\x01", 0xFFFD},
      {lxcsm2uUTFE, "UTFE", "\xDD\x73\x73\xC1", 0xFFFD},
      {lxcsm2uAL16UTF16LE, "2002", "\x01\xD8\x02\xDC", 0xD801DC02},
      {lxcsm2uGB18030, "GB18030", "\x84\x31\xA4\x39", 0xFFFF},
      {lxcsm2uGB18030, "GB18030", "\x84\x31\xA5\x30", 0xFFFD},
      {lxcgbt2u, "GB18030", "\x81\x35\xF4\x37", 0x1E3F},
      {lxcsm2ux, "SHIFT-JIS", "\x88\x20", 0xFFFD},
      {lxcsm2ux, "EUC-JP", "\xB0\xA1\xA1", 0xFFFD},
      {lxcsm2ux, "AL32UTF8", "\xE3\x90\x80", 0xFFFD},
      {lxcsm2ux, "1000", "ab", 0xFFFD},
      {lxcsm2uUTF32, "SHIFT-JIS", "\x88\x9F", 0x4E9C},
  };
  for (const auto& [decoder, name, text, value] : kCases) {
    EXPECT_EQ(decoder(set(name), place("", text), text.size()), value) << name << testing::PrintToString(text);
  }
}

TEST_F(Characters, EncodersMarkExactlyTheReplacements) {
  const struct {
    decltype(&lxcsu2mx) encoder;
    std::string set;
    u32 value, mode;
    Outcome expected;
  } kCases[] = {
      {lxcsu2mAL32UTF8, "AL32UTF8", 0xD800, 0, {"\xEF\xBF\xBD", 0, kLossy}},
      {lxcsu2mAL32UTF8, "AL32UTF8", 0xFFFD, 0, {"\xEF\xBF\xBD", 0, kLossy}},
      {lxcsu2mAL16UTF16, "AL16UTF16", 0xD801, 0, {"\xD8\x01"}},
      {lxcsu2mUTF8, "UTF8", 0xD800DC00, 0, {"\xED\xA0\x80\xED\xB0\x80"}},
      {lxcsu2mUTFE, "UTFE", 0xD800DC00, 0, {"\xDD\x73\x73\x71", 0, kLossy}},
      {lxcsu2mGB18030, "GB18030", 0xDBFFDFFF, 0, {"\xE3\x32\x9A\x35"}},
      {lxcsu2mx, "1000", 'a', 0, {"", LX_STATUS_NO_CHARSET}},
      {lxcsu2mx, "US7ASCII", '?', 0, {"?"}},
      {lxcsu2mx, "US7ASCII", 0xE9, 0, {"e"}},
      {lxcsu2mx, "US7ASCII", 0xC4, 0, {"?", 0, kLossy}},
      {lxcsu2mx, "SHIFT-JIS", 0xE9, 0, {"?", 0, kLossy}},
      {lxcsu2mx, "SHIFT-JIS", 0xE9, 2, {"\x81\x48", 0, kLossy}},
      {lxcsu2mx, "SHIFT-JIS", 0xAC00, 0, {"\x81\x48", 0, kLossy}},
      {lxcsu2mx, "SHIFT-JIS", 0xAC00, 0x101, {"?", 0, kLossy}},
      {lxcsu2mUTF32, "EUC-TW", 0x12345, 2, {"\xA1\xA9", 0, kLossy}},
      {lxcgbu2t, "CNS-11643", 0x4E00, 0, {"\x8E\xA1\xC4\xA1"}},
  };
  for (const auto& [encoder, name, value, mode, expected] : kCases) {
    const lxcsobj* cs = set(name);
    u8* out = room("", LXCS_MAX_CHAR_BYTES);
    nls->status = nls->lossy = 0;
    EXPECT_EQ(outcome(out, encoder(cs, out, value, mode, nls)), expected) << name << ' ' << value;
  }
}

TEST_F(Characters, SurrogatePairsHaveTypes) {
  const lxcsobj* cs = set("AL16UTF16");
  EXPECT_EQ(lxcgbgmt(cs, place("", "\xD8\x01\xDC\x01"), 4), LXCS_CLASS_LETTER | LXCS_CLASS_UPPER);
  EXPECT_EQ(lxcgbgmt(cs, place("", "\xD8\x04\xDC\x66"), 4), LXCS_CLASS_DIGIT);
  EXPECT_EQ(lxcgbgmt(cs, place("", "\xD8\x40\xDC\x21"), 4), LXCS_CLASS_LETTER | LXCS_CLASS_WIDE);
  EXPECT_EQ(lxcgbgmt(cs, place("", "\x00\x41"s), 2), lxcsgmc(cs, place("", "\x00\x41"s)));
}

TEST_F(Characters, AskedAboutOneCharacterReadNoFurther) {
  // A lone half of a pair is one unit long, and the unit ends at a guard page.
  const u8* half = place("", "\xD8\x01");
  EXPECT_EQ(lxcgbgwt(set("AL16UTF16"), half, 2, 0), 2);
  EXPECT_EQ(lxcsgmc(set("AL16UTF16"), half), 0);
  lxcsgmw(set("AL16UTF16"), half);
  // Composite sets have no case tables: their characters keep their case.
  for (const std::string composite : {"HZ-GB-2312", "ISO-2022-JP", "ISO-2022-KR", "ISO-2022-CN"}) {
    const lxcsobj* cs = set(composite);
    u8 out[LXCS_MAX_CHAR_BYTES];
    for (const auto& convert : {lxpmmup, lxpmmlo}) {
      ASSERT_EQ(convert(cs, out, place("", "\xB0\xA1"), 2), 2) << composite;
      EXPECT_EQ(std::string(out, out + 2), "\xB0\xA1") << composite;
    }
    EXPECT_EQ(lxcsmup(cs, out, place("", "\xC1\xA1"), 2), 2) << composite;
    EXPECT_EQ(lxcsgmc(cs, place("", "\xB0\xA1")), 0) << composite;
  }
}

TEST_F(Characters, ShippedAsciiHasTheTablesOfTheBuiltInOne) {
  const auto tables = [](const void* cs) {
    return std::string(static_cast<const char*>(cs) + offsetof(lxcsobj, id),
                       offsetof(lxcsobj, counts) - offsetof(lxcsobj, id));
  };
  EXPECT_EQ(tables(set("US7ASCII")), tables(std::addressof(lxdlchr)));
}

TEST_F(Characters, CaseOfCodes) {
  EXPECT_EQ(lxcswup(set("AL16UTF16"), 0xFF), 0x178U);
  EXPECT_EQ(lxcswlo(set("AL16UTF16"), 0xD801DC00), 0xD801DC28);
  EXPECT_EQ(lxcswup(set("AL32UTF8"), 0xC4B1), u32{'I'});
  EXPECT_EQ(lxcswup(set("ISO-8859-1"), 0xFF), 0xFFU);
  EXPECT_EQ(lxcswup(set("GB18030"), 0xA8A6), 0x81308737);
  EXPECT_EQ(lxcswlo(set("GB18030"), 0x81308737), 0xA8A6U);
  EXPECT_EQ(lxcswup(set("CP930"), 0x4281), 0x42C1U);
  EXPECT_EQ(lxcswup(set("2002"), 'a'), u32{'a'});
}

TEST_F(Characters, TwinsAndValues) {
  const lxcsobj* cs = set("SHIFT-JIS");
  u8 out[4];
  EXPECT_EQ(std::string(out, out + lxcss2m(cs, out, ' ')), "\x81\x40");
  EXPECT_EQ(lxcss2m(cs, out, '\n'), 0);
  EXPECT_EQ(lxcsm2s(cs, bytes_of("\x82\x60"), 2), 'A');
  EXPECT_EQ(lxcsm2s(cs, bytes_of("\x88\x9F"), 2), 0);
  EXPECT_EQ(lxcsugnv2(cs, bytes_of("7"), 1), INT64_MAX);
  EXPECT_EQ(lxcsugnv(set("AL16UTF16"), bytes_of("\x21\x82"), 2), 10000);
  EXPECT_EQ(lxcsugcm(cs, bytes_of("\x03\x01"), 2), 0);
}

TEST_F(Characters, SequencesSelectComponents) {
  const struct {
    std::string set, text;
    u8 mode;
    int component;
  } kCases[] = {
      {"9999", "\x1B", 0, 0},     {"9999", "\x1B$(D", 0, 6},  {"9999", "\x1B(X", 0, -1},  {"9998", "\x1BN", 1, 3},
      {"9999", "\x8E\xB1", 2, 5}, {"9999", "\xB0\xA1", 2, 2}, {"9998", "\x8E\xA1", 2, 2},
  };
  for (const auto& [name, text, mode, component] : kCases) {
    u8 index = 0;
    EXPECT_EQ(lx2seq(set(name), place("", text), &index, mode, text.size()) != 0 ? index : -1, component);
  }
  u16 id = 0;
  EXPECT_EQ(lxmatch(set("UTF8"), set("9998"), &id), 0U);
  EXPECT_EQ(lxmatch(set("GB2312"), set("9998"), &id), 1U);
  EXPECT_EQ(id, LXCS_ID_GB2312);
}

TEST_F(Characters, NamesMatchAsPrefixesInAnyCase) {
  for (const std::string name : {"ISO-8859-5", "AL32UTF8", "AL16UTF16", "GB18030", "CP930"}) {
    const lxhnd handle = nls.handle("." + name);
    const auto matched = [&](std::u16string_view text) {
      const std::string wanted = encode(u"Маx", name) + "\0\0"s;
      const std::string bytes = encode(text, name);
      const lxmcur text_cursor = nls.reader({reinterpret_cast<const char*>(place("", bytes)), bytes.size()}, handle);
      lxmcur name_cursor = nls.reader(wanted, handle);
      return lxipfx(&text_cursor, &name_cursor, set(name)->classes, nls);
    };
    EXPECT_EQ(matched(u"мАXimum"), 3U) << name;
    EXPECT_EQ(matched(u"мА"), 0U) << name;
    EXPECT_EQ(matched(u"миx"), 0U) << name;
  }
}

/** lxipfx by its general steps alone, for a UTF-8 text: every character lowered, compared and passed. */
u32 prefix_character_by_character(lxmcur rest, lxmcur* name, const u16* classes, lxglo* area) {
  u32 matched = 0;
  for (; name->current[0] != 0; ++matched) {
    if (nls::bytes_left(&rest) == 0 || rest.current[0] == 0) return 0;
    if (lxoCnvCh2Wide(&rest, LXS_LOWER, area) != lxoCnvCh2Wide(name, LXS_LOWER, area)) return 0;
    lxmfwtx(name, classes);
    if (lxmfwtx(&rest, classes) == 0) return 0;
  }
  return matched;
}

// Characters that the text and the name share byte for byte are passed without the general steps; the answer, the
// name's cursor and the area must come out as those steps leave them, for any bytes and any length of text.
TEST_F(Characters, NamePrefixesAnswerAsCharacterByCharacter) {
  const std::string_view pieces[] = {"a",        "A",    "m",  "M", "\xC3\xA9",     "\xC3\x89",         "\xC3",
                                     "\xFF",     "\x80", "\0", " ", "\xED\xA0\x80", "\xF0\x9F\x98\x80", "\xE2\x82",
                                     "\xC4\xB0", "i"};
  std::mt19937 random{22};
  const auto some = [&](size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
    return text;
  };
  for (const std::string set_name : {"AL32UTF8", "UTF8"}) {
    const lxhnd handle = nls.handle("." + set_name);
    const u16* classes = set(set_name)->classes;
    for (int round = 0; round < 3000; ++round) {
      std::string name = some(1 + random() % 6);
      name = name.substr(0, name.find('\0'));
      std::string text = random() % 2 == 0 ? name + some(random() % 3) : some(random() % 8);
      if (random() % 3 == 0 && !text.empty()) text[random() % text.size()] ^= static_cast<char>(0x20);
      const std::string terminated = name + "\0\0"s;
      for (u64 length = 0; length <= text.size(); ++length) {
        const lxmcur text_cursor = nls.reader({reinterpret_cast<const char*>(place("", text)), length}, handle);
        lxmcur fast = nls.reader(terminated, handle);
        lxmcur steps = fast;
        nls->status = 99;
        const u32 answer = lxipfx(&text_cursor, &fast, classes, nls);
        const auto area_after = std::tuple(nls->status, nls->lossy);
        nls->status = 99;
        const u32 by_steps = prefix_character_by_character(text_cursor, &steps, classes, nls);
        ASSERT_EQ(std::tuple(answer, fast.current - fast.start, area_after),
                  std::tuple(by_steps, steps.current - steps.start, std::tuple(nls->status, nls->lossy)))
            << set_name << " " << testing::PrintToString(name) << " " << testing::PrintToString(text) << " " << length;
      }
    }
  }
}

}  // namespace
}  // namespace vornik::test
