// The formatter's errors, and the names it has for type codes and flags.
#include "lem.h"
#include "lsf.h"
#include "src/corehl/arguments/types.h"
#include "src/corehl/errors/recorder.h"

namespace vornik::core {
namespace {

constexpr u32 kDescriptorOverflow = 304;
constexpr i64 kMaxDescriptors = LWSFD_MAX_ARGUMENTS + 1;

bool is_recording(const lsfhnd* formatter) { return formatter != nullptr && formatter->state->recording != 0; }

lwemctx* errors_of(const lsfhnd* formatter) { return (*formatter->state->meta)->errors; }

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" void lsforec(lsfhnd* formatter, u32 error, u32 subcode, const void* recorded, ...) {
  if (!is_recording(formatter)) return;
  u32 mark = 0;
  va_list arguments;
  va_start(arguments, recorded);
  record_error({errors_of(formatter), formatter->state->facility, error, subcode, recorded}, &mark, arguments);
  va_end(arguments);
}

extern "C" void lsfohwf(lsfhnd* formatter, u32 status, const void* value) {
  const auto record = [formatter](u32 error, auto... arguments) {
    lsforec(formatter, error, 0, nullptr, arguments..., LSFEND);
  };
  const i32 zero = 0;
  if (value == nullptr) value = &zero;
  switch (status) {
    case LWSFD_STATUS_NO_MEMORY: return record(LSF_ERROR_NO_MEMORY, LSFTXTP, "", LSFSB4, &zero);
    case LWSFD_STATUS_POSITION_ZERO: return record(LSF_ERROR_POSITION_ZERO, LSFUWORD, value);
    case LWSFD_STATUS_NOTHING_TO_INSERT: return record(LSF_ERROR_NOTHING_TO_INSERT);
    case LWSFD_STATUS_TOO_MANY: return record(LSF_ERROR_TOO_MANY, LSFIVALUE, kMaxDescriptors);
    case LWSFD_STATUS_NO_END:
      return lsforec(formatter, LSF_ERROR_INTERNAL, kDescriptorOverflow, nullptr, LSFTXTP, "LSF Internal Error.",
                     LSFTXTP, "Descriptor Overflow", LSFTXTP, "Maximum descriptor size is: ", LSFIVALUE,
                     kMaxDescriptors, LSFEND);
    case LWSFD_STATUS_RESERVED: return record(LSF_ERROR_RESERVED);
    case LWSFD_STATUS_NEGATIVE_LENGTH: return record(LSF_ERROR_NEGATIVE_LENGTH);
    case LWSFD_STATUS_NULL_LIST: return record(LSF_ERROR_NULL_LIST);
    case LWSFD_STATUS_BAD_POSITION: return record(LSF_ERROR_BAD_POSITION, LSFSB4, value);
    case LWSFD_STATUS_UNKNOWN_TYPE: return record(LSF_ERROR_UNKNOWN_TYPE);
    default: return;
  }
}

extern "C" u32 lsfognp(lsfhnd* formatter, i32 n, u32 k, void** value) {
  *value = nullptr;
  return is_recording(formatter) && n != 0 ? lwemgnp(errors_of(formatter), n, k, value) : 0;
}

extern "C" void lsfocdtm(lsfhnd* formatter, u32 depth) {
  if (formatter == nullptr || is_recording(formatter)) return;
  if (lwemged(errors_of(formatter)) > depth) lwemdtm(errors_of(formatter));
}

extern "C" const char* lsfotptext(u32 type) { return argument_type(type).name; }

extern "C" const char* lsfofgtext(i32 flag) {
  switch (flag) {
    case LSF_FLAG_LEFT: return "-";
    case LSF_FLAG_SIGN: return "+";
    case LSF_FLAG_SPACE: return " ";
    case LSF_FLAG_ZERO: return "0";
    case LSF_FLAG_ALTERNATE: return "#";
    default: return nullptr;
  }
}
