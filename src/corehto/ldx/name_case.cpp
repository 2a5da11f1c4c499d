// Casing a name of the language where the handle's set cannot hold all of its letters.
#include "src/corehto/ldx/name_case.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "lxg.h"
#include "lxs.h"

namespace vornik::date {
namespace {

constexpr u64 kNameRoom = 256;
constexpr std::string_view kUnicodeSet = "AL32UTF8";

/** The handle with UTF-8 for its set: the same language, territory and sort, and so the same casing. */
bool make_utf8_twin(const lxhnd* handle, lxhnd& twin, lxglo* area) {
  u32 not_found = 0;
  const u16 index = lxpcget(kUnicodeSet.data(), kUnicodeSet.size(), *area->table_ref, 0, &not_found);
  if (not_found != 0) return false;
  twin = *handle;
  twin.charset = 0;  // none of its kept texts is read, so none need be converted
  return lxpcset(index, &twin, area) != 0;
}

u64 case_in_set(const lxhnd* handle, Bytes name, u32 case_flags, std::span<u8> out, lxglo* area) {
  return lxsCnvCase(out.data(), out.size(), name.data(), name.size(), case_flags | LXS_EXACT_LENGTH, handle, area);
}

/**
 * The name cased in UTF-8, then brought into the set by way of UTF-16, as the item itself came into it, so that what
 * the set lacks has the replacement that it has in the name as given.
 */
u64 case_in_unicode(const lxhnd* handle, u32 item, u32 case_flags, std::span<u8> out, lxglo* area) {
  lxhnd twin;
  const auto* target = static_cast<const lxcsobj*>(lxdgetobj(handle->charset, LX_OBJECT_CHARSET, area));
  if (target == nullptr || !make_utf8_twin(handle, twin, area)) {
    area->status = LX_STATUS_NO_CHARSET;
    return 0;
  }
  const auto* utf8 = static_cast<const lxcsobj*>(lxdgetobj(twin.charset, LX_OBJECT_CHARSET, area));
  u8 name[kNameRoom];
  const Bytes given = item_text(&twin, item, name, area);
  u8 cased[2 * kNameRoom];
  const u64 length = area->status == LX_STATUS_OK ? case_in_set(&twin, given, case_flags, cased, area) : 0;
  if (area->status != LX_STATUS_OK) return 0;
  u16 units[2 * kNameRoom];
  const u32 count = lxgt2u(units, std::size(units), cased, utf8, static_cast<u32>(length), 0, area);
  if (area->status != LX_STATUS_OK) return 0;
  return lxgu2t(out.data(), target, static_cast<u32>(out.size()), units, count, 0, area);
}

/** Whether a cased name is the name as given but for case: the same in small letters, and the same in capitals. */
bool reads_as(const lxhnd* handle, Bytes cased, Bytes given, lxglo* area) {
  for (const u32 letter_case : {LXS_LOWER, LXS_UPPER}) {
    u8 cased_again[2 * kNameRoom];
    u8 given_cased[2 * kNameRoom];
    const u64 cased_size = case_in_set(handle, cased, letter_case, cased_again, area);
    const u64 given_size = case_in_set(handle, given, letter_case, given_cased, area);
    if (area->status != LX_STATUS_OK ||
        !std::ranges::equal(Bytes{cased_again, cased_size}, Bytes{given_cased, given_size}))
      return false;
  }
  return true;
}

}  // namespace

ItemInSet item_text_in_set(const lxhnd* handle, u32 item, std::span<u8> buffer, lxglo* area) {
  const u16 lossy = area->lossy;
  area->lossy = 0;
  const Bytes text = item_text(handle, item, buffer, area);
  const bool lost = area->lossy != 0;
  area->lossy |= lossy;
  return {text, lost};
}

u64 write_cased_name(const lxhnd* handle, u32 item, const ItemInSet& name, u32 case_flags, std::span<u8> out,
                     lxglo* area) {
  if (name.lost_characters) {
    // A lost letter whose capital the set holds would come back and leave a name that no longer reads as the name.
    const u64 length = case_in_unicode(handle, item, case_flags, out, area);
    if (area->status == LX_STATUS_OK && reads_as(handle, out.first(length), name.text, area)) return length;
  }
  return case_in_set(handle, name.text, case_flags, out, area);
}

}  // namespace vornik::date
