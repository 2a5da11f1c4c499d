/*
 * Raises signals and real faults and checks which handlers run, in what order, and what state the
 * process is left in. Handlers are registered through sslssreghdlr and changed through
 * sslssmodhdlr; each run leaves a letter in the journal, which after_raising returns. Besides the
 * letters, the scenes look at the signal mask, errno, the table sslssglobuf and the disposition
 * the system reports. Cases that must end the process use expect_killed, which matches the letters
 * written before the end.
 */
#include <dlfcn.h>

#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/coreos/signals/scene.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/temporary_folder.h"

namespace vornik::test {
namespace {

std::string after_raising(int signal) {
  // raise() returns only after the handlers have run in this thread, so the journal can be read
  // without waiting. A blocked or held signal leaves it empty.
  raise(signal);
  return journal.take();
}

void pass_on(i32 signal, void* name, u32* cell) {
  // A nonzero cell hands the fault on to the next handler; one that leaves the cell alone keeps
  // the fault.
  note_letter(signal, name);
  *cell = 1;
}

SCENE(Signals, RunNewestFirstThenTheHostsThenTheExclusiveOne) {
  signal(SIGUSR1, host_handler);
  add(SIGHUP, '-', SSLSS_EXCLUSIVE);
  add(SIGUSR2, '-', SSLSS_EXCLUSIVE);
  add(SIGINT, '-', SSLSS_EXCLUSIVE);
  // SIGINT is blocked by the caller, unlike SIGHUP and SIGUSR2, so it must stay blocked even while
  // the exclusive handler runs.
  change_mask(SIG_BLOCK, SIGINT);
  const auto ordinary = [](i32, void*, void* info, void*) {
    // Spoils errno on purpose; the dispatcher has to put back the 0 that was there before the
    // signal.
    errno = EDOM;
    // Signals that have an exclusive handler are blocked while ordinary handlers run, which is why
    // SIGUSR2 must be blocked here.
    journal.note(is_blocked(SIGUSR2) && static_cast<siginfo_t*>(info)->si_pid == getpid() ? 'b' : '?');
  };
  const auto exclusive = [](i32, void*) {
    journal.note(!is_blocked(SIGUSR2) && !is_blocked(SIGHUP) && is_blocked(SIGINT) ? 'x' : '?');
  };
  EXPECT_EQ(add(SIGUSR1, 'a'), 1);
  EXPECT_EQ(sslssreghdlr(&err, SIGUSR1, as_handler(exclusive), nullptr, SSLSS_EXCLUSIVE), 2);
  EXPECT_EQ(sslssreghdlr(&err, SIGUSR1, as_handler(ordinary), nullptr, SSLSS_EXTENDED), 3);
  errno = 0;
  raise(SIGUSR1);
  EXPECT_EQ(errno, 0);
  // Ids 3 and 1 run newest first as b and a, then the host, then the exclusive id 2.
  EXPECT_EQ(journal.take(), "baHx");

  EXPECT_EQ(sslssdisablesig(&err, SIGUSR1), 1);
  EXPECT_EQ(after_raising(SIGUSR1), "H");
  EXPECT_EQ(sslssenablesig(&err, SIGUSR1), 1);
  EXPECT_EQ(after_raising(SIGUSR1), "baHx");
}

SCENE(Signals, TheLastHandlerToGoRestoresTheFormerDispositionOnce) {
  // sysv_signal installs the handler with SA_RESETHAND, so the system drops it after one delivery
  // unless somebody puts it back.
  sysv_signal(SIGUSR1, host_handler);
  const i32 id = add(SIGUSR1, 'a');
  EXPECT_EQ(after_raising(SIGUSR1), "aH");
  EXPECT_EQ(after_raising(SIGUSR1), "aH");  // although the host's flags reset the handler each time
  EXPECT_EQ(sslssunreghdlr(&err, SIGUSR1, id), 0);
  u32 flags = 0;
  EXPECT_EQ(sslsigprh(SIGUSR1, nullptr, 0, &flags), as_handler(host_handler));
  // SA_SIGINFO must be absent: the flags have to be the host's own again and not those the service
  // used.
  EXPECT_EQ(flags & (SA_RESETHAND | SA_SIGINFO), SA_RESETHAND);

  const i32 again = add(SIGUSR1, 'b');
  // No H from here on: b runs alone, and its removal leaves the default action, which is a null
  // pointer.
  EXPECT_EQ(after_raising(SIGUSR1), "b");
  EXPECT_EQ(sslssunreghdlr(&err, SIGUSR1, again), 0);
  EXPECT_EQ(sslsigprobe(SIGUSR1), nullptr);
}

SCENE(Signals, ARefusedRegistrationChangesNothing) {
  add(SIGUSR1, 'a', SSLSS_EXCLUSIVE);
  const i32 sole = add(SIGUSR2, 's', SSLSS_SOLE);
  sslssreghdlr(&err, SIGHUP, as_handler(SIG_IGN), nullptr, SSLSS_DISPOSITION | SSLSS_EXCLUSIVE);
  // Gives the calling thread a mask of its own, so that the check after the loop can tell whether
  // a refusal restored it.
  change_mask(SIG_BLOCK, SIGUSR1);
  // The entries made above decide the codes: 21111 where a sole handler is in place, 21112 where a
  // handler that must be alone meets others, 21113 for a second exclusive one, and 21117 for the
  // same handler with the same argument. Signals 0 and 49 are out of range; the system itself
  // refuses a handler for SIGKILL and for 32, which the C library keeps for its threads.
  const struct {
    int signal;
    char name;
    u32 flags;
    u32 code;
  } cases[] = {
      {0, 'b', 0, 21110},
      {49, 'b', 0, 21110},
      {SIGUSR2, 'b', 0, 21111},
      {SIGUSR2, 'b', SSLSS_DISPOSITION, 21111},
      {SIGUSR1, 'b', SSLSS_SOLE, 21112},
      {SIGUSR1, 'b', SSLSS_DISPOSITION, 21112},
      {SIGUSR1, 'b', SSLSS_EXCLUSIVE, 21113},
      {SIGHUP, 'b', SSLSS_DISPOSITION | SSLSS_EXCLUSIVE, 21113},
      {SIGUSR1, 'a', 0, 21117},
      {SIGKILL, 'b', SSLSS_DISPOSITION, 21118},
      {32, 'b', SSLSS_SOLE, 21118},
  };
  // A byte copy of the whole table, so that even a half-made entry or a used-up id would show.
  const std::string before{reinterpret_cast<char*>(sslssglobuf), sizeof sslssglobuf};
  for (const auto& refused : cases) {
    EXPECT_EQ(add(refused.signal, refused.name, refused.flags), -1);
    EXPECT_EQ(err.code, refused.code);
    EXPECT_EQ(err.info[0], refused.signal);
    EXPECT_EQ(std::memcmp(sslssglobuf, before.data(), before.size()), 0) << refused.code;
  }
  EXPECT_TRUE(is_blocked(SIGUSR1) && !is_blocked(SIGUSR2));
  // SIG_IGN is accepted only together with SSLSS_DISPOSITION.
  EXPECT_EQ(sslssreghdlr(&err, SIGINT, as_handler(SIG_IGN), nullptr, 0), -1);
  EXPECT_EQ(err.code, 21111);
  EXPECT_EQ(sslssunreghdlr(&err, SIGUSR2, sole + 1), -1);
  EXPECT_EQ(err.code, 21114);
  EXPECT_EQ(sslssmodhdlr(&err, SIGUSR2, sole, 6), -1);
  EXPECT_EQ(err.code, 21115);

  sslssunreghdlr(&err, SIGUSR2, sole);
  EXPECT_GT(add(SIGUSR2, 'b'), 0);
  EXPECT_EQ(err.code, 0);
}

SCENE(Signals, DisabledHandlersLeaveTheSignalIgnored) {
  const i32 id = add(SIGUSR1, 'a');
  for (const u32 waking : {SSLSS_ENABLE, SSLSS_RELEASE}) {
    sslssmodhdlr(&err, SIGUSR1, id, SSLSS_DISABLE);
    // With no enabled handler left the signal is ignored rather than given back, since the default
    // action of SIGUSR1 would end the process.
    EXPECT_EQ(sslsigprobe(SIGUSR1), as_handler(SIG_IGN));
    sslssmodhdlr(&err, SIGUSR1, id, waking);
    EXPECT_EQ(after_raising(SIGUSR1), "a");
  }
  sslssmodhdlr(&err, SIGUSR1, id, SSLSS_DISABLE);
  add(SIGUSR1, 'b');
  EXPECT_EQ(after_raising(SIGUSR1), "b");
}

SCENE(Signals, AHeldDeliveryRunsOnceWhenReleasedOrAwaited) {
  // A delivery that was held runs after its siginfo is gone and gets null, noted as h; a direct
  // one is noted as i.
  const auto held = [](i32, void*, void* info, void*) { journal.note(info == nullptr ? 'h' : 'i'); };
  const u32 id = sslssreghdlr(&err, SIGUSR1, as_handler(held), nullptr, SSLSS_EXCLUSIVE | SSLSS_EXTENDED);
  const u32 other = add(SIGUSR2, 'o');
  sslssmodhdlr(&err, SIGUSR1, id, SSLSS_HOLD);
  raise(SIGUSR1);
  EXPECT_EQ(after_raising(SIGUSR1), "");
  // Pairs of signal and id, ended by a pair of zeros.
  const u32 both[] = {SIGUSR2, other, SIGUSR1, id, 0, 0};
  EXPECT_EQ(sslsssuspend(&err, both), 0);
  // The two raises above were merged into one pending delivery, which sslsssuspend ran. The
  // handler is still held, so this third raise waits for the release below.
  EXPECT_EQ(after_raising(SIGUSR1), "h");
  sslssmodhdlr(&err, SIGUSR1, id, SSLSS_RELEASE);
  EXPECT_EQ(after_raising(SIGUSR1), "hi");

  change_mask(SIG_BLOCK, SIGUSR1);
  EXPECT_EQ(after_raising(SIGUSR1), "");
  EXPECT_EQ(sslssmodhdlr(&err, SIGUSR1, id, SSLSS_WAIT), 0);
  // This signal was pending in the system and not held by the service, so it arrives with its
  // siginfo.
  EXPECT_EQ(journal.take(), "i");
  const u32 unknown[] = {SIGUSR2, other, SIGUSR1, 77, 0, 0};
  EXPECT_EQ(sslsssuspend(&err, unknown), -1);
  EXPECT_EQ(err.info[0], 77);
  // The unknown id 77 comes after a valid pair, and the mask must still be as it was before the
  // call.
  EXPECT_TRUE(is_blocked(SIGUSR1) && !is_blocked(SIGUSR2));
  EXPECT_EQ(sslsssuspend(&err, nullptr), -1);
  EXPECT_EQ(err.code, 21120);
}

SCENE(Signals, AHandlerMayUnregisterItselfAndOthers) {
  signal(SIGUSR1, host_handler);
  add(SIGUSR1, 'x', SSLSS_EXCLUSIVE);
  add(SIGUSR1, 'a');
  const auto remove_all = [](i32 signal, void*) {
    // Starts with the running handler itself, id 3. Handlers 2 and 1 are gone before their turn,
    // which leaves just the host's H.
    for (const u32 id : {3, 2, 1}) journal.note(sslssunreghdlr(&err, signal, id) == 0 ? 'u' : '?');
  };
  sslssreghdlr(&err, SIGUSR1, as_handler(remove_all), nullptr, 0);
  EXPECT_EQ(after_raising(SIGUSR1), "uuuH");
  EXPECT_EQ(sslsigprobe(SIGUSR1), as_handler(host_handler));
}

TEST(Signals, DispositionEntriesIgnoreOrTakeTheDefaultAction) {
  expect_killed(SIGUSR2, "1", [] {
    start_threaded_mode();
    sslssreghdlr(&err, SIGUSR1, as_handler(SIG_IGN), nullptr, SSLSS_DISPOSITION);
    sslssreghdlr(&err, SIGUSR2, nullptr, nullptr, SSLSS_DISPOSITION);
    raise(SIGUSR1);
    journal.note('1');
    raise(SIGUSR2);
  });
}

SCENE(Faults, GoFromHandlerToHandlerUntilOneKeepsThem) {
  signal(SIGSEGV, host_handler);
  const auto repair = [](i32, void*, void* info, void*, u32*) {
    journal.note('r');
    // Makes the page writable, so the faulting store succeeds when it is repeated on return.
    // mprotect needs a page-aligned address, and fault() writes to the first byte of the page.
    mprotect(static_cast<siginfo_t*>(info)->si_addr, 1, PROT_WRITE);
  };
  add(SIGSEGV, '-');
  sslssreghdlr(&err, SIGSEGV, as_handler(repair), nullptr, SSLSS_EXTENDED);
  sslssreghdlr(&err, SIGSEGV, as_handler(pass_on), letter('p'), 0);
  fault();
  // The oldest handler is not reached because r kept the fault, yet the host's handler still gets
  // it.
  EXPECT_EQ(journal.take(), "prH");
}

TEST(Faults, ThatNobodyHandlesAbortUnlessTheyWereSent) {
  // 20 sent signals and one real fault give 21 letters. The sent ones are survived although p
  // passes them on; the real one ends the process.
  expect_killed(SIGABRT, "p{21}", [] {
    sslssreghdlr(&err, SIGSEGV, as_handler(pass_on), letter('p'), 0);
    for (int i = 0; i < 20; ++i) raise(SIGSEGV);
    fault();
  });
}

TEST(Faults, AbortWhenNestedButNotWhenRepeated) {
  expect_killed(SIGABRT, "j{20}n{10}", [] {
    static sigjmp_buf resume;
    static bool nests = false;
    sysv_signal(SIGSEGV, [](int) {
      journal.note(nests ? 'n' : 'j');
      // The handler never returns normally to the dispatcher, so it installs sslsshandler again
      // itself. Without SA_NODEFER the nested fault would hit a blocked SIGSEGV, and the system
      // would kill the process at once.
      sslsigreghndlr(SIGSEGV, as_handler(sslsshandler), SA_SIGINFO | SA_NODEFER);
      nests ? fault() : siglongjmp(resume, 1);
    });
    sslssmodhdlr(&err, SIGSEGV, add(SIGSEGV, '-'), SSLSS_HOLD);
    // The counter is static so that its value is still defined after siglongjmp. Rounds 0 to 19
    // jump out of the handler and must not add up; round 20 faults inside it until the tenth
    // nested call.
    for (static int i = 0; i <= 20; ++i) {
      nests = i == 20;
      if (sigsetjmp(resume, 1) == 0) fault();
    }
  });
}

SCENE(Signals, HandlersRunOnTheAlternateStackAtDoublePrecision) {
  static char stack[1 << 17];
  const auto check = [](i32, void*) {
    stack_t current;
    sigaltstack(nullptr, &current);
    // With 64 bits of mantissa 1 + 2^-60 differs from 1; with the 53 bits of double precision it
    // does not. volatile keeps the sum from being worked out at compile time.
    const volatile long double one = 1;
    journal.note(current.ss_flags == SS_ONSTACK && one + 0x1p-60L == one ? 's' : '?');
  };
  ASSERT_EQ(sslsigaltstack(&err, stack, sizeof stack, 0), 0);
  sslssreghdlr(&err, SIGUSR1, as_handler(check), nullptr, SSLSS_ON_STACK);
  EXPECT_EQ(after_raising(SIGUSR1), "s");
  EXPECT_EQ(sslsigaltstack(&err, stack, 5000, SSLSS_REMOVE_STACK), -1);
  EXPECT_EQ(std::vector<i64>(err.info, err.info + 3),
            (std::vector<i64>{reinterpret_cast<i64>(stack), sizeof stack, 3}));
  EXPECT_EQ(sslsigaltstack(&err, stack, sizeof stack, SSLSS_REMOVE_STACK), 0);
  // The handler still runs, but on the ordinary stack.
  EXPECT_EQ(after_raising(SIGUSR1), "?");
}

SCENE(ThreadedSignals, EachThreadHasItsOwnHandlersAndAllShareTheHosts) {
  signal(SIGUSR1, host_handler);
  signal(SIGSEGV, host_handler);
  start_threaded_mode();
  EXPECT_EQ(add(SIGUSR1, 'm'), 1);
  const long blocks = live_blocks();
  std::thread{[] {
    EXPECT_EQ(after_raising(SIGSEGV), "H");
    fail_allocation_after(0);
    EXPECT_EQ(add(SIGUSR1, 't', SSLSS_SOLE), -1);
    EXPECT_EQ(err.code, 0);
    // The failure was used up by the call above. Had that left its sole entry behind, this one
    // would be refused; instead it gets id 1, counted afresh in this thread.
    EXPECT_EQ(add(SIGUSR1, 't'), 1);
    EXPECT_EQ(after_raising(SIGUSR1), "tH");
  }}.join();
  // The thread called no cleanup, so its blocks must have been freed when it ended.
  EXPECT_EQ(live_blocks(), blocks);
  EXPECT_EQ(after_raising(SIGUSR1), "mH");
}

TEST(ThreadedSignals, ASecondCopyOfTheLibraryForwardsToTheFirst) {
  // Both copies define the same globals, which the address sanitizer would report. It reads this
  // variable when a process starts, so it is set before the new one.
  setenv("ASAN_OPTIONS", "detect_odr_violation=0", 1);
  in_new_process([] {
    const TemporaryFolder folder;
    const auto path = std::filesystem::path{folder.path()} / "libcopy.so";
    // A real copy is needed, as dlopen would return the library already loaded for the same file.
    std::filesystem::copy_file(VORNIK_BUILD_DIR "/lib/libvornik.so", path);
    void* copy = dlopen(path.c_str(), RTLD_LAZY);
    ASSERT_NE(copy, nullptr) << dlerror();
#define OF_COPY(name) reinterpret_cast<decltype(&name)>(dlsym(copy, #name))
    ASSERT_NE(OF_COPY(sslssreghdlr), sslssreghdlr);
    ASSERT_EQ(OF_COPY(sslssinit)(1, nullptr, 1000), 0);
    EXPECT_EQ(sslsigprobe(SIGSEGV), as_handler(sslsshandler));
    // Ids 1 and 2 come from different copies, which shows that both use one table.
    EXPECT_EQ(add(SIGUSR1, 'a'), 1);
    EXPECT_EQ(OF_COPY(sslssreghdlr)(&err, SIGUSR1, as_handler(note_letter), letter('b'), 0), 2);
    EXPECT_EQ(OF_COPY(sslssmodhdlr)(&err, SIGUSR1, 1, SSLSS_HOLD), 0);
    EXPECT_EQ(after_raising(SIGUSR1), "b");
    const u32 pairs[] = {SIGUSR1, 1, 0, 0};
    EXPECT_EQ(OF_COPY(sslsssuspend)(&err, pairs), 0);
    EXPECT_EQ(OF_COPY(sslssunreghdlr)(&err, SIGUSR1, 2), 0);
    EXPECT_EQ(OF_COPY(sslssalck)(&err, add(SIGALRM, 'c'), kOneTick), 0);
    // The a is the held delivery that sslsssuspend let run; the c is the alarm set through the
    // copy.
    EXPECT_EQ(journal.await(2), "ac");
    EXPECT_EQ(OF_COPY(sslssterm)(), 0);
    EXPECT_EQ(sslssthreaded, 0);
  });
}

}  // namespace
}  // namespace vornik::test
