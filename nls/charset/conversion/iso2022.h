// Where text_to_units and units_to_text hand over the sets with escape sequences. Each returns the bytes written.
#pragma once

#include "nls/charset/conversion/buffers.h"

namespace vornik::nls {

u64 composite_to_units(const lxcsobj& cs, Input input, Output output, lxglo* glo);
u64 units_to_composite(const lxcsobj& cs, Input input, Output output, lxglo* glo);

/** `consumed`, unless it is null, receives the bytes or units taken. */
u64 jis_to_units(const lxcsobj& cs, Input input, Output output, u64* consumed, lxglo* glo);
u64 units_to_jis(const lxcsobj& cs, Input input, Output output, u64* consumed, lxglo* glo);

}  // namespace vornik::nls
