// The kana key: a primary byte for each kana, Latin letter and digit, a zero, and then four planes of a bit or two for
// each of them: its voicing, its size or case, its script, and whether it is a prolonged-sound mark.

#include <array>
#include <string_view>
#include <utility>

#include "lxcs.h"
#include "lxsftab.h"
#include "nls/collation/coded/key_text.h"
#include "src/support/ascii.h"
#include "src/support/exported_table.h"

namespace vornik::nls {
namespace {

// ---- EUC-JP ----

constexpr u64 kWidestCharacter = 3;
constexpr u8 kHalfWidthLead = 0x8E;
constexpr u8 kThreeByteLead = 0x8F;
constexpr u8 kFirstRow = 0xA1;  // also the first cell of a row
constexpr u8 kLatinRow = 0xA3;
constexpr u8 kHiraganaRow = 0xA4;
constexpr u8 kKatakanaRow = 0xA5;
constexpr u8 kLastHiragana = 0xF3;
constexpr u8 kLastKatakana = 0xF6;
constexpr u8 kFirstHalfWidth = 0xA6;
constexpr u8 kLastHalfWidthSmall = 0xAF;
constexpr u8 kLastHalfWidth = 0xDD;

enum Mark : u16 {
  kVoicedMark = 0xA1AB,
  kSemiVoicedMark = 0xA1AC,
  kProlongedMark = 0xA1BC,
  kHalfWidthProlongedMark = 0x8EB0,
  kHalfWidthVoicedMark = 0x8EDE,
  kHalfWidthSemiVoicedMark = 0x8EDF,
};

constexpr u64 width_of(u8 lead) {
  if (lead == kThreeByteLead) return kWidestCharacter;
  return lead == kHalfWidthLead || lead >= kFirstRow ? 2 : 1;
}

// ---- Weights. A sound is a place in the syllabary: five to a row, by their vowels. ----

constexpr u8 kFirstKanaPrimary = 101;
constexpr u8 kVowels = 5;
constexpr u8 kSyllabicN = 50;

// The sounds of the half-width katakana, and of the hiragana and katakana, by their last bytes.
constexpr u8 kHalfWidthSounds[] = {49, 0,  1,  2,  3,  4,  35, 37, 39, 17, 0,  0,  1,  2,  3,  4,  5,  6,  7,
                                   8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                                   27, 28, 29, 30, 31, 32, 33, 34, 35, 37, 39, 40, 41, 42, 43, 44, 45, 50};
constexpr u8 kSounds[] = {0,  0,  1,  1,  2,  2,  3,  3,  4,  4,  5,  5,  6,  6,  7,  7,  8,  8,  9,  9,  10, 10,
                          11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 17, 17, 17, 18, 18, 19, 19, 20, 21, 22,
                          23, 24, 25, 25, 25, 26, 26, 26, 27, 27, 27, 28, 28, 28, 29, 29, 29, 30, 31, 32, 33, 34,
                          35, 35, 37, 37, 39, 39, 40, 41, 42, 43, 44, 45, 45, 46, 48, 49, 50, 2,  5,  8};
static_assert(std::size(kHalfWidthSounds) == kLastHalfWidth - kFirstHalfWidth + 1);
static_assert(std::size(kSounds) == kLastKatakana - kFirstRow + 1);

enum Voicing : u8 { kUnvoiced, kVoiced, kSemiVoiced };
enum Script : u8 { kHiragana = 1, kFullWidth = 2, kHalfWidth = 3 };

/** A table over the full-width kana, which Unicode has in the same order. */
constexpr auto kana_table(u8 usual, std::initializer_list<std::pair<std::u16string_view, u8>> exceptions) {
  std::array<u8, std::size(kSounds)> values{};
  values.fill(usual);
  for (const auto& [katakana, value] : exceptions) {
    for (const char16_t kana : katakana) values[kana - u'ァ'] = value;
  }
  return values;
}

constexpr auto kVoicings =
    kana_table(kUnvoiced, {{u"ガギグゲゴザジズゼゾダヂヅデドバビブベボヴ", kVoiced}, {u"パピプペポ", kSemiVoiced}});
constexpr auto kSizes = kana_table(1, {{u"ァィゥェォッャュョヮヵヶ", 0}});

/** The digits and letters lie among these ASCII codes. */
constexpr u8 kFirstLatin = '0';
constexpr size_t kLatinCodes = 'z' - kFirstLatin + 1;

constexpr auto kLatinPlaces = tabulate<kLatinCodes>([](unsigned index) -> u8 {
  constexpr int kDigits = 10;
  const u8 character = kFirstLatin + index;
  if (ascii::is_digit(character)) return index;
  return ascii::is_letter(character) ? ascii::to_lower(character) - 'a' + kDigits : 0;
});
constexpr auto kCapitals =
    tabulate<kLatinCodes>([](unsigned index) -> u8 { return ascii::is_upper(kFirstLatin + index); });

struct Weights {
  u8 primary = 0;  // 0: the character is ignored
  u8 voicing = kUnvoiced;
  u8 large = 0;  // a kana of normal size, a capital letter
  u8 script = 0;
  u8 prolonged = 0;
};

constexpr Weights latin_weights(u8 character, Script script) {
  if (!ascii::is_digit(character) && !ascii::is_letter(character)) return {};
  const size_t index = character - kFirstLatin;
  return {.primary = static_cast<u8>(kLatinPlaces[index] + 1), .large = kCapitals[index], .script = script};
}

constexpr Weights kana_weights(u8 cell, Script script) {
  const size_t index = cell - kFirstRow;
  return {static_cast<u8>(kSounds[index] + kFirstKanaPrimary), kVoicings[index], kSizes[index], script};
}

constexpr Weights half_width_weights(u8 cell) {
  const bool small = cell > kFirstHalfWidth && cell <= kLastHalfWidthSmall;
  return {static_cast<u8>(kHalfWidthSounds[cell - kFirstHalfWidth] + kFirstKanaPrimary), kUnvoiced, !small, kHalfWidth};
}

constexpr Weights weights_of(Text character) {
  if (character.size() == 1) return latin_weights(character[0], kHalfWidth);
  const u8 row = character[0];
  const u8 cell = character[1];
  if (cell < kFirstRow) return {};
  if (row == kLatinRow) return latin_weights(cell & 0x7F, kFullWidth);
  if (row == kHiraganaRow && cell <= kLastHiragana) return kana_weights(cell, kHiragana);
  if (row == kKatakanaRow && cell <= kLastKatakana) return kana_weights(cell, kFullWidth);
  if (row == kHalfWidthLead && cell >= kFirstHalfWidth && cell <= kLastHalfWidth) return half_width_weights(cell);
  return {};
}

/** A prolonged-sound mark sorts as the vowel of the kana before it, and repeats anything else. */
constexpr Weights prolonging(u8 primary, Script script) {
  const int sound = primary - kFirstKanaPrimary;
  if (sound > 0 && sound != kSyllabicN) primary = kFirstKanaPrimary + sound % kVowels;
  return {.primary = primary, .large = 1, .script = script, .prolonged = 1};
}

// ---- The key ----

/** The weighed characters of a text, in room for one to each of its bytes. */
class WeighedText {
 public:
  explicit WeighedText(Weights* room) : weights_(room) {}

