// The built-in character sets: US7ASCII, the two UTF-16 sets without tables, and the composite sets.

#include <algorithm>

#include "nls/charset/utf16.h"
#include "nls/records/repertoire_index.h"
#include "nls/sosd/built_in.h"
#include "src/support/ascii.h"

namespace vornik::nls {
namespace {

// The order of the tests matters: high bytes leave first, and the space leaves before the control
// test. What is neither digit nor letter by the end is punctuation.
constexpr u16 ascii_class(int c) {
  constexpr int kNoBreakSpace = 0xA0;
  constexpr int kDelete = 0x7F;
  if (c >= int{ascii::kEnd}) return c == kNoBreakSpace ? LXCS_CLASS_BLANK : 0;
  if (c == ' ') return LXCS_CLASS_SPACE | LXCS_CLASS_BLANK;
  if (c < ' ' || c == kDelete) return LXCS_CLASS_CONTROL | (ascii::is_space(c) ? LXCS_CLASS_SPACE : 0);
  if (ascii::is_digit(c)) return LXCS_CLASS_DIGIT | LXCS_CLASS_HEX_DIGIT;
  if (!ascii::is_letter(c)) return LXCS_CLASS_PUNCTUATION;
  // Letters up to 'f' are hexadecimal digits in either case: 'F' is letter, upper and hex digit,
  // while 'g' is only letter and lower.
  return LXCS_CLASS_LETTER | (ascii::is_upper(c) ? LXCS_CLASS_UPPER : LXCS_CLASS_LOWER) |
         (ascii::to_lower(c) <= 'f' ? LXCS_CLASS_HEX_DIGIT : 0);
}

// Builds the tables that are indexed by byte. Bytes from ascii::kEnd up have no character, so they
// become the replacement character and the unknown repertoire code.
constexpr lxcsobj ascii_record() {
  lxcsobj cs{.id = LXCS_ID_US7ASCII,
             .item_number = kDefaultItemNumber,
             .flags = LXCS_FLAG_ASCII_BASED,
             .replacement_byte = '?',
             .width = 1,
             .pad_code = ' ',
             .wildcard_one = '_',
             .wildcard_any = '%'};
  // The counter is wider than a byte because a u8 would wrap to 0 before reaching kByteValues.
  for (u16 byte = 0; byte < kByteValues; ++byte) {
    cs.classes[byte] = ascii_class(byte);
    cs.upper[byte] = ascii::to_upper(static_cast<u8>(byte));
    cs.lower[byte] = ascii::to_lower(static_cast<u8>(byte));
    cs.to_unicode[byte] = byte < ascii::kEnd ? byte : kReplacementCharacter;
    cs.repertoire_codes[byte] = byte < ascii::kEnd ? byte : kUnknownRepertoireCode;
  }
  return cs;
}

// Encoding from Unicode takes two steps: the high byte of the value picks a page entry, and the
// low byte picks the result within that page. U+0041 goes through entry 0 to page 1, where
// position 0x41 holds 'A'.
constexpr lxdlchr_image us7ascii() {
  lxdlchr_image image{.record = ascii_record(), .name = {"US7ASCII"}};

  // Page 0 maps nothing and serves every high byte until that gets a page of its own.
  const auto entry_of_page = [&](size_t page) {
    // Page 1 therefore starts kByteValues bytes after the end of the entries.
    return PageEntry{.offset = static_cast<u32>(sizeof image.page_entries + page * kByteValues), .flags = 1};
  };
  // A value without a mapping gives '?', the same byte as the record's replacement_byte.
  for (auto& page : image.pages) page.fill('?');
  image.page_entries.fill(entry_of_page(0));
  const auto map = [&](size_t page, u16 value, u8 byte) {
    // This redirects the whole high byte, so values that share one must be mapped to the same
    // page, or the earlier mappings can no longer be reached.
    image.page_entries[value >> 8U] = entry_of_page(page);
    image.pages[page][value % kByteValues] = byte;
  };
  for (u8 byte = 0; byte < ascii::kEnd; ++byte) map(1, byte, byte);
  // U+00E9 has high byte 0 like ASCII itself and must go to page 1. The dash has high byte 0x20
  // and gets page 2.
  map(1, u'é', 'e');
  map(2, u'―', '-');

  constexpr u32 kTableBytes = sizeof image.page_entries + sizeof image.pages;
  constexpr u32 kDataLength = kTableBytes + sizeof image.name;
  // An offset ends the slot before it and starts its own. Giving all offsets after the encoding
  // slot, up to the start of the name, the same value leaves the slots in between empty.
  std::fill(&image.record.offsets[kEncodeSlot + 1], &image.record.offsets[kNameSlot + 1], kTableBytes);
  image.record.offsets[kNameSlot + 1] = kDataLength;
  image.record.header = built_in_header(LX_OBJECT_CHARSET, sizeof image, kDataLength);
  return image;
}

// The head is told the size of the whole image, classes included, not just its own.
constexpr lxdlutf16le_image little_endian_utf16() {
  lxdlutf16le_image image{two_byte_head(LXCS_ID_AL16UTF16LE, sizeof(lxdlutf16le_image))};
  image.classes.fill(1);  // one byte follows every first byte
  return image;
}

// One row of a composite set: the byte sequences that select a component, the character set behind
// it and how its characters look inside that set. A row without an internal width means one byte.
struct ComponentRow {
  std::string_view designation;
  std::string_view shift;
  u16 charset;
  u8 internal_width = 1;
  std::string_view prefix{};
  bool single_shift = false;
};

// The sequences are copied without an ending zero, so the lengths are what delimits them.
constexpr Component component(const ComponentRow& row) {
  Component made{.designation_length = static_cast<u16>(row.designation.size()),
                 .shift_length = static_cast<u16>(row.shift.size()),
                 .charset = row.charset,
                 .second_charset = row.charset,
                 .single_shift = row.single_shift,
                 .internal_width = row.internal_width};
  std::ranges::copy(row.designation, made.designation);
  std::ranges::copy(row.shift, made.shift);
  // The fill must come before the prefix is copied over it. Width 2 with prefix 8E gives 8E
  // followed by kNoPrefix; width 4 with 8E A1 leaves the last two positions at kNoPrefix.
  if (row.internal_width > 1) std::fill_n(made.prefix, row.internal_width, Component::kNoPrefix);
  std::ranges::copy(row.prefix, made.prefix);
  return made;
}

// Needs at least one row, since the first decides two things: the set is shift-sensitive if that
// row has a shift, and single_base holds if all rows share its character set. ISO2022CN is
// shift-sensitive, has no single base because it mixes two sets, and has an internal width of 4.
constexpr CompositeObject composite(u16 id, u8 widest_external, std::initializer_list<ComponentRow> rows) {
  const ComponentRow& first = *rows.begin();
  const u8 widest_internal = std::ranges::max_element(rows, {}, &ComponentRow::internal_width)->internal_width;
  CompositeObject set{
      .header = built_in_header(LX_OBJECT_CHARSET, sizeof(CompositeObject), 0),
      .id = id,
      .item_number = kDefaultItemNumber,
      .flags = LXCS_FLAG_COMPOSITE | (first.shift.empty() ? 0U : u32{LXCS_FLAG_SHIFT_SENSITIVE}),
      .widest_external = widest_external,
      .widest_internal = widest_internal,
      .single_base = std::ranges::all_of(rows, [&](const ComponentRow& row) { return row.charset == first.charset; }),
      .reserved = widest_internal > 2};
  // There may be no more rows than components has room for. Components beyond the last row keep
  // their initial values.
  std::ranges::transform(rows, set.components, component);
  return set;
}

constexpr std::string_view kShiftIn = "\x0F";
constexpr std::string_view kShiftOut = "\x0E";

// The octal escape \33 takes up to three digits, so a sequence whose next character is 0 to 7
// would need the escape written in full.
constexpr lxd2022arr_image composite_sets() {
  return {{
      composite(LXCS_ID_ISO2022JP, 8,
                {{"\33(B", "", LXCS_ID_EUC_JP},
                 {"\33(J", "", LXCS_ID_EUC_JP},
                 {"\33$B", "", LXCS_ID_EUC_JP, 2},
                 {"\33$@", "", LXCS_ID_EUC_JP, 2},
                 {"\33&@\33$B", "", LXCS_ID_EUC_JP, 2},
                 {"\33(I", "", LXCS_ID_EUC_JP, 2, "\x8E"},
                 {"\33$(D", "", LXCS_ID_EUC_JP, 3, "\x8F"}}),
      composite(LXCS_ID_ISO2022CN, 8,
                {{"", kShiftIn, LXCS_ID_GB2312},
                 {"\33$)A", kShiftOut, LXCS_ID_GB2312, 2},
                 {"\33$)G", kShiftOut, LXCS_ID_CNS_11643, 4, "\x8E\xA1"},
                 {"\33$*H", "\33N", LXCS_ID_CNS_11643, 4, "\x8E\xA2", true}}),
      composite(LXCS_ID_ISO2022KR, 5, {{"", kShiftIn, LXCS_ID_EUC_KR}, {"\33$)C", kShiftOut, LXCS_ID_EUC_KR, 2}}),
      composite(LXCS_ID_HZ, 4, {{"~}", "", LXCS_ID_GB2312}, {"~{", "", LXCS_ID_GB2312, 2}}),
  }};
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

constinit const lxdlchr_image lxdlchr = us7ascii();
constinit const lxdlucs_image lxdlucs = {two_byte_head(LXCS_ID_NATIVE_UTF16, sizeof(lxdlucs_image))};
constinit const lxdlutf16le_image lxdlutf16le = little_endian_utf16();
constinit const lxd2022arr_image lxd2022arr = composite_sets();
