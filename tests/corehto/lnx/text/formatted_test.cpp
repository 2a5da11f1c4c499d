/*
 * Checks the way from a NUMBER through a format model to text and back. A Speaker is opened for a
 * language and character set; it compiles models, formats numbers under them and parses text,
 * while a few tests call the library's own entry points directly. Tables pin down exact counts,
 * texts and refusals first. Seeded random models and numbers then check that written text can be
 * read again, that two writers agree and that whatever is parsed is a well-formed NUMBER.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/corehto/lnx/text/speaker.h"

namespace vornik::test {
namespace {

// Width includes a column for the sign: 9,999,999.99 has 7 + 2 digits, two commas, a point and the
// sign, 13 in all. L reserves ten columns, which brings fm90G999d909L to 21. The minimums reach
// from the first 0 to the point and from the point to the last 0, so that model has 4 and 2 of its
// 5 and 3 digits.
TEST(FormatModel, CompilesToItsCounts) {
  const struct {
    std::string model;
    u32 flags;
    std::vector<int> counts;  // integer and fraction digits, width, the two minimums, then the groups
  } cases[] = {
      {"", 0x50080, {0, 0, 1, 0, 0}},
      {"9,999,999.99", 0x60080, {7, 2, 13, 0, 2, 1, 4}},
      {"fm90G999d909L", 0x880, {5, 3, 21, 4, 2, 0x82}},
      {"FM9V99", 0x1010080, {1, 2, 4, 0, 2}},
      {"099.9EEEEPT", 0xE00C0, {1, 1, 10, 1, 1}},
      {"SB9C99", 0x49188, {1, 2, 11, 0, 2}},
      {"95UMI", 0x950881, {2, 0, 13, 0, 0}},
      {"0xxX", 0x254080, {4, 0, 5, 4, 0}},
      {"rn", 0x46080, {0, 0, 15, 0, 0}},
      {"TME", 0x4000C0, {0, 0, 64, 0, 0}},
      {"eDate", 0x400B0, {0, 0, 8, 0, 0}},
  };
  // One set has one-byte and the other two-byte characters; the same expected values for both show
  // that counts are in characters, not bytes.
  for (const char* set : {".US7ASCII", ".AL16UTF16"}) {
    Speaker speaker{set};
    for (const auto& each : cases) {
      const lnxfmt f = speaker.compile(each.model);
      std::vector<int> counts{f.intdigits, f.fracdigits, f.width, f.minintdigits, f.minfracdigits};
      // A zero ends the list of groups. Each entry is the number of integer digits before a
      // separator, with the high bit set for G: 1 and 4 for 9,999,999 but 0x82 for 90G999.
      counts.insert(counts.end(), f.groups, std::ranges::find(f.groups, 0));
      EXPECT_EQ(u32{f.flags}, each.flags) << each.model;
      EXPECT_EQ(counts, each.counts) << each.model;
    }
  }
}

TEST(FormatModel, RefusesWhatCannotStandTogether) {
  Speaker speaker{".US7ASCII"};
  std::vector<std::string> models{"9G9.9",   "9,9D9",  ",9",   "9.9,9", "9.9.9", "EEEE", "9EEeE", "9EEE",
                                  "9,9EEEE", "9EEEE9", "959",  "95L9",  "9X",    "X9",   "XS",    "9RN",
                                  "RN9",     "TMX",    "TM99", "9FM",   "FMFM9", "F",    "SS",    "S9MI",
                                  "9MI9",    "9P",     "$9L",  "L9C",   "9,9C9", "BB9",  "9 9",   "dates"};
  models.insert(models.end(), {std::string(64, '9'), std::string(257, '9'), "9" + std::string(40, ',')});
  // The number 1 would fit any digit model, so ten # signs mean that the model itself was refused.
  // A value too wide gives as many # signs as the model has columns instead.
  for (const std::string& model : models) EXPECT_EQ(speaker.format(number("1"), model), "##########") << model;
  // The longest accepted run of separators, one fewer than the refused model above: one digit, 39
  // commas and the sign make 41 columns.
  EXPECT_EQ(speaker.compile("9" + std::string(39, ',')).width, 41);
}

TEST(FormattedOutput, ShowsEveryElementInEveryKindOfSet) {
  // Value, model and text. A final 5 rounds to steps of five in the last place: 1.23 under 9.95
  // gives 1.25, and 9.98 would need 10.00, which does not fit. V99 drops the point and shows 1.5
  // as 150. TM keeps 1e63 plain because it fills exactly 64 columns; the sign of STM would make
  // 65, so that one turns to an exponent.
  const std::array<std::string, 3> cases[] = {
      {"1234.5", "9,999.99", " 1,234.50"},
      {"1234.5", "FM9,999.99", "1,234.5"},
      {"234.5", "9G999D99", "   234.50"},
      {"5", "0,000", " 0,005"},
      {"-1234.5", "9999.99PR", "<1234.50>"},
      {"-5", "9PT", "(5)"},
      {"5", "9PT", " 5 "},
      {"1234.5", "9999.99MI", "1234.50 "},
      {"5", "S99", " +5"},
      {"-5", "99S", " 5-"},
      {"-5", "$99", " -$5"},
      {"123", "99", "###"},
      {"9.999", "9.99", "#####"},
      {"inf", "99", "###"},
      {"0.5", "9.99", "  .50"},
      {"0.005", "0.999", " 0.005"},
      {"-0.001", "9.99", "  .00"},
      {"0", "999", "   0"},
      {"0", "FM99.99", "0."},
      {"0", "B999", "    "},
      {"0.2", "FMB999", ""},
      {"1.5", "9V99", " 150"},
      {"0", "9.99EEEE", "   .00E+00"},
      {"9999", "9.99EEEE", "  1.00E+04"},
      {"-1e-100", "9.9EEEE", "-1.0E-100"},
      {"0.000123", "TM", ".000123"},
      {"0", "TM", "0"},
      {"1e125", "TM", "1E+125"},
      {"-120", "TME", "-1.2E+02"},
      {"1e63", "TM", "1" + std::string(63, '0')},
      {"1e63", "STM", "+1E+63"},
      {"1.23", "9.95", " 1.25"},
      {"-1.22", "9.95", "-1.20"},
      {"-1.28", "9.95", "-1.30"},
      {"9.98", "9.95", "#####"},
      {"0.02", "9.95", "  .00"},
      {"120", "995", " 120"},
      {"1.5", "FM9C99", "1USD5"},
      {"12", "L99", "          $12"},
      {"1994", "RN", "        MCMXCIV"},
      {"3999.4", "FMrn", "mmmcmxcix"},
      {"0", "RN", std::string(15, '#')},
      {"255", "0XXX", " 00FF"},
      {"10.5", "FMxx", "b"},
      {"256", "XX", "###"},
      {"-1", "XX", "###"},
      {"2451576", "date", "02/01/00"},
      {"2451576.5", "edate", "01/02/00"},
      {"0", "date", "########"},
  };
  for (const std::string& set : kSets) {
    Speaker speaker{set};
    for (const auto& [value, model, text] : cases) {
      // CP930 has katakana where other EBCDIC sets have small letters, and a yen sign for the dollar.
      if (set == ".CP930" && text.find_first_of("$b") != text.npos) continue;
      EXPECT_EQ(speaker.format(number(value), model), text) << set << " " << value << " " << model;
    }
  }
}

TEST(FormattedOutput, SpeaksTheHandlesLanguage) {
  EXPECT_EQ(Speaker{"GERMAN_GERMANY.AL32UTF8"}.format(number("1234.5"), "FM9G999D00L"), "1.234,50€");
  EXPECT_EQ(Speaker{"GERMAN_GERMANY.AL16UTF16"}.format(number("1"), "9L"), "        1€");
  EXPECT_EQ(Speaker{"TURKISH_TURKEY.ISO-8859-9"}.format(number("2"), "FMRN"), "II");

  Speaker shifted{"JAPANESE_JAPAN.CP930"};
  // CP930 switches to double-byte characters and back with shift codes, so the symbol is tried
  // both before and after the digits, where the shifts meet single-byte text on different sides.
  shifted.nls.set(shifted.handle, LX_ITEM_CURRENCY, shifted.encode("円"));
  for (const auto& [model, text] : {std::pair{"FML99", "円12"}, {"FM99L", "12円"}}) {
    EXPECT_EQ(shifted.format(number("12"), model), text);
    EXPECT_EQ(shifted.parse(text, model), number("12"));
  }
}

TEST(FormattedText, ModelsInEbcdicAreReadInTheirOwnCharactersAndStillInAscii) {
  for (const char* language : {"AMERICAN_AMERICA.CP037", "JAPANESE_JAPAN.CP930", "AMERICAN_AMERICA.UTFE"}) {
    Speaker speaker{language};
    // The same characters have different codes in the two spellings: the digit 9 is 0xF9 in EBCDIC
    // and 0x39 in ASCII. Both must give the same text.
    for (const std::string& model : {speaker.encode("9999.99"), std::string{"9999.99"}}) {
      // lnxnfn takes no length for the model, so a zero byte has to end it.
      const std::string terminated = model + '\0';
      u8 out[LNX_FORMAT_MAX_WIDTH];
      const NumberBytes n = number("1234.5");
      const i64 length =
          lnxnfn(n.data(), n.size(), reinterpret_cast<const u8*>(terminated.data()), out, &speaker.handle);
      EXPECT_EQ(speaker.decode(out, length), " 1234.50") << language;
    }
    EXPECT_EQ(speaker.parse("12.5-", "FM99D99MI"), number("-12.5")) << language;
    EXPECT_EQ(speaker.parse("1,234.50", "9G999D99"), number("1234.5")) << language;
  }
}

TEST(FormattedOutput, FrontEndsFindTheirOwnLanguageAndLeaveTheSharedAreaAlone) {
  // This is 1.5 followed by a zero byte, which is no digit, as digits are stored plus one. The
  // calls with the full size must still write 1.5; the array call below passes length 3 and leaves
  // the byte out.
  const NumberBytes n{193, 2, 51, 0};
  const auto* model = reinterpret_cast<const u8*>("9D9L");
  u8 out[32];
  EXPECT_EQ(std::string(out, out + lnxnfn(n.data(), n.size(), model, out, nullptr)), "          1.5$");

  Speaker german{"GERMAN_GERMANY.US7ASCII"};
  // A compiled model keeps D as an element, not as a character: the same format writes a comma
  // with the German handle and a point in the array call below. With neither handle nor area the
  // result is # signs over its four columns.
  const lnxfmt format = german.compile("9D9");
  EXPECT_EQ(std::string(out, out + lnxnft(n.data(), n.size(), &format, out, &german.handle)), " 1,5");
  EXPECT_EQ(std::string(out, out + lnxnftg(n.data(), n.size(), &format, out, nullptr, nullptr)), "####");

  // An unusual status is planted first, so that even a call that merely resets it would show up in
  // the byte comparison.
  german.nls->status = 77;
  const lxglo before = *german.nls.area();
  lnxnfn(n.data(), n.size(), model, out, &german.handle);
  EXPECT_EQ(std::memcmp(&before, german.nls.area(), sizeof before), 0);

  const u8* numbers[] = {nullptr, n.data()};
  const u16 lengths[] = {0, 3};
  const lnxfmt* formats[] = {nullptr, &format};
  u8* const outs[] = {nullptr, out};
  u16 written[] = {9, 9};
  // One byte serves both elements: the value 1 marks the first as null and leaves the second to be
  // formatted. The first has null pointers throughout, so it must be skipped entirely, and its
  // written length stays 9.
  const u8 first_is_null = 1;
  lnxnftgarr(numbers, lengths, formats, outs, written, nullptr, german.nls, 2, &first_is_null);
  EXPECT_EQ(std::string(out, out + written[1]), " 1.5");
  EXPECT_EQ(written[0], 9);
}

TEST(FormattedInput, MatchesTheModelOrFails) {
  // Text, model and value; a row without a value must be refused. Separators in a model bind the
  // text, so 1234 fails under 9,999, while 99 passes over commas wherever they stand. MI demands
  // its column, blank or sign, unless FM lifts that. Under 9.95 only steps of five are accepted in
  // the last place, so 1.23 fails but 1.25 and 1.2 pass.
  const std::array<std::string, 3> cases[] = {
      {" 1,234.50", "9,999.99", "1234.5"},
      {"234.5", "9,999.99", "234.5"},
      {"12,34.50", "9,999.99"},
      {"1234", "9,999"},
      {"1,2,", "99", "12"},
      {"1" + std::string(254, ','), "9", "1"},
      {std::string(255, '1'), "99"},
      {std::string(255, ' ') + "1", "9"},
      {"<12>", "99PR", "-12"},
      {" 12 ", "99PR", "12"},
      {"<12", "99PR"},
      {"12>", "99PR"},
      {"(5)", "9PT", "-5"},
      {"5 ", "9PT", "5"},
      {"12-", "99MI", "-12"},
      {"12+", "99MI", "12"},
      {"12 ", "99MI", "12"},
      {"12X", "99MI"},
      {"12", "99MI"},
      {"12", "FM99MI", "12"},
      {"+5", "S9", "5"},
      {"5", "S9"},
      {"+5", "9"},
      {"5-", "9S", "-5"},
      {"-", "9"},
      {"5", "00"},
      {"1.234", "9.99"},
      {"    ", "B999", "0"},
      {"   ", "B999"},
      {"", "FMB999", "0"},
      {" ", "FMB999"},
      {"1.23E+03", "9.99EEEE", "1230"},
      {"1.23E", "9.99EEEE"},
      {"1E2E3", "9EEEE"},
      {"E2", "9EEEE"},
      {"-USD5", "C9", "-5"},
      {"USD", "C9", "0"},
      {"5USD", "9C", "5"},
      {"5US", "9C"},
      {"1USD50-", "9C99MI", "-1.5"},
      {"1USD5USD5", "9C99"},
      {"FF", "XX", "255"},
      {"-FF", "XX"},
      {"F.", "XX"},
      {"+0F", "S0X", "15"},
      {"-0F", "S0X"},
      {"1.25", "9.95", "1.25"},
      {"1.2", "9.95", "1.2"},
      {"1.23", "9.95"},
      {"1", "TM"},
      {"I", "RN"},
      {"1", "9V"},
  };
  for (const std::string& set : kSets) {
    Speaker speaker{set};
    for (const auto& [text, model, value] : cases) {
      // The limit of 255 is in bytes: a digit with 254 commas is read in a one-byte set but
      // refused in a two-byte set, where it takes 510.
      const bool accepted = !value.empty() && text.size() * speaker.unit <= 255;
      EXPECT_EQ(speaker.parse(text, model), accepted ? std::optional{number(value)} : std::nullopt)
          << set << " " << text << " " << model;
    }
  }
  // Letter case is ignored for a leading currency code but not for a trailing one.
  EXPECT_EQ(Speaker{".US7ASCII"}.parse("usd5", "C9"), number("5"));
  EXPECT_EQ(Speaker{".US7ASCII"}.parse("5usd", "9C"), std::nullopt);
}

TEST(FormattedText, EveryTerritoryReadsBackWhatItWrites) {
  Nls nls;
  RandomNumbers random;
  for (const std::string& territory : nls.names(LX_OBJECT_TERRITORY)) {
    for (const char* set : {".AL32UTF8", ".AL16UTF16"}) {
      Speaker speaker{"AMERICAN_" + territory + set};
      for (const char* model : {"L999G999G990D9999", "FM999G999G990D9999U", "S999999990C0000", "999,999,990.9999MI"}) {
        // Exponents 0 to 3 keep the value from 1 to 10^8, within the nine integer digits of the
        // models, and rounding to 4 places matches their fractions. Nothing is lost in writing, so
        // the very same bytes must come back.
        const NumberBytes n = unary(lnxrou, random.next(0, 3), 4);
        const std::string text = speaker.format(n, model);
        EXPECT_EQ(speaker.parse(text, model), n) << territory << set << " " << model << " " << text;
      }
    }
  }
}

/** A model of the elements that read, in the order in which they may stand; many do not compile. */
std::string any_readable_model(RandomNumbers& random) {
  // Choices are equally likely, so a repeated empty string raises the odds of leaving an element
  // out.
  const auto pick = [&](std::initializer_list<const char*> choices) {
    return std::string{choices.begin()[random.between(0, static_cast<int>(choices.size()) - 1)]};
  };
  std::string model = pick({"", "", "FM"}) + pick({"", "", "", "S", "$", "L", "C", "U", "B"});
  if (random.between(0, 9) == 0) return model + pick({"X", "XXXX", "0XX", "xx"}) + pick({"", "S"});
  // Chosen once per model, because commas and G cannot be mixed. The point is still drawn
  // independently, so a model such as 9G9.9 can arise and is refused on compiling.
  const char* separator = random.between(0, 1) == 0 ? "," : "G";
  for (int i = random.between(0, 7); i > 0; --i) model += pick({"9", "9", "0", separator});
  model += pick({"", ".", "D", "L", "C"});
  for (int i = random.between(0, 4); i > 0; --i) model += pick({"9", "0"});
  return model + pick({"", "5"}) + pick({"", "", "EEEE"}) + pick({"", "", "MI", "PR", "PT", "S", "L", "C", "U"});
}