  /** False for a mark that has nothing to apply to. */
  bool add(Text character) {
    const u32 code = character.size() == 2 ? character[0] << 8 | character[1] : 0;
    switch (code) {
      case kVoicedMark:
      case kHalfWidthVoicedMark: return voice(kVoiced);
      case kSemiVoicedMark:
      case kHalfWidthSemiVoicedMark: return voice(kSemiVoiced);
      case kProlongedMark: return prolong(kFullWidth);
      case kHalfWidthProlongedMark: return prolong(kHalfWidth);
      default:
        if (const Weights weights = weights_of(character); weights.primary != 0) weights_[count_++] = weights;
        return true;
    }
  }

  u64 key_length() const { return count_ + 1 + 2 * plane_bytes(2) + 2 * plane_bytes(1); }

  /** Writes the key into zeroed room. */
  void write_key(u8* key) const {
    key = write_plane(key, &Weights::primary, 8) + 1;
    key = write_plane(key, &Weights::voicing, 2);
    key = write_plane(key, &Weights::large, 1);
    key = write_plane(key, &Weights::script, 2);
    write_plane(key, &Weights::prolonged, 1);
  }

 private:
  bool voice(Voicing voicing) {
    if (count_ != 0) weights_[count_ - 1].voicing = voicing;
    return count_ != 0;
  }

  bool prolong(Script script) {
    if (count_ == 0) return false;
    weights_[count_] = prolonging(weights_[count_ - 1].primary, script);
    ++count_;
    return true;
  }

  u64 plane_bytes(u32 bits) const { return (count_ * bits + 7) / 8; }

  u8* write_plane(u8* plane, u8 Weights::*field, u32 bits) const {
    for (u64 index = 0; index < count_; ++index) {
      const u64 bit = index * bits;
      plane[bit / 8] |= weights_[index].*field << (8 - bits - bit % 8);
    }
    return plane + plane_bytes(bits);
  }

  Weights* weights_;
  u64 count_ = 0;
};

u64 make_key(u8* out, u64 room, Text text, lxglo* area) {
  const Scratch<Weights, 128> weights{text.size()};
  if (!weights) return no_key(area, LX_STATUS_NO_ROOM);
  std::fill_n(out, room, 0);

  WeighedText weighed{weights.data()};
  Text rest = text;
  while (!rest.empty() && width_of(rest[0]) <= rest.size()) {
    const Text character = rest.first(width_of(rest[0]));
    if (!weighed.add(character)) return no_key(area, LX_STATUS_MALFORMED_KEY);
    rest = rest.subspan(character.size());
  }
  if (!rest.empty()) area->status = LX_STATUS_MALFORMED_KEY;
  if (weighed.key_length() > room) return no_key(area, LX_STATUS_NO_ROOM);
  weighed.write_key(out);
  area->consumed = text.size() - rest.size();
  return weighed.key_length();
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

VORNIK_DEFINE_TABLE(alpha_tbl, kLatinPlaces);
VORNIK_DEFINE_TABLE(case_tbl, kCapitals);
VORNIK_DEFINE_TABLE(hg_tbl, std::to_array(kHalfWidthSounds));
VORNIK_DEFINE_TABLE(zg_tbl, std::to_array(kSounds));
VORNIK_DEFINE_TABLE(d_tbl, kVoicings);
VORNIK_DEFINE_TABLE(s_tbl, kSizes);

extern "C" u64 lxsmdja(u8* out, u64 outsize, const u8* in, u64 inlen, const lxhnd* hnd, lxglo* glo) {
  if (inlen == 0) return 0;
  return with_text_in(LXCS_ID_EUC_JP, kWidestCharacter, {in, inlen}, hnd, glo,
                      [&](Text text) { return make_key(out, outsize, text, glo); });
}
