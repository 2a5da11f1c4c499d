/*
 * Builds locale handles from specifications, changes their items by text or by number, and reads
 * the items back as text or numbers, using the shipped data. Calls leave their status and lengths
 * in an area, which the tests read through the Nls object right after the call. The later tests
 * compare two routes to the same handle, one converting afresh and one taking texts or whole
 * handles kept beside the table, and demand equal bytes. A bit in the boot record, entry 0 of the
 * shared table, selects the route, so a test that clears it must set it again before using the
 * kept results.
 */
#include <gtest/gtest.h>

#include <barrier>
#include <cctype>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "lxcs.h"
#include "lxl.h"
#include "nls/env/derived.h"
#include "nls/records/boot_file.h"
#include "nls/records/locale_objects.h"
#include "tests/nls/env/installation.h"
#include "tests/support/guarded_buffer.h"

namespace vornik::test {
namespace {

using namespace std::string_literals;

class Handles : public testing::Test {
 protected:
  // Returns 1 if the text was taken and 0 if it was refused. With reset the text is ignored and
  // the item goes back to its default.
  u32 change(lxhnd& handle, u32 item, std::string_view text, bool reset = false) {
    return lxhlmod(&handle, text.data(), text.size(), item, 0, reset, nls);
  }

  std::string names(const lxhnd& handle) {
    return nls.item(handle, LX_ITEM_LANGUAGE) + '_' + nls.item(handle, LX_ITEM_TERRITORY) + '.' +
           nls.item(handle, LX_ITEM_CHARSET);
  }

