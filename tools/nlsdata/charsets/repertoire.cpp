/*
 * Collects the characters of a set as mappings between a code and a code point. Most sets are
 * found by trial: every code that a form allows is handed to an ICU converter, and those that
 * decode to a single code point are kept. The Unicode sets go the other way and encode each code
 * point, and GB18030 adds its four-byte characters by counting offsets. Both lists and the table
 * of lead-byte lengths end up in a Repertoire, where the order of adding matters, since a later
 * round-trip mapping takes over the lookup of its code point.
 */
#include "tools/nlsdata/charsets/repertoire.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <functional>
#include <optional>

#include "nls/charset/codecs.h"
#include "nls/charset/gb18030_ranges.h"
#include "nls/charset/utf_ebcdic.h"
#include "tools/nlsdata/bytes.h"

namespace vornik::nlsdata {
namespace {

constexpr ByteRange kGraphic{0x21, 0x7E};
constexpr u32 kHighBits = 0x8080;

// Stops at anything it cannot convert instead of putting in a substitute, so that a code the set
// lacks shows as an error and not as a replacement character.
class Converter {
 public:
  explicit Converter(const char* name) {
    UErrorCode error = U_ZERO_ERROR;
    converter_.adoptInstead(ucnv_open(name, &error));
    ucnv_setToUCallBack(converter_.getAlias(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    ucnv_setFromUCallBack(converter_.getAlias(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    require(U_SUCCESS(error), std::string("ICU has no converter ") + name);
  }

  /** The character with that code, when `spelling`, which is how the converter writes it, means one code point. */
  std::optional<Mapping> mapping(u32 code, u8 length, const std::string& spelling) {
    UErrorCode error = U_ZERO_ERROR;
    const icu::UnicodeString text(spelling.data(), narrow<i32>(spelling.size()), converter_.getAlias(), error);
    // A supplementary character is two UTF-16 units but one code point, and passes. A code that
    // stands for a sequence of characters is dropped.
    if (U_FAILURE(error) || text.countChar32() != 1) return std::nullopt;
    char written[16];
    const i32 size = text.extract(written, sizeof written, converter_.getAlias(), error);
    // False when two codes decode to one character and the converter writes the other one. The
    // error is tested first, because after an overflow `size` would exceed the buffer.
    const bool round_trip = U_SUCCESS(error) && std::string(written, size) == spelling;
    return Mapping{code, length, static_cast<char32_t>(text.char32At(0)), round_trip};
  }

  std::optional<Mapping> mapping(u32 code, u8 length) { return mapping(code, length, spelled(code, length)); }

  static std::string spelled(u32 code, u8 length) {
    u8 bytes[nls::kMaxCodeBytes];
    return {bytes, bytes + nls::write_code(bytes, code, length)};
  }

 private:
  icu::LocalUConverterPointer converter_;
};

// Takes one range per level and shifts its byte into `head`: {0x8E, 0x8E}, {0xA1, 0xFE} visits
// 0x8EA1 to 0x8EFE in ascending order. `byte` is wider than u8, so a range that ends at 0xFF still
// terminates.
void for_each_code(std::span<const ByteRange> form, const std::function<void(u32)>& visit, u32 head = 0) {
  if (form.empty()) return visit(head);
  for (u32 byte = form[0].first; byte <= form[0].last; ++byte) for_each_code(form.subspan(1), visit, head << 8 | byte);
}

/** Not from a converter: some of those exchange a few control characters. */
Repertoire ascii_repertoire() {
  Repertoire repertoire;
  for (u32 byte = 0; byte < 0x80; ++byte) repertoire.add({byte, 1, byte});
  return repertoire;
}

Mapping mapping_of(const u8* bytes, u32 length, char32_t value) {
  return {nls::code_of(bytes, length), static_cast<u8>(length), value};
}

// Returns the number of bytes written, or 0 when the set has no code for the value, as for
// surrogates in AL32UTF8.
u32 encode_unicode(u16 id, u8* out, char32_t value) {
  const u32 character = nls::utf16::packed(value);
  switch (id) {
    case LXCS_ID_AL16UTF16: return nls::encode_utf16<std::endian::big>(out, character).length;
    case LXCS_ID_AL32UTF8: return nls::utf16::is_surrogate(value) ? 0 : nls::encode_al32utf8(out, character).length;
    case LXCS_ID_UTF8: return value > 0xFFFF ? 0 : nls::utf8::encode_unit(out, value);
    default: return value > 0xFFFF ? 0 : nls::utf_ebcdic::encode_unit(out, value);
  }
}

}  // namespace

void Repertoire::add(const Mapping& mapping) {
  // The size before push_back is the index that the mapping is about to get. A mapping that is not
  // round-trip stays in the list, but find() does not lead to it.
  if (mapping.round_trip) by_value_[mapping.value] = narrow<u32>(mappings_.size());
  mappings_.push_back(mapping);
}

const Mapping& Repertoire::at(char32_t value) const {
  const Mapping* mapping = find(value);
  require(mapping != nullptr, "a character set lacks code point " + std::to_string(value));
  return *mapping;
}

// Multibyte forms are handled before the single bytes, because they mark in `lengths` which bytes
// are lead bytes.
Repertoire converter_repertoire(const char* name, SingleBytes single_bytes, const std::vector<Form>& forms) {
  Converter converter(name);
  Repertoire repertoire = single_bytes == SingleBytes::Converted ? Repertoire{} : ascii_repertoire();
  const auto add = [&](u32 code, u8 length) {
    if (const auto mapping = converter.mapping(code, length)) repertoire.add(*mapping);
  };
  for (const Form& form : forms) {
    const u8 length = narrow<u8>(form.size());
    // Forms that share a lead byte must agree in length, since the later one overwrites the entry.
    for (u32 lead = form[0].first; lead <= form[0].last; ++lead) repertoire.lengths[lead] = length;
    for_each_code(form, [&](u32 code) { add(code, length); });
  }
  if (single_bytes == SingleBytes::Ascii) return repertoire;
  for (u32 byte = single_bytes == SingleBytes::Converted ? 0 : 0x80; byte <= 0xFF; ++byte) {
    // Lead bytes are passed over. In Shift_JIS 0x81 has length 2 by now and is skipped, while 0xB1
    // still has 1 and is tried.
    if (repertoire.lengths[byte] == 1) add(byte, 1);
  }
  return repertoire;
}

// `lengths` stays at 1 for all bytes: the same byte can be a character of its own or half of a
// pair, depending on the shift state.
Repertoire shifted_repertoire(const char* name) {
  Converter converter(name);
  Repertoire repertoire = converter_repertoire(name, SingleBytes::Converted);
  for_each_code(Form{{0x40, 0xFE}, {0x40, 0xFE}}, [&](u32 code) {
    // The converter reads pairs only between shifts, so 0x4281 is tried as 0E 42 81 0F. The shift
    // bytes take part in the round-trip comparison but not in the stored code.
    const std::string spelling = char{kEbcdicShiftOut} + Converter::spelled(code, 2) + char{kEbcdicShiftIn};
    if (const auto mapping = converter.mapping(code, 2, spelling)) repertoire.add(*mapping);
  });
  return repertoire;
}

Repertoire cns_repertoire() {
  constexpr u32 kFirstPlane = 0x8EA1;
  constexpr u32 kSecondPlane = 0x8EA2;
  Converter converter("EUC-TW");
  Repertoire repertoire = ascii_repertoire();
  repertoire.lengths[kFirstPlane >> 8] = 4;
  const auto add = [&](u32 code, const std::optional<Mapping>& mapping) {
    // Characters beyond 0xFFFF are left out.
    if (mapping && mapping->value <= 0xFFFF) repertoire.add({code, 4, mapping->value, mapping->round_trip});
  };
  for_each_code(Form{kGraphic, kGraphic}, [&](u32 place) {
    // Place 0x2121 becomes 0xA1A1, which is stored as 0x8EA1A1A1 for the first plane and
    // 0x8EA2A1A1 for the second.
    const u32 code = place | kHighBits;
    add(kFirstPlane << 16 | code, converter.mapping(code, 2));  // EUC-TW has a short form for this plane
    add(kSecondPlane << 16 | code, converter.mapping(kSecondPlane << 16 | code, 4));
  });
  return repertoire;
}

Repertoire jis_repertoire() {
  Converter converter("EUC-JP");
  Repertoire repertoire = ascii_repertoire();
  // The standard's own rows; the converter fills some of the others with extensions.
  for (const ByteRange rows : {ByteRange{0x21, 0x28}, ByteRange{0x30, 0x74}}) {
    for_each_code(Form{rows, kGraphic}, [&](u32 code) {
      // The converter is asked for the EUC form and the 7-bit code is stored: 0x3021 is looked up
      // as 0xB0A1.
      if (const auto mapping = converter.mapping(code | kHighBits, 2)) repertoire.add({code, 2, mapping->value});
    });
  }
  return repertoire;
}

Repertoire gb18030_repertoire() {
  // ICU follows a later edition, which gave U+1E3F the two bytes that this one gives U+E7C7.
  const Repertoire later = converter_repertoire("GB18030", SingleBytes::Ascii, {{{0x81, 0xFE}, {0x40, 0xFE}}});
  Repertoire repertoire;
  // Bytes 0x81 to 0xFE keep length 2, although the four-byte characters added below begin with
  // such bytes too.
  repertoire.lengths = later.lengths;
  for (Mapping mapping : later.mappings()) {
    if (mapping.value == 0x1E3F) mapping.value = 0xE7C7;
    repertoire.add(mapping);
  }
  const auto add_four_bytes = [&](char32_t first, char32_t last, u32 offset) {
    for (char32_t value = first; value <= last; ++value) {
      u8 bytes[4];
      // Consecutive code points of a range have consecutive offsets, so only the first offset has
      // to be known.
      nls::gb18030::write_offset(bytes, offset++);
      repertoire.add(mapping_of(bytes, sizeof bytes, value));
    }
  };
  for (const lxcgbrange& range : nls::gb18030::four_byte_ranges()) {
    add_four_bytes(range.first_ucs, range.last_ucs, range.first_offset);
  }
  add_four_bytes(0x10000, kCodePoints - 1, nls::gb18030::kFirstSupplementaryOffset);
  return repertoire;
}

Repertoire unicode_repertoire(u16 id) {
  Repertoire repertoire;
  for (char32_t value = 0; value < kCodePoints; ++value) {
    u8 bytes[LXCS_MAX_CHAR_BYTES];
    const u32 length = encode_unicode(id, bytes, value);
    if (length == 0) continue;
    repertoire.add(mapping_of(bytes, length, value));
    // In UTF-16 the entry is the size of one unit: U+10000 is D8 00 DC 00, a mapping of length 4,
    // yet 0xD8 gets 2. In the other sets the first byte settles the length, so rewriting the entry
    // does no harm.
    repertoire.lengths[bytes[0]] = id == LXCS_ID_AL16UTF16 ? 2 : static_cast<u8>(length);
  }
  return repertoire;
}

}  // namespace vornik::nlsdata
