#pragma once

#include "lem.h"

namespace vornik::core {

inline bool is_usable(const lwemctx* instance) { return instance != nullptr && instance->state != nullptr; }

/** Deletes the frames of all threads, for the end of the instance. */
void delete_all_frames(lwemctx& instance);

}  // namespace vornik::core