  Nls nls;
};

// A lenient build puts defaults in place of unknown names and reports success. A strict build of
// the same text returns null, leaves the language of the handle zero and says which part failed.
// In FRENCH_MARS.UTF9 two parts are unknown, and the complaint about the set is the one reported.
TEST_F(Handles, ASpecificationNamesThreePartsOrTakesTheirDefaults) {
  const std::tuple<std::string, const char*, u32> cases[] = {
      {" german _ france . utf8 ", "GERMAN_FRANCE.UTF8", 0},
      {"JAPANESE", "JAPANESE_JAPAN.EUC-JP", 0},
      {".KOI8-R", "AMERICAN_AMERICA.KOI8-R", 0},
      {"FRENCH_.UTF8", "FRENCH_FRANCE.UTF8", 0},
      {"FRENCH.UTF8_SPAIN", "FRENCH_SPAIN.ISO-8859-15", LX_STATUS_NO_CHARSET},
      {"FRENC", "AMERICAN_AMERICA.US7ASCII", LX_STATUS_NO_LANGUAGE},
      {"FRENCH_MARS.UTF9", "FRENCH_FRANCE.ISO-8859-15", LX_STATUS_NO_CHARSET},
      {"FRENCH_MARS", "FRENCH_FRANCE.ISO-8859-15", LX_STATUS_NO_TERRITORY},
  };
  for (const auto& [text, expected, strict_status] : cases) {
    lxhnd handle;
    // In this mode the text ends at its zero byte and the length of 0 is not used; the strict
    // build below gets the real length.
    ASSERT_EQ(lxhLaToId(text.c_str(), 0, &handle, LX_BUILD_TERMINATED, nls), &handle) << text;
    EXPECT_EQ(nls->status, LX_STATUS_OK);
    EXPECT_EQ(names(handle), expected);
    EXPECT_EQ(handle.options, 12U);
    EXPECT_EQ(lxhLaToId(text.data(), text.size(), &handle, LX_BUILD_STRICT, nls) == nullptr, strict_status != 0)
        << text;
    EXPECT_EQ(nls->status, strict_status) << text;
    EXPECT_EQ(handle.language == 0, strict_status != 0);
  }
}

TEST_F(Handles, FlagsFollowTheLanguageTheSetAndTheSort) {
  // A row that names only a set keeps the default language, so its difference from the first row
  // comes from the set. GERMAN and ARABIC also bring a default set of their own.
  const std::tuple<const char*, u32, u8> cases[] = {
      {"", 0x2820670, 1},       {".CP037", 0x0820670, 1},     {"GERMAN", 0x2800530, 1},     {"ARABIC", 0x2800631, 1},
      {".CP930", 0x0060060, 2}, {".AL32UTF8", 0x12020060, 4}, {".AL16UTF16", 0xC820060, 2}, {".GB18030", 0x22020060, 4},
  };
  for (const auto& [specification, flags, width] : cases) {
    const lxhnd handle = nls.handle(specification);
    EXPECT_EQ(handle.flags, flags) << specification;
    EXPECT_EQ(handle.width, width) << specification;
  }
  const lxhnd composite = nls.handle(".ISO-2022-JP");
  EXPECT_EQ(composite.width, 8);
  EXPECT_EQ(composite.class_offset, 0U);
}

// The language picks the variant, whether the territory is named or comes from the language.
// German has no variant for Canada and gets the main one, with a point.
TEST_F(Handles, ATerritoryHasAVariantForEachOfItsLanguages) {
  EXPECT_EQ(nls.item(nls.handle("CANADIAN FRENCH"), LX_ITEM_DECIMAL), ",");
  EXPECT_EQ(nls.item(nls.handle("CANADIAN FRENCH_CANADA"), LX_ITEM_DECIMAL), ",");
  EXPECT_EQ(nls.item(nls.handle("GERMAN_CANADA"), LX_ITEM_DECIMAL), ".");
}

// The handle goes from set to set without being rebuilt, so each conversion starts from the texts
// left by the one before. Every stage must equal a handle built directly in that set.
TEST_F(Handles, ChangingTheSetConvertsTheCachedTexts) {
  lxhnd handle = nls.handle("FRENCH");
  for (const std::string set : {"AL16UTF16", "AL32UTF8", "GB18030", "WINDOWS-1252"}) {
    // A fresh handle does not carry this flag, so one left by an earlier round would spoil the
    // comparison of flags.
    handle.flags &= ~LX_HANDLE_FORMATS_CHANGED;
    // The set is taken from a whole specification here; x and y name nothing and are passed over.
    // The 4 added to the length is for "x_y.".
    ASSERT_EQ(lxhlmod(&handle, ("x_y." + set).c_str(), set.size() + 4, LX_ITEM_CHARSET, 1, 0, nls), 1U);
    const lxhnd fresh = nls.handle("FRENCH." + set);
    EXPECT_EQ(handle.flags, fresh.flags) << set;
    EXPECT_EQ(std::memcmp(&handle.width, &fresh.width, sizeof handle - offsetof(lxhnd, width)), 0) << set;
  }
}

TEST_F(Handles, FixedItemsOutliveAChangeOfLanguageAndTerritory) {
  lxhnd handle = nls.handle(".AL32UTF8");
  handle.flags |= LX_HANDLE_ALL_FIXED;
  const lxhnd before = handle;
  nls.set(handle, LX_ITEM_LANGUAGE, "GERMAN");
  nls.set(handle, LX_ITEM_TERRITORY, "GERMANY");
  for (const u32 item : {0, 53, 69, 71, 72, 73, 76, 80, 121, 126, 129})
    EXPECT_EQ(nls.item(handle, item), nls.item(before, item)) << item;
  // These two items have no fixed flag to hold them, so they follow the new language and
  // territory.
  EXPECT_EQ(nls.item(handle, LX_ITEM_YES) + nls.item(handle, LX_ITEM_DEFAULT_CURRENCY), "ja€");
}

// Refusal must leave the handle unchanged to the byte, and an accepted text must be undone by a
// reset. Separators have to differ from each other and may not be digits or signs. Names of
// languages, sorts and calendars are matched in either case and read back in their stored
// spelling.
TEST_F(Handles, TextsAreCheckedBeforeTheyAreSet) {
  const char* const kRefused = nullptr;
  // Overlong text is cut rather than refused, and between characters: four euro signs take 12
  // bytes in UTF8 and are cut to three, 9 bytes. Of ",.x" the first two characters are used.
  const std::tuple<const char*, u32, std::string, const char*> cases[] = {
      {"", 71, ",.x", ",."},
      {"", 71, ",,", kRefused},
      {"", 71, "1.", kRefused},
      {"", 72, ".<", kRefused},
      {"", 72, ".", kRefused},
      {".UTF8", 71, ",é", kRefused},
      {"", 73, ";", ";"},
      {"", 73, ".", kRefused},
      {"GERMAN", 73, ",", kRefused},
      {"", 73, ";;", kRefused},
      {"", 69, "-x", kRefused},
      {".CP037", 69, "\x4E", kRefused},
      {"", 69, "abcdefghijkl", "abcdefghij"},
      {".UTF8", 121, "€€€€", "€€€"},
      {".UTF8", 69, "５", kRefused},
      {"", 74, "-debit-debit", "-debit-de"},
      {"", 127, "YYYY", "YYYY"},
      {"", 77, "czech", "CZECH"},
      {"", 70, "japan", "JAPAN"},
      {"", 78, "Mars", kRefused},
      {"", 80, "binary_ai", "BINARY_AI"},
      {"", 80, "GERMAN_CI", "GERMAN_CI"},
      {"", 80, "NONE_CI", kRefused},
      {"", 81, "english hijrah", "English Hijrah"},
      {"", 81, "Persia", kRefused},
      {"", 119, "ansi", "ANSI"},
      {"", 130, "Char", "CHAR"},
      {"", 131, "false", "FALSE"},
      {"", 60, "GERMAN", kRefused},
      {"", 76, "", kRefused},
  };
  for (const auto& [specification, item, text, expected] : cases) {
    lxhnd handle = nls.handle(specification);
    const lxhnd before = handle;
    EXPECT_EQ(change(handle, item, text), expected != kRefused) << item << text;
    if (expected == kRefused) {
      EXPECT_EQ(std::memcmp(&handle, &before, sizeof handle), 0) << item << text;
      continue;
    }
    EXPECT_EQ(nls.item(handle, item), expected);
    EXPECT_EQ(change(handle, item, "", true), 1U) << item;
    EXPECT_EQ(nls.item(handle, item), nls.item(before, item)) << item;
  }

  lxhnd wide = nls.handle(".AL16UTF16");
  // The s suffix keeps the zero bytes in the text. The two characters are a comma and U+2019, high
  // byte first.
  EXPECT_EQ(change(wide, LX_ITEM_MONETARY_CHARS, "\0,\x20\x19"s), 1U);
  EXPECT_EQ(nls.item(wide, LX_ITEM_MONETARY_GROUP), "\x20\x19");
  // Five letters take ten bytes in this set, of which four letters, eight bytes, are kept.
  EXPECT_EQ(change(wide, LX_ITEM_CURRENCY, "\0a\0b\0c\0d\0e"s), 1U);
  EXPECT_EQ(nls.item(wide, LX_ITEM_CURRENCY), "\0a\0b\0c\0d"s);
}

// The default options are 12, or 0xC. Visual order adds 16 and gives 0x1C; the linguistic value 32
// gives 0x2D because bit 0 is set as well. The two false settings clear one default bit each,
// leaving 0x8 and 0x4.
TEST_F(Handles, OptionsAreSetByKeywordOrByNumber) {
  const struct {
    u32 item;
    const char* keyword;
    u32 number, options, complaint;
  } cases[] = {{108, "visual", 16, 0x1C, 25},
               {119, "LINGUISTIC", 32, 0x2D, 29},
               {130, "char", 2, 0xE, 31},
               {131, "false", 0, 0x8, 32},
               {132, "false", 0, 0x4, 33}};
  for (const auto& c : cases) {
    lxhnd by_keyword = nls.handle("");
    lxhnd handle = by_keyword;
    EXPECT_EQ(change(by_keyword, c.item, c.keyword), 1U);
    EXPECT_EQ(lxhnmod(&handle, c.number, c.item, 0, nls), 1U);
    EXPECT_EQ(by_keyword.options, c.options);
    EXPECT_EQ(handle.options, c.options);
    EXPECT_EQ(lxhninfo(&handle, c.item, nls), c.number);

    // Three letters of a keyword do not stand for it. The storage order is lenient: it returns 1
    // for a bad keyword or number, yet the status still carries the complaint.
    EXPECT_EQ(change(handle, c.item, std::string(c.keyword, 3)), c.item == LX_ITEM_STORAGE_ORDER);
    EXPECT_EQ(nls->status, c.complaint);
    EXPECT_EQ(lxhnmod(&handle, 77, c.item, 0, nls), c.item == LX_ITEM_STORAGE_ORDER);
    EXPECT_EQ(nls->status, c.complaint);
    // With the reset argument the number is not looked at, so 77 does no harm and the options
    // return to 12.
    EXPECT_EQ(lxhnmod(&handle, 77, c.item, 1, nls), 1U);
    EXPECT_EQ(handle.options, 12U);
  }
}

TEST_F(Handles, ACalendarBringsItsFormatAndItsNameWidths) {
  lxhnd handle = nls.handle(".AL32UTF8");
  nls.set(handle, LX_ITEM_CALENDAR, "Japanese Imperial");
  EXPECT_EQ(nls.item(handle, LX_ITEM_DATE_FORMAT), R"(EEYY"年"MM"月"DD"日")");
  EXPECT_EQ(lxhninfo(&handle, LX_ITEM_MONTH_COLUMNS, nls), 4U);
  // Going back to the Gregorian calendar also brings back the date format of the territory.
  nls.set(handle, LX_ITEM_CALENDAR, "gregorian");
  EXPECT_EQ(nls.item(handle, LX_ITEM_DATE_FORMAT), "DD-MON-YY");

  lxhnd wide = nls.handle(".AL16UTF16");
  nls.set(wide, LX_ITEM_CALENDAR, "Persian");
  // Calendar formats are converted into the set of the handle: 13 characters become 26 bytes.
  EXPECT_EQ(nls.item(wide, LX_ITEM_DATE_FORMAT).size(), 2 * std::strlen("DD Month YYYY"));
}

TEST_F(Handles, AUcaSortKeepsItsOptionsInTheHandle) {
  lxhnd handle = nls.handle("", "UCA0001_DUCET_S2");
  EXPECT_NE(handle.flags & LX_HANDLE_UCA_SORT, 0U);
  // Under this mask 0xC is the default part and 0x20100 belongs to the sort.
  EXPECT_EQ(handle.options & 0x70FFF, 0x2010CU);
  // The name is put together from the options and is longer than the one given. Building from the
  // long name must give the same options, so the two forms can replace each other.
  const std::string name = nls.item(handle, LX_ITEM_SORT);
  EXPECT_TRUE(name.starts_with("UCA0001_DUCET_S2_")) << name;
  EXPECT_EQ(nls.handle("", name).options, handle.options);
  nls.set(handle, LX_ITEM_SORT, "BINARY");
  // Leaving the sort must clear its bits, or they would remain under a sort that has no use for
  // them.
  EXPECT_EQ(handle.options, 12U);
}

// A set chosen by number leaves the handle without converted texts, so text items come back empty
// with a status of their own, while reading characters still works. Setting a territory in that
// state must not fail, and naming a set puts the handle right again.
TEST_F(Handles, ASetChosenByNumberHasNoTextsButIsSafeToUse) {
  for (const u32 id : {1000, 2002}) {
    lxhnd handle = nls.handle(".UTF8");
    ASSERT_EQ(lxhnmod(&handle, id, LX_ITEM_CHARSET, 0, nls), 1U);
    EXPECT_EQ(lxhcsn(&handle, nls), static_cast<i32>(id));
    EXPECT_EQ(lxhasc(&handle, nls), 0U);
    EXPECT_EQ(nls.item(handle, LX_ITEM_DAY), "");
    EXPECT_EQ(nls->status, LX_STATUS_NO_ITEM_TEXTS);
    lxmcur cursor = nls.reader("abcd", handle);
    // Characters have two bytes in both sets, so "ab" is read as 0x6162 and one step forward
    // covers 2 bytes.
    EXPECT_EQ(lxm2wux(&cursor, nls), 0x6162U);
    EXPECT_EQ(lxmfwdx(&cursor, nls), 2U);
    // Not every set may be chosen this way: number 1 is refused and the handle keeps the set it
    // had.
    EXPECT_EQ(lxhnmod(&handle, 1, LX_ITEM_CHARSET, 0, nls), 0U);
    EXPECT_EQ(nls->status, LX_STATUS_CHARSET_BY_NUMBER);
    nls.set(handle, LX_ITEM_TERRITORY, "JAPAN");
    nls.set(handle, LX_ITEM_CHARSET, "UTF8");
    EXPECT_EQ(lxhcsn(&handle, nls), LXCS_ID_UTF8);
  }
}

// Tries every room from zero bytes up to the whole text with its terminator. The answer must stay
// inside the room and be terminated whenever a terminator fits.
TEST_F(Handles, EveryItemIsCutInsideEveryRoom) {
  const GuardedBuffer memory;
  for (const char* set : {"EUC-JP", "CP930", "CP037", "AL32UTF8", "AL16UTF16", "ISO-2022-JP"}) {
    const lxhnd handle = nls.handle("JAPANESE."s + set, "GERMAN_CI");
    // AL16UTF16 ends its text with a two-byte zero, so a room of one byte cannot hold even an
    // empty answer.
    const size_t zeros = set == "AL16UTF16"s ? 2 : 1;
    for (u32 item = 0; item <= LX_ITEM_TEXT_LIMIT; ++item) {
      const std::string whole = nls.item(handle, item);
      for (size_t size = 0; size <= whole.size() + zeros; ++size) {
        auto* out = static_cast<char*>(std::memset(memory.room(size), 'x', size));
        lxhlinfo(&handle, item, out, size, nls);
        const std::string answer(out, size);
        ASSERT_TRUE(size < zeros || answer.find(std::string(zeros, '\0')) != std::string::npos) << set << item;
        if (size == whole.size() + zeros) {
          ASSERT_EQ(answer.substr(0, whole.size()), whole) << set << item;
        }
        lxmcur cursor = nls.writer(out, size, handle);
        // The room argument is unlimited here, so the end of the cursor's own buffer has to stop
        // the writing. The reported length must equal the distance the cursor moved.
        lxlinfo(&cursor, ~u64{0}, item, nls);
        ASSERT_EQ(nls->written, static_cast<u64>(cursor.current - cursor.start)) << set << item;
      }
    }
  }
}

// The room counts bytes, and a character that does not fit whole is left out. In UTF8 "février"
// with room for 2 gives "f", because the accented letter needs bytes 2 and 3; AL16UTF16 with room
// for 5 gives two characters, 4 bytes. CP930 text begins with the shift-out byte 0x0E.
TEST_F(Handles, ItemsAreWrittenAtACursor) {
  const std::tuple<const char*, u32, u64, std::string, u32> cases[] = {
      {"FRENCH.UTF8", 15, 20, "février", 0},
      {"FRENCH.UTF8", 15, 2, "f", 6},
      {"", 76, 3, "DD-", 6},
      {".AL16UTF16", 76, 5, "\0D\0D"s, 6},
      {".AL16UTF16", 110, 2, "\0 "s, 0},
      {".AL16UTF16", 110, 1, "", 6},
      {".CP037", 83, 2, "\xD3\xE3", 6},
      {"", 119, 20, "", 9},
      {"", 109, 20, "", 9},
      {"JAPANESE.CP930", 7, 20, "\x0E\x45\x62", 0},
  };
  for (const auto& [specification, item, room, expected, status] : cases) {
    const lxhnd handle = nls.handle(specification);
    char buffer[32];
    lxmcur cursor = nls.writer(buffer, sizeof buffer, handle);
    lxlinfo(&cursor, room, item, nls);
    // Successful rows compare the beginning of the text. Where a status is expected one more byte
    // is taken, so output beyond the expected text would be noticed.
    EXPECT_EQ(std::string(buffer, nls->written).substr(0, expected.size() + (status != 0)), expected)
        << specification << item;
    EXPECT_EQ(nls->status, status) << specification << item;
  }
}

// Zero is a valid answer, as for item 153. An item that has no number gives LX_NO_NUMBER and
// status 9, so callers can tell the two apart.
TEST_F(Handles, NumericItems) {
  const std::tuple<const char*, u32, u32> cases[] = {
      {"", 115, 9},
      {".SHIFT-JIS", 115, 13},
      {".SHIFT-JIS", 116, 6},
      {".CP930", 115, 18},
      {".EUC-JP", 115, 13},
      {".UTF8", 115, 27},
      {".UTFE", 118, 12},
      {"JAPANESE.UTF8", 117, 9},
      {"JAPANESE", 113, 33},
      {"GERMAN", 97, 1},
      {"", 97, 7},
      {"", 104, 1},
      {"GERMAN", 104, 2},
      {"", 153, 0},
      {"", 109, LX_NO_NUMBER},
  };
  for (const auto& [specification, item, expected] : cases) {
    const lxhnd handle = nls.handle(specification);
    EXPECT_EQ(lxhninfo(&handle, item, nls), expected) << specification << item;
    EXPECT_EQ(nls->status, expected == LX_NO_NUMBER ? 9U : 0U);
  }
}

// Seven ids pass through two places, so earlier ones are pushed out along the way and must still
// be found when asked for again.
TEST_F(Handles, SetsAreFoundByNameAndByIdThroughACacheOfTwo) {
  for (const auto& [id, size] :
       {std::pair<u16, u32>{799, 2}, {1000, 2}, {2002, 2}, {9998, 0}, {31, 1}, {873, 0}, {2000, 2}}) {
    ASSERT_NE(lxhci2h(id, nls), nullptr) << id;
    EXPECT_EQ(lxhh2ci(lxhci2h(id, nls)), id);
    EXPECT_EQ(lxhnsize(lxhci2h(id, nls)), size) << id;
  }
  // The sum is compared because it does not matter which of the two places holds which id. The
  // last two ids looked up remain.
  EXPECT_EQ(nls->cached_ids[0] + nls->cached_ids[1], 873 + 2000);
  EXPECT_EQ(lxhci2h(0, nls), nullptr);
  // The lookup ignores case and gives the same set as its id, but "UTF" as the mere beginning of a
  // name is not accepted.
  EXPECT_EQ(nls.charset("Al16Utf16LE"), lxhci2h(2002, nls));
  EXPECT_EQ(lxhchtoid("UTF", 3, nls), nullptr);
}

TEST_F(Handles, SingleByteTextConvertsInPlace) {
  char text[] = "?a\xE9\xA4.";
  // The output starts one byte after the input, so each write lands on the next byte to be read; a
  // simple loop from the front would convert its own output. The four bytes from "?" to 0xA4
  // become 6F 81 51 9F, and the first byte of the buffer stays.
  lxhmcnv(text + 1, text, 4, nls.charset("CP037"), nls.charset("ISO-8859-1"), nls);
  EXPECT_STREQ(text, "?\x6F\x81\x51\x9F");
  EXPECT_EQ(nls->lossy, 0);
  // Byte 0xA4 is the euro sign in ISO-8859-15, which ISO-8859-1 does not have, so the conversion
  // loses it.
  lxhmcnv(text, "\xA4", 1, nls.charset("ISO-8859-1"), nls.charset("ISO-8859-15"), nls);
  EXPECT_EQ(nls->lossy, LX_LOSSY);
}

/**
 * A table made by lxlinit keeps each territory's texts converted into each set, which a host's table, having no annex,
 * converts anew. The handle and the whole area must come out the same either way, on the first use and the next.
 */
class TerritoryTexts : public testing::Test {
 protected:
  // Entry 0 of the table is the boot record, and the indexes of its entries also number the
  // objects in the table.
  lxboot& boot() { return *static_cast<lxboot*>(nls->table[0]); }

