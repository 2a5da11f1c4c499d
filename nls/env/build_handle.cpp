// Building a handle from a language specification, and applying a display specification to one.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "nls/env/conversion_trace.h"
#include "nls/env/derived.h"
#include "nls/env/names.h"
#include "nls/env/objects.h"
#include "nls/records/charset_object.h"
#include "src/support/hash.h"
#include "src/support/published.h"

namespace vornik::nls {
namespace {

constexpr u32 kDefaultOptions = LX_OPTION_NCHAR_CONV_EXCP | LX_OPTION_NCHAR_IMP_CONV;
constexpr u16 kBootSlot = 0;

/** The language comes first, for its defaults; the territory last, for its texts are converted into the set. */
bool set_parts(Name specification, bool strict, lxhnd* handle, lxglo* area) {
  const lxobjtab* table = table_of(area);
  u32 not_found = 0;
  const auto accepted = [&](Name part, lxgstatus complaint) {
    return not_found == 0 || !strict || part.empty() || fail<bool>(area, complaint);
  };

  Name part = specification_part(specification, LX_ITEM_LANGUAGE);
  const u16 language = lxplget(part.data(), part.size(), table, &not_found);
  if (!accepted(part, LX_STATUS_NO_LANGUAGE) || lxplset(language, handle, area) == 0) return false;

  part = specification_part(specification, LX_ITEM_CHARSET);
  const u16 charset = lxpcget(part.data(), part.size(), table, handle->language_set, &not_found);
  if (!accepted(part, LX_STATUS_NO_CHARSET) || lxpcset(charset, handle, area) == 0) return false;

  part = specification_part(specification, LX_ITEM_TERRITORY);
  const u16 territory = lxptget(part.data(), part.size(), table, handle->language_territory, language, &not_found);
  return accepted(part, LX_STATUS_NO_TERRITORY) && lxptset(territory, handle, area) != 0;
}

bool build(Name specification, bool strict, lxhnd* out, lxglo* area) {
  if (!set_parts(specification, strict, out, area)) {
    *out = {};
    return false;
  }
  // Case folding expects its table to be loaded. Neither its absence nor a text cut at its field is a failure.
  object_by_id<lxauxmap>(LX_ID_CASE_FOLDING, LX_OBJECT_AUXILIARY, area);
  area->status = LX_STATUS_OK;

  out->name_set = boot_of(area).first(LX_OBJECT_CHARSET);
  out->calendar_set = out->charset;
  out->options |= kDefaultOptions;
  out->built = 1;
  out->area = area;
  return true;
}

/**
 * A handle as it was built from one specification, so that the next build from the same text is a copy. Only builds
 * that succeeded in a plain, loaded set are kept: all they leave in the area is then what their territory's
 * conversions leave there. The objects that the build read are recorded by their addresses, which are compared and
 * never followed: a slot that holds another object since then, or none, builds anew.
 */
struct BuiltHandle : DerivedBlock {
  static constexpr DerivedKind kKind = DerivedKind::BuiltHandle;
  static constexpr size_t kLongestText = 64;

  /** The slots that the build read, the case-folding map last; a handle without a sort has slot 0 in its place. */
  static std::array<u16, 5> slots_of(const lxhnd& handle, u16 case_folding) {
    return {handle.language, handle.charset, handle.territory, handle.sort, case_folding};
  }

  lxhnd image;  // with no area
  ConversionTrace trace;
  std::array<u16, 5> slots;            // slots_of() the image; slot 0, the boot directory, holds its own object
  std::array<const void*, 5> objects;  // what those slots held
  u32 options;                         // the area's
  u8 strict;
  u8 length;
  char text[kLongestText];

  bool serves(Name specification, bool strict_build, u32 area_options) const {
    return length == specification.size() && std::memcmp(text, specification.data(), length) == 0 &&
           strict == u8{strict_build} && options == area_options;
  }

