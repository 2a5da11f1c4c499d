// What a conversion leaves in an area's conversion fields, so that a derived block that stands in for the conversion
// can leave the same.
#pragma once

#include "lx.h"

namespace vornik::nls {

/** The fields that a conversion from units into a plain set writes, whatever the area held before. */
struct ConversionTrace {
  u64 consumed;
  u64 chars_consumed;
  u64 chars_written;
  u32 status;
  u16 lossy;

  static ConversionTrace of(const lxglo& area) {
    return {area.consumed, area.chars_consumed, area.chars_written, area.status, area.lossy};
  }

  void give(lxglo* area) const {
    area->consumed = consumed;
    area->chars_consumed = chars_consumed;
    area->chars_written = chars_written;
    area->status = status;
    area->lossy = lossy;
  }
};

}  // namespace vornik::nls
