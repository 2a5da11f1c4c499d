// How the helper thread gets over a fault in its own work.

#include "src/coreos/signals/alarm_queue.h"
#include "src/coreos/signals/helper.h"

namespace vornik::core {
namespace {

/** Rebuilds the links of one direction of a list from those of the other, as far as the node noted at the fault. */
template <class Node>
class Repair {
 public:
  Repair(sslsshelper& helper, List<Node> list, bool of_next_links)
      : helper_(helper),
        start_(of_next_links ? &list.tail : &list.head),
        broken_(of_next_links ? &Node::next : &Node::previous),
        sound_(of_next_links ? &Node::previous : &Node::next) {}

  void rebuild() const {
    for (Node* reached = start_; reached != helper_.node; reached = reached->*sound_) {
      helper_.repair_cursor = reached;
      settle();
      if (reached->*sound_ == nullptr) return;
      reached->*sound_->*broken_ = reached;
      settle();
    }
  }

  /** For a list that is broken in both directions: gives up what lies between the two breaks. */
  void bridge() const {
    auto* noted = static_cast<Node*>(helper_.node);
    auto* reached = static_cast<Node*>(helper_.repair_cursor);
    noted->*broken_ = reached;
    reached->*sound_ = noted;
  }

 private:
  sslsshelper& helper_;
  Node* start_;
  Node* Node::*broken_;
  Node* Node::*sound_;
};

/** The record whose handlers the current request concerns, or null. */
sslsssigrec* record_of(const sslssreq& request) {
  if (request.type == SSLSS_REQUEST_ALARM) return find_record(Scope::Process, SIGALRM);
  const auto signal = static_cast<i32>(request.delivery.signal);
  return request.type == SSLSS_REQUEST_SIGNAL && is_valid_signal(signal) ? find_record(Scope::Process, signal)
                                                                         : nullptr;
}

/** Applies a step to the repair that the fault calls for, if it calls for one. False when the request is lost. */
template <class Step>
bool mend(sslsshelper& helper, Step step) {
  const u32 kind = helper.repair_kind;
  switch (kind) {
    case SSLSS_AT_NEXT_HANDLER:
    case SSLSS_AT_PREVIOUS_HANDLER: {
      sslsssigrec* record = record_of(helper.request);
      if (record != nullptr) step(Repair{helper, entries_of(*record), kind == SSLSS_AT_NEXT_HANDLER});
      return record != nullptr;
    }
    case SSLSS_AT_NEXT_TIMER:
    case SSLSS_AT_PREVIOUS_TIMER: step(Repair{helper, process_timers(), kind == SSLSS_AT_NEXT_TIMER}); return true;
    case SSLSS_AT_TIMER_OWNER:
    case SSLSS_AT_TIMER_FIELDS:
    case SSLSS_AT_PREVIOUS_DISPOSITION: return false;
    default: return true;
  }
}

void report(sslsshelper& helper, bool recovered) {
  if (!recovered) abandon_request(helper);
  sslssHelperNotify(&helper, recovered ? SSLSS_EVENT_RECOVERED : SSLSS_EVENT_DROPPED, nullptr);
}

/** False when the attempt itself faulted. */
template <class Step>
bool attempt(sslssfault& fault, Step step) {
  const bool survived = survives(fault, [&] {
    sslssrecursivemx_acquire(&sslssrecursivemx);
    const bool recovered = mend(*fault.helper, step);
    sslssrecursivemx_release(&sslssrecursivemx);
    report(*fault.helper, recovered);
  });
  if (!survived) sslssrecursivemx_release(&sslssrecursivemx);
  return survived;
}

void repair(sslssfault& fault) {
  if (attempt(fault, [](const auto& list) { list.rebuild(); })) return;
  fault.helper->checkpoint = SSLSS_AT_FAILED_RECOVERY;
  if (!attempt(fault, [](const auto& list) { list.bridge(); })) report(*fault.helper, false);
}

}  // namespace
}  // namespace vornik::core

using namespace vornik::core;

extern "C" void sslssHelperHandler(i32 /*signal*/, void* fault, u32* pass_on) {
  auto& context = *static_cast<sslssfault*>(fault);
  *pass_on = 0;
  if (context.mode == SSLSS_ANSWER_END_AT_NEXT_FAULT) sslsscrash();
  ask_host(*context.helper, SSLSS_EVENT_FAULT, nullptr, pass_on);
  if (context.armed == 0) sslsscrash();
  context.armed = 0;
  siglongjmp(context.resume, 1);
}

extern "C" void sslssHelperRecovery(sslssfault* fault) {
  sslsshelper& helper = *fault->helper;
  helper.repair_kind = helper.checkpoint;
  helper.checkpoint = SSLSS_AT_RECOVERY;
  helper.pending = 1;
  sslssrecursivemx_release(&sslssrecursivemx);
  if (helper.last_answer == SSLSS_ANSWER_REPAIR) repair(*fault);
  fault->mode = helper.last_answer;
  helper.checkpoint = SSLSS_AT_REST;
}
