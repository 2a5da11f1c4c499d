#pragma once

#include "src/coreos/signals/actions.h"

namespace vornik::core {

/** The master copy's form of an operation; null when this copy is the master. */
template <class Function>
Function* foreign_master(u32 index, Function* own) {
  auto* master = function_cast<Function*>(sslssGetMasterFunc(index));
  return master != own ? master : nullptr;
}

}  // namespace vornik::core
