// The mark discipline that every service's recorder follows: of a failed operation's frames, the oldest is marked.
#pragma once

#include <cstdarg>

#include "lem.h"

namespace vornik::core {

inline constexpr const char* kCoreProduct = "VORCORE";

/** The error numbers that the memory manager, the package manager and the file registry register. */
inline constexpr i32 kInternalError = 3;
inline constexpr i32 kSecondError = 4;

struct ErrorReport {
  lwemctx* instance;
  lwemfac* facility;
  u32 error;
  u32 subcode;
  const void* recorded = nullptr;
};

/** Pushes a frame. When it is the operation's first, by bit 0 of `mark`, marks it and says so in `mark`. */
template <typename MarkState>
void record_error(const ErrorReport& report, MarkState* mark, va_list arguments) {
  const bool pushed = lwemrev(report.instance, report.facility, report.error, report.recorded, report.subcode,
                              LWEM_CLASS_CORE, arguments) == 0;
  if (!pushed || mark == nullptr || (*mark & 1) != 0) return;
  lwemmrk(report.instance);
  *mark = 1;
}

/** Joins the frames that a nested operation left above `depth_before` to the chain of the operation with `mark`. */
template <typename MarkState>
void adopt_frames(lwemctx* instance, u32 depth_before, MarkState* mark) {
  const u32 depth = lwemged(instance);
  if (depth <= depth_before || mark == nullptr) return;
  const auto added = static_cast<i32>(depth - depth_before);
  for (i32 n = 1; n <= added; ++n) {
    if (lwemimk(instance, n) == 1) lwemcmk(instance);
  }
  if ((*mark & 1) == 0) lwemnmk(instance, added);
  *mark = 1;
}

/** Runs a public operation as a step of the one with `mark`, and returns its result. */
template <typename MarkState, typename Call>
auto nested_call(lwemctx* instance, MarkState* mark, Call call) {
  const u32 depth_before = lwemged(instance);
  const auto result = call();
  adopt_frames(instance, depth_before, mark);
  return result;
}

}  // namespace vornik::core
