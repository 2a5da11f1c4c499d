/*
 * Builds era files byte by byte in a temporary home folder and checks what the calendar functions
 * make of them. era() and file_of() put the bytes together, the EraFiles fixture points
 * VORNIK_HOME at its folder, and install() writes the bytes under a calendar's short name, where a
 * Calendar for that name finds them. The order of install() and the making of a Calendar matters,
 * because eras once read stay with their table. Damaged and random bytes go the same way as sound
 * ones.
 */
#include "nls/records/era_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <random>

#include "tests/nls/env/calendars/calendars.h"
#include "tests/nls/env/installation.h"

namespace vornik::test {
namespace {

using nls::EraRecord;

// Each name gets its own number as a suffix, so era("Beta", ...) carries Beta1, Beta2, Beta3 and
// so on, and a check can tell which name came back. Without a last date last_day is 0, which
// stands for an era that is still running.
EraRecord era(std::string_view name, const char* first, const char* last = nullptr) {
  EraRecord record{.first_day = day_of(date(first)), .last_day = last == nullptr ? 0 : day_of(date(last))};
  for (size_t which = 0; which < LXE_ERA_NAMES; ++which)
    record.set_name(which, std::string(name) + std::to_string(which + 1));
  return record;
}

std::string file_of(const std::vector<EraRecord>& eras, const std::vector<lxedeviation>& deviations = {}) {
  // The counts are cut to 16 bits, so neither vector may hold more than 65535 entries.
  const nls::lxecalfile header{nls::kEraFileMagic, static_cast<u16>(eras.size()), static_cast<u16>(deviations.size())};
  std::string bytes;
  // Copies the raw memory of the record, so the bytes have the layout and byte order of the
  // machine that runs the test.
  const auto append = [&](const auto& record) { bytes.append(reinterpret_cast<const char*>(&record), sizeof record); };
  append(header);
  std::ranges::for_each(eras, append);
  std::ranges::for_each(deviations, append);
  return bytes;
}

/** An installation with the shipped data and no era files. */
class EraFiles : public testing::Test {
 protected:
  void SetUp() override { setenv("VORNIK_HOME", home_.path().c_str(), 1); }
  // Runs before home_ is destroyed, so VORNIK_HOME does not name the folder once it is gone.
  void TearDown() override { setenv("VORNIK_HOME", VORNIK_BUILD_DIR, 1); }

  void install(const std::string& short_name, std::string_view bytes) const {
    home_.write("nls/lxecal" + short_name + ".nlb", bytes);
  }

