#pragma once

// The service's lists, which lie between two sentinels. Signal handlers and the helper's recovery look at them in the
// middle of a change, so the order of the steps here matters.

#include <atomic>

#include "sslss.h"

namespace vornik::core {

/** Keeps the compiler from moving a load or a store across a point at which a signal may come. */
inline void settle() { std::atomic_signal_fence(std::memory_order_seq_cst); }

/** Faults now if the node is not there. */
template <class Node>
void touch(const Node* node) {
  [[maybe_unused]] const Node* const link = static_cast<const volatile Node*>(node)->next;
}

/** The checkpoints that the helper leaves for its recovery. Other threads leave none. */
class Trail {
 public:
  Trail() = default;
  explicit Trail(sslsshelper& helper) : helper_(&helper) {}

  void mark(u32 checkpoint, void* node = nullptr) const {
    if (helper_ == nullptr) return;
    settle();
    helper_->checkpoint = checkpoint;
    helper_->node = node;
    settle();
  }

 private:
  sslsshelper* helper_ = nullptr;
};

template <class Node>
struct List {
  Node& head;
  Node& tail;

  bool is_empty() const { return head.next == &tail; }

  /** The first wanted node, or null. */
  template <class Predicate>
  Node* find(Predicate wanted, Trail trail = {}, u32 checkpoint = SSLSS_AT_REST) const {
    for (Node* node = &head;;) {
      trail.mark(checkpoint, node);
      node = node->next;
      if (node == &tail) return nullptr;
      touch(node);
      if (wanted(*node)) return node;
    }
  }
};

template <class Node>
void link_after(Node& before, Node& node) {
  node.previous = &before;
  node.next = before.next;
  settle();
  before.next->previous = &node;
  before.next = &node;
}

}  // namespace vornik::core
