// Buffers compared through direct weights give what the full comparison of cursors gives, on any text.

#include <random>

#include "tests/nls/collation/comparing.h"

namespace vornik::test {
namespace {

const char* const kMonolingualSorts[] = {"FRENCH", "SPANISH", "SWEDISH", "RUSSIAN", "TURKISH", "GERMAN", "CZECH"};

// Letters in every case and with accents, letters that sort as two, marks, punctuation, digits and the like, and what
// the single-byte sets carry of them.
constexpr std::string_view kPieces =
    "a A à À e é É ê ë i I ı İ o ö Ö ø u ü Ü y z Z c C ç h H ch Ch cH CH s ß æ Æ œ Œ ñ å Å ä Ä ř č ž ş ğ и й Й ж ё Ё α "
    "ά Ω "
    "1 ¹ ½ µ ª \u0301 \u0308 - ' , \1 ‐ € 日 𐐀 ﬁ ǅ";

/** Texts of one set: words of the pieces, their neighbours, and bytes of any value. */
class TextMaker {
 public:
  TextMaker(Comparing& compare, u32 seed) : random_(seed) {
    for (const std::string& word : random_words(kPieces, 300, 6)) words_.push_back(compare.encode(word));
  }

  std::string word() { return words_[random_() % words_.size()]; }

  /** The text with a change near its end: a piece replaced, added or taken away, or a byte of any value. */
  std::string neighbour(const std::string& text) {
    std::string changed = text;
    const size_t at = changed.empty() ? 0 : changed.size() - random_() % std::min<size_t>(changed.size(), 3) - 1;
    switch (random_() % 4) {
      case 0: return changed.substr(0, at) + word().substr(0, 2);
      case 1: return changed + word();
      case 2: return changed.substr(0, at);
      default: changed.insert(changed.begin() + static_cast<i64>(at), static_cast<char>(random_())); return changed;
    }
  }

  std::string hostile() {
    std::string bytes(1 + random_() % 8, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random_());
    return word() + bytes;
  }

  std::pair<std::string, std::string> pair() {
    std::string a = random_() % 3 == 0 ? hostile() : word() + word();
    switch (random_() % 3) {
      case 0: return {a, word() + word()};
      case 1: return {a, neighbour(a)};
      default: return {neighbour(a), neighbour(a)};
    }
  }

 private:
  std::mt19937 random_;
  std::vector<std::string> words_;
};

/** The full comparison, of cursors, which never reads direct weights. */
i32 in_full(Comparing& compare, const std::string& a, const std::string& b, u32 flags) {
  lxmcur first = compare.nls.reader(a, compare.handle);
  lxmcur second = compare.nls.reader(b, compare.handle);
  return lxoCmpStr(&first, a.size(), &second, b.size(), flags, compare.nls);
}

/** Holds lxsCmpStr under the sort of `compare` to its full comparison. */
auto full_comparison_check(Comparing& compare, std::string label) {
  return buffer_road_check(
      compare, std::move(label),
      [&compare](const std::string& a, const std::string& b, u32 flags) { return in_full(compare, a, b, flags); });
}

constexpr u32 kFlags[] = {0, LXS_IGNORE_CASE, LXS_IGNORE_ACCENTS, LXS_NUL_TERMINATED,
                          LXS_IGNORE_CASE | LXS_NUL_TERMINATED};

TEST(DirectWeights, GiveTheFullComparisonsResultInEverySet) {
  const std::set<std::string> charsets = Nls{}.names(LX_OBJECT_CHARSET);
  size_t compared = 0;
  for (const char* sort : kMonolingualSorts) {
    for (const std::string& charset : charsets) {
      std::optional<Comparing> made;
      try {
        made.emplace(charset, sort);
      } catch (const std::runtime_error&) {
        continue;  // a set only for conversion
      }
      Comparing& compare = *made;
      Comparing case_blind{charset, std::string{sort} + "_CI"};
      Comparing accent_blind{charset, std::string{sort} + "_AI"};
      auto check = full_comparison_check(compare, std::string{sort} + " in " + charset);
      auto check_case_blind = full_comparison_check(case_blind, std::string{sort} + "_CI in " + charset);
      auto check_accent_blind = full_comparison_check(accent_blind, std::string{sort} + "_AI in " + charset);
      TextMaker texts{compare, static_cast<u32>(compared)};
      const bool common = charset == "AL32UTF8" || (compare.handle.flags & LX_HANDLE_SINGLE_BYTE) != 0;
      for (size_t count = 0; count < (common ? 600u : 60u); ++count) {
        const auto [a, b] = texts.pair();
        if (a.empty() || b.empty()) continue;
        for (const u32 flags : kFlags) ASSERT_TRUE(check(a, b, flags));
        ASSERT_TRUE(check_case_blind(a, b, 0) && check_accent_blind(a, b, 0));
      }
      compared += check.checked;
    }
  }
  EXPECT_GT(compared, 300000u) << compared;
}

/** Every text of up to `longest` of the pieces. */
std::vector<std::string> texts_of(const std::vector<std::string>& pieces, size_t longest) {
  std::vector<std::string> texts{""};
  for (size_t from = 0, length = 0; length < longest; ++length) {
    const size_t to = texts.size();
    for (size_t at = from; at < to; ++at) {
      for (const std::string& piece : pieces) texts.push_back(texts[at] + piece);
    }
    from = to;
  }
  texts.erase(texts.begin());
  return texts;
}

// Czech reads "ch" as one letter, in any case, so that the end of a text may fall inside one or just before one: such
// texts agree in their major weights up to an end, where the full comparison's rules for the end decide. Every short
// text of these pieces meets its extensions and its neighbours, with ignorable, cut and stray bytes among them.
TEST(DirectWeights, DecideAtTheEndOfContractingTextsAsTheFullComparison) {
  for (const char* charset : {"AL32UTF8", "WINDOWS-1250"}) {
    Comparing compare{charset, "CZECH"};
    Comparing case_blind{charset, "CZECH_CI"};
    Comparing accent_blind{charset, "CZECH_AI"};
    auto check = full_comparison_check(compare, std::string{"CZECH in "} + charset);
    auto check_case_blind = full_comparison_check(case_blind, std::string{"CZECH_CI in "} + charset);
    auto check_accent_blind = full_comparison_check(accent_blind, std::string{"CZECH_AI in "} + charset);
    std::vector<std::string> pieces{std::string{"\xC4"}, std::string{"\x80"}, std::string(1, '\0')};
    for (const char* letter : {"c", "C", "h", "H", "č", "a", "-"}) pieces.push_back(compare.encode(letter));
    size_t compared = 0;
    for (const std::string& text : texts_of(pieces, 3)) {
      for (const std::string& piece : pieces) {
        const std::string longer = text + piece;
        const std::string neighbour = text.substr(0, text.size() - 1) + piece;
        for (const auto& [a, b] : {std::pair{text, longer}, {longer, text}, {text, neighbour}, {neighbour, text}}) {
          for (const u32 flags : kFlags) ASSERT_TRUE(check(a, b, flags));
          ASSERT_TRUE(check_case_blind(a, b, 0) && check_accent_blind(a, b, 0));
          ++compared;
        }
      }
    }
    EXPECT_GT(compared, 20000u);
  }
}

}  // namespace
}  // namespace vornik::test
