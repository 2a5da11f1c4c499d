// The loop of the batch forms.
#pragma once

#include <type_traits>

#include "src/corehto/ldx/context.h"

namespace vornik::date {

/**
 * Runs `step` for each index. A step raises its error or returns it; either way `*done`, if there is one, then counts
 * the steps that were completed.
 */
template <class Step>
Error for_each_element(u32 count, u32* done, Step step) {
  if (done != nullptr) *done = 0;
  for (u32 i = 0; i < count; ++i) {
    if constexpr (std::is_void_v<decltype(step(i))>) {
      step(i);
    } else if (const Error error = step(i)) {
      return error;
    }
    if (done != nullptr) *done = i + 1;
  }
  return LDX_OK;
}

/** The operand of element `index`: the first one when `flags` has the bit that says that it serves all. */
template <class Operand>
Operand operand_of(const Operand* operands, u32 index, u32 flags, u32 one_for_all = LDX_BATCH_ONE_OPERAND) {
  return operands[(flags & one_for_all) != 0 ? 0 : index];
}

}  // namespace vornik::date
