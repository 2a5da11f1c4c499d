// The English number words.

#include <algorithm>
#include <string_view>

#include "lxcs.h"
#include "lxstab.h"

namespace vornik::nls::text {
namespace {

/** Becomes a word record of whichever size its table has. */
struct Word {
  std::string_view text;
  // How many bytes of the text before it this word replaces when it is appended.
  u8 back_off = 0;

  template <class Record>
  requires requires(Record record) { record.back_off; }
  // Runs at compile time, so a word too long for the text array of its record fails to compile.
  consteval operator Record() const {
    Record record{static_cast<u8>(text.size()), back_off, {}};
    std::ranges::copy(text, record.text);
    return record;
  }
};

consteval Word operator""_word(const char* text, size_t length) { return {{text, length}}; }

/** An ending that replaces the last letters of its word. */
consteval Word replacing(std::string_view dropped, std::string_view text) {
  // Only the length of the dropped letters is kept; nothing compares them with the word that they
  // end.
  return {text, static_cast<u8>(dropped.size())};
}

constexpr Word kTh = "th"_word;
constexpr Word kIeth = replacing("y", "ieth");

constexpr lxsspelltens tens_patterns() {
  lxsspelltens patterns{};
  // Index 0 stands for 20. Round tens take the tens word alone, others add a hyphen and the ones:
  // index 22 is 42, "forty-two".
  for (size_t above_twenty = 0; lxsspellcodes & pattern : patterns.of)
    pattern = above_twenty++ % 10 == 0 ? lxsspellcodes{"P"} : lxsspellcodes{"P-A"};
  return patterns;
}

}  // namespace
}  // namespace vornik::nls::text

using namespace vornik::nls::text;

extern "C" {

// The index picks the row of every table below.
constinit const lxsspelllanguage lxsplang = {0, LXCS_ID_US7ASCII};
// No rule flags are set. The pattern turns 342 into "three hundred forty-two", without an "and".
constinit const lxsspellrule lxsplrl[] = {{0, {"A H N"}, " "_word, {LXS_NO_WORD, 0, {}}}};
// Digits to strip to reach each group; the last entry finds what lies beyond the millions.
constinit const i32 lxsplbr[][4] = {{0, 3, 6, 9}};
constinit const lxsword12 lxsplg[][2] = {{"thousand"_word, "million"_word}};
// Read only under LXS_RULE_INFLECTS, which English does not set.
constinit const lxsword8 lxsplx[][4] = {{}};
constinit const lxsword11 lxspl1[] = {"first"_word};
constinit const lxsword11 lxsplh[] = {"hundred"_word};
constinit const lxsword6 lxsplh2[] = {{}};
constinit const lxsword7 lxsplz[] = {"and"_word};

constinit const lxsword12 lxsplq[][19] = {{"one"_word, "two"_word, "three"_word, "four"_word, "five"_word, "six"_word,
                                           "seven"_word, "eight"_word, "nine"_word, "ten"_word, "eleven"_word,
                                           "twelve"_word, "thirteen"_word, "fourteen"_word, "fifteen"_word,
                                           "sixteen"_word, "seventeen"_word, "eighteen"_word, "nineteen"_word}};
constinit const lxsword19 lxsplp[][8] = {{"twenty"_word, "thirty"_word, "forty"_word, "fifty"_word, "sixty"_word,
                                          "seventy"_word, "eighty"_word, "ninety"_word}};
constinit const lxsspelltens lxsplr2[] = {tens_patterns()};

// Indexed by value - 1. Numbers that end in a ones word use the first nine, so 21 becomes
// "twenty-first".
constinit const lxsword9 lxsplod[][19] = {
    {replacing("one", "first"), replacing("two", "second"), replacing("ree", "ird"), kTh, replacing("ve", "fth"), kTh,
     kTh, "h"_word, replacing("e", "th"), kTh, kTh, replacing("ve", "fth"), kTh, kTh, kTh, kTh, kTh, kTh, kTh}};
constinit const lxsword7 lxsplop[][8] = {{kIeth, kIeth, kIeth, kIeth, kIeth, kIeth, kIeth, kIeth}};
constinit const lxsword7 lxsplog[][3] = {{kTh, kTh, kTh}};
// Indexed by the number itself, from 0 to 19; larger ones come here by their last digit.
constinit const lxsword6 lxsple2[][20] = {{kTh, "st"_word, "nd"_word, "rd"_word, kTh, kTh, kTh, kTh, kTh, kTh,
                                           kTh, kTh,       kTh,       kTh,       kTh, kTh, kTh, kTh, kTh, kTh}};

}  // extern "C"
