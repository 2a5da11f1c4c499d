// Finding objects in the boot directory, by id and by name.

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <span>

#include "lxe.h"
#include "lxuca.h"
#include "nls/env/derived.h"
#include "nls/env/names.h"
#include "nls/env/objects.h"
#include "src/support/text.h"

namespace vornik::nls {
namespace {

constexpr u16 kFirstLanguage = 1;
constexpr u16 kBinarySort = 0;
constexpr u16 kBootSlot = 0;

// Marks are one or two characters, for which a plain loop beats the library's search.
Name before(Name text, Name marks) {
  const auto* end =
      std::find_if(text.begin(), text.end(), [marks](char c) { return c == marks.front() || c == marks.back(); });
  return head(text, static_cast<size_t>(end - text.begin()));
}
Name behind(Name text, Name mark) { return after(text, before(text, mark).size() + 1); }

Name raw_part(Name specification, u32 item) {
  switch (item) {
    case LX_ITEM_DISPLAY_LANGUAGE:
    case LX_ITEM_LANGUAGE: return before(specification, "_.");
    case LX_ITEM_TERRITORY:
    case LX_ITEM_DIRECTION: return before(behind(specification, "_"), ".");
    case LX_ITEM_CHARSET:
    case LX_ITEM_DISPLAY_CHARSET: return behind(specification, ".");
    default: return {};
  }
}

/**
 * Folds letter case as the name compare does, so that names that compare equal hash alike. The length and three letters
 * tell the directory's names apart well enough, and cost less than the whole name; a probe compares whole names.
 */
u32 name_hash(u32 type, Name name) {
  constexpr u32 kGolden = 0x9E3779B1U;
  const auto letter = [name](size_t at) { return u32{static_cast<u8>(ascii::to_lower(name[at]))}; };
  const size_t last = name.size() - 1;
  const u32 key = (type << 28U) ^ (static_cast<u32>(name.size()) << 21U) ^ (letter(0) << 14U) ^
                  (letter(last / 2) << 7U) ^ letter(last);
  return key * kGolden;
}

/**
 * The names of the languages, territories, character sets and sorts of the boot directory, hashed by open addressing.
 * Each name of a type leads to the first entry of that type that bears it, as the scan in index order finds.
 */
struct NameIndex : DerivedBlock {
  static constexpr DerivedKind kKind = DerivedKind::NameIndex;
  static constexpr u32 kLastType = LX_OBJECT_SORT;
  static constexpr u16 kEmpty = 0;  // a slot holds an entry's index plus one

  u32 mask;   // the slot count, a power of two, less one; the slots follow
  u32 shift;  // 32 less the bits of a slot number, which are the top bits of a hash

  std::span<u16> slots() { return {reinterpret_cast<u16*>(this + 1), mask + size_t{1}}; }
  std::span<const u16> slots() const { return {reinterpret_cast<const u16*>(this + 1), mask + size_t{1}}; }

  /** The entry of the type that bears the name, or the empty slot where it would go. The name is not empty. */
  template <class Self>
  static auto& slot_of(Self& self, const lxboot& boot, u32 type, Name name) {
    auto slots = self.slots();
    for (u32 slot = name_hash(type, name) >> self.shift;; slot = (slot + 1) & self.mask) {
      if (slots[slot] == kEmpty) return slots[slot];
      const u16 index = slots[slot] - 1;
      if (boot.holds(type, index) && same_name(boot.entry(index).name(), name)) return slots[slot];
    }
  }

