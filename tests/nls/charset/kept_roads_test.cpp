// The roads that lxgcnvb keeps for a pair of sets, and the tests that tell two plain sets, convert exactly as the
// general road does, which a table without an annex takes: the same bytes, the same result and the same area, on valid,
// invalid and cut text, in every room near the edges, with and without flags.

#include <algorithm>
#include <barrier>
#include <set>
#include <thread>

#include "nls/charset/conversion/roads.h"
#include "nls/records/boot_file.h"
#include "tests/nls/charset/conversion_fixture.h"

namespace vornik::test {
namespace {

/** A table of its own, which keeps the roads of the pairs converted through it and no others. */
class OwnTable {
 public:
  OwnTable() {
    u32 status = 0;
    table_ = lxlinit(nullptr, 0, &status);
    lxinitc(&area_, table_, nullptr, 0);
    fresh_ = area_;
  }
  ~OwnTable() { lxlterm(&area_); }
  OwnTable(const OwnTable&) = delete;
  OwnTable& operator=(const OwnTable&) = delete;

  /** By name, or by id for the built-in sets that have no name. */
  const lxcsobj* set(const std::string& name) {
    return std::isdigit(name[0]) != 0 ? lxhci2h(std::stoi(name), &area_)
                                      : lxhchtoid(name.data(), static_cast<i64>(name.size()), &area_);
  }

  void keep_roads(bool keeps) {
    lxboot& boot = *static_cast<lxboot*>(table_[0]);
    boot.origin = keeps ? boot.origin | nls::kBootAnnexed : boot.origin & ~nls::kBootAnnexed;
  }

  /** An area as it was made, but with leftovers of earlier calls in every field that a conversion sets. */
  lxglo& area() {
    area_ = fresh_;
    area_.consumed = area_.chars_consumed = area_.chars_written = 0x5A5A5A5A;
    area_.source_state = area_.source_designated = area_.dest_state = area_.dest_designated = 1;
    area_.status = LX_STATUS_NO_ROOM;
    area_.lossy = LX_LOSSY;
    return area_;
  }

 private:
  lxobjtab* table_;
  lxglo area_;
  lxglo fresh_;
};

class KeptRoads : public ConversionTest {
 protected:
  /** Everything a call leaves: the bytes written, the result and the area. */
  std::string outcome(OwnTable& own, bool keeps, const std::string& from, std::string_view text, const std::string& to,
                      u64 size, u16 flags) {
    own.keep_roads(keeps);
    lxglo& area = own.area();
    u8* out = room(to, size);
    std::fill_n(out, size, 0x7F);
    const u64 result = lxgcnvb(out, own.set(to), size, place(from, text), own.set(from), text.size(), flags, &area);
    own.keep_roads(true);
    std::string seen(reinterpret_cast<const char*>(out), std::min(result, size));
    seen.append(reinterpret_cast<const char*>(&area), sizeof area);
    return seen.append(reinterpret_cast<const char*>(&result), sizeof result);
  }

  /** Mostly ordinary units, now and then of any kind, as a text of the set: through the general road. */
  std::string text_in(const std::string& set_name) {
    static const std::u16string kOrdinary[] = {u"plain words ", u"été à Noël ", u"Москва ", u"日本語の", u"한국어 ",
                                               u"😀👍",           u"\U0010FFFF",  u"\u00A0",  u"\u07FF",   u"\u0800"};
    static const std::u16string kHostile[] = {u"\uFFFD", u"\uFFFF", std::u16string(1, char16_t{0xD800}),
                                              std::u16string(1, char16_t{0xDC00}), u"\u0080"};
    std::u16string units;
    for (size_t pieces = 1 + below(6); pieces-- > 0;) {
      units += below(8) == 0 ? kHostile[below(std::size(kHostile))] : kOrdinary[below(std::size(kOrdinary))];
    }
    OwnTable general;
    general.keep_roads(false);
    std::string text(16 * units.size() + 16, '\0');
    text.resize(lxgcnv(text.data(), general.set(set_name), text.size(), units.data(), general.set("1000"),
                       2 * units.size(), &general.area()));
    // Now and then a byte of any value, and a text cut anywhere.
    if (below(4) == 0) text.insert(below(text.size() + 1), 1, static_cast<char>(below(256)));
    if (below(4) == 0) text.resize(below(text.size() + 1));
    return text;
  }

