/*
 * Writes the data objects as files and lists them in a boot file. The objects are sorted by type
 * and id, and everything else leans on that order: the header stores where each type starts, and
 * variants of a territory are numbered by their place in a run of equal keys. Old data files are
 * removed before the new ones are written. A failed check throws the run off before the boot file
 * exists.
 */
#include "tools/nlsdata/data_directory.h"

#include <algorithm>
#include <fstream>
#include <tuple>

#include "nls/records/boot_file.h"
#include "nls/records/file_names.h"

namespace vornik::nlsdata {
namespace {

namespace fs = std::filesystem;

constexpr u16 kCharsetIndexLimit = 797;  // handles refuse this index, and 1000 and 2002 stand for built-in sets
constexpr u16 kLastSortStart = 509;      // the library's built-in object list has this many slots
// Place and count of a variant share one byte, four bits for each.
constexpr size_t kMostVariants = 16;

auto key_of(const DataObject& object) { return std::tuple(object.type, object.id); }

void check_name(const DataObject& object) {
  const auto is_allowed = [&](char c) {
    // An underscore is refused only in the names of languages.
    return c >= ' ' && c <= '~' && c != '.' && (c != '_' || object.type != LX_OBJECT_LANGUAGE);
  };
  require(!object.name.empty() && object.name.size() < sizeof(lxbootent::name_text) &&
              std::ranges::all_of(object.name, is_allowed),
          "\"" + object.name + "\" cannot be a name in the boot file");
}

/** Objects that share type and id are the variants of one territory. */
u8 variant_byte(const DataObjects& sorted, const DataObject& object) {
  // `object` must be an element of `sorted` itself and not a copy, since its address gives its
  // place in the run.
  const std::span run{std::ranges::lower_bound(sorted, key_of(object), {}, key_of),
                      std::ranges::upper_bound(sorted, key_of(object), {}, key_of)};
  require(run.size() == 1 || (object.type == LX_OBJECT_TERRITORY && run.size() <= kMostVariants),
          object.name + " shares its id");
  // The third of four variants gets 2 * 16 + 4 - 1 = 35. The largest value, 15 * 16 + 15 = 255,
  // just fits.
  return narrow<u8>((&object - &run.front()) * kMostVariants + run.size() - 1);
}

lxbootent entry_of(const DataObjects& sorted, const DataObject& object) {
  check_name(object);
  require(object.id <= LX_ID_MASK, object.name + " has too large an id");
  lxbootent entry = nls::boot_entry(object.type, object.id, object.name, narrow<u32>(object.bytes.size()));
  entry.language = object.language;
  entry.variant = variant_byte(sorted, object);
  return entry;
}

lxboot boot_header(const DataObjects& sorted) {
  lxboot boot{};
  // Counting starts at 1 because entry 0 is the empty one. Three objects of type 0 and two of type
  // 1 give the starts 1, 4 and 6, and each start is also the end of the type before.
  for (u32 type = 0; type <= LX_OBJECT_SECTIONS; ++type)
    boot.starts[type] =
        narrow<u16>(1 + std::ranges::count_if(sorted, [&](auto& object) { return object.type < type; }));
  boot.version = nls::kFileVersion;
  boot.size = boot.second_size = narrow<u32>(sizeof boot + boot.count() * sizeof(lxbootent));
  boot.magic = nls::kBootMagic;
  boot.flags = nls::kFileAscii;
  require(boot.end(LX_OBJECT_CHARSET) <= std::min(kCharsetIndexLimit, kLastSortStart), "too many objects");
  return boot;
}

void remove_data_files(const fs::path& directory) {
  for (const fs::directory_entry& file : fs::directory_iterator(directory))
    if (file.path().extension() == nls::kDataFileExtension) fs::remove(file.path());
}

}  // namespace

void write_file(const fs::path& directory, const nls::FileName& name, const Bytes& bytes) {
  const fs::path path = directory / (std::string(name.data()) + nls::kDataFileExtension);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closed before the check, so that an error in the final flush is noticed too.
  file.close();
  require(file.good(), "cannot write " + path.string());
}

void write_data_directory(const fs::path& directory, DataObjects objects) {
  // Stable, so variants of one territory keep the caller's order, which decides their numbers.
  std::ranges::stable_sort(objects, {}, key_of);
  fs::create_directories(directory);
  remove_data_files(directory);

  Bytes boot;
  boot.append(boot_header(objects));
  // The empty entry 0 that the starts in the header allow for.
  boot.append(lxbootent{});
  for (const DataObject& object : objects) {
    const lxbootent entry = entry_of(objects, object);
    boot.append(entry);
    if (!object.bytes.empty()) write_file(directory, nls::object_file_name(object.type, entry), object.bytes);
  }
  // The boot file comes last, so that the build sees a run that failed as not done.
  write_file(directory, nls::boot_file_name(nls::kDataBoot), boot);
}

}  // namespace vornik::nlsdata