  static NameIndex* build(const lxboot& boot) {
    const u32 names = boot.end(kLastType) - boot.first(LX_OBJECT_LANGUAGE);
    const u32 slot_count = std::bit_ceil(2 * names + 1);  // at most half full, so that every probe ends early
    auto* index = new_derived<NameIndex>(0, sizeof(NameIndex) + slot_count * sizeof(u16));
    if (index == nullptr) return nullptr;
    index->mask = slot_count - 1;
    index->shift = 32 - static_cast<u32>(std::countr_zero(slot_count));
    for (u32 type = LX_OBJECT_LANGUAGE; type <= kLastType; ++type) {
      for (u16 entry = boot.first(type); entry < boot.end(type); ++entry) {
        const Name name = boot.entry(entry).name();
        if (name.empty()) continue;
        if (u16& slot = slot_of(*index, boot, type, name); slot == kEmpty) slot = static_cast<u16>(entry + 1);
      }
    }
    return index;
  }
};

std::optional<u16> find_name(const lxobjtab* table, lxobjtype type, Name name) {
  const lxboot& boot = boot_of(table);
  if (name.empty()) return std::nullopt;
  auto* annexed = const_cast<lxobjtab*>(table);  // the annex is written only through its atomic chain
  const NameIndex* index = type <= NameIndex::kLastType
                               ? derived<NameIndex>(annexed, kBootSlot, 0, [&] { return NameIndex::build(boot); })
                               : nullptr;
  if (index != nullptr) [[likely]] {
    const u16 slot = NameIndex::slot_of(*index, boot, type, name);
    return slot == NameIndex::kEmpty ? std::nullopt : std::optional<u16>{static_cast<u16>(slot - 1)};
  }
  for (u16 entry = boot.first(type); entry < boot.end(type); ++entry)
    if (same_name(boot.entry(entry).name(), name)) return entry;
  return std::nullopt;
}

u16 or_default(std::optional<u16> index, u16 fallback, u32* not_found) {
  return index ? found(*index, not_found) : fallen_back(fallback, not_found);
}

/** The variant of a language among the territory entries from `first` to the end of their run; by default `first`. */
u16 variant_from(const lxboot& boot, u16 first, u32 language) {
  const lxbootent& entry = boot.entry(first);
  const u32 last = first + entry.further_variants() - entry.variant_position();
  for (u16 index = first; index <= last; ++index)
    if (boot.entry(index).language == language) return index;
  return first;
}

/** Takes the options off a sort's name and leaves them in `parameters`. Gives the empty name for bad UCA options. */
Name without_options(Name name, u32& parameters) {
  if (is_uca_name(name)) {
    u64 length = name.size();
    const u8* version = nullptr;
    const u8* type = nullptr;
    u64 type_length = 0;
    std::array<u8, 128> tailoring;
    u64 tailoring_length = 0;
    u32 is_root = 0;
    const u32 valid = lxucaParseCollationName(reinterpret_cast<const u8*>(name.data()), &length, &version, &type,
                                              &type_length, tailoring.data(), &tailoring_length, &parameters, &is_root);
    return {name.data(), valid != 0 ? length : 0};
  }
  constexpr size_t kSuffixSize = 3;
  if (name.size() < kSuffixSize) return name;
  const Name suffix{name.end() - kSuffixSize, kSuffixSize};
  parameters = same_name(suffix, "_CI") ? LX_OPTION_SORT_CI : same_name(suffix, "_AI") ? LX_OPTION_SORT_AI : 0;
  if (parameters != 0) name.remove_suffix(kSuffixSize);
  return name;
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik;
using namespace vornik::nls;

extern "C" i32 lxpmclo(const void* a, const void* b, u64 n) {
  const auto* left = static_cast<const u8*>(a);
  const auto* right = static_cast<const u8*>(b);
  for (u64 i = 0; i < n; ++i)
    if (const i32 difference = ascii::to_lower(left[i]) - ascii::to_lower(right[i])) return difference;
  return 0;
}

extern "C" const char* lxpname(const void* text, u64 length, u32 item, u64* part_length) {
  const Name part = trim_spaces(raw_part(name_from(text, length), item));
  *part_length = part.size();
  return part.empty() ? static_cast<const char*>(text) : part.data();
}

extern "C" u16 lxpe2i(u32 id, const lxobjtab* table, u32 type, u32* not_found, u32 language) {
  if (type == LX_OBJECT_SORT && id == LX_ID_BINARY_SORT) return found(kBinarySort, not_found);
  if ((type == LX_OBJECT_AUXILIARY && id == 0) || type >= LX_OBJECT_SECTIONS) return fallen_back(0, not_found);

  const lxboot& boot = boot_of(table);
  u16 probe = boot.first(type);
  for (i32 low = boot.first(type), high = boot.end(type) - 1; low <= high;) {
    probe = static_cast<u16>((low + high) / 2);
    const lxbootent& entry = boot.entry(probe);
    if (entry.id() < id) {
      low = probe + 1;
    } else if (entry.id() > id) {
      high = probe - 1;
    } else if (type == LX_OBJECT_TERRITORY && entry.language != language) {
      return found(variant_from(boot, static_cast<u16>(probe - entry.variant_position()), language), not_found);
    } else {
      return found(probe, not_found);
    }
  }
  if (type <= LX_OBJECT_CHARSET) return fallen_back(boot.first(type), not_found);
  return fallen_back(type <= LX_OBJECT_AUXILIARY ? 0 : probe, not_found);
}

extern "C" u16 lxplget(const void* name, u64 length, const lxobjtab* table, u32* not_found) {
  return or_default(find_name(table, LX_OBJECT_LANGUAGE, name_from(name, length)), kFirstLanguage, not_found);
}

extern "C" u16 lxptget(const void* name, u64 length, const lxobjtab* table, u16 fallback, u16 language,
                       u32* not_found) {
  const lxboot& boot = boot_of(table);
  std::optional<u16> index = find_name(table, LX_OBJECT_TERRITORY, name_from(name, length));
  if (index && language < boot.count()) index = variant_from(boot, *index, boot.entry(language).id());
  return or_default(index, fallback, not_found);
}

extern "C" u16 lxpcget(const void* name, u64 length, const lxobjtab* table, u16 fallback, u32* not_found) {
  const Name wanted = name_from(name, length);
  // This name asks for no particular set, whatever the boot directory lists.
  if (begins_with("us8noop", wanted)) return fallen_back(fallback, not_found);
  return or_default(find_name(table, LX_OBJECT_CHARSET, wanted), fallback, not_found);
}

extern "C" u16 lxpsget(const void* name, u64 length, const lxobjtab* table, u16 fallback, u32* parameters,
                       u32* not_found) {
  const Name base = without_options(name_from(name, length), *parameters);
  if (same_name(base, lxdllib)) return found(kBinarySort, not_found);
  return or_default(find_name(table, LX_OBJECT_SORT, base), fallback, not_found);
}

extern "C" u16 lxpsget0(const void* name, u64 length, const lxobjtab* table, u16 fallback, u32* parameters, u16* id,
                        u32* attributes, u32* not_found) {
  const u16 index = lxpsget(name, length, table, fallback, parameters, not_found);
  *id = LX_ID_BINARY_SORT;
  *attributes = 0;
  if (const lxboot& boot = boot_of(table); boot.holds(LX_OBJECT_SORT, index)) {
    const lxbootent& entry = boot.entry(index);
    *id = entry.id();
    *attributes = u32{entry.language} << 24U | u32{entry.variant} << 16U | (entry.tagged_id & ~u32{LX_ID_MASK});
  }
  return index;
}

extern "C" u16 lxpeget(const char* calendar, const lxobjtab* table) {
  const u16 number = lxedget(calendar, calendar == nullptr ? 0 : Name{calendar}.size(), nullptr);
  return number == LXE_GREGORIAN ? 0 : static_cast<u16>(boot_of(table).count() + number - 1);
}
