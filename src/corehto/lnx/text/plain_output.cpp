// NUMBER to a plain numeral that fits a given room.

#include "lxcs.h"
#include "src/corehto/lnx/batch.h"
#include "src/corehto/lnx/text/numeral.h"
#include "src/corehto/lnx/text/text_context.h"

namespace vornik::number {
namespace {

enum class Notation { Positional, Scientific, Infinity, None };

/** How a value is shown: rounded as its room demands, in so many characters, the sign included. */
struct Layout {
  Notation notation = Notation::None;
  Decimal value;
  i64 length = 0;
};

constexpr i64 kScientificZeroLength = 5;  // 0E+00

i64 sign_length(const Decimal& value) { return value.negative ? 1 : 0; }

/** Scientific notation fills the room, and needs two digits. Rounding may lengthen the exponent, and so go on. */
Layout scientific_layout(Decimal value, i64 room) {
  if (value.is_zero()) return {Notation::Scientific, value, kScientificZeroLength};
  while (!value.is_infinite()) {
    const Shape shape{value};
    const i64 digits = room - sign_length(value) - 1 - shape.exponent_length();
    if (digits < 2) break;
    if (shape.digits <= digits) return {Notation::Scientific, value, room};
    value = rounded_to_significant(value, digits);
  }
  return {};
}

/** Fraction digits are rounded off until the value fits. A large or a very small one turns to scientific notation. */
Layout positional_layout(Decimal value, i64 room) {
  constexpr i64 kLeastScientificRoom = 7;
  constexpr i32 kLargestSmallExponent = -6;
  while (!value.is_infinite()) {
    const Shape shape{value};
    const i64 unsigned_room = room - sign_length(value);
    if (shape.positional_length() <= unsigned_room || value.is_zero()) {
      return {Notation::Positional, value, sign_length(value) + shape.positional_length()};
    }
    const bool is_very_small = shape.exponent <= kLargestSmallExponent && unsigned_room >= kLeastScientificRoom;
    if (shape.integer_digits() > unsigned_room || is_very_small) return scientific_layout(value, room);
    const i64 digits =
        shape.exponent < 0 ? unsigned_room + shape.exponent : std::max<i64>(shape.integer_digits(), unsigned_room - 1);
    value = rounded_to_significant(value, digits);
  }
  return {};
}

Layout layout_of(const Decimal& value, i64 room, bool scientific) {
  const Layout layout = value.is_infinite() ? Layout{Notation::Infinity, value, sign_length(value) + 1}
                        : scientific        ? scientific_layout(value, room)
                                            : positional_layout(value, room);
  return layout.notation == Notation::None || layout.length > room ? Layout{.length = room} : layout;
}

/** Fills [out, end) with so many integer digits and, if room is left, the point and fraction digits. */
void write_digits(const Numeral& numeral, i32 integer_digits, u8 point, u8* out, const u8* end) {
  out = numeral.write(out, 0, std::max(integer_digits, 0));
  if (out == end) return;
  *out++ = point;
  numeral.write(out, integer_digits, integer_digits + (end - out));
}

}  // namespace

u32 write_in_full(const Decimal& value, i32 room, bool pad, const Alphabet& alphabet, u8 point, u8* out) {
  const Numeral numeral{value, alphabet};
  const i32 unsigned_length = numeral.positional_length();
  const i32 length = sign_length(value) + unsigned_length;
  if (length > room) return 0;
  u8* const end = out + (pad ? room : length);
  u8* const digits = end - unsigned_length;
  std::fill(out, digits, alphabet.blank);
  if (value.negative) digits[-1] = alphabet.minus;
  write_digits(numeral, numeral.integer_digits(), point, digits, end);
  return end - out;
}

namespace {

void write_layout(const Layout& layout, const Alphabet& alphabet, u8 point, u8* out) {
  u8* const end = out + layout.length;
  if (layout.notation == Notation::None) {
    std::fill(out, end, alphabet.hash);
    return;
  }
  if (layout.value.negative) *out++ = alphabet.minus;
  if (layout.notation == Notation::Infinity) {
    std::fill(out, end, alphabet.tilde);
    return;
  }
  const Numeral numeral{layout.value, alphabet};
  const bool scientific = layout.notation == Notation::Scientific;
  u8* const digits_end = scientific ? end - numeral.exponent_length() : end;
  write_digits(numeral, scientific ? 1 : numeral.integer_digits(), point, out, digits_end);
  if (scientific) numeral.write_exponent(digits_end, alphabet);
}

/** HZ-GB-2312 spells a tilde with two, since a lone one begins a switch. */
bool has_double_tilde(const lxhnd* handle, const lxglo* area) {
  if (handle == nullptr || area == nullptr || handle->class_offset != 0) return false;
  const lxcsobj* set = charset_of(*handle, *area);
  return set != nullptr && set->id == LXCS_ID_HZ;
}

/** An infinity in a set that doubles its tilde; nothing for any other value. */
std::optional<Layout> doubled_infinity(const Decimal& value, i64 room, const lxhnd* handle, const lxglo* area) {
  if (!value.is_infinite() || !has_double_tilde(handle, area)) return std::nullopt;
  const i64 length = sign_length(value) + 2;
  return length <= room ? Layout{Notation::Infinity, value, length} : Layout{.length = room};
}

/** Returns the bytes of the text. */
u32 write_fitted(const Decimal& value, i64 size, bool pad, const lxhnd* handle, const lxglo* area, u8* out) {
  const bool two_byte = is_two_byte(handle);
  const u32 point = decimal_character(handle);
  if (two_byte && point > INT8_MAX) return 0;  // such text is made of ASCII only

  const Alphabet& alphabet = Alphabet::of(handle);
  const i64 room = two_byte ? std::abs(size) / 2 : std::abs(size);
  const Layout layout = doubled_infinity(value, room, handle, area).value_or(layout_of(value, room, size < 0));
  const i64 length = pad ? room : layout.length;
  write_layout(layout, alphabet, point, std::fill_n(out, length - layout.length, alphabet.blank));
  if (!two_byte) return length;

  widen_ascii(out, length);
  if (!pad) return 2 * length;
  std::fill(out + 2 * length, out + std::abs(size), 0);  // the last byte of an odd room
  return std::abs(size);
}

[[gnu::noinline]] u32 write_any(const u8* n, u64 nlen, u8* out, i64 size, const lxhnd* handle, bool pad,
                                const lxglo* area) {
  if (size == 0) return 0;
  const std::optional<Decimal> value = valid_value(n, nlen);
  if (!value) {
    *out = 0;
    return 0;
  }
  if (handle == nullptr || area != nullptr) return write_fitted(*value, size, pad, handle, area, out);
  std::fill_n(out, std::abs(size), Alphabet::of(nullptr).hash);
  return std::abs(size);
}

/** In front of the general writer, the common case: an ordinary value whose digits all fit, a byte each. */
[[gnu::flatten]] u32 write_plain(const u8* n, u64 nlen, u8* out, i32 size, const lxhnd* handle, bool pad,
                                 const lxglo* area) {
  if (n != nullptr && (handle == nullptr || (area != nullptr && !is_two_byte(handle)))) {
    const Decimal value = ordinary_value(n, nlen);
    const u32 length =
        value.is_zero() ? 0 : write_in_full(value, size, pad, Alphabet::of(handle), decimal_character(handle), out);
    if (length != 0) return length;
  }
  return write_any(n, nlen, out, size, handle, pad, area);
}

/** The writer never writes to an area, so the handle's shared one will do. */
lxglo* area_of(const lxhnd* handle) { return handle != nullptr ? handle->area : nullptr; }

/** Packs the texts of write(row, out), which tells how many bytes each takes. */
template <class Write>
void pack_texts(Rows rows, u8* buffer, u8** outptrs, Write write) {
  rows.for_each([&](u32 row) {
    outptrs[row] = buffer;
    buffer += write(row, buffer);
    *buffer++ = 0;
  });
}

}  // namespace
}  // namespace vornik::number

