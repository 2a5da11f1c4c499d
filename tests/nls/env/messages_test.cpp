#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "lms.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/temporary_folder.h"

namespace vornik::test {
namespace {

constexpr slerr kStale{1, 2, {3, 4, 5}, 6};

template <class Record>
bool is_zero(const Record& record) {
  const auto* bytes = reinterpret_cast<const u8*>(&record);
  return std::all_of(bytes, bytes + sizeof record, [](u8 byte) { return byte == 0; });
}

/** The text that `build(status, out, size)` writes into exactly `size` bytes, or its code. */
template <class Build>
std::string text_of(u64 size, Build build) {
  const GuardedBuffer memory;
  char* out = reinterpret_cast<char*>(memory.room(size));
  slerr status = kStale;
  build(&status, out, size);
  EXPECT_EQ(status.info[0], status.code == SLMS_NO_PATH ? SLMS_NO_PATH : 0);
  return is_zero(status) ? out : std::to_string(status.code);
}

std::string read_at(slmsfile& file, i32 offset, u64 length) {
  std::string bytes(length, '?');
  slerr status = kStale;
  void* address = nullptr;
  slmsrd(&status, &file, offset, bytes.data(), &address, length);
  EXPECT_EQ(address, is_zero(status) ? bytes.data() : nullptr);
  return is_zero(status) ? bytes : std::to_string(status.code) + "/" + std::to_string(status.os_error);
}

slmsfile opened(const std::string& path) {
  slerr status = kStale;
  slmsfile file;
  slmsop(&status, &file, path.c_str());
  EXPECT_TRUE(is_zero(status));
  EXPECT_EQ(file.tag, 0x716D6176U);
  return file;
}

u32 closing(slmsfile& file) {
  slerr status = kStale;
  slmscl(&status, &file);
  return status.code;
}

TEST(MessagePaths, LieUnderTheHomeInLowerCase) {
  const auto path = [](const std::string& product, u64 size) {
    return text_of(size, [&](auto... out) { slmsbfn(out..., product.c_str(), "ABC", "Us"); });
  };
  setenv("VORNIK_HOME", "/opt/Home", 1);
  EXPECT_EQ(path("Sales", 31), "/opt/Home/sales/mesg/abcus.msb");
  EXPECT_EQ(path("qv7", 99), "/opt/Home/uishared/qv7/mesg/abcus.msb");
  for (const u64 size : {30, 22, 21, 0}) EXPECT_EQ(path("sales", size), "7242") << size;
  EXPECT_EQ(path(std::string(239, 'p'), 999).size(), 9U + 255);
  EXPECT_EQ(path(std::string(240, 'p'), 999), "7242");
  unsetenv("VORNIK_HOME");
  EXPECT_EQ(path("sales", 999), std::filesystem::canonical(VORNIK_BUILD_DIR).string() + "/sales/mesg/abcus.msb");
}

TEST(MessagePaths, OrInAGivenDirectory) {
  const auto path = [](const char* directory, const std::string& facility, u64 size) {
    return text_of(size, [&](auto... out) { slmsbdf(out..., directory, facility.c_str(), "US"); });
  };
  EXPECT_EQ(path("/Texts", "Abc", 17), "/Texts/abcus.msb");
  EXPECT_EQ(path("/Texts", "Abc", 16), "7242");
  EXPECT_EQ(path("", "Abc", 10), "abcus.msb");
  EXPECT_EQ(path("", "Abc", 9), "7242");
  EXPECT_EQ(path("", std::string(250, 'f'), 999), "7242");
}

TEST(MessageTexts, AreCopiedWholeOrNotAtAllAndStatusesArePrinted) {
  const auto copy = [](slerr* status, char* out, u64 size) { slmstr(status, "four", out, size); };
  EXPECT_EQ(text_of(5, copy), "four");
  EXPECT_EQ(text_of(4, copy), "7400");

  const slerr status{.code = SLMS_OPEN_FAILED, .os_error = ENOENT};
  char buffer[200];
  testing::internal::CaptureStderr();
  slmspe(&status, buffer, sizeof buffer);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), buffer + std::string("\n"));
  EXPECT_THAT(buffer, testing::HasSubstr(std::strerror(ENOENT)));
}

TEST(MessageFiles, PlainOnesAreReadAtAnOffset) {
  const TemporaryFolder folder;
  slmsfile file = opened(folder.write("abcus.msb", "0123456789"));
  EXPECT_EQ(fcntl(file.descriptor, F_GETFD), FD_CLOEXEC);
  EXPECT_EQ(read_at(file, 7, 3), "789");
  EXPECT_EQ(read_at(file, 0, 2), "01");
  EXPECT_EQ(read_at(file, 5, 10), "7241/0");
  EXPECT_EQ(read_at(file, -1, 1), "7240/" + std::to_string(EINVAL));
  slmsfile stale = file;
  EXPECT_EQ(closing(file), 0U);
  EXPECT_TRUE(is_zero(file));
  EXPECT_EQ(closing(file), 7237U);
  EXPECT_EQ(read_at(file, 0, 1), "7239/0");
  EXPECT_EQ(closing(stale), 7238U);
  EXPECT_FALSE(is_zero(stale));

  slerr status;
  slmsop(&status, &stale, (folder / "missing.msb").c_str());
  EXPECT_EQ(std::pair(status.code, status.os_error), std::pair(7236U, ENOENT));
  EXPECT_TRUE(is_zero(stale));
  file = opened(folder.path());
  EXPECT_EQ(read_at(file, 0, 1), "7241/" + std::to_string(EISDIR));
}

