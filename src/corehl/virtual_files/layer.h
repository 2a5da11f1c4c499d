// The state of the virtual-file layer. Lookups take no lock: what they read is published with release and acquire.
#pragma once

#include <atomic>

#include "lfv.h"
#include "src/support/published.h"

namespace vornik::core {

/** The component that the default package record stands for. */
inline constexpr const char* kDefaultComponent = "tarvel";

/** The state of the process or, in run mode 2, of the thread. */
const lfvgbl& layer();

/** The same for changing it. Null when a thread's own state cannot be allocated. */
lfvgbl* writable_layer();

inline bool has_flag(const lfvgbl& state, u32 flag) { return (acquire(state.flags) & flag) != 0; }

inline void set_flag(lfvgbl& state, u32 flag) {
  std::atomic_ref{state.flags}.fetch_or(flag, std::memory_order_release);
}

/** The record that answers for a component, or null. */
const lfvrec* serving_record(const lfvgbl& state, const char* component, bool prefer_default);

/** A record's mode; the fields that go with it may be read afterwards. */
inline u32 mode_of(const lfvrec* record) { return record != nullptr ? acquire(record->mode) : u32{LFV_MODE_UNDECIDED}; }

}  // namespace vornik::core