 private:
  TemporaryFolder home_;
  Variable data_{"VOR_NLS10", kShippedData};
};

// A table reads a calendar's era file once; a file installed later counts in the tables made after it.
TEST_F(EraFiles, NewErasCountInNewTablesAndCloseTheLastBuiltInOne) {
  {
    // The last built-in era has 1989 as its year 1, which makes 2041 year 53.
    Calendar before(LXE_JAPANESE_IMPERIAL);
    EXPECT_EQ(before.own(date("2041-06-01")), "53-06-01");
    install("ji", file_of({era("Alpha", "2019-05-01", "2029-12-31"), era("Beta", "2040-01-01")}));
    EXPECT_EQ(before.own(date("2041-06-01")), "53-06-01");
  }
  EXPECT_EQ(lxelgsz("ji"), 8U + 2 * 136);
  Calendar japanese(LXE_JAPANESE_IMPERIAL);
  // 2035 lies between the end of Alpha in 2029 and the start of Beta in 2040, so no era holds it
  // and the conversion ends in a status.
  EXPECT_EQ(japanese.own(date("2035-06-01")), "status 85");
  EXPECT_EQ(japanese.print(date("2041-06-01"), "EE E YY"), "Beta1 Beta2 02");
  // Alpha's year 1 is 2019, so its year 3 is 2021. The name is matched without regard to case.
  EXPECT_EQ(japanese.parse("EE YY-MM-DD", "ALPHA1 03-02-01"), "2021-02-01");

  char name[LXE_ERA_NAME_SIZE];
  // Just the third name is asked for. A null pointer skips the text of a name, yet lengths[0] is
  // still filled in.
  lxeera found{.names = {nullptr, nullptr, name}};
  ASSERT_EQ(lxegera(lxetbn[LXE_JAPANESE_IMPERIAL], 3, &found), 1);
  // Day 2458604 is 30 April 2019, the day before Alpha begins: the open built-in era now ends
  // there. Its third name is empty.
  EXPECT_EQ(std::tuple(found.first_day, found.last_day, found.lengths[0], name[0]), std::tuple(2447535, 2458604, 4, 0));
  // Eras count from 0 with the built-in ones first, so Alpha is 4, Beta is 5, and 6 is past the
  // end.
  ASSERT_EQ(lxegera(lxetbn[LXE_JAPANESE_IMPERIAL], 5, &found), 1);
  EXPECT_STREQ(name, "Beta3");
  EXPECT_EQ(lxegera(lxetbn[LXE_JAPANESE_IMPERIAL], 6, &found), 0);
  EXPECT_EQ(lxegera(nullptr, 0, &found), 0);

  // The Persian calendar answers that it has no era 0 even with a sound era file in place.
  install("pg", file_of({era("Gamma", "2000-01-01")}));
  EXPECT_EQ(lxegera(lxetbn[LXE_PERSIAN], 0, &found), 0);
}

TEST_F(EraFiles, TheOtherNamesAreAnsweredAndMatchedButEmptyOnesNeverMatch) {
  install("ji", file_of({era("Alpha", "2019-05-01")}));
  Calendar japanese(LXE_JAPANESE_IMPERIAL);
  for (const auto& [ask, match, name] :
       {std::tuple{LXE_ITEM_OTHER_ERA_NAME, LXE_MATCH_OTHER_ERA_NAME, "Alpha3"},
        {LXE_ITEM_OTHER_ERA_ABBREVIATION, LXE_MATCH_OTHER_ERA_ABBREVIATION, "Alpha4"}}) {
    u8 text[16];
    lxeifndreq request{.length = sizeof text, .area = japanese.nls, .number = 4, .buffer = text};
    ASSERT_EQ(lxeifnd(&japanese.handle, &request, ask), 1);
    EXPECT_STREQ(reinterpret_cast<char*>(text), name);
    // If an empty name counted as a match, an earlier era without such a name would win and the
    // result would be below 4.
    lxmcur cursor = japanese.nls.reader(name, japanese.handle);
    request.cursor = &cursor;
    ASSERT_EQ(lxeifnd(&japanese.handle, &request, match), 1);
    EXPECT_EQ(request.result, 4U);
  }
}

TEST_F(EraFiles, ADamagedRecordIsIgnored) {
  const std::string sound = file_of({era("Alpha", "2019-05-01")});
  std::vector<std::string> damaged(2, sound);
  damaged[0][0] ^= 1;
  // In a buffer of LXE_ERA_NAME_SIZE bytes a name of this length would leave no room for its
  // terminating null.
  record_in<EraRecord>(damaged[1], sizeof(nls::lxecalfile)).lengths[3] = LXE_ERA_NAME_SIZE;
  // Adds every shorter piece of the sound file, from no bytes at all to one byte less than the
  // whole.
  for (size_t size = 0; size < sound.size(); ++size) damaged.push_back(sound.substr(0, size));

  Calendar japanese(LXE_JAPANESE_IMPERIAL);
  for (const std::string& bytes : damaged) {
    install("ji", bytes);
    // Year 32 is 2020 counted from 1989. Had Alpha been accepted, the year would be 2.
    EXPECT_EQ(japanese.own(date("2020-01-01")), "32-01-01") << bytes.size();
  }
  // The size is 0 for a wrong magic, for a header one byte short and for a complete header that
  // announces no eras.
  for (const std::string& bytes : {damaged[0], sound.substr(0, 7), file_of({})}) {
    install("ji", bytes);
    EXPECT_EQ(lxelgsz("ji"), 0U);
  }
}

TEST_F(EraFiles, AnyBytesGiveADateOrACalendarStatus) {
  // The fixed seed makes every run try the same bytes.
  std::mt19937 random(7);
  const ldxdate day = date("2024-03-15");
  for (int round = 0; round < 200; ++round) {
    // The second deviation lies five days before the date under test, which is day 2460385, so
    // changes to it can affect the conversion.
    std::string bytes = file_of({era("Alpha", "2019-05-01")}, {{2460000, 0, 1}, {2460380, 0, 11}});
    for (int changes = 0; changes < 3; ++changes) {
      const u32 words[] = {0, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, static_cast<u32>(random())};
      // One time in eight the change hits word 1, which holds both counts of the 8-byte header.
      // Otherwise it hits one of the last ten words, at the end of the file where the deviations
      // are.
      const size_t word = random() % 8 == 0 ? 1 : bytes.size() / 4 - 1 - random() % 10;
      record_in<u32>(bytes, 4 * word) = words[random() % std::size(words)];
    }
    for (const u16 number : {LXE_JAPANESE_IMPERIAL, LXE_ENGLISH_HIJRAH}) {
      install(lxetbn[number]->short_name, bytes);
      Calendar calendar(number);
      if (!calendar.round_trips(day_of(day))) {
        // A failed round trip may leave no status or one from 80 to 89, and nothing else.
        EXPECT_TRUE(calendar.nls->status == 0 || calendar.nls->status / 10 == 8) << calendar.nls->status;
      }
      ldxdate moved;
      ldxadm(calendar.ctx, &moved, &day, 1);
      EXPECT_EQ(ldxchk(nullptr, &moved, LDX_KIND_INTERNAL), 0U);
    }
  }
}

// Deviations that cannot be loaded for want of file descriptors make a status, never the tables' own date; the next
// conversion, with descriptors back, loads them.
TEST_F(EraFiles, DeviationsThatCannotBeLoadedMakeAStatus) {
  // Must be worked out before the file is installed, while the month still has its 30th day.
  const ldxdate removed = date(Calendar(LXE_ENGLISH_HIJRAH).gregorian(date("1439-03-30")));
  install("eh", file_of({era("Unused", "2000-01-01")}, {{day_of(removed), 0, 1}}));
  Calendar hijrah(LXE_ENGLISH_HIJRAH);
  std::vector<int> descriptors;
  // Opens files until the process has no descriptor left, so the next conversion cannot open the
  // era file.
  for (int descriptor; (descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) descriptors.push_back(descriptor);
  const std::string without_descriptors = hijrah.own(removed);
  // The text is kept and the descriptors are released before the checks, so that the second
  // conversion can load the file.
  for (const int descriptor : descriptors) close(descriptor);
  EXPECT_EQ(without_descriptors, "status " + std::to_string(LX_STATUS_LOAD_FAILED));
  EXPECT_EQ(hijrah.own(removed), "1439-04-01");
}

TEST_F(EraFiles, DeviationsRemoveAndAddDaysInTheirOwnMonthsOnly) {
  // The Arabic calendar serves as the unchanged reference, since the file is installed for the
  // English one alone.
  const auto tabular = [](const char* own) { return day_of(date(Calendar(LXE_ARABIC_HIJRAH).gregorian(date(own)))); };
  // Each deviation lies where the ones before it have moved its day.
  install("eh", file_of({era("Unused", "2000-01-01")}, {{kHijrahEpoch - 5, 0, 1},
                                                        {tabular("1439-03-30"), 0, 1},
                                                        {tabular("1439-08-29") - 1, 0, 1},
                                                        {tabular("1440-05-01") - 2, 0, 11},
                                                        {tabular("1441-01-01") - 1, 0, 11}}));
  const i32 new_year_of_1441 = tabular("1441-01-01");
  const i32 month_after_removal = tabular("1439-04-01");

  Calendar hijrah(LXE_ENGLISH_HIJRAH);
  // Months 3 and 8 of 1439 lose a day, from 30 to 29 and from 29 to 28, and months 4 and 12 of
  // 1440 grow from 29 to 30. The other two months must keep their length.
  const std::pair<const char*, i32> lengths[] = {{"1438-03-01", 30}, {"1439-03-01", 29}, {"1439-08-01", 28},
                                                 {"1439-04-01", 29}, {"1440-04-01", 30}, {"1440-12-01", 30}};
  for (const auto& [month, length] : lengths)
    EXPECT_EQ(hijrah.month_length(date(hijrah.gregorian(date(month)))), length) << month;
  EXPECT_EQ(hijrah.own(date_of(month_after_removal - 1)), "1439-04-01");
  EXPECT_EQ(hijrah.own(date_of(new_year_of_1441 - 1)), "1440-12-30");
  // The range starts about four years before the new year of 1441 and so spans the four deviations
  // that count, with the days on both sides of each.
  hijrah.expect_unbroken_days(new_year_of_1441 - 1500, new_year_of_1441 + 400);
}

}  // namespace
}  // namespace vornik::test
