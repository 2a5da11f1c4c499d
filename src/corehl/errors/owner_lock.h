// The owner lock of the error manager and the formatter: a mutex that its owner passes without blocking.
#pragma once

#include "lem.h"

namespace vornik::core {

/** Makes the mutex and the owner's cell: both or neither. */
bool create_owner_lock(sltsctx* threads, sltsmx& mutex, sltstid& owner);

/** False, with the lock left as it is, while it is held. */
bool destroy_owner_lock(sltsctx* threads, sltsmx& mutex, sltstid& owner);

inline bool create_owner_lock(sltsctx* threads, lwemlock& lock) {
  return create_owner_lock(threads, lock.mutex, lock.owner);
}

inline bool destroy_owner_lock(sltsctx* threads, lwemlock& lock) {
  return destroy_owner_lock(threads, lock.mutex, lock.owner);
}

class [[nodiscard]] OwnerGuard {
 public:
  OwnerGuard(sltsctx* threads, lwemlock& lock)
      : threads_(threads), lock_(lock), taken_(lwemmxa(threads, &lock.mutex, &lock.owner)) {}
  /** Holds the state lock of an instance. */
  explicit OwnerGuard(const lwemctx& instance) : OwnerGuard(instance.threads, instance.state->lock) {}
  OwnerGuard(const OwnerGuard&) = delete;
  OwnerGuard& operator=(const OwnerGuard&) = delete;
  ~OwnerGuard() { lwemmxr(threads_, &lock_.mutex, &lock_.owner, taken_); }

 private:
  sltsctx* threads_;
  lwemlock& lock_;
  i32 taken_;
};

}  // namespace vornik::core
