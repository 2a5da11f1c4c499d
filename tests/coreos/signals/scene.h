// Signals belong to the whole process, so each scene is played in a process of its own.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <string>

#include "sslss.h"
#include "tests/support/eventually.h"
#include "tests/support/new_process.h"

namespace vornik::test {

/** A sanitizer's own fault handlers would be chained to. */
inline void clear_the_stage() {
  for (const i32 fault : sslsssynchsigs) signal(fault, SIG_DFL);
  const rlimit no_core{};
  setrlimit(RLIMIT_CORE, &no_core);
}

#define SCENE(suite, name) \
  void suite##name();      \
  TEST(suite, name) {      \
    in_new_process([] {    \
      clear_the_stage();   \
      suite##name();       \
    });                    \
  }                        \
  void suite##name()

/** Plays a scene that must end with a signal. What the handlers have noted by then is matched against `notes`. */
inline void expect_killed(int by, const std::string& notes, void (*scene)()) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT((clear_the_stage(), scene()), testing::KilledBySignal(by), "^" + notes + "$");
}

/** What handlers have done, a letter for each call. */
class Journal {
 public:
  void note(char letter) {
    letters_[length_++] = letter;
    [[maybe_unused]] const auto written = write(STDERR_FILENO, &letter, 1);
  }

  /** All since the last call. */
  std::string take() {
    std::string text;
    while (letters_[taken_] != 0) text += letters_[taken_++];
    return text;
  }

  /** The same, once there are that many. */
  std::string await(size_t count) {
    EXPECT_TRUE(eventually([&] { return letters_[taken_ + count - 1] != 0; }));
    return take();
  }

 private:
  std::atomic<char> letters_[256]{};
  std::atomic<size_t> length_ = 0;
  size_t taken_ = 0;
};

inline Journal journal;
inline slerr err;

template <class Function>
sslssfunc as_handler(Function function) {
  return reinterpret_cast<sslssfunc>(+function);
}

inline void* letter(char name) { return reinterpret_cast<void*>(static_cast<uintptr_t>(name)); }
inline void note_letter(i32 /*signal*/, void* name) { journal.note(reinterpret_cast<uintptr_t>(name)); }

/** Registers a handler that notes its letter. */
inline i32 add(int signal, char name, u32 flags = 0) {
  return sslssreghdlr(&err, signal, as_handler(note_letter), letter(name), flags);
}

/** The host's own handler, which was there before the service. */
inline void host_handler(int /*signal*/) { journal.note('H'); }

inline void change_mask(int how, int signal) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  pthread_sigmask(how, &set, nullptr);
}

inline bool is_blocked(int signal) {
  sigset_t set;
  pthread_sigmask(SIG_BLOCK, nullptr, &set);
  return sigismember(&set, signal) == 1;
}

template <class T = char>
T* forbidden_page() {
  static void* const page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return static_cast<T*>(page);
}

inline void fault() { *static_cast<volatile char*>(forbidden_page()) = 1; }

inline void start_threaded_mode(sslsscallback callback = nullptr) { ASSERT_EQ(sslssinit(1, callback, 1000), 0); }

inline constexpr sslsstime kAnHour{3600, 0};
inline constexpr sslsstime kOneTick{0, 5000};

}  // namespace vornik::test