  /** Every room up to a few bytes, a few around what the text needs, and more than enough. */
  std::vector<u64> rooms_for(const std::string& from, std::string_view text, const std::string& to) {
    const u64 needed = convert(from, text, to, 8 * text.size() + 16).text.size();
    std::vector<u64> rooms{8 * text.size() + 16};
    for (u64 size = 0; size <= 6; ++size) rooms.push_back(size);
    for (u64 size = needed > 4 ? needed - 4 : 0; size <= needed + 4; ++size) rooms.push_back(size);
    return rooms;
  }
};

TEST_F(KeptRoads, ConvertAsTheGeneralRoad) {
  const std::string sets[] = {"US7ASCII", "ISO-8859-1", "CP037",       "SHIFT-JIS",  "EUC-JP", "GB18030",
                              "UTF8",     "UTFE",       "AL32UTF8",    "AL16UTF16",  "2002",   "1000",
                              "799",      "CP930",      "ISO-2022-KR", "ISO-2022-JP"};
  const std::set<std::string> kPlain = {"US7ASCII", "ISO-8859-1", "CP037", "SHIFT-JIS",
                                        "EUC-JP",   "GB18030",    "UTF8",  "AL32UTF8"};
  const u16 flag_sets[] = {0, LXG_FLAG_CHECKED, LXG_FLAG_PIECEWISE};
  for (const std::string& from : sets) {
    for (const std::string& to : sets) {
      OwnTable own;
      for (int sample = 0; sample < 12; ++sample) {
        const std::string text = text_in(from);
        for (const u64 size : rooms_for(from, text, to)) {
          for (const u16 flags : flag_sets) {
            const std::string general = outcome(own, false, from, text, to, size, flags);
            ASSERT_EQ(outcome(own, true, from, text, to, size, flags), general)
                << from << " to " << to << ", room " << size << ", flags " << flags << ": "
                << testing::PrintToString(text);
          }
        }
      }
      // Two plain sets are told by a few tests of each, and keep no road.
      if (from != to && kPlain.contains(from) && kPlain.contains(to)) continue;
      const nls::KeptRoads* kept = nls::kept_roads(&own.area());
      ASSERT_TRUE(kept != nullptr && std::ranges::any_of(kept->entries,
                                                         [&](const nls::KeptRoad& entry) {
                                                           return nls::leads_between(entry, *own.set(from),
                                                                                     *own.set(to));
                                                         }))
          << from << " to " << to;
    }
  }
}

TEST_F(KeptRoads, HoldTheirSetsToWhatTheyAre) {
  // A set that comes to the address of another, as a copy made in the caller's memory, takes its own road.
  const lxcsobj* utf8 = set("AL32UTF8");
  const lxcsobj* latin = set("ISO-8859-1");
  std::vector<u8> copy(std::max(utf8->header.size, latin->header.size));
  std::memcpy(copy.data(), utf8, utf8->header.size);
  auto* changing = reinterpret_cast<lxcsobj*>(copy.data());
  const std::string text = "a\xC3\xA9z";
  std::string out(16, '\0');
  EXPECT_EQ(lxgcnv(out.data(), latin, out.size(), text.data(), changing, text.size(), nls), 3U);
  EXPECT_EQ(out.substr(0, 3), "a\xE9z");
  std::memcpy(copy.data(), latin, latin->header.size);
  EXPECT_EQ(lxgcnv(out.data(), latin, out.size(), text.data(), changing, text.size(), nls), 4U);
  EXPECT_EQ(out.substr(0, 4), text);
}

// Threads that convert between the same pairs for the first time choose and keep their roads together.
TEST(KeptRoadsThreads, ConvertAlikeWhileTheRoadsAreKept) {
  const Nls published;  // while one is, lxlterm frees a table of its own at once
  OwnTable own;
  const std::string text = "Москва été 日本語 😀 plain";
  const std::pair<const char*, const char*> pairs[] = {
      {"AL32UTF8", "2002"}, {"AL32UTF8", "1000"}, {"AL32UTF8", "SHIFT-JIS"}, {"AL32UTF8", "UTF8"}};
  std::vector<std::pair<const lxcsobj*, const lxcsobj*>> sets;
  std::vector<std::string> expected;
  own.keep_roads(false);
  for (const auto& [from, to] : pairs) {
    sets.emplace_back(own.set(from), own.set(to));
    std::string out(4 * text.size(), '\0');
    out.resize(
        lxgcnv(out.data(), sets.back().second, out.size(), text.data(), sets.back().first, text.size(), &own.area()));
    expected.push_back(out);
  }
  own.keep_roads(true);
  const lxglo area = own.area();
  std::barrier together{8};
  std::vector<std::jthread> threads;
  for (size_t thread = 0; thread < 8; ++thread) {
    threads.emplace_back([&, thread] {
      lxglo own_area = area;
      together.arrive_and_wait();
      for (size_t round = 0; round < 200; ++round) {
        const size_t pair = (thread + round) % sets.size();
        alignas(2) char out[256];
        const u64 written =
            lxgcnv(out, sets[pair].second, sizeof out, text.data(), sets[pair].first, text.size(), &own_area);
        EXPECT_EQ(std::string(out, written), expected[pair]);
      }
    });
  }
}

}  // namespace
}  // namespace vornik::test