TEST(MessageFiles, ServedOnesAreReadThroughTheVirtualFileLayer) {
  const lfvfindfn find = [](const char* path, u32* size) -> const void* {
    *size = 10;
    return std::strcmp(path, "sales/mesg/abcus.msb") == 0 ? "0123456789" : nullptr;
  };
  setenv("VORNIK_HOME", "/opt/home", 1);
  ASSERT_EQ(lfvSetOHome("/opt/home"), 0);
  ASSERT_EQ(lfvini(LFV_MODE_CALLBACK, "sales", nullptr, find, 0), 0);
  const long blocks = live_blocks();

  lmshnd handle{.states = {LMS_STATE_CACHED, 0}};
  slmsfile& file = handle.files[1] = opened("/opt/home/sales/mesg/abcus.msb");
  EXPECT_EQ(read_at(file, 7, 3), "789");
  EXPECT_EQ(read_at(file, 5, 10), "7241/0");
  EXPECT_EQ(read_at(file, 10, 1), "7240/0");
  lmsatrm(&handle);
  EXPECT_EQ(live_blocks(), blocks);

  slerr status;
  slmsop(&status, &file, "/opt/home/sales/mesg/abcd.msb");
  EXPECT_EQ(status.code, 7236U);
}

TEST(MessageHandles, TheirStatesSayWhichFilesCloseAndWhichBuffersReturn) {
  struct Case {
    u8 states[2];
    bool closed[2];
  };
  for (const Case& each : {Case{{0, 0}, {false, false}}, Case{{2, 0}, {true, true}}, Case{{1, 2}, {true, true}},
                           Case{{3, 3}, {false, true}}, Case{{0, 3}, {false, false}}}) {
    lmsbuffer pooled{}, tail{}, head{.next = &tail}, single{};
    lmspool pool{{{&pooled, &pooled}, {nullptr, nullptr}}};
    lmshnd handle{.states = {each.states[0], each.states[1]},
                  .files = {opened("/dev/null"), opened("/dev/null")},
                  .first_lists = {&head, nullptr},
                  .pool = &pool,
                  .second_lists = {nullptr, &single}};
    const i32 descriptors[] = {handle.files[0].descriptor, handle.files[1].descriptor};
    lmsatrm(&handle);

    EXPECT_TRUE(is_zero(handle));
    for (const int file : {0, 1}) EXPECT_EQ(close(descriptors[file]) != 0, each.closed[file]);
    const bool first_returned = each.states[0] >= 2;
    EXPECT_THAT(pool.lists[0], testing::ElementsAre(first_returned ? &head : &pooled, &pooled));
    EXPECT_EQ(tail.next, first_returned ? &pooled : nullptr);
    EXPECT_THAT(pool.lists[1], testing::ElementsAre(nullptr, each.states[1] >= 2 ? &single : nullptr));
  }
}

TEST(MessageHandles, AreThreadSafeWhollyOrNotAtAll) {
  const long blocks = live_blocks();
  for (long successes = 0;; ++successes) {
    lmshnd handle{};
    fail_allocation_after(successes);
    const i32 safe = lmsamtsini(&handle);
    EXPECT_EQ(safe, allocation_failed() ? 0 : 1);
    EXPECT_EQ(handle.threads != nullptr, safe == 1);
    lmsamtsmxlk(handle.threads, &handle.locks[0]);
    lmsamtsmxunlk(handle.threads, &handle.locks[0]);
    lmsatrm(&handle);
    EXPECT_EQ(live_blocks(), blocks) << successes;
    if (safe == 1) break;
  }
  fail_allocation_after(-1);
}

TEST(MessageThreads, ALockIsHeldUntilItsOwnersLastRelease) {
  lmshnd handle{};
  ASSERT_EQ(lmsamtsini(&handle), 1);
  lmslock* lock = &handle.locks[1];
  int count = 0;
  std::vector<std::jthread> threads(4);
  for (std::jthread& thread : threads) {
    thread = std::jthread([&] {
      for (int round = 0; round < 5000; ++round) {
        lmsamtsmxlk(handle.threads, lock);
        lmsamtsmxlk(handle.threads, lock);
        const int seen = count;
        lmsamtsmxunlk(handle.threads, lock);
        count = seen + 1;
        lmsamtsmxunlk(handle.threads, lock);
      }
    });
  }
  threads.clear();
  EXPECT_EQ(count, 20000);
  lmsamtster(&handle);
  EXPECT_EQ(handle.threads, nullptr);
}

}  // namespace
}  // namespace vornik::test
