// Readers of the normalisation data in the AL16UTF16 character set. Without that object they know no character.
#pragma once

#include <algorithm>
#include <array>
#include <span>

#include "lxu.h"
#include "nls/collation/unicode/utf16.h"
#include "nls/env/objects.h"
#include "nls/records/charset_object.h"
#include "nls/records/normalisation_tables.h"

namespace vornik::nls::unicode {

/** No character below this one has a combining class or composes with the one before it. */
inline constexpr u32 kFirstMark = 0x300;

/** The AL16UTF16 object of a bound handle; null when the handle is not bound. */
inline const lxcsobj* data_of(const lxhnd* bound) {
  return bound->unicode_set == 0 ? nullptr : loaded_object<lxcsobj>(bound->unicode_set, bound->area);
}

/** Looks up combining classes. Running text keeps to a few of the table's gaps, so the last ones met are remembered. */
class CombiningClasses {
 public:
  explicit CombiningClasses(const lxcsobj* data) {
    if (data != nullptr) records_ = slot_records<CombiningClass>(*data, kCombiningClassSlot);
  }

  u8 operator()(u32 character) {
    if (character < kFirstMark) return 0;
    // The table starts with the unbroken run of the common accents.
    const u32 guess = character - kFirstMark;
    if (guess < records_.size() && records_[guess].code == character)
      return static_cast<u8>(records_[guess].combining_class);
    return is_known_starter(character) ? 0 : search(character);
  }

  /** True for a character that has class 0 without a search; false says nothing. */
  [[nodiscard]] bool is_known_starter(u32 character) const {
    if (character < kFirstMark) return true;
#pragma GCC unroll 4
    for (const Gap& gap : gaps_) {
      if (character - gap.first < gap.size) return true;
    }
    return false;
  }

  /** The index of the first starter in text[at, end), or `end`. */
  u32 next_starter(const u16* text, u32 at, u32 end) {
    while (at < end) {
      const u32 character = utf16::character_at(text, at, end);
      if ((*this)(character) == 0) break;
      at += utf16::units_of(character);
    }
    return at;
  }

  /** The index of the last starter in text[0, end), or 0. */
  u32 last_starter(const u16* text, u32 end) {
    while (end > 0) {
      const u32 character = utf16::character_before(text, end);
      end -= utf16::units_of(character);
      if ((*this)(character) == 0) break;
    }
    return end;
  }

 private:
  struct Gap {
    u32 first;
    u32 size;
  };

  u8 search(u32 character);

  std::span<const CombiningClass> records_;
  std::array<Gap, 4> gaps_{};
  u32 searches_ = 0;
};

const NormalisationTable& empty_normalisation_table();

/** The normalisation sub-table, or one without entries. */
inline const NormalisationTable& normalisation_table(const lxcsobj* data) {
  if (data == nullptr || slot_bytes(*data, kNormalisationSlot).empty()) return empty_normalisation_table();
  return *reinterpret_cast<const NormalisationTable*>(slot_bytes(*data, kNormalisationSlot).data());
}

/** The full decompositions of one kind, Hangul syllables excepted. */
class Decompositions {
 public:
  Decompositions(const lxcsobj* data, u32 kind) : table_(normalisation_table(data)), kind_(kind) {}

  /** The page of nodes of a character's first unit. */
  [[nodiscard]] i32 page_of(u16 unit) const { return table_.pages[unit >> 8]; }

  /** True for a unit, not a high surrogate, that has no decomposition of any kind. */
  [[nodiscard]] bool lacks(u16 unit) const { return step(page_of(unit), unit) == NormalisationTable::kNoEntry; }

  /** Empty for a character that stays as it is. */
  [[nodiscard]] std::span<const u16> operator()(u32 character) const {
    const i32 node = node_of(character);
    if (node == NormalisationTable::kNoEntry) return {};
    if (node < 0) return string_at(kind_ == LXU_COMPATIBILITY ? -node : table_.split - node);
    if (node < table_.split && kind_ == LXU_CANONICAL) return {};
    return string_at(node);
  }

 private:
  [[nodiscard]] i32 step(i32 page, u32 byte) const {
    return page < 0 ? NormalisationTable::kNoEntry : table_.nodes()[page + (byte & 0xFF)];
  }

  [[nodiscard]] i32 node_of(u32 character) const {
    if (character > 0xFFFF) {
      return step(step(step(table_.pages[character >> 24], character >> 16), character >> 8), character);
    }
    // The node of a high surrogate is a page, not a string.
    return utf16::is_high(character) ? NormalisationTable::kNoEntry : step(table_.pages[character >> 8], character);
  }

  [[nodiscard]] std::span<const u16> string_at(i32 index) const {
    return {table_.pool() + index + 1, table_.pool()[index]};
  }

  const NormalisationTable& table_;
  u32 kind_;
};

}  // namespace vornik::nls::unicode