TEST(FormattedText, WhatAnyModelWritesItReadsBack) {
  RandomNumbers random;
  for (const char* language : {"AMERICAN_AMERICA.US7ASCII", "GERMAN_GERMANY.AL16UTF16", "AMERICAN_AMERICA.CP037",
                               "JAPANESE_JAPAN.ISO-2022-JP", "FRENCH_FRANCE.AL32UTF8"}) {
    Speaker speaker{language};
    int round_trips = 0;
    while (round_trips < 4000) {
      const std::string model = any_readable_model(random);
      // A model without digits writes nothing but zero, as blanks or signs, and reads nothing.
      if (model.find_first_of("905Xx") == std::string::npos) continue;
      if ((speaker.compile(model).flags & LNX_FORMAT_VALID) == 0) continue;
      // Values from 10^-8 up to 10^8 reach both ends of the short models: some vanish in rounding,
      // others overflow.
      const NumberBytes n = random.between(0, 9) == 0 ? number("0") : random.next(-4, 3);
      const std::string text = speaker.format(n, model);
      // Skips overflow, shown as # signs, and also empty text, for which the search finds nothing
      // either.
      if (text.find_first_not_of('#') == std::string::npos) continue;
      // Only completed trips count, so refused models and overflows do not thin out the test.
      ++round_trips;
      const std::optional<NumberBytes> read = speaker.parse(text, model);
      ASSERT_TRUE(read.has_value()) << language << " " << model << " \"" << text << "\"";
      // Compares texts, not numbers, since writing may round: 1.234 under 9.99 gives 1.23, which
      // reads as 1.23 and must write the same again.
      ASSERT_EQ(speaker.format(*read, model), text) << language << " " << model;
    }
  }
}

