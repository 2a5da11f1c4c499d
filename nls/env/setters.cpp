// Setting one attribute of a handle, with all that follows from it.

#include "nls/env/setters.h"

#include <array>

#include "lxcs.h"
#include "lxuca.h"
#include "nls/env/handle_texts.h"
#include "nls/env/names.h"
#include "nls/records/charset_object.h"
#include "nls/records/sort_object.h"

namespace vornik::nls {
namespace {

// Changes one attribute of a handle at a time and brings the fields and flags that depend on it
// into line. A setter resolves its index through checked_object before it writes to the handle, so
// an index of another type fails with the handle unchanged. It then copies offsets, widths and
// flags from the object into the handle. The setters lean on one another: a language brings its
// default sort through lxpsset, and the character set and the sort together decide
// LX_HANDLE_SIMPLE.
constexpr u16 kRefusedCharsetIndex = 797;

/** The options that outlive a change to an ordinary sort, and to a UCA sort, whose parameters begin at bit 14. */
constexpr u32 kKeptBySort = 0xF0FF;
// Both masks drop bits 8 to 11 and everything above bit 15; this one also drops bits 14 and 15, so
// that old collation parameters cannot mix with new ones. Of options 0x4321, the ordinary mask
// keeps 0x4021 and this one 0x0021.
constexpr u32 kKeptByUcaSort = 0x30FF;

// One property under two bits: the one tested in the character set, and the one that
// describe_multibyte_set sets or clears in the handle.
struct MirroredFlag {
  u32 of_charset;
  u32 of_handle;
};

constexpr auto kMultibyteFlags = std::to_array<MirroredFlag>({
    {LXCS_FLAG_SHIFT_SENSITIVE, LX_HANDLE_SHIFT_SENSITIVE},
    {LXCS_FLAG_HANDLE_MARK, LX_HANDLE_CHARSET_MARK},
    {LXCS_FLAG_FIXED_WIDTH, LX_HANDLE_UNIFORM_WIDTH},
    {LXCS_FLAG_WIDE_TABLES, LX_HANDLE_WIDE_TABLES},
    {LXCS_FLAG_UTF8_FAMILY, LX_HANDLE_UTF8_FAMILY},
});

/** Every handle flag that the character set decides. */
constexpr u32 kCharsetFlags = LX_HANDLE_SINGLE_BYTE | LX_HANDLE_ALTERNATE_SET | LX_HANDLE_SIMPLE |
                              LX_HANDLE_CHARSET_MARK | LX_HANDLE_SHIFT_SENSITIVE | LX_HANDLE_UNIFORM_WIDTH |
                              LX_HANDLE_ASCII_BASED | LX_HANDLE_WIDE_TABLES | LX_HANDLE_AL16UTF16 |
                              LX_HANDLE_UTF8_FAMILY | LX_HANDLE_GB18030;

bool is_american(const lxlangobj& language) { return same_name(name_of(language), "american"); }

// Stores offsets from the start of the set's record, not pointers, so they hold only together with
// the record of the handle's current set. A set with wide tables gets its 16-bit case tables,
// another its byte tables. The nonzero class offset is what tells tables_of that the set has
// tables.
void point_to_tables(const lxcsobj& charset, lxhnd* handle) {
  const bool wide = has(charset, LXCS_FLAG_WIDE_TABLES);
  handle->width = charset.width;
  handle->class_offset = offsetof(lxcsobj, classes);
  handle->upper_offset = wide ? offsetof(lxcsobj, wide_upper) : offsetof(lxcsobj, upper);
  handle->lower_offset = wide ? offsetof(lxcsobj, wide_lower) : offsetof(lxcsobj, lower);
}

void describe_single_byte_set(const lxcsobj& charset, lxhnd* handle) {
  point_to_tables(charset, handle);
  handle->index_offset = offsetof(lxcsobj, repertoire_codes);
  handle->flags |= LX_HANDLE_SINGLE_BYTE | LX_HANDLE_UNIFORM_WIDTH | LX_HANDLE_CHARSET_MARK;
  // A special sort keeps this flag off even for a single-byte set. lxpsset applies the same rule
  // from its side, so the two setters may run in either order.
  assign_bits(handle->flags, LX_HANDLE_SIMPLE, !has(handle, LX_HANDLE_SPECIAL_SORT));
  assign_bits(handle->flags, LX_HANDLE_ALTERNATE_SET, has(charset, LXCS_FLAG_ALTERNATE));
}

void describe_multibyte_set(const lxcsobj& charset, lxhnd* handle) {
  point_to_tables(charset, handle);
  handle->shift_in = charset.shift_in;
  handle->shift_out = charset.shift_out;
  for (const MirroredFlag& flag : kMultibyteFlags)
    assign_bits(handle->flags, flag.of_handle, has(charset, flag.of_charset));
  assign_bits(handle->flags, LX_HANDLE_AL16UTF16, charset.id == LXCS_ID_AL16UTF16);
  assign_bits(handle->flags, LX_HANDLE_GB18030, charset.id == LXCS_ID_GB18030);
}

/** A composite set has neither tables nor shift bytes, so a cursor takes its texts byte by byte. */
void describe_composite_set(const lxcsobj& charset, lxhnd* handle) {
  // With the class offset at 0, tables_of falls back to the built-in US7ASCII tables and does not
  // read past the end of the composite record.
  handle->width = as_composite(charset).widest_external;
  handle->class_offset = handle->upper_offset = handle->lower_offset = 0;
}

// Merges the caller's parameters with the sort's defaults, then derives an option from the
// resulting strength: secondary adds LX_OPTION_SORT_CI, primary adds LX_OPTION_SORT_AI, any other
// adds nothing. The switch must see the merged value, since the defaults take part in it.
u32 uca_options(const lxlingobj& sort, u32 parameters) {
  const u32 merged = lxucaMergeCollationParameters(parameters, sort.uca_defaults);
  switch (merged & LX_COLLATION_STRENGTH_MASK) {
    case LX_COLLATION_SECONDARY: return merged | LX_OPTION_SORT_CI;
    case LX_COLLATION_PRIMARY: return merged | LX_OPTION_SORT_AI;
    default: return merged;
  }
}

// Looks without loading. The directory is asked first because the field may be 0 or an id that
// stands for itself: slot 0 of the table holds the boot file, which must not be read as a
// character set.
bool has_loaded_single_byte_set(const lxhnd* handle, const lxglo* area) {
  if (!boot_of(area).holds(LX_OBJECT_CHARSET, handle->charset)) return false;
  const auto* charset = loaded_object<lxcsobj>(handle->charset, area);
  return charset != nullptr && is_single_byte(*charset);
}

void take_date_language(u16 index, bool american, lxhnd* handle) {
  handle->date_language = index;
  assign_bits(handle->flags, LX_HANDLE_AMERICAN_DATES, american);
}

// A language whose sort id is 0 gets the binary sort. language_sort is written only after lxpsset
// has accepted the sort, so a failure leaves the handle as it was.
bool set_default_sort(const lxlangobj& language, lxhnd* handle, lxglo* area) {
  const u32 id = language.sort_id == 0 ? u32{LX_ID_BINARY_SORT} : language.sort_id;
  const u16 sort = lxpe2i(id, table_of(area), LX_OBJECT_SORT, nullptr, 0);
  if (lxpsset(sort, 0, handle, area) == 0) return false;
  handle->language_sort = sort;
  return true;
}

}  // namespace

// Does not look at LX_HANDLE_FIXED_DATE_LANGUAGE; lxplset tests that flag itself before it lets
// the date language follow the language.
bool set_date_language(u16 index, lxhnd* handle, lxglo* area) {
  const auto* language = checked_object<lxlangobj>(index, LX_OBJECT_LANGUAGE, area);
  if (language == nullptr) return false;
  take_date_language(index, is_american(*language), handle);
  return true;
}

}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" u32 lxplset(u16 index, lxhnd* handle, lxglo* area) {
  if (index == 0) index = boot_of(area).first(LX_OBJECT_LANGUAGE);
  const auto* language = checked_object<lxlangobj>(index, LX_OBJECT_LANGUAGE, area);
  if (language == nullptr) return 0;
  // The sort comes first because it is the last step that can make this setter return 0. Once it
  // has succeeded, the language fields are written together, so the handle never holds half a
  // language.
  if (!has(handle, LX_HANDLE_FIXED_SORT) && !set_default_sort(*language, handle, area)) return 0;

  handle->language = index;
  handle->language_territory = lxpe2i(language->territory_id, table_of(area), LX_OBJECT_TERRITORY, nullptr, index);
  handle->language_set = lxpe2i(language->charset_id, table_of(area), LX_OBJECT_CHARSET, nullptr, 0);
  const bool american = is_american(*language);
  assign_bits(handle->flags, LX_HANDLE_AMERICAN, american);
  assign_bits(handle->flags, LX_HANDLE_LANGUAGE_MARK, (language->flags & kLanguageMark) != 0);
  assign_bits(handle->flags, LX_HANDLE_RIGHT_TO_LEFT, (language->flags & kLanguageRightToLeft) != 0);
  if (!has(handle, LX_HANDLE_FIXED_DATE_LANGUAGE)) take_date_language(index, american, handle);
  return 1;
}