  std::vector<std::string> names(lxobjtype type) {
    std::vector<std::string> found;
    for (u16 index = boot().first(type); index < boot().end(type); ++index)
      found.emplace_back(boot().entry(index).name());
    return found;
  }

  /** What a step leaves in the handle and the area, started from an area with leftovers of earlier calls. */
  template <class Step>
  std::string outcome(bool annexed, u32 options, lxhnd handle, Step step) {
    // The bit is set or cleared for this one step and set again afterwards, so the next step does
    // not inherit a choice.
    boot().origin = annexed ? boot().origin | nls::kBootAnnexed : boot().origin & ~nls::kBootAnnexed;
    lxglo& area = *nls.area();
    area.options = options;
    // Both routes start with the same odd values. A field that one route writes and the other
    // leaves alone then shows up as a difference, even if the written value would often have been
    // zero.
    area.consumed = area.chars_consumed = area.chars_written = area.written = 0x5A5A5A5A;
    area.status = LX_STATUS_NO_ROOM;
    area.lossy = LX_LOSSY;
    area.dest_state = 1;
    const u32 result = step(handle);
    boot().origin |= nls::kBootAnnexed;
    // The handle was passed by value, so every run began from the same one. Handle, area and
    // result are joined into one string, and a single comparison covers them.
    std::string bytes(reinterpret_cast<const char*>(&handle), sizeof handle);
    return bytes.append(reinterpret_cast<const char*>(&area), sizeof area) + char(result);
  }

