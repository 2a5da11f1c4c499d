#include "nls/env/handle_texts.h"

#include <algorithm>
#include <cstring>

#include "lxg.h"
#include "nls/env/objects.h"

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
