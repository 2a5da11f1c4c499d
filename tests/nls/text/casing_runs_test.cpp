// Special casing through the per-byte results kept with the table gives what the lists alone give, on any text.

#include <gtest/gtest.h>

#include <random>

#include "lxg.h"
#include "lxs.h"
#include "nls/records/boot_file.h"
#include "tests/support/nls.h"

namespace vornik::test {
namespace {

// Letters with special casing or expanded base letters in some sort, their neighbours, and what ends words.
constexpr std::string_view kPieces[] = {"a", "A", "i",  "I",  "ı", "İ", "ß", "ŉ", "æ", "Æ", "œ", "ĳ", "ǆ", "ǅ",
                                        "é", "É", "ç",  "ΐ",  "ö", "Ö", "ж", "1", "2", "-", "'", " ", ",", "日",
                                        "𐐀", "ﬁ", "\0", "\1", "?", "y", "z", "þ", "Þ", "ğ", "ş", "ǰ", "ﬀ"};

constexpr u32 kKinds[] = {LXS_UPPER, LXS_LOWER, LXS_INITCAP, LXS_BASE_LETTER, LXS_CASE_FOLD};
constexpr u32 kEnds[] = {0, LXS_NUL_TERMINATED, LXS_EXACT_LENGTH, LXS_NUL_TERMINATED | LXS_EXACT_LENGTH};

class CasingRuns : public testing::Test {
 protected:
  lxboot& boot() { return *static_cast<lxboot*>(nls->table[0]); }

  /** The text in the handle's set: pieces, and now and then bytes of any value. */
  std::string text(const lxcsobj* charset, std::mt19937& random) {
    std::string utf8;
    for (u32 count = random() % 12; count != 0; --count) utf8 += kPieces[random() % std::size(kPieces)];
    std::string converted(4 * utf8.size() + 8, '\0');
    converted.resize(lxgcnv(converted.data(), charset, converted.size(), utf8.data(), utf8_, utf8.size(), nls));
    if (random() % 4 == 0) {
      for (u32 count = 1 + random() % 3; count != 0; --count)
        converted.insert(converted.begin() + random() % (converted.size() + 1), static_cast<char>(random()));
    }
    return converted;
  }

  /** The bytes written, the result, and the whole area after a call begun with leftovers of earlier ones. */
  std::string outcome(bool annexed, const lxhnd& handle, const std::string& source, u64 room, u32 flags) {
    boot().origin = annexed ? boot().origin | nls::kBootAnnexed : boot().origin & ~nls::kBootAnnexed;
    lxglo& area = *nls.area();
    area.consumed = area.chars_consumed = area.chars_written = area.written = 0x5A5A5A5A;
    area.status = LX_STATUS_NO_ROOM;
    area.lossy = LX_LOSSY;
    std::string out(room + 8, '\x7F');
    const u64 result = lxsCnvCase(reinterpret_cast<u8*>(out.data()), room, reinterpret_cast<const u8*>(source.data()),
                                  source.size(), flags, &handle, &area);
    boot().origin |= nls::kBootAnnexed;
    out.append(reinterpret_cast<const char*>(&area), sizeof area);
    return out.append(reinterpret_cast<const char*>(&result), sizeof result);
  }

  Nls nls;
  const lxcsobj* utf8_ = nls.charset("AL32UTF8");
};

TEST_F(CasingRuns, GiveWhatTheListsGiveInEverySortAndSet) {
  const char* const sets[] = {"US7ASCII", "ISO-8859-1", "ISO-8859-9", "ISO-8859-15", "KOI8-R",    "CP037",  "AL32UTF8",
                              "UTF8",     "UTFE",       "AL16UTF16",  "GB18030",     "SHIFT-JIS", "EUC-JP", "CP930"};
  std::mt19937 random(22);
  size_t compared = 0;
  for (const std::string& sort : nls.names(LX_OBJECT_SORT)) {
    for (const char* set : sets) {
      lxhnd handle = nls.handle(std::string{"AMERICAN_AMERICA."} + set);
      if (lxhlmod(&handle, sort.data(), sort.size(), LX_ITEM_SORT, 0, 0, nls) == 0) continue;
      const lxcsobj* charset = nls.charset(set);
      for (int sample = 0; sample < 12; ++sample) {
        const std::string source = text(charset, random);
        const u32 flags = kKinds[random() % std::size(kKinds)] | kEnds[random() % std::size(kEnds)];
        for (u64 room = 0; room <= 3 * source.size() + 2; ++room) {
          SCOPED_TRACE(sort + " " + set + " flags " + std::to_string(flags) + " room " + std::to_string(room));
          const std::string slow = outcome(false, handle, source, room, flags);
          for (int use = 0; use < 2; ++use) ASSERT_EQ(outcome(true, handle, source, room, flags), slow);
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 10000U);
}

}  // namespace
}  // namespace vornik::test
