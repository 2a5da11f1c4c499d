// The era files, which extend the built-in tables of the user calendars.

#include "lxe.h"
#include "nls/records/file_names.h"
#include "nls/sosd/data_files.h"

namespace vornik::nls {
namespace {

struct EraFileHeader {
  u32 magic;
  u16 eras;
  u16 deviations;
};

constexpr u32 kEraFileMagic = 0x00BC614E;
constexpr u32 kEraRecordSize = 136;
constexpr u32 kDeviationRecordSize = 12;

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" u32 lxelgsz(const char* short_name) {
  slxcfhnd* file = slxefop(short_name, "r", kDataFileExtension);
  EraFileHeader header{};
  const bool valid = file != nullptr && read_exactly(file, &header, sizeof header) && header.magic == kEraFileMagic;
  slxcfct(file);
  const u32 records = header.eras * kEraRecordSize + header.deviations * kDeviationRecordSize;
  return valid && records != 0 ? sizeof header + records : 0;
}
