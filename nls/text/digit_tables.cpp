// The digits of ASCII-based and EBCDIC-based character sets, and the roman numerals.

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "lxstab.h"
#include "nls/text/roman_numerals.h"

namespace vornik::nls::text {
namespace {

// Computes at compile time the tables that number conversion looks up, from a few start bytes,
// patterns and element lists. digits() maps a value to its byte, and values() inverts that,
// calling digits() for the letters so that the two agree. For roman numbers, roman_digits() spells
// decimal digits place by place for writing, while roman_letters() and roman_numerals() sort
// elements into groups by first character for reading. The constants with C linkage at the end
// hold the results.
constexpr u8 kDecimalDigits = 10;

// Where the runs of digits and of the letters a to f start.
constexpr u8 kEbcdicZero = 0xF0;
constexpr u8 kEbcdicSmallA = 0x81;
constexpr u8 kEbcdicCapitalA = 0xC1;
constexpr u8 kKatakanaSmallA = 0x62;

constexpr lxsdigits digits(u8 zero, u8 letter_a) {
  lxsdigits table{};
  for (u8 value = 0; u8 & digit : table.of_value) {
    // Value 13 with small EBCDIC letters is 0x81 + 13 - 10 = 0x84.
    digit = static_cast<u8>(value < kDecimalDigits ? zero + value : letter_a + value - kDecimalDigits);
    ++value;
  }
  return table;
}

constexpr lxsdigitvalues values(u8 zero, std::initializer_list<u8> letters_a = {}) {
  lxsdigitvalues table{};
  // Bytes not set below stay LXS_NO_DIGIT, so without letters_a the table rejects a to f.
  std::ranges::fill(table.of_byte, LXS_NO_DIGIT);
  for (u8 value = 0; value < kDecimalDigits; ++value) table.of_byte[zero + value] = value;
  for (const u8 letter_a : letters_a) {
    for (u8 value = 0; const u8 digit : digits(zero, letter_a).of_value) table.of_byte[digit] = value++;
  }
  return table;
}

using Numeral = std::u16string_view;

// The text has at most four characters. The count is the caller's choice: the writing tables store
// the length of the text, the reading tables the number of characters after the first. A value of
// 0 marks a free row for append().
constexpr lxsromanrow row(Numeral text, size_t count, i32 value = 0, u16 padding = 0) {
  lxsromanrow result{static_cast<i32>(count), {padding, padding, padding, padding}, value};
  std::ranges::copy(text, result.text);
  return result;
}

/** Every place spells its digits alike, out of its one, its five and the next place's one. */
constexpr lxsromandigits roman_digits(Numeral letters) {
  // In a pattern 0, 1 and 2 stand for the one, the five and the next place's one. Digit 9 in the
  // tens is 02, which picks letters[2] and letters[4], x and c.
  constexpr std::string_view kPatterns[] = {"", "0", "00", "000", "01", "1", "10", "100", "1000", "02"};
  constexpr size_t kLargestThousands = 3;
  lxsromandigits table{};
  for (size_t digit = 0; digit < kDecimalDigits; ++digit) {
    for (size_t place = 0; place < LXS_ROMAN_PLACES; ++place) {
      lxsromanrow& written = table.of[digit][place] = row({}, 0, 0, ' ');
      // The thousands have a letter for their one only; 4 would need letters[7], past the seven
      // given, so the larger digits keep a blank row with count 0.
      if (place == LXS_ROMAN_PLACES - 1 && digit > kLargestThousands) continue;
      for (const char letter : kPatterns[digit])
        written.text[written.count++] = letters[2 * place + static_cast<size_t>(letter - '0')];
    }
  }
  return table;
}

/** The ones have a character each. */
constexpr lxsromandigits unicode_roman_digits() {
  lxsromandigits table = roman_digits(u"ⅰⅴⅹⅼⅽⅾⅿ");
  for (u16 digit = 1; digit < kDecimalDigits; ++digit) {
    const char16_t numeral = small_numeral(digit);
    // Puts one character in place of a spelling, so 8 has count 1 instead of 4; the higher places
    // keep their spellings.
    table.of[digit][0] = row({&numeral, 1}, 1, 0, ' ');
  }
  return table;
}

struct Element {
  Numeral text;
  i32 value;
};

// Grouped by first letter; an element comes before those that it starts with.
constexpr Element kElements[] = {
    {u"ccc", 300},  {u"cc", 200},  {u"cd", 400},  {u"cm", 900},  {u"c", 100},   //
    {u"dccc", 800}, {u"dcc", 700}, {u"dc", 600},  {u"d", 500},                  //
    {u"iii", 3},    {u"ii", 2},    {u"iv", 4},    {u"ix", 9},    {u"i", 1},     //
    {u"lxxx", 80},  {u"lxx", 70},  {u"lx", 60},   {u"l", 50},                   //
    {u"mmm", 3000}, {u"mm", 2000}, {u"mↁ", 4000}, {u"mↂ", 9000}, {u"m", 1000},  //
    {u"viii", 8},   {u"vii", 7},   {u"vi", 6},    {u"v", 5},                    //
    {u"xxx", 30},   {u"xx", 20},   {u"xl", 40},   {u"xc", 90},   {u"x", 10},
};

// These start with characters that kLetters lacks, so they cannot be derived from kElements, and
// both cases of the thousand are listed.
constexpr Element kLargeElements[] = {{u"ↁⅯⅯⅯ", 8000}, {u"ↁⅯⅯ", 7000}, {u"ↁⅯ", 6000},   {u"ↁⅿⅿⅿ", 8000},
                                      {u"ↁⅿⅿ", 7000},  {u"ↁⅿ", 6000},  {u"ↂↂↂ", 30000}, {u"ↂↂ", 20000}};

// A letter's index here is its group number and its position in each replacement alphabet, so the
// orders must match.
constexpr Numeral kLetters = u"cdilmvx";

/** A row with the letters of kLetters replaced by those of another alphabet. */
constexpr lxsromanrow transliterated(lxsromanrow source, Numeral alphabet) {
  for (u16& character : source.text) {
    if (const size_t letter = kLetters.find(character); letter != Numeral::npos) character = alphabet[letter];
  }
  return source;
}

// Keeps the order of arrival, so longer elements stay ahead of their own beginnings. Needs a free
// row in the group and an element whose value is not 0.
constexpr void append(lxsromanrow* group, const lxsromanrow& element) {
  while (group->value != 0) ++group;
  *group = element;
}

constexpr lxsromanletters roman_letters() {
  lxsromanletters table{};
  for (const auto& [text, value] : kElements) {
    const size_t group = kLetters.find(text[0]);
    const lxsromanrow element = row(text, text.size() - 1, value);
    append(table.groups[group], element);
    // Capitals fill the second seven groups: dcc goes to group 1 and DCC to group 8.
    append(table.groups[kLetters.size() + group], transliterated(element, u"CDILMVX"));
  }
  return table;
}

/** A lone numeral has no row: its value is in the character set. */
constexpr lxsromannumerals roman_numerals() {
  lxsromannumerals table{};
  for (const Numeral alphabet : {u"ⅭⅮⅠⅬⅯⅤⅩ", u"ⅽⅾⅰⅼⅿⅴⅹ"}) {
    for (const auto& [text, value] : kElements) {
      if (text.size() == 1) continue;
      // The group already tells the first character, so the row holds only the rest: ⅾⅽⅽ is kept
      // as ⅽⅽ with count 2 and value 700.
      append(table.groups[alphabet[kLetters.find(text[0])] - kFirstNumeral],
             transliterated(row(text.substr(1), text.size() - 1, value), alphabet));
    }
  }
  for (const auto& [text, value] : kLargeElements)
    append(table.groups[text[0] - kFirstNumeral], row(text.substr(1), text.size() - 1, value));
  return table;
}

// Three thousands are the most that the place tables spell, so the last number is mmmcmxcix.
constexpr i32 kLargestRoman = 3999;

}  // namespace
}  // namespace vornik::nls::text

