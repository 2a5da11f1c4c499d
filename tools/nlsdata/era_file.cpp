/*
 * Lays out a small binary file of eras, a header that counts the records and then the records
 * themselves, and writes it into a directory that it creates when missing.
 */
#include "tools/nlsdata/era_file.h"

#include "nls/records/era_file.h"
#include "tools/nlsdata/data_directory.h"

namespace vornik::nlsdata {

void write_era_file(const std::filesystem::path& directory) {
  // A Julian day number: 1 January 2000 is 2451545, and 1 May 2019 comes 7060 days later.
  constexpr i32 kFirstOfMay2019 = 2458605;
  nls::EraRecord reiwa{.first_day = kFirstOfMay2019};
  reiwa.set_name(LXE_ERA_NAME, "\xCE\xE1\xCF\xC2");  // 令和 in EUC-JP
  reiwa.set_name(LXE_ERA_ABBREVIATION, "R");

  // A further era needs its record appended here and era_count raised with it.
  Bytes file;
  file.append(nls::lxecalfile{.magic = nls::kEraFileMagic, .era_count = 1});
  file.append(reiwa);
  std::filesystem::create_directories(directory);
  write_file(directory, {"lxecalji"}, file);
}

}  // namespace vornik::nlsdata