// Text of AL16UTF16 is made by the general writer, and so is text under STM; TM otherwise writes the plain numeral.
TEST(FormattedOutput, MinimalTextIsTheGeneralWritersWhateverTheRoad) {
  RandomNumbers random;
  for (const char* language : {"AMERICAN_AMERICA", "GERMAN_GERMANY"}) {
    Speaker direct{std::string{language} + ".AL32UTF8"};
    Speaker general{std::string{language} + ".AL16UTF16"};
    for (int i = 0; i < 20000; ++i) {
      // A third of the numbers span the whole range, where exponents are needed; the others stay
      // nearer to 1, where the plain numeral is more common.
      NumberBytes n = i % 100 == 0 ? kZeroNumber : random.next(i % 3 == 0 ? -65 : -25, i % 3 == 0 ? 62 : 25);
      // Every seventh number gets a random byte, perhaps the first, so the writers must agree on
      // malformed numbers too. The next line adds a trailing zero byte to some, unless the length
      // is already at its maximum.
      if (i % 7 == 0) n[random.between(0, static_cast<int>(n.size()) - 1)] = random.between(0, 255);
      if (i % 11 == 0) n.resize(std::min<size_t>(n.size() + 1, LNX_MAX_LENGTH), 0);
      const std::string text = direct.format(n, "TM");
      ASSERT_EQ(text, general.format(n, "TM")) << testing::PrintToString(n);
      const std::string signed_text = direct.format(n, "STM");
      // The sign of STM takes a column, so it can turn to an exponent where TM is still plain. The
      // digits are compared only when both are plain and there was no overflow.
      if (text.find('E') == std::string::npos && signed_text.find('E') == std::string::npos && text[0] != '#') {
        ASSERT_EQ(text, signed_text[0] == '+' ? signed_text.substr(1) : signed_text) << testing::PrintToString(n);
      }
    }
  }
}