using namespace vornik::nls::text;

extern "C" {

constinit const lxsdigits lxscnvinIntToASCIITbl = digits('0', 'a');
constinit const lxsdigits lxscnvinIntToASCIITbu = digits('0', 'A');
constinit const lxsdigits lxscnvinIntToEBCDICTbl = digits(kEbcdicZero, kEbcdicSmallA);
constinit const lxsdigits lxscnvinIntToEBCDICTbu = digits(kEbcdicZero, kEbcdicCapitalA);
constinit const lxsdigits lxscnvinIntToEBCDICTbls = digits(kEbcdicZero, kKatakanaSmallA);

constinit const lxsdigitvalues lxppCodeDecToIntASCIITbl = values('0');
constinit const lxsdigitvalues lxppCodeHexToIntASCIITbl = values('0', {'a', 'A'});
constinit const lxsdigitvalues lxppCodeDecToIntEBCDICTbl = values(kEbcdicZero);
constinit const lxsdigitvalues lxppCodeHexToIntEBCDICTbl = values(kEbcdicZero, {kEbcdicSmallA, kEbcdicCapitalA});
constinit const lxsdigitvalues lxppCodeHexToIntEBCDICTblSpec = values(kEbcdicZero, {kKatakanaSmallA, kEbcdicCapitalA});

constinit const lxsromandigits lxppToNumStrRomTbl = roman_digits(u"ivxlcdm");
constinit const lxsromandigits lxppToNumStrUnicodeRomanTbl = unicode_roman_digits();
constinit const lxsromannotation lxppToNumStrIdx[2] = {
    {1, kLargestRoman, LXS_ROMAN_PLACES, 0, &lxppToNumStrRomTbl},
    {1, kLargestRoman, LXS_ROMAN_PLACES, 0, &lxppToNumStrUnicodeRomanTbl},
};

constinit const lxsromanletters lxppFrNumStrRomTbl = roman_letters();
// Counts the rows of all groups together, not bytes.
constinit const i32 lxppFrNumStrRomTblLen = sizeof(lxsromanletters) / sizeof(lxsromanrow);
constinit const i32 lxppFrNumStrRomTblWid = LXS_ROMAN_LETTER_ROWS;
constinit const lxsromannumerals lxppFrNumStrUnicodeRomTbl = roman_numerals();
constinit const i32 lxppFrNumStrUnicodeRomTblWid = LXS_ROMAN_NUMERAL_ROWS;

}  // extern "C"