using namespace vornik::number;

extern "C" void lnxnucoptg_int(const u8* n, u64 nlen, u8* out, i32 size, const lxhnd* handle, u32* outlen, i32 pad,
                               lxglo* area) {
  *outlen = write_plain(n, nlen, out, size, handle, pad != 0, area);
}

extern "C" void lnxnucoptg(const u8* n, u64 nlen, u8* out, i32 size, const lxhnd* handle, u32* outlen, i32 pad,
                           lxglo* area) {
  lnxnucoptg_int(n, nlen, out, size, handle, outlen, pad, area);
}

extern "C" void lnxnucopt(const u8* n, u64 nlen, u8* out, i32 size, const lxhnd* handle, u32* outlen, i32 pad) {
  lnxnucoptg_int(n, nlen, out, size, handle, outlen, pad, area_of(handle));
}

extern "C" void lnxnucg(const u8* n, u64 nlen, u8* out, i32 size, const lxhnd* handle, lxglo* area) {
  write_plain(n, nlen, out, size, handle, true, area);
}

extern "C" void lnxnuc(const u8* n, u64 nlen, u8* out, i32 size, const lxhnd* handle) {
  lnxnucg(n, nlen, out, size, handle, area_of(handle));
}

extern "C" i32 lnxnucgarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, u8* buffer, u8** outptrs,
                          const u8* rooms, const lxhnd* handle, lxglo* area) {
  if (!all_given(n, nlens, nulls, buffer, outptrs, rooms)) return LNX_FAILED;
  pack_texts({count, nulls}, buffer, outptrs, [&](u32 row, u8* out) {
    lnxnucg(n[row], nlens[row], out, rooms[row], handle, area);
    return rooms[row];
  });
  return LNX_OK;
}

extern "C" i32 lnxnucoptgarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, u8* buffer, u8** outptrs,
                             const u8* rooms, const i32* pads, i32* outlens, const lxhnd* handle, lxglo* area) {
  if (!all_given(n, nlens, nulls, buffer, outptrs, rooms, outlens)) return LNX_FAILED;
  pack_texts({count, nulls}, buffer, outptrs, [&](u32 row, u8* out) {
    const bool pad = pads != nullptr && pads[row] != 0;
    return outlens[row] = static_cast<i32>(write_plain(n[row], nlens[row], out, rooms[row], handle, pad, area));
  });
  return LNX_OK;
}
