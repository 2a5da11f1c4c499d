// The handler that the service installs. It takes no lock and allocates nothing.

#include <cerrno>
#include <cstring>

#include "src/coreos/signals/delivery.h"
#include "src/coreos/signals/requests.h"

namespace vornik::core {
namespace {

/** Goes through a record's entries, newest first. It holds only an id, so they may come and go between its steps. */
class EntryWalk {
 public:
  EntryWalk(Scope scope, i32 signal) : scope_(scope), signal_(signal) {}

  sslsshdlrent* next() {
    sslsssigrec* record = find_record(scope_, signal_);
    if (record == nullptr) return nullptr;
    sslsshdlrent* entry = entries_of(*record).find([&](const sslsshdlrent& each) { return each.id < last_id_; });
    if (entry != nullptr) last_id_ = entry->id;
    return entry;
  }

 private:
  Scope scope_;
  i32 signal_;
  u32 last_id_ = UINT32_MAX;
};

/** The calling thread's record of a signal; null when it has none or the signal is disabled. */
const sslsssigrec* enabled_record(i32 signal) {
  const sslsssigrec* record = find_record(scope_of(signal), signal);
  return record != nullptr && record->disabled == 0 ? record : nullptr;
}

void run(sslsshdlrent* entry, const Delivery& delivery) {
  if (const auto accepted = offer(entry)) call_handler(*accepted, delivery);
}

void run_handlers_for_all_threads(const Delivery& delivery) {
  EntryWalk walk{Scope::Process, delivery.signal};
  while (sslsshdlrent* entry = walk.next()) {
    if (entry->thread == kNoThread) run(entry, delivery);
  }
}

/** Returns the id of the exclusive handler, which has yet to run, or 0. */
u32 run_ordinary_handlers(const Delivery& delivery) {
  const sslsssigrec* record = enabled_record(delivery.signal);
  if (record == nullptr) return 0;
  const u32 exclusive_id = record->exclusive_id;
  EntryWalk walk{scope_of(delivery.signal), delivery.signal};
  while (sslsshdlrent* entry = walk.next()) {
    if (entry->id != exclusive_id && entry->thread != kNoThread) run(entry, delivery);
  }
  return exclusive_id;
}

void dispatch_asynchronous(const Delivery& delivery) {
  const i32 signal = delivery.signal;
  const Disposition previous = previous_disposition(signal);
  sslsetprec(SSLSS_PRECISION_53_BITS);
  const ExclusiveSignals others{delivery};
  run_handlers_for_all_threads(delivery);
  const u32 exclusive_id = run_ordinary_handlers(delivery);
  chain(previous, delivery);
  others.unblock();
  if (exclusive_id != 0) run(find_entry(find_record(scope_of(signal), signal), exclusive_id), delivery);
  // The service keeps its handler for a signal that it served once, in threaded mode. Nobody waits for it now.
  if (listeners_of(signal) == 0 && is_default(previous.handler)) take_default_action(signal);
}

/** Faults inside one another that no registered handler has taken on. */
struct FaultCount {
  u32 depth;
  uintptr_t innermost_frame;
};

constexpr u32 kMostNestedFaults = 10;

// Its first touch in a thread must not allocate.
__attribute__((tls_model("initial-exec"))) constinit thread_local FaultCount sslssExcount_{};

/** The count with one more fault. A fault that is no deeper in the stack shows that the others were left by a jump. */
FaultCount one_deeper(FaultCount outer, const void* frame) {
  const auto address = reinterpret_cast<uintptr_t>(frame);
  return {address < outer.innermost_frame ? outer.depth + 1 : 1, address};
}

/** Offers a fault to one handler after another. While one runs, and after it has handled it, the count is `outer`. */
bool run_fault_handlers(const Delivery& delivery, const ExclusiveSignals& others, FaultCount outer) {
  const sslsssigrec* record = enabled_record(delivery.signal);
  if (record == nullptr) return false;
  const u32 exclusive_id = record->exclusive_id;
  const FaultCount inner = sslssExcount_;
  EntryWalk walk{scope_of(delivery.signal), delivery.signal};
  while (sslsshdlrent* entry = walk.next()) {
    const auto accepted = offer(entry);
    if (!accepted) continue;
    sslssExcount_ = outer;
    if (accepted->id == exclusive_id) others.unblock();
    const bool handled = call_handler(*accepted, delivery);
    if (accepted->id == exclusive_id) others.block();
    if (handled) return true;
    sslssExcount_ = inner;
  }
  return false;
}

void dispatch_fault(const Delivery& delivery) {
  const FaultCount outer = sslssExcount_;
  sslssExcount_ = one_deeper(outer, __builtin_frame_address(0));
  if (sslssExcount_.depth > kMostNestedFaults) sslsscrash();

  const Disposition previous = previous_disposition(delivery.signal);
  sslsetprec(SSLSS_PRECISION_53_BITS);
  const ExclusiveSignals others{delivery};
  const bool handled = run_fault_handlers(delivery, others, outer);
  const bool chained = chain(previous, delivery);  // even when handled: the host may be watching for faults too
  others.unblock();
  sslssExcount_ = outer;
  if (!handled && !chained && !delivery.was_sent()) sslsscrash();
}

void forward_to_helper(const Delivery& delivery) {
  sslssreq request = new_request(SSLSS_REQUEST_SIGNAL);
  request.delivery.signal = delivery.signal;
  request.delivery.info = delivery.info;
  request.delivery.interrupted = delivery.interrupted;
  if (delivery.info != nullptr) {
    std::memcpy(request.delivery.info_head, delivery.info, sizeof request.delivery.info_head);
  }
  send_to_helper(request);
}

void dispatch(const Delivery& delivery) {
  const bool threaded = is_threaded();
  if (sslssIsSynchSignal(delivery.signal) != 0) {
    dispatch_fault(delivery);
  } else if (threaded && !delivery.was_sent()) {
    forward_to_helper(delivery);
  } else if (delivery.signal == SIGALRM) {
    (threaded ? sslssThreadtehdlr : sslsstehdlr)(SIGALRM, delivery.info, delivery.interrupted);
  } else {
    dispatch_asynchronous(delivery);
  }
}

void keeping_errno(void (*handle)(const Delivery&), const Delivery& delivery) {
  const int saved_errno = errno;
  if (is_valid_signal(delivery.signal)) handle(delivery);
  errno = saved_errno;
}

}  // namespace
}  // namespace vornik::core

using namespace vornik::core;

extern "C" void sslsshandler(i32 signal, void* info, void* interrupted) {
  keeping_errno(dispatch, {signal, info, interrupted});
}

extern "C" void sslssSynchHdlr(i32 signal, void* info, void* interrupted) {
  keeping_errno(dispatch_fault, {signal, info, interrupted});
}

extern "C" void sslssAsynchHdlr(i32 signal, void* info, void* interrupted) {
  keeping_errno(dispatch_asynchronous, {signal, info, interrupted});
}