extern "C" u32 lxpcset(u16 index, lxhnd* handle, lxglo* area) {
  if (index == kRefusedCharsetIndex) return 0;
  const auto* charset = checked_object<lxcsobj>(index, LX_OBJECT_CHARSET, area);
  if (charset == nullptr) return 0;
  // Texts already in the handle are in the old set and must be converted while handle->charset
  // still names it. The work is done on a copy, so a failed conversion leaves the handle
  // untouched. A handle with set 0 has no old set to convert from.
  if (handle->charset != 0 && handle->charset != index) {
    lxhnd converted = *handle;
    if (!convert_fields(&converted, charset_of(handle, area), charset, area)) return 0;
    *handle = converted;
  }

  handle->charset = index;
  handle->shift_in = handle->shift_out = 0;
  // Cleared before the set is described, because a composite set writes none of these flags except
  // LX_HANDLE_ASCII_BASED and would otherwise keep those of its predecessor.
  handle->flags &= ~kCharsetFlags;
  assign_bits(handle->flags, LX_HANDLE_ASCII_BASED, has(*charset, LXCS_FLAG_ASCII_BASED));
  if (is_composite(*charset)) {
    describe_composite_set(*charset, handle);
  } else if (is_single_byte(*charset)) {
    describe_single_byte_set(*charset, handle);
  } else {
    describe_multibyte_set(*charset, handle);
  }
  return 1;
}

