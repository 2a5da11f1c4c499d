// Plain fields that one thread writes while others read them without a lock.
#pragma once

#include <atomic>
#include <type_traits>

namespace vornik {

/** Stores a value. Whoever acquires it also sees everything that was written before. */
template <class T>
void publish(T& field, std::type_identity_t<T> value) {
  std::atomic_ref{field}.store(value, std::memory_order_release);
}

template <class T>
T acquire(const T& field) {
  return std::atomic_ref{const_cast<T&>(field)}.load(std::memory_order_acquire);
}

}  // namespace vornik
