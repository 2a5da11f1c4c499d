// The layer never resets, so each test here relies on having a process of its own.
#include <dlfcn.h>

#include <cstring>
#include <thread>

#include "lfv.h"
#include "tests/corehl/running_core.h"
#include "tests/support/temporary_folder.h"

namespace vornik::test {
namespace {

/** Serves each file's relative path as its content. */
const void* echo_path(const char* path, u32* size) {
  static thread_local std::string content;
  content = path;
  *size = content.size();
  return content.ends_with("missing") ? nullptr : content.data();
}

std::string read_all(const std::string& path, u32 flags = 0) {
  slosrec error{};
  lfvfile* file = lfvopen(path.c_str(), &error, flags);
  if (file == nullptr) return "error " + std::to_string(error.code);
  std::string content(600, '\0');
  content.resize(lfvread(file, content.data(), content.size(), &error));
  lfvclose(file, &error);
  return content;
}

std::string stem_of(const char* component) {
  char stem[16];
  lfvpkgname(component, stem, sizeof stem);
  return stem;
}

i32 register_nls() { return lfvini2(LFV_MODE_PACKAGE, "nls", "xalei", nullptr, nullptr, LFV_PREFER_DEFAULT); }

class VirtualFiles : public testing::Test {
 protected:
  void SetUp() override { unsetenv("VORNIK_HOME"); }

  void serve_by_callback() {
    ASSERT_EQ(lfvSetOHome("/opt/h"), 0);
    ASSERT_EQ(lfvini(LFV_MODE_CALLBACK, "nls", "stem", echo_path, 0), 0);
  }

  /** Installs a client with the given libraries, whose core library the host has loaded. */
  void install(std::initializer_list<std::string> libraries) {
    std::filesystem::copy(TEST_PACKAGES_DIR "/libdravshcore.so.12.1", client.path());
    for (const std::string& library : libraries) std::filesystem::copy(TEST_PACKAGES_DIR "/" + library, client.path());
    ASSERT_NE(dlopen((client / "libdravshcore.so.12.1").c_str(), RTLD_LAZY), nullptr);
  }

