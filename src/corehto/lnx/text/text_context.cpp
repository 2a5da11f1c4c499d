#include "src/corehto/lnx/text/text_context.h"

#include <algorithm>
#include <cstring>

#include "lxcs.h"
#include "lxg.h"
#include "lxh.h"

// clang-format off
#define ASCII_CHARACTERS                                                       \
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',                          \
    '+', '-', ' ', '.', ',', '$', '<', '>', '(', ')', '#', '~',                \
    'a', 'b', 'c', 'd', 'e', 'f', 'g', 'i', 'l', 'm', 'p', 'r', 's', 't', 'v', \
    'A', 'B', 'C', 'D', 'E', 'F', 'I', 'L', 'M', 'P', 'R', 'S', 'T'

constexpr u8 lnxqcom_chars[LNX_CHARACTER_COUNT] = {ASCII_CHARACTERS};
constexpr u8 lnxqasc_chars[LNX_CHARACTER_COUNT] = {ASCII_CHARACTERS};

// The same characters in code page 037.
constexpr u8 lnxqebc_chars[LNX_CHARACTER_COUNT] = {
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9,
    0x4E, 0x60, 0x40, 0x4B, 0x6B, 0x5B, 0x4C, 0x6E, 0x4D, 0x5D, 0x7B, 0xA1,
    0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x89, 0x93, 0x94, 0x97, 0x99, 0xA2, 0xA3, 0xA5,
    0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC9, 0xD3, 0xD4, 0xD7, 0xD9, 0xE2, 0xE3,
};
// clang-format on

namespace vornik::number {

const lxcsobj* charset_of(const lxhnd& handle, const lxglo& area) {
  if (handle.charset == LXCS_ID_NATIVE_UTF16 || handle.charset == LXCS_ID_AL16UTF16LE) return nullptr;
  return static_cast<const lxcsobj*>((*area.table_ref)[handle.charset]);
}

TextContext::TextContext(const lxhnd* handle, lxglo* area) : outer_(handle), area_(area) {
  if (area == nullptr) return;
  if (handle == nullptr) {
    outer_ = working_ = lxhLaToId("", 0, &own_, LX_BUILD_LENIENT, area);
  } else if (!is_two_byte()) {
    working_ = handle;
  } else if (LnxqLid2Utf(handle, &own_, area) == &own_) {
    working_ = &own_;
  }
}

std::optional<Currency> TextContext::currency(const lnxfmt& format) const {
  Currency symbol;
  if (!has(format, kAnyCurrency)) return symbol;
  const lxhitem item = has(format, LNX_FORMAT_ISO_CURRENCY)    ? LX_ITEM_ISO_CURRENCY
                       : has(format, LNX_FORMAT_DUAL_CURRENCY) ? LX_ITEM_UNION_CURRENCY
                                                               : LX_ITEM_CURRENCY;
  lxhlinfo(working_, item, symbol.bytes, sizeof symbol.bytes, area_);
  if (area_->status == LX_STATUS_LOAD_FAILED) return std::nullopt;
  symbol.length = std::ranges::find(symbol.bytes, 0) - symbol.bytes;
  return symbol;
}

std::optional<size_t> TextContext::take_in(std::span<const u8> text, std::span<u8> room) const {
  return convert(text, *outer_, room, *working_);
}

std::optional<size_t> TextContext::hand_out(std::span<const u8> text, std::span<u8> room) const {
  return convert(text, *working_, room, *outer_);
}

std::optional<size_t> TextContext::convert(std::span<const u8> text, const lxhnd& from, std::span<u8> room,
                                           const lxhnd& to) const {
  if (&from == &to || text.empty()) {
    if (text.size() > room.size()) return std::nullopt;
    if (!text.empty()) std::memcpy(room.data(), text.data(), text.size());
    return text.size();
  }
  const u64 length = lxgcnv(room.data(), charset_of(to, *area_), room.size(), text.data(), charset_of(from, *area_),
                            text.size(), area_);
  return area_->status == LX_STATUS_OK ? std::optional{length} : std::nullopt;
}

}  // namespace vornik::number

using namespace vornik::number;

extern "C" lxhnd* LnxqLid2Utf(const lxhnd* handle, lxhnd* copy, lxglo* area) {
  *copy = *handle;
  return lxhnmod(copy, LXCS_ID_UTF8, LX_ITEM_CHARSET, 1, area) != 0 ? copy : const_cast<lxhnd*>(handle);
}

extern "C" lxglo* slnxGetGloPtr(lxobjtab** table, const lxhnd* /*handle*/, lxglo* area, u32* status) {
  *table = lxlinit(nullptr, 1, status);
  if (*table == nullptr) return nullptr;
  lxinitc(area, *table, nullptr, 0);
  return area;
}

extern "C" i32 LnxqBufConv(const lxhnd* handle, const void* text, u64 textlen, const lxcsobj* charset, u8* out,
                           u64 size, u64* outlen) {
  constexpr u64 kTerminatorSize = 2;
  const PrivateArea area{handle};
  const lxcsobj* source = area.get() != nullptr ? charset_of(*handle, *area.get()) : nullptr;
  if (source == nullptr) return LNX_NO_CONVERTER;
  const u64 length = lxgcnv(out, charset, size, text, source, textlen, area.get());
  if (area.get()->status == LX_STATUS_NO_ROOM || length + kTerminatorSize > size) return LNX_TEXT_TOO_LONG;
  std::memset(out + length, 0, kTerminatorSize);
  *outlen = length;
  return 0;
}
