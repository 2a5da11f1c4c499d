#pragma once

namespace vornik::nls {

/** Holds the NLS lock for a scope, also in a thread that holds it already. Holds nothing while there is no lock. */
class [[nodiscard]] NlsLock {
 public:
  NlsLock();
  NlsLock(const NlsLock&) = delete;
  NlsLock& operator=(const NlsLock&) = delete;
  ~NlsLock();

 private:
  bool held_ = false;
};

}  // namespace vornik::nls