  TemporaryFolder client;
};

TEST_F(VirtualFiles, WithoutPackagesTheCoreStartsAndFilesArePlain) {
  EXPECT_EQ(lfvtyp("nls", 1, 0), 3U);
  EXPECT_EQ(register_nls(), 0);
  ASSERT_NE(slslgetmeta(), nullptr);
  EXPECT_EQ(slslgetmeta()->errors->state->area, nullptr) << "a missing package is no error";
  EXPECT_EQ(lfvtyp("nls", 1, 0), 0U);
  const long allocations = allocation_count();
  EXPECT_EQ(register_nls(), 0);
  EXPECT_EQ(allocation_count(), allocations);

  EXPECT_EQ(lfvini(LFV_MODE_PLAIN, "NLS", nullptr, nullptr, 0), LFV_ERROR_SETUP);
  EXPECT_EQ(lfvini(LFV_MODE_PACKAGE, "long", std::string(32, 's').c_str(), nullptr, 0), LFV_ERROR_SETUP);
  EXPECT_EQ(lfvinit(2), 0);
  char name[16];
  EXPECT_EQ(lfvTZFileName(name, sizeof name, 1), -1);
}

TEST_F(VirtualFiles, SwitchedOffStartsNothing) {
  EXPECT_EQ(lfvinit(0x100), 0);
  EXPECT_EQ(register_nls(), 0);
  EXPECT_EQ(slslgetmeta(), nullptr);
  EXPECT_EQ(lfvIsDefault(), 1);
  EXPECT_EQ(lfvtyp("anything", 1, 0), 0U);
}

TEST_F(VirtualFiles, PathsBelowTheHome) {
  EXPECT_EQ(lfvSetOHome(std::string(512, 'h').c_str()), LFV_ERROR_SETUP);
  serve_by_callback();
  EXPECT_STREQ(getenv("VORNIK_HOME"), "/opt/h");
  EXPECT_EQ(stem_of("nls"), "stem");
  EXPECT_EQ(read_all("/opt/h//NLS/Data/x.nlb"), "nls/data/x.nlb");
  EXPECT_EQ(read_all("/opt/hnls/x"), "nls/x");
  EXPECT_EQ(read_all("/opt/h/nls/missing"), "error -5");
  for (const std::string& path : std::vector<std::string>{"/opt/h/x.nlb", "/opt/h/other/x", "/srv/nls/x",
                                                          "/opt/h/nls/" + std::string(600, 'x')}) {
    EXPECT_EQ(lfvIsVfsMode(path.c_str(), 0, 0), 0);
    EXPECT_EQ(read_all(path), "error 0");
  }
}

TEST_F(VirtualFiles, SeekAndReadStayInside) {
  serve_by_callback();
  slosrec error{};
  lfvfile* file = lfvopen("/opt/h/nls/ab", &error, 0);
  EXPECT_EQ(lfvseek(file, &error, 6, LFV_SEEK_SET), -1);
  EXPECT_STREQ(error.text, "offset exceeds size for SEEK_SET");
  EXPECT_EQ(lfvseek(file, &error, 4, LFV_SEEK_SET), 0);
  EXPECT_EQ(lfvseek(file, &error, 0xFFFFFFFF, LFV_SEEK_CUR), -1);
  EXPECT_EQ(lfvseek(file, &error, 1, 2), 0);
  char bytes[8] = "";
  EXPECT_EQ(lfvread(file, bytes, 0, &error), -2);
  EXPECT_EQ(lfvread(file, bytes, 7, &error), 2);
  EXPECT_STREQ(bytes, "ab");
  EXPECT_EQ(lfvpos(file), 6U);
  EXPECT_EQ(lfvread(file, bytes, 1, &error), -2);
  lfvclose(file, &error);
}

TEST_F(VirtualFiles, OnlyAnUndecidedComponentIsReplaced) {
  lfvSetOHome("/opt/h");
  EXPECT_EQ(lfvini(LFV_MODE_UNDECIDED, "tarvel", nullptr, nullptr, LFV_DEFAULT_PACKAGE), 0);
  EXPECT_EQ(lfvini(LFV_MODE_CALLBACK, "tarvel", nullptr, echo_path, LFV_DEFAULT_PACKAGE), 0);
  EXPECT_EQ(lfvini(LFV_MODE_PLAIN, "tarvel", nullptr, nullptr, 0), 0);
  EXPECT_EQ(read_all("/opt/h/tarvel/x"), "tarvel/x");
  EXPECT_EQ(read_all("/opt/h/other/x", LFV_PREFER_DEFAULT), "other/x");
  EXPECT_EQ(lfvini(LFV_MODE_CALLBACK, "none", nullptr, nullptr, 0), 0);
  EXPECT_EQ(read_all("/opt/h/none/x"), "error 0");
}

TEST_F(VirtualFiles, APackageBesideTheClientServesEveryDefaultComponent) {
  install({"libdravsh.so.12.1", "libxalei.so", "libxaliicus.so"});
  ASSERT_EQ(lfvinit(2), 0);
  EXPECT_EQ(getenv("VORNIK_HOME"), client.path());
  EXPECT_EQ(lfvtype(), 2U);
  EXPECT_EQ(read_all(client / "zvk/stem.txt"), "xalei");
  char name[8];
  EXPECT_EQ(lfvTZFileName(name, sizeof name, 2), 0);
  EXPECT_STREQ(name, "zones_l");
  EXPECT_EQ(lfvTZFileName(name, sizeof name, 3), -1);

  // A shutdown unloads no package, which is no leak to report, and the next load starts a new core.
  [[maybe_unused]] static const lpmlink* volatile stays = slslgetmeta()->holder->instance->manager->instances.head;
  EXPECT_EQ(lpmshut(), 0);
  EXPECT_EQ(lfvini(LFV_MODE_PACKAGE, "later", "xaliicus", nullptr, 0), 0);
  EXPECT_EQ(read_all(client / "later/stem.txt"), "xaliicus");
  EXPECT_EQ(read_all(client / "nls/stem.txt"), "xalei");
}

TEST_F(VirtualFiles, ACallbackGoesBeforeTheFurtherStems) {
  install({"libdravsh.so.12.1", "libxaliicus.so"});
  EXPECT_EQ(register_nls(), 0);
  EXPECT_EQ(stem_of("nls"), "xaliicus");
  EXPECT_EQ(lfvini(LFV_MODE_PACKAGE, "own", "xalei", echo_path, 0), 0);
  EXPECT_EQ(read_all(client / "own/stem.txt"), "own/stem.txt");
}

TEST_F(VirtualFiles, APackageNeedsBothClientLibraries) {
  install({"libxalei.so"});
  EXPECT_EQ(register_nls(), 0);
  EXPECT_EQ(lfvIsVfsMode("nls", 1, 0), 0);
  EXPECT_EQ(lfvIsOHSet(), 0);
}

TEST_F(VirtualFiles, APathTooLongIsNotCutToAnotherLibrary) {
  install({"libdravsh.so.12.1", "libxalei.so"});
  const std::string cut = std::string(1023 - (client / "libxalei.so").size(), '/') + "libxalei.so";
  for (const std::string& name : {cut + ".other", cut}) {
    const lpmpkgdesc descriptor{"x", 1, name.c_str(), name.size()};
    EXPECT_EQ(slpmloclfv(&descriptor) != nullptr, name == cut);
  }
}

using VirtualFileThreads = VirtualFiles;

TEST_F(VirtualFileThreads, LookupsRunBesideRegistrations) {
  serve_by_callback();
  const auto work = [] {
    for (int i = 0; i < 100; ++i) {
      const std::string component = "c" + std::to_string(i);
      for (const u8 mode : {LFV_MODE_UNDECIDED, LFV_MODE_CALLBACK}) {
        EXPECT_EQ(lfvini(mode, component.c_str(), "stem", echo_path, 0), 0);
      }
      EXPECT_EQ(read_all("/opt/h/" + component + "/x"), component + "/x");
    }
  };
  const std::jthread threads[] = {std::jthread{work}, std::jthread{work}, std::jthread{work}};
}

}  // namespace
}  // namespace vornik::test
