// The comparison that reads common characters straight from a table, against the one through the contexts.

#include <gtest/gtest.h>

#include <random>

#include "lxcmp.h"
#include "lxs.h"
#include "tests/nls/collation/comparing.h"
#include "tests/nls/collation/unicode/samples.h"
#include "tests/support/uca.h"

namespace vornik::test {
namespace {

// Letters the table holds, with what it must leave to the contexts: marks, contractions, kana, ideographs, syllables.
constexpr std::u32string_view kAlphabet =
    U"aAbcChHlLnNoOsSzZ  -'.1\u0001éÉèàâäåÅæÆøœßçñÑőűčłÿαάΩйёЯ\u0301\u0308\u030A\u0323\u0327かゝーゞ中阿가😀";

// The length is given because the last byte is NUL, where construction from the bare literal would
// stop.
constexpr std::string_view kHostileBytes{"\x80\xC3\xC2\xE0\xF0\xF4\xFF\xC0\xAF\x0E\x00", 11};

/** Mostly like `text`: a character changed, added or dropped, a case changed, or a byte damaged. */
std::string neighbour_of(std::string text, std::mt19937& random, const std::string& letters) {
  // An empty text takes 0, since the remainder would divide by zero.
  const size_t at = text.empty() ? 0 : random() % text.size();
  switch (random() % 5) {
    // Rounding to an even offset makes the two bytes one whole letter in AL16UTF16; in a
    // single-byte set they are two, such as "hl", or "z" alone at the end.
    case 0: return text.insert(at, letters.substr(random() % letters.size() / 2 * 2, 2));
    case 1: return text.empty() ? text : text.erase(at, 1);
    case 2: return text + letters.substr(random() % letters.size(), 1);
    case 3:
      // Flips the case of an ASCII letter, 0x61 to 0x41; elsewhere it damages, as when the UTF-8
      // lead byte 0xC3 becomes 0xE3 and announces a longer character.
      if (!text.empty()) text[at] = static_cast<char>(text[at] ^ 0x20);
      return text;
    default: return text.insert(at, 1, kHostileBytes[random() % kHostileBytes.size()]);
  }
}

// Runs each pair through `lxsCmpStr` and through `Collation::compare`, for every mix of character
// set, sort and option. The generator has a fixed seed and runs on across all of them, so adding a
// set or an option changes the texts of those after it.
TEST(FastComparison, GivesWhatTheContextsGive) {
  const char* const sorts[] = {"DUCET", "ROOT", "DANISH", "TSPANISH", "JAPANESE", "SCHINESE"};
  const char* const options[] = {"", "_S3", "_AI", "_CI", "_VN", "_S4_VB", "_BY", "_VN_S2"};
  const char* const sets[] = {"AL32UTF8",     "UTF8",         "US7ASCII",     "ISO-8859-1",   "ISO-8859-2",
                              "ISO-8859-5",   "ISO-8859-6",   "ISO-8859-7",   "ISO-8859-8",   "ISO-8859-9",
                              "ISO-8859-15",  "TIS-620",      "CP838",        "CP037",        "KOI8-R",
                              "WINDOWS-1250", "WINDOWS-1251", "WINDOWS-1252", "WINDOWS-1256", "AL16UTF16"};
  const u32 flag_words[] = {0, LXS_IGNORE_CASE, LXS_IGNORE_ACCENTS};
  Nls nls;
  std::mt19937 random{5};
  u64 pairs = 0;
  for (const char* set : sets) {
    for (const char* sort : sorts) {
      for (const char* option : options) {
        const Collation collation{nls, std::string{sort} + option, set};
        const auto fast = [&](const std::string& a, const std::string& b, u32 flags) {
          return lxsCmpStr(bytes(a), a.size(), bytes(b), b.size(), flags, &collation.handle, nls);
        };
        const auto exact = [&](const std::string& a, const std::string& b, u32 flags) {
          return collation.compare(a, b, flags).order;
        };
        FastRoadCheck check{nls, std::string{set} + " " + sort + option, fast, exact};
        const std::string letters = encoded(u"aeiouchlnsz", collation.charset, nls);
        for (int round = 0; round < 2000; ++round) {
          const std::u16string text = random_text(random, kAlphabet, random() % 10);
          std::string a = encoded(text, collation.charset, nls);
          // Every third pair is unrelated and tends to differ early; the others differ by one
          // small edit.
          std::string b = round % 3 == 0
                              ? encoded(random_text(random, kAlphabet, random() % 10), collation.charset, nls)
                              : neighbour_of(a, random, letters);
          if (round % 4 == 0) {
            // A malformed character that both share may reach into where they differ.
            const std::string shared = kHostileBytes[random() % kHostileBytes.size()] + letters.substr(0, random() % 3);
            a.insert(0, shared);
            b.insert(0, shared);
          }
          // Only rounds without a shared prefix can stop here, since the prefix holds at least one
          // byte.
          if (a.empty() || b.empty()) continue;
          // The flags follow the same count of three as the choice of `b`: unrelated pairs take 0,
          // neighbours ignore case or accents.
          ASSERT_TRUE(check(a, b, flag_words[round % 3]));
          ++pairs;
        }
      }
    }
  }
  // 20 sets, 6 sorts, 8 options and 2000 rounds make 1,920,000 pairs, less those skipped as empty.
  EXPECT_GT(pairs, 1500000U);
}

}  // namespace
}  // namespace vornik::test