TEST(FormattedText, AnyModelAndAnyTextStayInsideTheirBuffers) {
  // Here elements come in any order, so many models are refused and their # signs go on to the
  // parser as text.
  const std::string elements[] = {"9", "9", "0", "999", ",", ".",  "G",  "D",  "V",    "S",  "B", "$",
                                  "L", "C", "U", "5",   "X", "FM", "MI", "PR", "EEEE", "TM", "RN"};
  RandomNumbers random;
  for (const char* language : {"GERMAN_GERMANY.AL16UTF16", "JAPANESE_JAPAN.CP930", "RUSSIAN_RUSSIA.AL32UTF8"}) {
    Speaker speaker{language};
    for (int round = 0; round < 5000; ++round) {
      std::string model;
      for (int i = random.between(0, 5); i > 0; --i) model += elements[random.between(0, std::size(elements) - 1)];
      std::string text = speaker.format(round % 4 == 0 ? random.next() : random.next(-2, 1), model);
      // Odd rounds drop the last byte, which may cut a sign, a currency symbol or a multibyte
      // character in half. For empty text the count wraps around, and substr simply returns the
      // empty string.
      const std::optional<NumberBytes> n = speaker.parse(text.substr(0, text.size() - round % 2), model);
      // Refusal is a fine outcome; a number that is returned must pass lnxchk, whatever its value.
      ASSERT_TRUE(!n || lnxchk(n->data(), n->size()) == 1) << model << " " << text;
    }
  }
}

}  // namespace
}  // namespace vornik::test
