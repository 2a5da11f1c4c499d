// Sort keys through the direct table against keys through the converter, the decomposer and one weight at a time.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "tests/nls/collation/unicode/samples.h"
#include "tests/support/uca.h"
#include "tests/support/word_lists.h"

namespace vornik::test {
namespace {

/** What a caller sees of one key: whether the layout fitted, the first push that failed, the length and the buffer. */
struct KeyOutcome {
  u32 laid_out;
  u32 failed_push;  // 0 when none failed, else its number from 1
  u32 status;
  u64 length;
  std::vector<u8> buffer;

  bool operator==(const KeyOutcome&) const = default;
};

constexpr u8 kUnwritten = 0xA5;

/**
 * The sort object in memory of its own. A context over it finds no direct table, since no slot holds it, so that its
 * text goes through the converter and the decomposer.
 */
class DetachedSort {
 public:
  explicit DetachedSort(const lxlingobj* sort) : words_((sort->header.size + 7) / 8) {
    std::memcpy(words_.data(), sort, sort->header.size);
  }
  const lxlingobj* get() const { return reinterpret_cast<const lxlingobj*>(words_.data()); }

 private:
  std::vector<u64> words_;
};

/** Where each level's weights end in a key, counted from its start. */
using LevelEnds = std::array<u64, LXUCA_REGION_COUNT>;

/**
 * Builds a key as a caller does; the reference pushes each element alone and then the quaternaries. `level_ends`, when
 * given, receives where each level ends in the finished key.
 */
KeyOutcome build_key(const Collation& collation, std::string_view text, u64 room, const lxlingobj* detached,
                     LevelEnds* level_ends = nullptr) {
  KeyOutcome outcome{0, 0, 0, 0, std::vector<u8>(room + 1, kUnwritten)};
  lxucactx ctx;
  lxucakey key;
  collation.start(ctx, text);
  if (detached != nullptr) {
    ctx.sort = detached;
    ctx.trie = detached->start(nls::SortTable::UcaTrie);
  }
  lxglo& area = *collation.area;
  area.status = 0;
  outcome.laid_out = lxucaInitKeyBufferPosition(&key, outcome.buffer.data(), room, ctx.param, &area);
  if (outcome.laid_out == 0) {
    outcome.status = area.status;
    return outcome;
  }
  for (u32 push = 1; Collation::has_text(ctx) && outcome.failed_push == 0; ++push) {
    lxucaGetKey(&ctx);
    if (detached == nullptr) {
      outcome.status = lxucaPushKeyToBuffer(&key, &ctx);
    } else {
      for (u32 i = 0; i < ctx.element_count && outcome.status == 0; ++i) {
        outcome.status = lxucaPushWeightToBuffer(&key, ctx.element[i], ctx.param);
      }
      const u16 elements = std::exchange(ctx.element_count, 0);
      if (outcome.status == 0) outcome.status = lxucaPushKeyToBuffer(&key, &ctx);
      ctx.element_count = elements;
    }
    if (outcome.status != 0) outcome.failed_push = push;
  }
  if (outcome.failed_push == 0) {
    if ((ctx.param & LXUCA_BACKWARD) != 0) lxucaReversSecondary(&key.regions[LXUCA_SECONDARIES].start);
    if (level_ends != nullptr) {
      u64 end = 0;
      for (u32 level = 0; level < LXUCA_REGION_COUNT; ++level) {
        end += key.regions[level].write - key.regions[level].start;
        (*level_ends)[level] = end;
      }
    }
    lxucaCompactKeyBuffer(&key, ctx.param);
    outcome.length = key.end - outcome.buffer.data();
  }
  return outcome;
}

// Letters of the table with marks that may join them, contractions of the tailorings, kana and what it leaves alone.
constexpr std::u32string_view kAlphabet =
    U"aAbcChHlLnNoOsSzZ  -'.1\u0001éÉèàâäåÅæÆøœßçñÑőűčłÿǕαάΩйёЯ\u0301\u0308\u030A\u0323\u0327\u0345かがゝーゞ中阿가😀";

constexpr std::string_view kHostileBytes{"\x80\xC3\xC2\xE0\xF0\xF4\xFF\xC0\xAF\x0E\x00", 11};

/** Random text, sometimes long enough to cross the pieces in which a context reads, with damaged bytes. */
std::string hostile_text(std::mt19937& random, const Collation& collation, Nls& nls) {
  const bool is_long = random() % 8 == 0;
  std::u16string letters = random_text(random, kAlphabet, random() % 12);
  if (is_long) {
    // Marks just where a context's first piece of input ends, after accented letters.
    letters =
        random_text(random, U"éèlaǕ", 498 + random() % 4) + random_text(random, U"\u0323\u0301\u0327a", 3) + letters;
  }
  std::string text = encoded(letters, collation.charset, nls);
  if (random() % 3 == 0) text.insert(random() % (text.size() + 1), 1, kHostileBytes[random() % kHostileBytes.size()]);
  if (random() % 5 == 0 && !text.empty()) text.pop_back();
  return text;
}

/** Texts up to this many bytes try every room; each room costs a whole key, so a longer text tries the edges. */
constexpr u64 kShortText = 64;
constexpr u64 kAround = 3;

void add_around(std::set<u64>& rooms, u64 middle) {
  for (u64 room = middle - std::min(middle, kAround); room <= middle + kAround; ++room) rooms.insert(room);
}

/** The smallest rooms, in which the separators do not fit, and those around the end of each level. */
void add_edges(std::set<u64>& rooms, const LevelEnds& level_ends) {
  for (u64 room = 0; room <= 2 * kAround + 2; ++room) rooms.insert(room);
  for (const u64 end : level_ends) add_around(rooms, end);
}

/** One sort a test, so that they run side by side. */
class FastSortKeys : public testing::TestWithParam<std::string_view> {};

TEST_P(FastSortKeys, GiveWhatTheConverterAndOneWeightAtATimeGive) {
  const std::string_view sort = GetParam();
  const char* const options[] = {"",       "_S1", "_S2",    "_S3",    "_S4", "_S4_VB", "_S3_BY",
                                 "_S4_BY", "_HY", "_S4_HY", "_AI_VN", "_CI", "_NN"};
  const char* const sets[] = {"AL32UTF8",     "UTF8",       "US7ASCII",     "ISO-8859-1",   "ISO-8859-2",
                              "ISO-8859-5",   "ISO-8859-7", "ISO-8859-9",   "ISO-8859-15",  "TIS-620",
                              "CP037",        "KOI8-R",     "WINDOWS-1250", "WINDOWS-1251", "WINDOWS-1252",
                              "WINDOWS-1256", "AL16UTF16",  "GB18030",      "CP930",        "BIG5"};
  const std::vector<std::string> words = every(letter_words("french"), 97);
  Nls nls;
  std::seed_seq seed(sort.begin(), sort.end());
  std::mt19937 random{seed};
  u64 keys = 0;
  for (const char* option : options) {
    for (const char* set : sets) {
      const Collation collation{nls, std::string{sort} + option, set};
      const DetachedSort detached{nls::sort_at(collation.handle.sort, collation.area)};
      for (int round = 0; round < 24; ++round) {
        std::string text = round % 4 == 0 && !words.empty()
                               ? encoded(from_icu(icu::UnicodeString::fromUTF8(words[random() % words.size()])),
                                         collation.charset, nls)
                               : hostile_text(random, collation, nls);
        LevelEnds level_ends{};
        const u64 full = build_key(collation, text, text.size() * 16 + 8, detached.get(), &level_ends).length;
        // Around the key's own length for every text, and every room or the edges of the levels for a few.
        std::set<u64> rooms;
        add_around(rooms, full);
        if (round % 6 == 0 && text.size() < kShortText) {
          for (u64 room = 0; room <= full; ++room) rooms.insert(room);
        } else if (round % 6 == 0) {
          add_edges(rooms, level_ends);
        }
        for (const u64 room : rooms) {
          ASSERT_EQ(build_key(collation, text, room, nullptr), build_key(collation, text, room, detached.get()))
              << sort << option << " in " << set << ", room " << room << ": " << testing::PrintToString(text);
          ++keys;
        }
      }
    }
  }
  EXPECT_GT(keys, 20000U);
}

INSTANTIATE_TEST_SUITE_P(EverySort, FastSortKeys,
                         testing::Values("DUCET", "ROOT", "DANISH", "TSPANISH", "JAPANESE", "SCHINESE"),
                         [](const testing::TestParamInfo<std::string_view>& sort) { return std::string{sort.param}; });

}  // namespace
}  // namespace vornik::test
