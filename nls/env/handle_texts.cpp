#include "nls/env/handle_texts.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "lxg.h"
#include "nls/env/conversion_trace.h"
#include "nls/env/derived.h"
#include "nls/env/objects.h"
#include "nls/records/charset_object.h"

namespace vornik::nls {
namespace {

/** Converts into a cleared field; returns the bytes written. */
u32 encode_into(std::span<u8> field, u32 spare, std::span<const u16> text, const lxhnd* handle, lxglo* area) {
  std::ranges::fill(field, 0);
  return lxgu2t(field.data(), charset_of(handle, area), static_cast<u32>(field.size()) - spare, text.data(),
                static_cast<u32>(text.size()), 0, area);
}

void record_text(lxhnd* handle, size_t text, u64 length) {
  handle->text_lengths[text] = static_cast<u8>(length);
  if (is_format(text)) handle->flags |= LX_HANDLE_FORMATS_CHANGED;
}

u64 convert_in_place(std::span<u8> field, size_t length, const lxcsobj* from, const lxcsobj* to, lxglo* area) {
  alignas(u16) FieldBuffer old;
  std::ranges::copy(field, old.begin());
  std::ranges::fill(field, 0);
  return length == 0 ? 0
                     : lxgcnv(field.data(), to, field.size(), old.data(), from, std::min(length, field.size()), area);
}

/** The territory's defaults come as the characters' three conversions, then the texts' nine. */
constexpr size_t kConversions = kCharacterFields.size() + LX_TEXT_COUNT;

constexpr bool is_text(size_t conversion) { return conversion >= kCharacterFields.size(); }
constexpr size_t text_of_conversion(size_t conversion) { return conversion - kCharacterFields.size(); }

constexpr const HandleField& field_of(size_t conversion) {
  return is_text(conversion) ? kTextFields[text_of_conversion(conversion)] : kCharacterFields[conversion];
}

bool convert_default(size_t conversion, lxhnd* handle, const lxterrobj& territory, lxglo* area) {
  return is_text(conversion) ? store_default_text(handle, text_of_conversion(conversion), territory, 0, area)
                             : store_default_characters(handle, kCharacterFields[conversion], territory, area);
}

/** A territory's characters and texts in one set, and what each conversion left in the area. */
struct ConvertedTerritory : DerivedBlock {
  static constexpr DerivedKind kKind = DerivedKind::TerritoryTexts;
  lxhnd image;  // the converted fields and the texts' lengths; nothing else
  std::array<ConversionTrace, kConversions> traces;
};

/**
 * Conversions into the handle's set may be taken from a block when the set is loaded and plain: the composite and JIS
 * sets carry state from one conversion to the next. The area's options (room guaranteed or not) are part of the key.
 */
std::optional<u32> converted_key(const lxhnd* handle, const lxglo* area) {
  if (handle->charset == 0 || is_set_by_number(handle->charset) || area->options > 0xFFFF) return std::nullopt;
  const auto* charset = loaded_object<lxcsobj>(handle->charset, area);
  if (charset == nullptr || !has_class_table(*charset) || is_jis(*charset)) return std::nullopt;
  return handle->charset | area->options << 16;
}

/** Runs every conversion once, on a handle of its own and a copy of the area. */
ConvertedTerritory* convert_territory(u16 charset, const lxterrobj& territory, u32 key, const lxglo* area) {
  auto* block = new_derived<ConvertedTerritory>(key);
  if (block == nullptr) return nullptr;
  lxglo scratch = *area;
  block->image.charset = charset;
  for (size_t conversion = 0; conversion < kConversions; ++conversion) {
    if (!convert_default(conversion, &block->image, territory, &scratch)) {
      discard_derived(block);
      return nullptr;
    }
    block->traces[conversion] = ConversionTrace::of(scratch);
  }
  return block;
}

constexpr u32 fixed_flags() {
  u32 flags = 0;
  for (size_t conversion = 0; conversion < kConversions; ++conversion) flags |= field_of(conversion).fixed_flag;
  return flags;
}

void copy_conversion(size_t conversion, const ConvertedTerritory& converted, lxhnd* handle) {
  const HandleField& field = field_of(conversion);
  std::memcpy(field.in(handle).data(), field.in(&converted.image).data(), field.size);
  if (!is_text(conversion)) return;
  const size_t text = text_of_conversion(conversion);
  record_text(handle, text, converted.image.text_lengths[text]);
}

/** Bytes from the start of one member to the end of another. */
#define VORNIK_SPAN(first, last) offsetof(lxhnd, first), offsetof(lxhnd, last) + sizeof(lxhnd::last)

/** Where nothing is fixed, the lengths and characters, then the texts, lie in two runs. */
struct ByteRun {
  size_t begin;
  size_t end;
};
constexpr ByteRun kLengthsAndCharacters{VORNIK_SPAN(text_lengths, list_separator)};
constexpr ByteRun kTexts{VORNIK_SPAN(currency, timestamp_tz_format)};
#undef VORNIK_SPAN

constexpr bool covers_every_field() {
  size_t bytes = sizeof(lxhnd::text_lengths);
  for (size_t conversion = 0; conversion < kConversions; ++conversion) bytes += field_of(conversion).size;
  return bytes == kLengthsAndCharacters.end - kLengthsAndCharacters.begin + kTexts.end - kTexts.begin;
}
static_assert(covers_every_field());

void copy_run(ByteRun run, const ConvertedTerritory& converted, lxhnd* handle) {
  std::memcpy(reinterpret_cast<u8*>(handle) + run.begin, reinterpret_cast<const u8*>(&converted.image) + run.begin,
              run.end - run.begin);
}

void copy_every_conversion(const ConvertedTerritory& converted, lxhnd* handle) {
  copy_run(kLengthsAndCharacters, converted, handle);
  copy_run(kTexts, converted, handle);
  handle->flags |= LX_HANDLE_FORMATS_CHANGED;
}

}  // namespace

void fill_field(std::span<u8> field, std::span<const u8> value) {
  std::memmove(field.data(), value.data(), value.size());
  std::ranges::fill(field.subspan(value.size()), 0);
}

void store_text(lxhnd* handle, size_t text, std::span<const u8> value) {
  fill_field(kTextFields[text].in(handle), value);
  record_text(handle, text, value.size());
}

bool store_default_text(lxhnd* handle, size_t text, const lxterrobj& territory, u32 spare, lxglo* area) {
  const HandleField& field = kTextFields[text];
  record_text(handle, text, encode_into(field.in(handle), spare, text_of(territory, field.source), handle, area));
  return area->status != LX_STATUS_NO_MEMORY;
}

bool store_default_characters(lxhnd* handle, const HandleField& field, const lxterrobj& territory, lxglo* area) {
  std::array<u16, 2> units{};
  const u32 count = character_count(field);
  for (u32 i = 0; i < count; ++i) units[i] = *text_of(territory, field.source + i).data();  // 0 for an empty text
  encode_into(field.in(handle), 0, std::span(units).first(count), handle, area);
  return area->status != LX_STATUS_NO_MEMORY;
}

bool store_territory_defaults(lxhnd* handle, u16 index, const lxterrobj& territory, lxglo* area) {
  const ConvertedTerritory* converted = nullptr;
  if (const std::optional<u32> key = converted_key(handle, area)) {
    converted = derived<ConvertedTerritory>(area, index, *key,
                                            [&] { return convert_territory(handle->charset, territory, *key, area); });
  }
  if (converted != nullptr && !has(handle, fixed_flags())) [[likely]] {
    copy_every_conversion(*converted, handle);
    converted->traces.back().give(area);
    return true;
  }
  const ConversionTrace* last = nullptr;
  for (size_t conversion = 0; conversion < kConversions; ++conversion) {
    if (has(handle, field_of(conversion).fixed_flag)) continue;
    if (converted == nullptr) {
      if (!convert_default(conversion, handle, territory, area)) return false;
      continue;
    }
    copy_conversion(conversion, *converted, handle);
    last = &converted->traces[conversion];
  }
  if (last != nullptr) last->give(area);
  return true;
}

bool convert_fields(lxhnd* handle, const lxcsobj* from, const lxcsobj* to, lxglo* area) {
  bool converted = true;
  for (size_t text = 0; text < LX_TEXT_COUNT; ++text) {
    record_text(handle, text,
                convert_in_place(kTextFields[text].in(handle), handle->text_lengths[text], from, to, area));
    converted &= area->status != LX_STATUS_NO_MEMORY;
  }
  for (const HandleField& field : kCharacterFields) {
    convert_in_place(field.in(handle), field.size, from, to, area);
    converted &= area->status != LX_STATUS_NO_MEMORY;
  }
  // A text cut at its field is no failure.
  area->status = converted ? LX_STATUS_OK : LX_STATUS_NO_MEMORY;
  return converted;
}

}  // namespace vornik::nls
