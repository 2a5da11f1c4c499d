// The Canadian French key: the letters, their accents from last to first, their cases, a zero, and then the place and
// weight of each other character.

#include <array>
#include <string_view>

#include "lxsftab.h"
#include "nls/collation/coded/key_text.h"
#include "src/support/exported_table.h"

namespace vornik::nls {
namespace {

constexpr u16 kLatin1 = 31;

// The secondary weights. No separator stands between the first three parts of a key: forms (7 to
// 10) lie below accents (15 to 25), and accents below every primary in use (32 and up). So when
// one text runs out of letters and the other goes on, the shorter one sorts first.
enum Accent : u8 {
  kPlain = 15,
  kVariant = 16,
  kLigature = 17,
  kAcute = 18,
  kGrave = 19,
  kCircumflex = 20,
  kRing = 21,
  kDiaeresis = 22,
  kTilde = 23,
  kStroke = 24,
  kCedilla = 25,
};

enum Form : u8 { kSmall = 7, kRaised = 9, kCapital = 10 };

struct AccentedLetters {
  Accent accent;
  std::u16string_view letters;
  std::string_view bases;
};

constexpr AccentedLetters kAccentedLetters[] = {
    {kVariant, u"ðþ", "dt"},
    {kLigature, u"æß", "as"},
    {kAcute, u"áéíóúý", "aeiouy"},
    {kGrave, u"àèìòù", "aeiou"},
    {kCircumflex, u"âêîôû", "aeiou"},
    {kRing, u"å", "a"},
    {kDiaeresis, u"äëïöüÿ", "aeiouy"},
    {kTilde, u"ãñõ", "ano"},
    {kStroke, u"ø", "o"},
    {kCedilla, u"ç", "c"},
};

struct SymbolRun {
  u8 first_weight;
  std::u16string_view symbols;  // of consecutive weights
};

// The place in a run sets the weight: « is 59, » 60, ( 61 and ) 62. A symbol put in between would
// move those after it in the run and change their keys.
constexpr SymbolRun kSymbols[] = {
    {32, u" _¯\u00AD-,;:!¡?¿/.´`^¨~·¸'"},
    {56, u"\""},
    {59, u"«»()"},
    {65, u"[]{}§¶©®@¤¢$£¥*\\&#%"},
    {85, u"+"},
    {87, u"±÷×"},
    {91, u"<"},
    {93, u"="},
    {95, u">¬|¦°µ"},
};

// The weights of each byte of ISO-8859-1.
constexpr auto kWeights = [] {
  constexpr int kCaseDistance = 'a' - 'A';
  std::array<lxsfweights, 256> weights{};
  const auto add_letter = [&](int small, u8 base, Accent accent) {
    weights[small] = {base, accent, kSmall};
    // ¿ lies 32 below ß, and ß lies 32 below ÿ. Without this test ¿ would become a letter and ß
    // would lose its own weights.
    if (small != u'ß' && small != u'ÿ') weights[small - kCaseDistance] = {base, accent, kCapital};
  };
  for (u8 digit = '0'; digit <= '9'; ++digit) weights[digit] = {digit, kPlain, kSmall};
  for (u8 letter = 'a'; letter <= 'z'; ++letter) add_letter(letter, letter, kPlain);
  for (const auto& [accent, letters, bases] : kAccentedLetters) {
    for (size_t at = 0; at < letters.size(); ++at) add_letter(letters[at], bases[at], accent);
  }
  // Taken by value, because the weight counts up. Only `special` is set: the primary stays 0,
  // which sends a symbol to the last part of the key.
  for (auto [weight, symbols] : kSymbols) {
    for (const char16_t symbol : symbols) weights[symbol].special = weight++;
  }
  weights[u'ã'].tertiary = kCapital;  // stored keys have it so
  weights[u'\u00A0'] = {' ', kPlain, kSmall};
  weights[u'ª'] = {'a', kVariant, kRaised};
  weights[u'º'] = {'o', kVariant, kRaised};
  weights[u'¹'] = {'1', kPlain, kRaised};
  weights[u'²'] = {'2', kPlain, kRaised};
  weights[u'³'] = {'3', kPlain, kRaised};
  // The fractions sort as zeros with different accents, whose weights 20, 22 and 24 put them in
  // rising order.
  weights[u'¼'] = {'0', kCircumflex, kSmall};
  weights[u'½'] = {'0', kDiaeresis, kSmall};
  weights[u'¾'] = {'0', kStroke, kSmall};
  return weights;
}();

// `letters` must be the number of bytes that have a primary, as it fixes where each part starts.
// The accents are written backwards from the end of their part, which is also where the forms
// begin. For "né!" the key is 110 101, 18 15, 7 7, 0, 3 40: the exclamation mark is the third
// character and weighs 40.
void write_key(u8* key, Text text, u64 letters) {
  u8* primaries = key;
  u8* secondaries_end = key + 2 * letters;
  u8* tertiaries = key + 2 * letters;
  u8* specials = key + 3 * letters;
  *specials++ = 0;
  u8 place = 0;
  for (const u8 byte : text) {
    const lxsfweights& weights = kWeights[byte];
    ++place;
    if (weights.primary != 0) {
      *primaries++ = weights.primary;
      *--secondaries_end = weights.secondary;
      *tertiaries++ = weights.tertiary;
    } else {
      *specials++ = place;
      *specials++ = weights.special;
    }
  }
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

VORNIK_DEFINE_TABLE(table, kWeights);

extern "C" u64 lxsmdcf(u8* out, u64 outsize, const u8* in, u64 inlen, const lxhnd* hnd, lxglo* glo) {
  if (inlen == 0) return 0;
  return with_text_in(kLatin1, 1, {in, inlen}, hnd, glo, [&](Text text) {
    const u64 letters = std::ranges::count_if(text, [](u8 byte) { return kWeights[byte].primary != 0; });
    // At most 3n + 1 for n bytes, when all of them are letters; kCanadianFrench asks for room by
    // the same formula.
    const u64 length = 3 * letters + 1 + 2 * (text.size() - letters);
    if (length > outsize) return no_key(glo, LX_STATUS_NO_ROOM);
    write_key(out, text, letters);
    glo->consumed = text.size();
    return length;
  });
}
