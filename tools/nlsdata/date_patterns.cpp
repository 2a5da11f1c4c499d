/*
 * Translates ICU date patterns into two other notations, format models and C's strftime formats.
 * One walker splits the pattern into fields and literal characters, and each public function
 * supplies how to write the two. Fields are looked up in a table by letter and repeat count.
 */
#include "tools/nlsdata/date_patterns.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace vornik::nlsdata {
namespace {

using Symbols = icu::DateFormatSymbols;

/** A field of a pattern: at least `count` repetitions of one of the letters. */
struct Field {
  std::u16string_view letters;
  i32 count;
  const char16_t* model;
  const char16_t* c;
};

// The first match wins, so for one letter the larger counts must come first: "MMM" fails the 4 of
// Month and takes Mon, and "MM" goes on to the numeric element.
constexpr auto kFields = std::to_array<Field>({
    {u"G", 1, u"AD", u""},
    {u"y", 1, u"YYYY", u"%Y"},
    {u"ML", 4, u"Month", u"%B"},
    {u"ML", 3, u"Mon", u"%b"},
    {u"ML", 1, u"MM", u"%m"},
    {u"d", 1, u"DD", u"%d"},
    {u"Ec", 4, u"Day", u"%A"},
    {u"Ec", 1, u"Dy", u"%a"},
    {u"aB", 1, u"AM", u"%p"},
    {u"hK", 1, u"HH", u"%I"},
    {u"H", 1, u"HH24", u"%H"},
    {u"m", 1, u"MI", u"%M"},
    {u"s", 1, u"SS", u"%S"},
});

const Field& field_of(char16_t letter, i32 count) {
  const auto* field = std::ranges::find_if(kFields, [&](const Field& candidate) {
    return candidate.letters.find(letter) != std::u16string_view::npos && count >= candidate.count;
  });
  require(field != kFields.end(), std::string("no format element for the pattern letter ") + static_cast<char>(letter));
  return *field;
}

// u_isalpha() alone would also accept letters beyond ASCII, which are literal text in a pattern.
bool is_ascii_letter(char16_t c) { return c < 0x80 && u_isalpha(c); }

/** Rewrites a pattern field by field and literal character by literal character. */
Text translate(const Text& raw_pattern, const auto& write_field, const auto& write_literal) {
  const Text pattern = tidied(raw_pattern);
  Text out;
  bool quoted = false;
  for (i32 i = 0; i < pattern.length();) {
    const char16_t c = pattern[i++];
    if (c == u'\'') {
      quoted = !quoted;
    } else if (quoted || !is_ascii_letter(c)) {
      out += write_literal(c);
    } else {
      i32 count = 1;
      // Reading past the end gives 0xFFFF in ICU, which matches no letter, so the loop stops
      // there.
      for (; pattern[i] == c; ++i) ++count;
      out += write_field(field_of(c, count));
    }
  }
  return out;
}

/** The case of a name element decides the case of the name, so it follows the locale's own spelling. */
Text spelt_as(const Field& field, const Symbols& symbols) {
  i32 count = 0;
  // January or Sunday serves as the sample. `count` is only there because ICU wants to return the
  // array's size.
  const Text& sample = field.letters[0] == u'M' ? symbols.getMonths(count)[0] : symbols.getWeekdays(count)[UCAL_SUNDAY];
  Text element = field.model;
  // A lower-case second letter marks the elements that print names: "Month" and "Dy" have one,
  // "MM" and "HH24" do not. A locale that writes "janvier" thus gets "month".
  const bool is_name = u_islower(element[1]);
  return is_name && u_islower(sample[0]) ? element.toLower(icu::Locale::getRoot()) : element;
}

Text quoted_if_needed(char16_t c) {
  const bool is_punctuation = std::u16string_view(u" ,-./:;").find(c) != std::u16string_view::npos;
  return is_punctuation ? Text(c) : Text(u'"') + c + u'"';
}

}  // namespace

Text format_model(const Text& pattern, const Symbols& symbols) {
  Text model = translate(
      pattern, [&](const Field& field) { return spelt_as(field, symbols); }, quoted_if_needed);
  // Literals are quoted one by one, so "d""e" becomes "de" once the quotes that meet are removed.
  return model.findAndReplace(u"\"\"", u"");
}

// The era has an empty C format and vanishes from the result.
Text c_format(const Text& pattern) {
  return translate(
      pattern, [](const Field& field) { return Text(field.c); }, [](char16_t c) { return c; });
}

}  // namespace vornik::nlsdata
