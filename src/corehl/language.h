// How a core service comes by its NLS global area and its language handle.
#pragma once

#include "lpm.h"
#include "lx.h"
#include "lxh.h"

namespace vornik::core {

/** Brings NLS up and initialises `area` over it; lxlterm of the area undoes this. Returns the table, or null. */
inline lxobjtab* start_nls(lxglo& area, lxldcbk_table* callbacks = nullptr) {
  u32 status = 0;
  lxobjtab* table = lxlinit(nullptr, 1, &status);
  if (table != nullptr) lxinitc(&area, table, callbacks, 0);
  return table;
}

/**
 * Gives a service's state the area and the language that the meta context asks for: the ones it carries, else the
 * state's own when it wants NLS, else none. A given `area` goes first. False when NLS cannot be brought up.
 */
template <typename State>
bool begin_language(State& state, const lpmmeta& meta, lxglo* area = nullptr) {
  state.area = area != nullptr ? area : meta.nls_area;
  if (state.area == nullptr && meta.use_nls != 0) {
    if (start_nls(state.own_area) == nullptr) return false;
    state.area = &state.own_area;
  }
  state.language = meta.nls_handle;
  if (state.language == nullptr && meta.use_nls != 0) state.language = lxhLangEnv(&state.own_language, 0, state.area);
  return true;
}

/** Ends the state's area if it is its own. */
template <typename State>
void end_own_area(State& state) {
  if (state.area != &state.own_area) return;
  lxlterm(state.area);
  state.area = nullptr;
}

}  // namespace vornik::core
