// What holds under every sort, whatever the text and whatever has happened to the sort's file.

#include <algorithm>

#include "nls/records/sort_object.h"
#include "tests/nls/collation/comparing.h"
#include "tests/support/data_directory.h"
#include "tests/support/guarded_buffer.h"

namespace vornik::test {
namespace {

// Pieces that reach across each other under one sort or another.
constexpr std::string_view kPieces =
    "a A é e \u0301 \u0323 c h H ß s - \1 и \u0306 เ ก ่ カ ー \u3099 \u1100 \u1161 가 𐐀 𐐨 \uE000";

// Each name is also used unchanged as a test name, so it may hold only letters, digits and
// underscores, and may appear once.
const char* const kSorts[] = {
    "BINARY",
    "FRENCH",
    "SPANISH",
    "SWEDISH",
    "RUSSIAN",
    "TURKISH",
    "GERMAN",
    "CZECH",
    "MULTILINGUAL",
    "MULTILINGUAL_FRENCH",
    "MULTILINGUAL_TSPANISH",
    "MULTILINGUAL_JAPANESE",
    "MULTILINGUAL_KOREAN",
    "THAI_DICTIONARY",
    "THAI_TELEPHONE",
    "JAPANESE_KANA",
    "CANADIAN_FRENCH",
    "CODE_POINT",
};

/** Words that share their beginnings, since a comparison may pass those unread. */
std::vector<std::string> related_words(Comparing& compare) {
  const std::vector<std::string> parts = random_words(kPieces, 40, 2);
  std::vector<std::string> words;
  // The first index takes 12 values, so each beginning is shared by ten of the 120 words. The
  // second steps by 7 modulo 37 and meets all 37 values before it repeats, so no pair of indices
  // occurs twice. Both stay below the 40 parts asked for.
  for (size_t at = 0; at < 120; ++at) words.push_back(compare.encode("a" + parts[at % 12] + parts[at * 7 % 37]));
  return words;
}

class EverySort : public testing::TestWithParam<const char*> {};

// Sorts the words by the comparison under test, turns the result into ranks, then checks that
// pairs far apart agree with those ranks. A comparison that is right for neighbours but not
// transitive fails here.
TEST_P(EverySort, IsATotalOrder) {
  for (const char* charset : {"AL32UTF8", "AL16UTF16", "ISO-8859-1", "CP930"}) {
    for (const char* strength : {"", "_CI", "_AI"}) {
      Comparing compare{charset, std::string{GetParam()} + strength};
      std::vector<std::string> words = related_words(compare);
      // The words are already encoded in the set by related_words, hence raw.
      std::ranges::stable_sort(words, [&](const auto& a, const auto& b) { return compare.raw(a, b) < 0; });
      std::vector<i32> ranks{0};
      for (size_t at = 1; at < words.size(); ++at) {
        // The rank rises only where neighbours differ, so equal words share one: for x = y < z the
        // ranks are 0, 0, 1, and x against y must then give 0.
        ranks.push_back(ranks.back() + (compare.raw(words[at - 1], words[at]) != 0 ? 1 : 0));
      }
      // Every third word meets all 120, itself included, which makes 4,800 comparisons for each
      // set and strength.
      for (size_t a = 0; a < words.size(); a += 3) {
        for (size_t b = 0; b < words.size(); ++b) {
          ASSERT_EQ(sign(compare.raw(words[a], words[b])), sign(ranks[a] - ranks[b]))
              << charset << strength << ": " << testing::PrintToString(words[a]) << " against "
              << testing::PrintToString(words[b]);
        }
      }
    }
  }
}

TEST_P(EverySort, ReadsAnyBytesWithinTheirLengths) {
  const GuardedBuffer first;
  const GuardedBuffer second;
  // One generator runs on through all the sets, so adding or moving a set changes the texts of
  // those after it.
  std::mt19937 random{2};
  for (const char* charset : {"AL32UTF8", "UTF8", "UTFE", "AL16UTF16", "GB18030", "EUC-JP", "CP930", "CP838"}) {
    Comparing compare{charset, GetParam()};
    const std::string source = compare.encode(kPieces);
    for (int round = 0; round < 400; ++round) {
      // The start is below the size, so the slice has 1 to 12 bytes and is never empty. It is cut
      // by bytes and may begin or end inside a character.
      std::string a = source.substr(random() % source.size(), 1 + random() % 12);
      std::string b = a.substr(0, 1 + random() % 12);
      // Done after b was copied from a, so that b keeps the old byte. The two then differ in at
      // most this byte and in length, and the comparison often gets past a common beginning.
      a[random() % a.size()] = static_cast<char>(random());
      const u32 flags = random() & (LXS_IGNORE_CASE | LXS_IGNORE_ACCENTS | LXS_NUL_TERMINATED);
      const u8* x = first.place(a);
      const u8* y = second.place(b);
      const i32 order = lxsCmpStr(x, a.size(), y, b.size(), flags, &compare.handle, compare.nls);
      // Swapping the texts together with their lengths must exactly turn the sign around, even for
      // malformed bytes.
      ASSERT_EQ(sign(lxsCmpStr(y, b.size(), x, a.size(), flags, &compare.handle, compare.nls)), -sign(order))
          << charset << " " << testing::PrintToString(a) << " against " << testing::PrintToString(b);
      // Takes both pointers first and then both lengths, unlike lxsCmpStr. The result is dropped,
      // since this call is made only for what it reads.
      lxCmpStr(x, y, a.size(), b.size(), flags | LXS_LINGUISTIC | LXS_NUL_TERMINATED, &compare.handle, compare.nls);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sorts, EverySort, testing::ValuesIn(kSorts), [](const auto& sort) { return sort.param; });

/** A copy of the data directory in which one sort's file can be damaged. */
class DamagedSort : public testing::TestWithParam<const char*> {
 protected:
  DamagedSort() {
    Comparing original{"AL32UTF8", GetParam()};
    // A copy by value, because original ends with the constructor while the tests need the offsets
    // later.
    sort_ = *original.sort();
    text_ = std::string{kPieces} + " ch ñ æ 𠀀 かゝ aa \uFDFA \u0F71\u0F72";
    // The id in four hexadecimal digits forms the file name: 0x130 gives "lx30130.nlb".
    std::snprintf(file_, sizeof file_, "lx3%04x.nlb", sort_.id);
    bytes_ = read_file(kShippedData / file_);
  }

  // Flips the bit in a copy of the intact bytes_, so damage does not add up over the rounds: the
  // file differs from the shipped one in a single bit.
  void damage(size_t offset, size_t bit) const { directory_.replace(file_, flipped(bytes_, offset, bit)); }

  /** Returns whether the sort was accepted. */
  bool use() const {
    Nls nls;
    const lxhnd handle = nls.handle(".AL32UTF8");
    const lxcollid id = lxpGetInternalCollationID(&handle, sort_.id, nls);
    if (id == LX_COLLATION_ERROR) {
      // A refusal must carry this status; another one fails the test even though the sort was
      // refused.
      EXPECT_EQ(nls->status, LX_STATUS_LOAD_FAILED);
      return false;
    }
    // Where a sort ignores the leading control character, the comparison has to go on through the
    // whole text.
    const std::string other = "\1" + text_;
    // The unary plus makes each flag an int like the 0, since a braced list in a loop needs a
    // single type.
    for (const u32 flags : {0, +LXS_BASE_LETTER, +LXS_UPPER, +LXS_LOWER}) {
      lxpsCmpStr(bytes_of(text_), text_.size(), bytes_of(other), other.size(), flags, &handle, id, nls);
      u8 out[400];
      lxpsCnvCase(out, sizeof out, bytes_of(text_), text_.size(), flags | LXS_EXACT_LENGTH, &handle, id, nls);
    }
    return true;
  }

  lxlingobj sort_;

 private:
  DataDirectory directory_;
  std::string bytes_;
  std::string text_;
  char file_[16];
};

TEST_P(DamagedSort, IsRefusedOrHarmless) {
  // The intact file has to be accepted first, or later refusals would prove nothing.
  ASSERT_TRUE(use());
  // The fields, and the beginnings of the tables, where their directories and lists are.
  std::vector<size_t> places{offsetof(lxlingobj, features), offsetof(lxlingobj, counts), offsetof(lxlingobj, options)};
  for (size_t slot = 0; slot < nls::kNameSlot; ++slot) {
    // Equal neighbouring offsets mean an empty table, which has no bytes of its own to damage.
    if (sort_.offsets[slot] == sort_.offsets[slot + 1]) continue;
    places.push_back(offsetof(lxlingobj, offsets) + slot * sizeof(u32));
    // Offsets count from the end of the header, hence the added size. The line before aims at the
    // offset's own entry, this one at the table's beginning.
    places.push_back(sizeof sort_ + sort_.offsets[slot]);
  }
  std::mt19937 random{3};
  int refused = 0;
  for (int round = 0; round < 250; ++round) {
    // Up to 11 bytes past a place, so the flipped bit may also fall in the field that follows.
    const size_t offset = places[random() % places.size()] + random() % 12;
    damage(offset, random() % 8);
    refused += use() ? 0 : 1;
  }
  // Accepted damage is no failure, as a flipped weight can be harmless. At least one refusal in
  // the 250 rounds shows that the loader does check.
  EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Sorts, DamagedSort,
                         testing::Values("GERMAN", "CZECH", "JAPANESE_KANA", "MULTILINGUAL_TSPANISH",
                                         "MULTILINGUAL_JAPANESE", "UCA0001_JAPANESE"),
                         [](const auto& sort) { return sort.param; });

}  // namespace
}  // namespace vornik::test
