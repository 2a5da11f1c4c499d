#include "nls/env/foreign_objects.h"

#include <cstdarg>

#include "lst.h"
#include "lxl.h"
#include "nls/records/charset_object.h"
#include "nls/records/mapping_object.h"
#include "nls/records/sort_object.h"

namespace vornik::nls {
namespace {

void reverse_charset_fields(Region object) {
  const auto words = [&](size_t offset, size_t count) { object.from(offset).reverse("2", count); };
  object.from(offsetof(lxcsobj, id)).reverse("2242222");
  object.from(offsetof(lxcsobj, reserved3)).reverse("24444");
  words(offsetof(lxcsobj, classes), kByteValues);
  if (object.read<u16>(offsetof(lxcsobj, id)) == LXCS_ID_AL16UTF16) words(offsetof(lxcsobj, properties), kByteValues);
  words(offsetof(lxcsobj, to_unicode), kByteValues);
  words(offsetof(lxcsobj, repertoire_codes), kByteValues);
  object.from(offsetof(lxcsobj, counts)).reverse("2", LXCS_SLOT_COUNT).reverse("4", LXCS_SLOT_COUNT);
}

void reverse_fixed_fields(Region object, u16 kind, Region fields) {
  switch (kind) {
    case LX_OBJECT_LANGUAGE:
    case LX_OBJECT_TERRITORY: return fields.reverse("4").reverse_all("2");
    case LX_OBJECT_CHARSET: return reverse_charset_fields(object);
    case LX_OBJECT_SORT:
      object.between(offsetof(lxlingobj, id), offsetof(lxlingobj, padding)).reverse_all("2");
      return object.between(offsetof(lxlingobj, uca_defaults), offsetof(lxlingobj, composes)).reverse_all("4");
    default:  // 32-bit words, but for two 16-bit ones at the end
      fields.reverse("4", fields.size() / sizeof(u32) - 1).reverse("22");
  }
}

void reverse_slots(Region object, u16 kind, const Directory& directory) {
  switch (kind) {
    case LX_OBJECT_CHARSET: return reverse_charset_slots(object, directory);
    case LX_OBJECT_SORT: return reverse_sort_slots(object, directory);
    case LX_OBJECT_AUXILIARY: return reverse_auxiliary_slots(directory);
    default: return directory.slots(0, directory.name_slot()).reverse_all(kind == LX_OBJECT_WORD_TABLES ? "4" : "2");
  }
}

void adjust(Region object) {
  const auto header = object.read<lxobjhdr>();
  const std::optional<Directory> directory = Directory::of(object);
  if (!directory) return;
  if (is_foreign(header.flags)) reverse_fixed_fields(object, header.kind, directory->fixed_fields());
  if (!object.require(lxlchkobj(object.data()) != 0)) return;
  // Offsets that count from the object's start could lead the changes below into the fields that were just checked.
  if (!object.require(directory->slot(0).data() >= directory->fixed_fields().data() + directory->fixed_fields().size()))
    return;

  // An auxiliary object's name tells what its slots hold, so it is translated first.
  if (is_ebcdic(header.flags)) {
    if (!object.require(directory->name().holds_terminator())) return;
    translate_text(directory->name());
  }
  if (is_foreign(header.flags)) reverse_slots(object, header.kind, *directory);
  if (is_ebcdic(header.flags) && header.kind == LX_OBJECT_AUXILIARY) translate_auxiliary_slots(*directory);
}

}  // namespace

void translate_text(Region text) { slste2a(text.data(), text.data(), text.text().size()); }

void reverse_sort_slots(Region object, const Directory& directory) {
  using enum SortTable;
  const auto& sort = *reinterpret_cast<const lxlingobj*>(object.data());
  const auto table = [&](SortTable which) { return directory.slot(static_cast<size_t>(which)); };
  const auto reverse_counted = [&](SortTable which, Layout layout) {
    return table(which).reverse(layout, table(which).empty() ? 0 : sort.count(which));
  };
  const auto reverse_trie = [&](SortTable which, u32 size_of_value) {
    if (table(which).empty()) return;
    const Region size = table(which).reverse("2", kByteValues);
    const Region values = size.reverse("4");
    values.reverse("4", size.read<u32>() / size_of_value);
  };

  for (const SortTable which : {Expansions, Contractions}) reverse_counted(which, "22....");
  for (const SortTable which : {SpecialUpper, SpecialLower, SpecialBaseLetters}) reverse_counted(which, "22222..");
  for (const SortTable which : {MajorWeights, MinorWeights}) reverse_counted(which, "..2");
  if (!table(BaseLetters).empty()) {
    constexpr size_t kPageWords = (kBaseLetterPageRoom - sizeof(SortPage)) / sizeof(u16);
    reverse_counted(BaseLetters, "..2").reverse("2", sort.count(BaseLetters) * kPageWords);
  }
  reverse_trie(Keys, sizeof(u32));
  reverse_trie(UcaTrie, 1);
  for (const SortTable which : {KeyExpansions, SupplementaryKeys, Latin1Keys, UcaSupplementary, UcaExpansions})
    table(which).reverse_all("4");
  for (const SortTable which : {UcaSplitPrimaries, UcaPairs}) table(which).reverse_all("2");
  table(KeyContractions).reverse_all("4................");
  table(KeyContexts).reverse_all("....4....");
  table(UcaContractions).reverse_all("44442222....");
  table(UcaContexts).reverse_all("4422....");
}

}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" u32 lxladjobj(void* object) {
  const auto& header = *static_cast<const lxobjhdr*>(object);
  return (!is_foreign(header.flags) && !is_ebcdic(header.flags)) || walk_object(header, adjust);
}

extern "C" u32 lxpendian(void) { return 0; }

extern "C" void lxpswap(void* records, u32 count, u32 fields, ...) {
  auto* at = static_cast<u8*>(records);
  for (u32 record = 0; record < count; ++record) {
    va_list sizes;
    va_start(sizes, fields);
    for (u8 field = 0; field < static_cast<u8>(fields); ++field) {
      const u32 size = va_arg(sizes, u32);
      if (size == sizeof(u16) || size == sizeof(u32) || size == sizeof(u64)) std::reverse(at, at + size);
      at += size != 0 ? size : va_arg(sizes, u32);
    }
    va_end(sizes);
  }
}