  /** The step without the annex, then twice with it: building the texts, then taking them. */
  template <class Step>
  void expect_same(u32 options, const lxhnd& handle, Step step, const std::string& what) {
    const std::string slow = outcome(false, options, handle, step);
    for (int use = 0; use < 2; ++use) ASSERT_EQ(outcome(true, options, handle, step), slow) << what << ", use " << use;
  }

  Nls nls;
};

TEST_F(TerritoryTexts, AreConvertedAsTheSlowPathConvertsThem) {
  const char* const sets[] = {"US7ASCII", "ISO-8859-15", "WINDOWS-1256", "KOI8-R",    "AL32UTF8",  "UTF8",
                              "UTFE",     "AL16UTF16",   "GB18030",      "EUC-TW",    "SHIFT-JIS", "EUC-JP",
                              "CP037",    "CP930",       "ISO-2022-JP",  "HZ-GB-2312"};
  // The last entry combines the flags of all the others and serves below as the mask that clears
  // them.
  const u32 fixed[] = {0, LX_HANDLE_FIXED_DATE_FORMAT,
                       LX_HANDLE_FIXED_NUMERIC | LX_HANDLE_FIXED_CURRENCY | LX_HANDLE_FIXED_CREDIT,
                       LX_HANDLE_FIXED_LIST_SEPARATOR | LX_HANDLE_FIXED_DATE_FORMAT,
                       LX_HANDLE_FIXED_MONETARY | LX_HANDLE_FIXED_UNION_CURRENCY | LX_HANDLE_FIXED_DEBIT |
                           LX_HANDLE_FIXED_NUMERIC | LX_HANDLE_FIXED_LIST_SEPARATOR | LX_HANDLE_FIXED_CURRENCY |
                           LX_HANDLE_FIXED_CREDIT | LX_HANDLE_FIXED_DATE_FORMAT};
  const std::vector<std::string> languages = names(LX_OBJECT_LANGUAGE);
  const std::vector<std::string> territories = names(LX_OBJECT_TERRITORY);
  u32 round = 0;
  for (const char* set : sets) {
    for (const std::string& language : languages) {
      for (const std::string& territory : territories) {
        const std::string specification = language + '_' + territory + '.' + set;
        // Every third build promises enough room, so both settings of the option meet many
        // different specifications.
        const u32 options = ++round % 3 == 0 ? LX_AREA_ROOM_GUARANTEED : 0;
        expect_same(
            options, lxhnd{},
            [&](lxhnd& out) {
              return lxhLaToId(specification.data(), specification.size(), &out, LX_BUILD_STRICT, nls) != nullptr;
            },
            specification);
      }
    }
    // A territory set on a handle that holds some of its items fixed, as lxhlmod sets it.
    lxhnd base = nls.handle(std::string(".") + set);
    for (u16 index = boot().first(LX_OBJECT_TERRITORY); index < boot().end(LX_OBJECT_TERRITORY); ++index) {
      // Flags of the previous territory are cleared before the next choice is put in; otherwise
      // they would pile up until every item was fixed.
      base.flags = (base.flags & ~fixed[4]) | fixed[++round % std::size(fixed)];
      expect_same(
          round % 2 == 0 ? LX_AREA_ROOM_GUARANTEED : 0, base, [&](lxhnd& out) { return lxptset(index, &out, nls); },
          set + std::to_string(index));
    }
  }
}

// Handles built from a specification are kept and copied on the next build from the same text, up to a limit.
TEST_F(TerritoryTexts, KeptHandlesAreBuiltAsTheSlowPathBuildsThem) {
  // Spellings that differ only in case or spaces, missing parts, and names that do not exist. A
  // kept handle must also reproduce the status and lengths, not just the handle.
  std::vector<std::string> specifications = {"AMERICAN_AMERICA",
                                             "american_america",
                                             " GERMAN _ GERMANY . UTF8 ",
                                             "",
                                             "FRENCH_.UTF8",
                                             "FRENCH_MARS.UTF9",
                                             "JAPANESE",
                                             ".KOI8-R",
                                             "FRENC",
                                             "GERMAN.CP930",
                                             "_SPAIN.ISO-2022-JP"};
  for (const std::string& language : names(LX_OBJECT_LANGUAGE)) specifications.push_back(language + ".AL32UTF8");
  specifications.push_back(std::string(80, 'A'));
  for (int round = 0; round < 3; ++round) {
    for (const std::string& specification : specifications) {
      for (const u32 mode : {LX_BUILD_LENIENT, LX_BUILD_STRICT}) {
        // The parity of the length decides the option, so a given text has the same setting in
        // every round and in both routes.
        const u32 options = specification.size() % 2 == 0 ? LX_AREA_ROOM_GUARANTEED : 0;
        const auto build = [&](lxhnd& out) {
          return lxhLaToId(specification.data(), specification.size(), &out, mode, nls) != nullptr;
        };
        ASSERT_EQ(outcome(true, options, lxhnd{}, build), outcome(false, options, lxhnd{}, build))
            << specification << ", mode " << mode << ", round " << round;
      }
    }
  }
  // More texts were offered than can be kept, in two modes and three rounds, and the number kept
  // stops at sixteen.
  EXPECT_EQ(lxdcntblk(nls, 0, static_cast<u32>(nls::DerivedKind::BuiltHandle)), 16U);
}

// Every shipped language, with a territory and a set, in other cases, in a table of its own so that all of them are
// kept: each build from a kept handle gives what the slow path gives.
TEST(KeptHandles, EveryLanguageIsCopiedAsItIsBuilt) {
  const auto languages = Nls{}.names(LX_OBJECT_LANGUAGE);
  for (const std::string& language : languages) {
    std::string lower = language;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The variants include spaces, an unknown territory and, with an added X, a language that does
    // not exist, so failures are compared as well as successes.
    const std::string specifications[] = {language,
                                          lower,
                                          language + "_GERMANY",
                                          " " + lower + "_japan.utf8 ",
                                          language + ".ISO-8859-15",
                                          language + "_NOWHERE",
                                          language + "X"};
    Nls nls;
    auto& boot = *static_cast<lxboot*>(nls->table[0]);
    for (const std::string& specification : specifications) {
      for (const u32 mode : {LX_BUILD_TERMINATED, LX_BUILD_LENIENT, LX_BUILD_STRICT}) {
        const auto build = [&](lxhnd& out) {
          lxglo& area = *nls.area();
          // Leftovers that both routes must treat alike, as the whole area is part of the
          // comparison.
          area.status = LX_STATUS_NO_ROOM;
          area.consumed = 0x5A5A;
          const bool built = lxhLaToId(specification.c_str(), specification.size(), &out, mode, &area) != nullptr;
          std::string bytes(reinterpret_cast<const char*>(&out), sizeof out);
          return bytes.append(reinterpret_cast<const char*>(&area), sizeof area) + char(built);
        };
        lxhnd handle;
        boot.origin &= ~nls::kBootAnnexed;
        const std::string slow = build(handle);
        // With the bit set the first build may keep its handle and the second can copy it; both
        // must match the one made without it.
        boot.origin |= nls::kBootAnnexed;
        for (int use = 0; use < 2; ++use)
          ASSERT_EQ(build(handle), slow) << specification << ", mode " << mode << ", use " << use;
      }
    }
  }
}

// A kept handle serves only while the slots that its build read hold the objects that it read: a language object put
// in its slot afresh, with other defaults, is read again. Two specifications that share a key are both built whole.
TEST_F(TerritoryTexts, KeptHandlesFollowTheirSlotsAndTheirTexts) {
  const auto agree = [&](const std::string& specification) {
    const auto build = [&](lxhnd& out) {
      return lxhLaToId(specification.data(), specification.size(), &out, LX_BUILD_LENIENT, nls) != nullptr;
    };
    for (int use = 0; use < 2; ++use)
      ASSERT_EQ(outcome(true, 0, lxhnd{}, build), outcome(false, 0, lxhnd{}, build)) << specification << use;
  };
  // Makes sure a handle for FRENCH has been kept before the object behind it is exchanged.
  agree("FRENCH");
  const lxhnd french = nls.handle("FRENCH");
  const lxhnd german = nls.handle("GERMAN_GERMANY");
  void*& slot = nls->table[french.language];
  void* const loaded = slot;
  const u32 size = static_cast<const lxobjhdr*>(loaded)->size;
  // Whole 64-bit words give the copy the alignment that the object's fields need. The size is
  // rounded up: 381 bytes would take 48 words.
  std::vector<u64> copy((size + sizeof(u64) - 1) / sizeof(u64));
  std::memcpy(copy.data(), loaded, size);
  // The copy differs from the loaded object in its default territory, so a handle kept from the
  // old object would show itself by answering FRANCE.
  reinterpret_cast<lxlangobj*>(copy.data())->territory_id =
      static_cast<const lxterrobj*>(nls->table[german.territory])->id;
  slot = copy.data();
  agree("FRENCH");
  EXPECT_EQ(nls.item(nls.handle("FRENCH"), LX_ITEM_TERRITORY), "GERMANY");
  // The loaded object goes back before the copy is destroyed at the end of the test, as the table
  // outlives the copy. The handle kept in the meantime must not be used any more either.
  slot = loaded;
  agree("FRENCH");
  EXPECT_EQ(nls.item(nls.handle("FRENCH"), LX_ITEM_TERRITORY), "FRANCE");

  // The first two hash alike; whichever is kept, the other is built.
  for (int round = 0; round < 2; ++round)
    for (const char* specification : {"GERMAN.XAAAA", "FRENCH.X\xEA\x81\x01\xE6", "GERMAN.XAAAB"}) agree(specification);
}

// A specification inside the handle that is built is read after the handle is cleared, whether or not one is kept.
TEST_F(Handles, ASpecificationInsideTheHandleIsReadCleared) {
  const lxhnd defaults = nls.handle("");
  for (int use = 0; use < 2; ++use) {
    lxhnd german;
    // Gives the build a chance to keep a handle for these six letters, so that a copy made from
    // the text before clearing would come out as German.
    ASSERT_NE(lxhLaToId("GERMAN", 6, &german, LX_BUILD_LENIENT, nls), nullptr);
    lxhnd handle{};
    std::memcpy(handle.display_language, "GERMAN", 6);
    // The text lies in the handle being built and is wiped before it is read. Six zero bytes name
    // no language, so the lenient build gives the defaults.
    ASSERT_NE(lxhLaToId(handle.display_language, 6, &handle, LX_BUILD_LENIENT, nls), nullptr);
    EXPECT_EQ(std::memcmp(&handle, &defaults, sizeof handle), 0);
  }
}

// Threads that race to build the same specifications, more of them than are kept, all get what one thread built alone.
TEST(KeptHandleThreads, RacingBuildsAgree) {
  Nls nls;
  std::vector<std::string> specifications;
  for (const std::string& language : nls.names(LX_OBJECT_LANGUAGE)) specifications.push_back(language + "_.UTF8");
  auto& boot = *static_cast<lxboot*>(nls->table[0]);
  // The expected handles are built with the bit cleared, before any thread starts, so they do not
  // depend on what is kept.
  boot.origin &= ~nls::kBootAnnexed;
  std::vector<lxhnd> expected(specifications.size());
  for (size_t i = 0; i < specifications.size(); ++i) expected[i] = nls.handle(specifications[i]);
  boot.origin |= nls::kBootAnnexed;

  constexpr int kThreads = 4;
  std::barrier together(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      lxglo area;
      // Each thread has an area of its own, since calls write their status there; the table is
      // shared.
      lxinitc(&area, nls->table, nullptr, 0);
      // Nobody starts before all are ready, so the first builds, when nothing is kept yet, run at
      // the same time.
      together.arrive_and_wait();
      for (int round = 0; round < 3; ++round) {
        for (size_t k = 0; k < specifications.size(); ++k) {
          // Each thread starts one place further on, so neighbouring threads ask for the same text
          // at slightly different moments.
          const size_t i = (k + static_cast<size_t>(t)) % specifications.size();
          lxhnd handle;
          lxhnd wanted = expected[i];
          // A handle stores a pointer to its area, which differs from thread to thread, so it is
          // filled in before the bytes are compared.
          wanted.area = &area;
          ASSERT_NE(lxhLaToId(specifications[i].data(), specifications[i].size(), &handle, LX_BUILD_STRICT, &area),
                    nullptr);
          EXPECT_EQ(std::memcmp(&handle, &wanted, sizeof handle), 0) << specifications[i];
        }
      }
    });
  }
  // The threads use the specifications, the expected handles and the table by reference, so they
  // must end before those are destroyed.
  for (std::thread& thread : threads) thread.join();
}

TEST(DisplaySet, OnlyAnAlternateSetServes) {
  const DataDirectory directory;
  std::string file = read_file(kShippedData / "lx20024.nlb");
  // The flag is put into a copy of the file before the Nls object loads anything. ISO-8859-6 is
  // then accepted as a display set, while UTF8, which has no such flag, is refused.
  record_in<lxcsobj>(file).flags |= LXCS_FLAG_ALTERNATE;
  directory.replace("lx20024.nlb", file);
  Nls nls;
  lxhnd handle = nls.handle("");
  EXPECT_EQ(lxhdisp("A.UTF8", 6, &handle, nls), 0U);
  EXPECT_EQ(lxhdisp("A.ISO-8859-6", 12, &handle, nls), 1U);
  EXPECT_EQ(nls.item(handle, LX_ITEM_DISPLAY_CHARSET), "ISO-8859-6");
  EXPECT_NE(handle.flags & LX_HANDLE_ALTERNATE_SET, 0U);
}

}  // namespace
}  // namespace vornik::test