  /** Whether the slots hold the objects that the build read. */
  bool holds_the_same(const lxglo* area) const {
    bool same = true;
    for (size_t i = 0; i < slots.size(); ++i) same &= loaded_object(slots[i], area) == objects[i];
    return same;
  }
};

u32 key_of(Name specification, bool strict, u32 options) {
  Fnv1a hash;
  hash.mix_bytes(specification.data(), specification.size());
  hash.mix(u32{strict} << 31U ^ options);
  return hash.value();
}

/**
 * The kept handle of that key, which serves or not; null when none is kept. A table keeps one block of a kind and key,
 * so a specification whose key another one's block holds is built anew each time.
 */
const BuiltHandle* find_built(const SlotAnnex& annex, u32 key) { return find_derived<BuiltHandle>(annex, key); }

/** Whether the build changed nothing in the area but the fields that a conversion leaves. */
bool left_only_a_trace(const lxglo& before, const lxglo& after) {
  lxglo compared = after;
  ConversionTrace::of(before).give(&compared);
  return std::memcmp(&compared, &before, sizeof before) == 0;
}

/**
 * Keeps what a successful build made, where that is sure to be what the next build from the text makes. A process that
 * names more specifications than the store keeps handles for builds the others anew each time.
 */
void keep_built(SlotAnnex& annex, u32 key, Name specification, bool strict, const lxhnd& handle, const lxglo& before,
                const lxglo* area) {
  if (!left_only_a_trace(before, *area)) return;
  const auto* charset = loaded_object<lxcsobj>(handle.charset, area);
  if (is_set_by_number(handle.charset) || charset == nullptr || !has_class_table(*charset) || is_jis(*charset)) return;
  u32 not_found = 0;
  const u16 case_folding = lxpe2i(LX_ID_CASE_FOLDING, table_of(area), LX_OBJECT_AUXILIARY, &not_found, 0);
  if (not_found == 0 && loaded_object(case_folding, area) == nullptr) return;

  keep_derived(annex, BuiltHandle::kKind, [&]() -> DerivedBlock* {
    auto* built = new_derived<BuiltHandle>(key);
    if (built == nullptr) return nullptr;
    built->image = handle;
    built->image.area = nullptr;
    built->trace = ConversionTrace::of(*area);
    built->options = area->options;
    built->slots = BuiltHandle::slots_of(handle, not_found == 0 ? case_folding : 0);
    for (size_t i = 0; i < built->slots.size(); ++i) built->objects[i] = loaded_object(built->slots[i], area);
    built->strict = u8{strict};
    built->length = static_cast<u8>(specification.size());
    std::memcpy(built->text, specification.data(), specification.size());
    return built;
  });
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" lxhnd* lxhLaToId(const void* text, u64 length, lxhnd* out, u32 mode, lxglo* area) {
  if (mode == LX_BUILD_TERMINATED && text != nullptr) length = Name{static_cast<const char*>(text)}.size();
  area->status = LX_STATUS_OK;
  const Name specification = name_from(text, length);
  const bool strict = mode == LX_BUILD_STRICT;
  // A text inside the handle is read as the cleared handle has it, as a build reads it.
  const auto handle_start = reinterpret_cast<uintptr_t>(out);
  const auto text_start = reinterpret_cast<uintptr_t>(specification.data());
  const bool in_handle = text_start < handle_start + sizeof *out && handle_start < text_start + specification.size();
  SlotAnnex* annex = specification.size() <= BuiltHandle::kLongestText && has_table(area) && !in_handle
                         ? annex_of(table_of(area), kBootSlot)
                         : nullptr;
  if (annex == nullptr) {
    *out = {};
    if (!has_table(area)) return fail<lxhnd*>(area, LX_STATUS_NO_MEMORY, nullptr);
    return build(specification, strict, out, area) ? out : nullptr;
  }

  const u32 key = key_of(specification, strict, area->options);
  const BuiltHandle* built = find_built(*annex, key);
  if (built != nullptr && built->serves(specification, strict, area->options) && built->holds_the_same(area))
      [[likely]] {
    *out = built->image;
    out->area = area;
    built->trace.give(area);
    area->status = LX_STATUS_OK;
    return out;
  }
  *out = {};
  const lxglo before = *area;
  if (!build(specification, strict, out, area)) return nullptr;
  if (built == nullptr) keep_built(*annex, key, specification, strict, *out, before, area);
  return out;
}

extern "C" u32 lxhdisp(const void* text, u64 length, lxhnd* handle, lxglo* area) {
  if (handle == nullptr) return 0;
  const Name specification = name_from(text, length);
  const Name language = specification_part(specification, LX_ITEM_DISPLAY_LANGUAGE);
  std::copy_n(language.begin(), std::min(language.size(), sizeof handle->display_language - 1),
              handle->display_language);
  if (begins_with(specification_part(specification, LX_ITEM_DIRECTION), "RTL"))
    handle->flags |= LX_HANDLE_RIGHT_TO_LEFT;

  const Name name = specification_part(specification, LX_ITEM_DISPLAY_CHARSET);
  const u16 index = lxpcget(name.data(), name.size(), table_of(area), handle->language_set, nullptr);
  const lxcsobj* charset = charset_at(index, area);
  if (charset == nullptr || !has(*charset, LXCS_FLAG_ALTERNATE)) return 0;
  return lxpdcset(index, handle, area);
}
