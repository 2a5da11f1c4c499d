#pragma once

#include "slts.h"

namespace vornik::nls {

/** Works the three parts of a lock that its owner may take again, wherever they are kept. */
struct RecursiveLock {
  sltsmx& mutex;
  sltstid& owner;
  u32& depth;

  /** Makes all of it or nothing. */
  bool create(sltsctx* context) const;
  void destroy(sltsctx* context) const;
  void take(sltsctx* context) const;
  void release(sltsctx* context) const;
};

/** Holds the NLS lock for a scope, also in a thread that holds it already. Holds nothing while there is no lock. */
class [[nodiscard]] NlsLock {
 public:
  NlsLock();
  NlsLock(const NlsLock&) = delete;
  NlsLock& operator=(const NlsLock&) = delete;
  ~NlsLock();

 private:
  bool held_;
};

}  // namespace vornik::nls
