// The two shapes of doubly linked list that the core services keep in their records.
#pragma once

namespace vornik::core {

/** Lists that run between two sentinels. The closing sentinel is the only link whose next is null. */
namespace sentinel_list {

template <typename Link>
void insert_before(Link* successor, Link* element) {
  element->next = successor;
  element->previous = successor->previous;
  successor->previous->next = element;
  successor->previous = element;
}

template <typename Link>
void unlink(Link* element) {
  element->previous->next = element->next;
  element->next->previous = element->previous;
}

/** `link` when it is an element, null when it is the closing sentinel. */
template <typename Link>
Link* element_or_null(Link* link) {
  return link->next != nullptr ? link : nullptr;
}

/** The first element from `first` on that matches, or null. */
template <typename Link, typename Predicate>
Link* find(Link* first, Predicate matches) {
  for (Link* link = first; link->next != nullptr; link = link->next) {
    if (matches(link)) return link;
  }
  return nullptr;
}

template <typename Link>
bool contains(Link* first, const Link* element) {
  return find(first, [element](const Link* link) { return link == element; }) != nullptr;
}

}  // namespace sentinel_list

/** Lists known by one head pointer: the head's previous is the tail, and the tail's next is null. */
namespace headed_list {

/** The links of a node. One that has none of its own is a free heap block, and keeps them in the data behind it. */
template <typename Node>
auto& links(Node* node) {
  if constexpr (requires { node->next; }) {
    return *node;
  } else {
    struct Links {
      Node* previous;
      Node* next;
    };
    return *reinterpret_cast<Links*>(node + 1);
  }
}

template <typename Node>
Node* tail(Node* head) {
  return head != nullptr ? links(head).previous : nullptr;
}

template <typename Node>
void append(Node*& head, Node* node) {
  links(node).next = nullptr;
  if (head == nullptr) {
    links(node).previous = node;
    head = node;
    return;
  }
  Node* last = links(head).previous;
  links(node).previous = last;
  links(last).next = node;
  links(head).previous = node;
}

template <typename Node>
void remove(Node*& head, Node* node) {
  Node* previous = links(node).previous;
  Node* next = links(node).next;
  if (node == head) {
    head = next;
    if (next != nullptr) links(next).previous = previous;
    return;
  }
  links(previous).next = next;
  links(next != nullptr ? next : head).previous = previous;
}

}  // namespace headed_list
}  // namespace vornik::core
