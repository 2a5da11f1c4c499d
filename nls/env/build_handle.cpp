// Building a handle from a language specification, and applying a display specification to one.

#include <algorithm>

#include "nls/env/names.h"
#include "nls/env/objects.h"
#include "nls/records/charset_object.h"

namespace vornik::nls {
namespace {

constexpr u32 kDefaultOptions = LX_OPTION_NCHAR_CONV_EXCP | LX_OPTION_NCHAR_IMP_CONV;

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

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" lxhnd* lxhLaToId(const void* text, u64 length, lxhnd* out, u32 mode, lxglo* area) {
  if (mode == LX_BUILD_TERMINATED && text != nullptr) length = Name{static_cast<const char*>(text)}.size();
  area->status = LX_STATUS_OK;
  *out = {};
  if (!has_table(area)) return fail<lxhnd*>(area, LX_STATUS_NO_MEMORY, nullptr);
  if (!set_parts(name_from(text, length), mode == LX_BUILD_STRICT, out, area)) {
    *out = {};
    return nullptr;
  }
  // Case folding expects its table to be loaded. Neither its absence nor a text cut at its field is a failure.
  object_by_id<lxauxmap>(LX_ID_CASE_FOLDING, LX_OBJECT_AUXILIARY, area);
  area->status = LX_STATUS_OK;

  out->name_set = boot_of(area).first(LX_OBJECT_CHARSET);
  out->calendar_set = out->charset;
  out->options |= kDefaultOptions;
  out->built = 1;
  out->area = area;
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
