// The tables that say what a character is: its class, width, case, twin and value.

#include <algorithm>
#include <set>

#include "tools/nlsdata/charsets/draft.h"
#include "tools/nlsdata/charsets/properties.h"
#include "tools/nlsdata/charsets/trie.h"
#include "tools/nlsdata/unicode_data.h"

namespace vornik::nlsdata {
namespace {

using namespace nls;

constexpr char32_t kIdeographicSpace = 0x3000;
// The distance from a printable ASCII character to its full-width shape, 0xFEE0: 'A' (0x41) goes
// to 0xFF21. The blank does not follow it, as 0x20 would land on 0xFF00, so add_twins pairs it
// with the ideographic space.
constexpr char32_t kToFullWidth = 0xFF01 - '!';

// These characters are kept out of the type trie and described by add_four_byte_ranges instead.
bool is_four_byte_gb18030(const CharsetDraft& draft, const Mapping& character) {
  return draft.record.id == LXCS_ID_GB18030 && character.length == 4;
}

// The count of a trie slot is the size of its nodes in bytes, not the number of entries. A trie
// whose nodes take more than 65535 bytes stops the tool in narrow.
void set_trie(CharsetDraft& draft, CharsetSlot slot, std::vector<TrieEntry> entries) {
  Trie trie = build_trie(std::move(entries));
  draft.slots[slot] = std::move(trie.bytes);
  draft.record.counts[slot] = narrow<u16>(trie.node_bytes);
}

// Puts the records in the order of their codes, whatever order the caller gathered them in. The
// count goes through a signed 16-bit type, so more than 32767 records stop the tool.
template <class Record>
void set_sorted_records(CharsetDraft& draft, CharsetSlot slot, std::vector<Record> records) {
  std::ranges::sort(records, {}, [](const Record& record) { return record.code; });
  draft.slots[slot] = Bytes::of(records);
  draft.record.counts[slot] = narrow<i16>(records.size());
}

/** A cased letter, a digit, or a wide letter such as an ideograph. */
bool is_worth_a_node(u16 type) {
  // The second test is for equality: a wide letter that carries a further class bit passes only by
  // the first test.
  return (type & (LXCS_CLASS_UPPER | LXCS_CLASS_LOWER | LXCS_CLASS_DIGIT)) != 0 ||
         type == (LXCS_CLASS_LETTER | LXCS_CLASS_WIDE);
}

/** A trie of UTF-16 has nodes for few high surrogates. Lone surrogates would stand where those nodes are. */
bool is_listed_in_utf16(char32_t value) {
  // Built on the first call and kept, since it walks every code point above 0xFFFF. One character
  // worth a node lists its high surrogate, and with it the other characters that share it: U+10400
  // is D801 DC00, so it would list 0xD801.
  static const std::set<u32> high_surrogates = [] {
    std::set<u32> listed;
    for (char32_t each = 0x10000; each < kCodePoints; ++each) {
      if (is_worth_a_node(type_word(each))) listed.insert(utf16::packed(each) >> 16);
    }
    return listed;
  }();
  return value <= 0xFFFF ? !utf16::is_surrogate(value) : high_surrogates.contains(utf16::packed(value) >> 16);
}

void add_type_trie(CharsetDraft& draft) {
  std::vector<TrieEntry> entries;
  for (const Mapping& character : draft.repertoire.mappings()) {
    // One-byte characters have their class words in `record.classes`, which add_classes fills.
    if (character.length == 1 || is_four_byte_gb18030(draft, character)) continue;
    if (draft.has(LXCS_FLAG_WIDE_TABLES) && !is_listed_in_utf16(character.value)) continue;
    entries.push_back({character, type_word(character.value)});
  }
  set_trie(draft, kTypeTrieSlot, std::move(entries));
}

// Joins neighbours of equal type into one range: offsets 5, 6 and 7 of one type become {5, 7,
// type}. Characters whose type is just LXCS_CLASS_WIDE are left out, so a gap between ranges can
// stand for them as well as for codes the set lacks. Sets other than GB18030 get an empty slot and
// a count of 0.
void add_four_byte_ranges(CharsetDraft& draft) {
  std::vector<FourByteRange> ranges;
  for (const Mapping& character : draft.repertoire.mappings()) {
    const u16 type = type_word(character.value);
    if (!is_four_byte_gb18030(draft, character) || type == LXCS_CLASS_WIDE) continue;
    u8 bytes[4];
    write_code(bytes, character.code, sizeof bytes);
    const u32 offset = gb18030::offset_of(bytes);
    if (!ranges.empty() && ranges.back().last + 1 == offset && ranges.back().type == type) {
      ranges.back().last = offset;
    } else {
      ranges.push_back({offset, offset, type});
    }
  }
  draft.slots[kFourByteRangeSlot] = Bytes::of(ranges);
  draft.record.counts[kFourByteRangeSlot] = narrow<i16>(ranges.size());
}

void add_special_characters(CharsetDraft& draft) {
  const Repertoire& repertoire = draft.repertoire;
  lxcsobj& record = draft.record;
  record.pad_code = repertoire.at(' ').code;
  record.wildcard_one = repertoire.at('_').code;
  record.wildcard_any = repertoire.at('%').code;
  if (repertoire.at('?').length == 1) record.replacement_byte = repertoire.at('?').last_byte();
  // Relies on the final width, so add_classes calls this only after its loop over the characters.
  if (record.width == 1) return;
  const Mapping* own = repertoire.find(kReplacementCharacter);
  // A set without U+FFFD falls back on the full-width question mark, 0x3F + 0xFEE0 = U+FF1F, which
  // it must then hold.
  record.replacement_code = (own != nullptr ? *own : repertoire.at('?' + kToFullWidth)).code;
}

/** The partner of a character, when putting it in the character's place leaves the text well-formed. */
const Mapping* case_partner_of(const CharsetDraft& draft, const Mapping& character, LetterCase wanted) {
  const char32_t value = simple_case(character.value, wanted);
  const Mapping* partner = value == character.value ? nullptr : draft.repertoire.find(value);
  // A one-byte character may only have a one-byte partner, because add_case stores no more than
  // the partner's last byte for it. A longer character may change its length, unless the set is
  // shift-sensitive.
  const bool keeps_length = character.length == 1 || draft.has(LXCS_FLAG_SHIFT_SENSITIVE);
  return partner != nullptr && keeps_length && partner->length != character.length ? nullptr : partner;
}

void add_case(CharsetDraft& draft, LetterCase wanted) {
  const bool upper = wanted == LetterCase::Upper;
  lxcsobj& record = draft.record;
  u8* byte_table = upper ? record.upper : record.lower;
  u16* wide_table = upper ? record.wide_upper : record.wide_lower;
  // Starts from tables in which a byte stands for itself, so characters without a partner need no
  // entry. Wide tables take the case mapping directly, as a result can exceed a byte: U+00FF has
  // the capital U+0178.
  for (u32 code = 0; code < kByteValues; ++code) {
    if (draft.has(LXCS_FLAG_WIDE_TABLES)) {
      wide_table[code] = narrow<u16>(u32{simple_case(code, wanted)});
    } else {
      byte_table[code] = static_cast<u8>(code);
    }
  }
  std::vector<CasePair> pairs;
  for (const Mapping& character : draft.repertoire.mappings()) {
    const Mapping* partner = case_partner_of(draft, character, wanted);
    if (partner == nullptr) continue;
    if (character.length == 1) {
      byte_table[character.code] = partner->last_byte();
    } else {
      pairs.push_back({character.code, partner->code});
    }
  }
  set_sorted_records(draft, upper ? kUpperCaseSlot : kLowerCaseSlot, std::move(pairs));
}

}  // namespace

void add_classes(CharsetDraft& draft) {
  lxcsobj& record = draft.record;
  const bool wide_tables = draft.has(LXCS_FLAG_WIDE_TABLES);
  // The number of bytes that follow this first byte. The class bits are ORed onto it below, so
  // this loop must come first.
  for (u32 byte = 0; byte < kByteValues; ++byte) record.classes[byte] = draft.repertoire.lengths[byte] - 1;
  for (const Mapping& character : draft.repertoire.mappings()) {
    record.width = wide_tables ? 2 : std::max(record.width, character.length);
    if (character.length == 1 || (wide_tables && character.code < kByteValues)) {
      record.classes[character.code] |= type_word(character.value) & ~LXCS_CLASS_WIDE;
    }
  }
  add_special_characters(draft);
  add_type_trie(draft);
  add_four_byte_ranges(draft);
}

void add_case(CharsetDraft& draft) {
  add_case(draft, LetterCase::Upper);
  add_case(draft, LetterCase::Lower);
}

void add_twins(CharsetDraft& draft) {
  // A byte without a twin stands for itself, which no multibyte character equals.
  std::array<u32, kByteValues> twins{};
  for (u32 byte = 0; byte < twins.size(); ++byte) twins[byte] = byte;
  std::set<u8> bytes;
  for (char32_t value = ' '; value <= '~'; ++value) {
    const Mapping* single = draft.repertoire.find(value);
    const Mapping* twin = draft.repertoire.find(value == ' ' ? kIdeographicSpace : value + kToFullWidth);
    if (single == nullptr) continue;
    // Counted even when the twin is missing, so the range from `first_twin` to `last_twin` covers
    // each printable ASCII character of the set. The bounds are the least and greatest bytes, not
    // the bytes of ' ' and '~', which may lie elsewhere in a set with another order. At least one
    // such character must exist, or begin() has nothing to give.
    bytes.insert(single->last_byte());
    if (twin != nullptr) twins[single->code] = twin->code;
  }
  draft.record.first_twin = *bytes.begin();
  draft.record.last_twin = *bytes.rbegin();
  draft.slots[kTwinSlot] = Bytes::of(twins);
  draft.record.counts[kTwinSlot] = twins.size();
}

void add_digit_values(CharsetDraft& draft) {
  std::vector<DigitValue> digits;
  for (const auto& [value, data] : unicode_characters()) {
    // Roman numerals are letter-like numbers, not "Nd", so they are named by range. Limiting the
    // rest to "Nd" keeps out fractions, of which std::stoll would read only the numerator. U+2167
    // gives 8.
    const bool is_roman_numeral = value >= 0x2160 && value <= 0x2182;
    const Mapping* character = draft.repertoire.find(value);
    if (character == nullptr || (data.category != "Nd" && !is_roman_numeral)) continue;
    digits.push_back({.code = character->code, .value = std::stoll(data.numeric_value)});
  }
  set_sorted_records(draft, kDigitValueSlot, std::move(digits));
}

// Covers all 65536 units, surrogates too, so the repertoire must hold each of them. The first ones
// are also stored in the record itself, by unit.
void add_properties(CharsetDraft& draft) {
  std::vector<TrieEntry> entries;
  for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
    const u16 property = narrow<u16>(display_columns(unit) << kPropertyWidthShift);
    if (unit < kByteValues) draft.record.properties[unit] = property;
    entries.push_back({draft.repertoire.at(unit), property});
  }
  set_trie(draft, kPropertyTrieSlot, std::move(entries));
}

}  // namespace vornik::nlsdata