extern "C" u32 lxptset(u16 index, lxhnd* handle, lxglo* area) {
  const auto* territory = checked_object<lxterrobj>(index, LX_OBJECT_TERRITORY, area);
  if (territory == nullptr) return 0;
  // Both indexes are stored before the defaults, so a 0 from store_territory_defaults comes with
  // the handle already on the new territory.
  handle->territory = index;
  if (!has(handle, LX_HANDLE_FIXED_ISO_TERRITORY)) handle->iso_territory = index;
  return store_territory_defaults(handle, index, *territory, area) ? 1 : 0;
}

extern "C" u32 lxpsset(u16 index, u32 parameters, lxhnd* handle, lxglo* area) {
  const auto* sort = index == 0 ? nullptr : checked_object<lxlingobj>(index, LX_OBJECT_SORT, area);
  if (index != 0 && sort == nullptr) return 0;
  const bool is_uca = sort != nullptr && sort->is(SortKind::Uca);
  const bool is_special = sort != nullptr && (sort->features & kSpecialSortFeatures) != 0;

  handle->sort = index;
  if (sort != nullptr && sort->has(SortFeature::Coded)) {
    handle->key_maker = sort->key_maker;
    handle->comparer = sort->comparer;
  }
  handle->options = is_uca ? (handle->options & kKeptByUcaSort) | uca_options(*sort, parameters)
                           : (handle->options & kKeptBySort) | parameters;
  assign_bits(handle->flags, LX_HANDLE_UCA_SORT, is_uca);
  assign_bits(handle->flags, LX_HANDLE_SPECIAL_SORT, is_special);
  // A multibyte set without a special sort is left alone here: lxpcset has already cleared the
  // flag for it. A set that is not loaded is left alone too.
  if (is_special || has_loaded_single_byte_set(handle, area)) assign_bits(handle->flags, LX_HANDLE_SIMPLE, !is_special);
  return 1;
}

extern "C" u32 lxpdcset(u16 index, lxhnd* handle, lxglo* area) {
  const auto* charset = checked_object<lxcsobj>(index, LX_OBJECT_CHARSET, area);
  if (charset == nullptr) return 0;
  handle->display_set = index;
  assign_bits(handle->flags, LX_HANDLE_ALTERNATE_SET, has(*charset, LXCS_FLAG_ALTERNATE));
  // The stored slot counts from the end of the fixed record, hence the added record size; 0 marks
  // a composite set, which has no such table.
  handle->display_offset = is_composite(*charset) ? 0 : sizeof(lxcsobj) + charset->offsets[kDisplaySlot];
  handle->display_case_offset = offsetof(lxcsobj, to_unicode);
  return 1;
}

extern "C" u32 lxpdload(const lxhnd* handle, lxglo* area) {
  // Going through checked_object makes an index of the wrong type fail with LX_STATUS_LOAD_FAILED.
  // The chain below stops at the first failure and passes over what needs no loading: sets that
  // stand for themselves, the binary sort, a calendar set equal to the language's, and a display
  // set of 0.
  const auto loads = [area](u16 index, lxobjtype type) { return checked_object<void>(index, type, area) != nullptr; };
  return loads(handle->language, LX_OBJECT_LANGUAGE) && loads(handle->date_language, LX_OBJECT_LANGUAGE) &&
         loads(handle->territory, LX_OBJECT_TERRITORY) && loads(handle->iso_territory, LX_OBJECT_TERRITORY) &&
         (is_set_by_number(handle->charset) || loads(handle->charset, LX_OBJECT_CHARSET)) &&
         (handle->sort == 0 || loads(handle->sort, LX_OBJECT_SORT)) &&
         (handle->calendar_set == handle->language_set || loads(handle->calendar_set, LX_OBJECT_CHARSET)) &&
         (handle->display_set == 0 || loads(handle->display_set, LX_OBJECT_CHARSET));
}
