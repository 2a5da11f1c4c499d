#pragma once

// The doubly linked lists of lock tracking, which are given by their first and last node.

#include "src/support/heap.h"

namespace vornik::core {

template <class List, class Node>
void append_node(List& list, Node* node) {
  node->previous = list.last;
  (list.last != nullptr ? list.last->next : list.first) = node;
  list.last = node;
}

template <class List, class Node>
void destroy_node(List& list, Node* node) {
  (node->previous != nullptr ? node->previous->next : list.first) = node->next;
  (node->next != nullptr ? node->next->previous : list.last) = node->previous;
  destroy(node);
}

template <class Node, class Predicate>
Node* find_node(Node* node, Predicate wanted) {
  while (node != nullptr && !wanted(*node)) node = node->next;
  return node;
}

}  // namespace vornik::core
