// The names of a date language in the forms that the printer writes them in, kept with the language's object.
#pragma once

#include <array>
#include <optional>

#include "src/corehto/ldx/kept_blocks.h"
#include "src/corehto/ldx/locale.h"

namespace vornik::date {

/** How a format asks a name to be written. */
enum class NameCase : u8 { AsGiven, Capitals, InitialCapitals };

/** A name in one case, and the display columns of the name as given. */
struct CasedName {
  Bytes text;
  u64 columns;
};

/**
 * The day, month and indicator names (items 0 to 43) of a handle's date language in its character set, cased as its
 * sort cases them, built on first use by the calls that the printer would otherwise make for each name: lxhlinfo,
 * lxsCnvCase and lxsCntDisp. Shared by every handle with the same language, set, sort and kind of calendar.
 */
class LanguageNames : public lxdblk {
 public:
  static constexpr u32 kItems = LX_ITEM_BC + 1;
  static constexpr u32 kCases = 3;

  /** The names of the handle's language, or null when the table keeps none: then ask NLS. */
  static const LanguageNames* of(const lxhnd* handle, lxglo* area);

  /** The name of an item in a case; nothing when NLS gave it with a status. */
  std::optional<CasedName> name(u32 item, NameCase letter_case) const {
    const Entry& entry = entries_[item];
    if (!entry.complete) return {};
    const auto form = static_cast<size_t>(letter_case);
    return CasedName{{pool() + entry.offset[form], entry.length[form]}, entry.columns};
  }

  /** lxhninfo of LX_ITEM_MONTH_COLUMNS + `offset`, 0 to 3. */
  u32 longest(u32 offset) const { return longest_[offset]; }

 private:
  struct Entry {
    std::array<u32, kCases> offset;
    std::array<u16, kCases> length;
    u16 columns;
    bool complete;
  };

  friend LanguageNames* build_names(const lxhnd* handle, lxglo* area, u32 key);

  const u8* pool() const { return reinterpret_cast<const u8*>(this + 1); }

  std::array<Entry, kItems> entries_;
  std::array<u32, 4> longest_;
};

}  // namespace vornik::date
