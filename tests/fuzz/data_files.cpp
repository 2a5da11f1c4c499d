// Damages a shipped data file or an era file, and runs another harness over whatever then loads. The first text holds
// the choices of the damage; the others are an input of that harness.

#include <utility>

#include "lxcs.h"
#include "lxl.h"
#include "nls/records/era_file.h"
#include "nls/records/file_names.h"
#include "nls/records/mapping_object.h"
#include "nls/records/sort_object.h"
#include "src/support/bytes.h"
#include "tests/fuzz/harnesses.h"
#include "tests/support/temporary_folder.h"

namespace vornik::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path kShipped = VORNIK_BUILD_DIR;

/** A home whose files are links to the shipped ones, but for the one that is being replaced. */
class Home {
 public:
  Home() {
    fs::create_directories(folder_ / "nls/data");
    for (const auto& file : fs::directory_iterator(kShipped / "nls/data")) restore("nls/data" / file.path().filename());
    setenv("VORNIK_HOME", folder_.path().c_str(), 1);
  }

  void with_file(const fs::path& name, std::string_view bytes, auto action) const {
    fs::remove(folder_.path() / name);
    folder_.write(name.string(), bytes);
    action();
    fs::remove(folder_.path() / name);
    restore(name);
  }

 private:
  void restore(const fs::path& name) const { fs::create_symlink(kShipped / name, folder_.path() / name); }

  test::TemporaryFolder folder_;
};

/** Where one of an object's sub-tables starts: damage has the most effect just behind such a place. */
size_t some_table(const std::string& file, u32 type, Input& input) {
  switch (type) {
    case LX_OBJECT_CHARSET: return sizeof(lxcsobj) + input.one_of(load<lxcsobj>(file.data()).offsets);
    case LX_OBJECT_SORT: return sizeof(lxlingobj) + input.one_of(load<lxlingobj>(file.data()).offsets);
    case LX_OBJECT_AUXILIARY: return input.one_of(load<lxauxmap>(file.data()).offsets);
    default: return 0;
  }
}

std::string damaged(const std::string& sound, u32 type, Input& input) {
  std::string file = sound;
  for (u32 patches = 1 + input.below(8); patches > 0; --patches) {
    size_t place = input.flag() ? some_table(sound, type, input) : 0;
    place += input.below(input.one_of(std::array<size_t, 3>{0x100, 0x1000, sound.size()}));
    for (u32 bytes = 1 + input.below(4); bytes > 0; --bytes) file[place++ % file.size()] ^= input.any<char>();
  }
  if (input.below(32) == 31) file.resize(input.below(file.size()));
  return file;
}

void use(Input& input, const Locales& locales) {
  static constexpr Harness* kUses[] = {strings, comparison, conversion, dates, number_texts};
  input.one_of(kUses)(input, locales);
}

void damage_boot_file(const Home& home, Input& damage, Input& input, const Locales& shipped) {
  const fs::path name = "nls/data/lx1boot.nlb";
  home.with_file(name, damaged(test::read_file(kShipped / name), LX_OBJECT_SECTIONS, damage), [&] {
    u32 status = 0;
    lxglo area;
    lxinitc(&area, lxlinit(nullptr, 0, &status), nullptr, 0);
    use(input, shipped.damaged(&area));
    lxdunld(&lxldcbk, area.table);
  });
}

/** Lets the action load slot `index` from the damaged file, and nothing else see it. */
void with_slot_empty(u16 index, const Locales& shipped, auto action) {
  lxglo area;
  lxinitc(&area, shipped.area()->table, nullptr, 0);
  void* const sound = std::exchange(area.table[index], nullptr);
  action(shipped.damaged(&area));
  lxldunl(&lxldcbk, &area.table[index]);
  area.table[index] = sound;
}

void damage_object(const Home& home, Input& damage, Input& input, const Locales& shipped) {
  static constexpr u32 kItemOfType[] = {LX_ITEM_LANGUAGE, LX_ITEM_TERRITORY, LX_ITEM_CHARSET, LX_ITEM_SORT};
  const auto& boot = *static_cast<const lxboot*>(shipped.area()->table[0]);
  const u32 type = damage.below(LX_OBJECT_AUXILIARY + 1);
  const u16 index = boot.first(type) + damage.below(boot.end(type) - boot.first(type));
  const lxbootent& entry = boot.entry(index);
  const fs::path name = std::string("nls/data/") + nls::object_file_name(type, entry).data() + nls::kDataFileExtension;
  if (!fs::exists(kShipped / name)) return;
  home.with_file(name, damaged(test::read_file(kShipped / name), type, damage), [&] {
    with_slot_empty(index, shipped, [&](Locales locales) {
      if (type < std::size(kItemOfType) && !damage.flag()) locales.insist_on(kItemOfType[type], entry.name_text);
      use(input, locales);
    });
  });
}

/** The shipped file of the Japanese eras, with deviations added, serves as the start for every calendar. */
void damage_era_file(const Home& home, Input& damage, Input& input, const Locales& shipped) {
  std::string file = test::read_file(kShipped / "nls/lxecalji.nlb");
  auto header = load<nls::lxecalfile>(file.data());
  header.deviation_count = damage.below(4);
  std::memcpy(file.data(), &header, sizeof header);
  for (u32 count = 0; count < header.deviation_count; ++count) {
    const lxedeviation deviation{.day = 2460370 + damage.integer(), .correction = static_cast<i16>(damage.integer())};
    file.append(reinterpret_cast<const char*>(&deviation), sizeof deviation);
  }
  const lxecdesc& calendar = *lxetbn[1 + damage.below(LXE_CALENDARS - 1)];
  const fs::path name = std::string("nls/lxecal") + calendar.short_name + nls::kDataFileExtension;
  home.with_file(name, damaged(file, LX_OBJECT_ERAS, damage), [&] {
    with_slot_empty(lxpeget(calendar.name, shipped.area()->table), shipped, [&](Locales locales) {
      locales.insist_on(LX_ITEM_CALENDAR, calendar.name);
      dates(input, locales);
    });
  });
}

}  // namespace

void data_files(Input& input, const Locales& locales) {
  static const Home home;
  static constexpr decltype(damage_object)* kDamages[] = {damage_object, damage_boot_file, damage_era_file,
                                                          damage_object};
  Input damage(input.field());
  damage.one_of(kDamages)(home, damage, input, locales);
}

}  // namespace vornik::fuzz
