// Day and month names, converted and cased once for each language, character set and sort.
#include "src/corehto/ldx/language_names.h"

#include <algorithm>

#include "src/corehto/ldx/name_case.h"

namespace vornik::date {
namespace {

constexpr u64 kNameRoom = 256;
// In a key the sort takes bits 16 to 30 and a user calendar bit 31: a set of 1 and a sort of 2
// with a user calendar give 0x80020001.
constexpr u32 kSortKeyMask = 0x7FFF;
constexpr u32 kUserCalendarKey = 0x80000000;

// In the order of NameCase, whose values index the forms.
constexpr u32 kCaseFlags[LanguageNames::kCases] = {0, LXS_UPPER, LXS_INITCAP};

constexpr bool is_name_item(u32 item) { return item != LX_ITEM_YES && item != LX_ITEM_NO; }

/** Gives one name in every case to `keep(case, bytes)`; false when NLS left a status. */
template <class Keep>
bool make_forms(const lxhnd* handle, u32 item, lxglo* area, u64& columns, Keep keep) {
  u8 given[kNameRoom];
  const ItemInSet name = item_text_in_set(handle, item, given, area);
  if (area->status != LX_STATUS_OK) return false;
  columns = lxsCntDisp(name.text.data(), name.text.size(), LXS_NUL_TERMINATED, handle, area);
  keep(0, name.text);
  for (u32 form = 1; form < LanguageNames::kCases; ++form) {
    // This buffer lasts for one form only, so `keep` has to copy what it needs before it returns.
    // When a later form fails, the earlier ones have already been handed out.
    u8 cased[2 * kNameRoom];
    const u64 length = write_cased_name(handle, item, name, kCaseFlags[form], cased, area);
    if (area->status != LX_STATUS_OK) return false;
    keep(form, Bytes{cased, length});
  }
  return true;
}

}  // namespace

/** Two passes: one to size the block, one to fill it. A name that comes out longer the second time is not kept. */
LanguageNames* build_names(const lxhnd* handle, lxglo* area, u32 key) {
  u64 pool_size = 0;
  for (u32 item = 0; item < LanguageNames::kItems; ++item) {
    u64 columns = 0;
    if (is_name_item(item)) make_forms(handle, item, area, columns, [&](u32, Bytes form) { pool_size += form.size(); });
  }
  // The block comes zeroed, and the pool lies right behind the object.
  auto* names = new_block<LanguageNames>(LXD_BLOCK_DATE_NAMES, key, sizeof(LanguageNames) + pool_size);
  if (names == nullptr) return nullptr;
  u8* const pool = const_cast<u8*>(names->pool());
  u8* next = pool;
  for (u32 item = 0; item < LanguageNames::kItems; ++item) {
    LanguageNames::Entry& entry = names->entries_[item];
    u64 columns = 0;
    bool fits = true;
    const bool made = is_name_item(item) && make_forms(handle, item, area, columns, [&](u32 form, Bytes text) {
                        // Once a form does not fit, the later forms of that name are dropped too;
                        // the next name starts afresh.
                        fits = fits && next + text.size() <= pool + pool_size;
                        if (!fits) return;
                        entry.offset[form] = static_cast<u32>(next - pool);
                        entry.length[form] = static_cast<u16>(text.size());
                        next = std::copy(text.begin(), text.end(), next);
                      });
    // A name counts only with all its forms. name() tests this first, so offsets filled in part,
    // or a column count cut to 16 bits, are not read.
    entry.complete = made && fits && columns <= UINT16_MAX;
    entry.columns = static_cast<u16>(columns);
  }
  for (u32 offset = 0; offset < names->longest_.size(); ++offset)
    names->longest_[offset] = lxhninfo(handle, LX_ITEM_MONTH_COLUMNS + offset, area);
  // A name that failed is marked in its own entry, so the status is cleared and does not reach the
  // caller as an error.
  area->status = LX_STATUS_OK;
  return names;
}

const LanguageNames* LanguageNames::of(const lxhnd* handle, lxglo* area) {
  // A larger sort would run into the calendar bit of the key. Null makes the caller ask NLS
  // instead.
  if (handle->sort > kSortKeyMask) return nullptr;
  const u32 key = handle->charset | u32{handle->sort} << 16 | (has_user_calendar(handle) ? kUserCalendarKey : 0);
  return kept_block<LanguageNames>(area, handle->date_language, LXD_BLOCK_DATE_NAMES, key,
                                   [&] { return build_names(handle, area, key); });
}

}  // namespace vornik::date
