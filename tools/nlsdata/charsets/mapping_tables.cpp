// The tables that map a set's characters to Unicode and back.

#include "nls/charset/mapping_tables.h"

#include <algorithm>
#include <functional>
#include <map>

#include "nls/records/repertoire_index.h"
#include "tools/nlsdata/charsets/draft.h"
#include "tools/nlsdata/charsets/trie.h"
#include "tools/nlsdata/unicode_data.h"

namespace vornik::nlsdata {
namespace {

using namespace nls;

using Characters = std::vector<Mapping>;
using PageEntries = std::array<PageEntry, kByteValues>;

// ---- Towards Unicode ----

Characters multibyte_characters(const Repertoire& repertoire, u32 max_length) {
  Characters characters;
  std::ranges::copy_if(repertoire.mappings(), std::back_inserter(characters),
                       [&](const Mapping& each) { return each.length > 1 && each.length <= max_length; });
  return characters;
}

// The characters must not be empty, since std::ranges::minmax has no answer for an empty range.
// std::invoke lets the projection be a member function as well as a lambda.
template <class Projection>
ByteRange range_of(const Characters& characters, Projection byte) {
  const auto [least, most] = std::ranges::minmax(characters, {}, byte);
  return {std::invoke(byte, least), std::invoke(byte, most)};
}

// Lays out one row per lead byte and one cell per trail byte. With leads from 0x81 and trails 0x40
// to 0xFE, a row has 191 cells, and code 0x8241 lands in cell 1 * 191 + 1 = 192. Only the first
// two bytes are looked at, so longer characters must not come here, and a value above 0xFFFF stops
// the tool in narrow.
void add_matrix(CharsetDraft& draft, const Characters& characters, ByteRange leads, ByteRange trails, u16 hole) {
  lxcsobj& record = draft.record;
  record.first_lead = leads.first;
  record.last_lead = leads.last;
  record.first_trail = trails.first;
  record.trail_count = trails.last - trails.first + 1;
  std::vector<u16> cells((leads.last - leads.first + 1) * record.trail_count, hole);
  for (const Mapping& each : characters) {
    cells.at((each.byte(0) - leads.first) * record.trail_count + each.byte(1) - trails.first) =
        narrow<u16>(u32{each.value});
  }
  draft.slots[kDecodeSlot] = Bytes::of(cells);
}

void add_decode_trie(CharsetDraft& draft, const Characters& characters, ByteRange last_bytes) {
  std::vector<TrieEntry> entries;
  for (const Mapping& each : characters) entries.push_back({each, each.value});
  // A loader that reverses the byte order walks this trie, and would reverse a shared leaf twice.
  Trie trie = build_trie(std::move(entries), {last_bytes, kReplacementCharacter, false});
  draft.record.first_trail = last_bytes.first;
  draft.record.last_trail = last_bytes.last;
  // Counted in nodes here, unlike the tries of set_trie, whose counts are in bytes.
  draft.record.counts[kDecodeSlot] = narrow<u16>(trie.node_bytes / sizeof(TrieNode));
  draft.slots[kDecodeSlot] = std::move(trie.bytes);
}

// ---- Towards bytes ----

/** The characters whose values share all but the low byte, in the order of those. */
Characters page_characters(const Repertoire& repertoire, char32_t first, u32 max_length) {
  Characters characters;
  for (char32_t value = first; value < first + kByteValues; ++value) {
    const Mapping* character = repertoire.find(value);
    if (character != nullptr && character->length <= max_length) characters.push_back(*character);
  }
  return characters;
}

// The page's offset is taken before anything is appended, so it points at the bitmap where there
// is one and at the first entry otherwise. A page with four-byte characters stores their first
// byte once, as the prefix, and three bytes per entry.
PageEntry append_page(Bytes& table, const Characters& characters) {
  const Mapping& longest = *std::ranges::max_element(characters, {}, &Mapping::length);
  const bool four_byte = longest.length == 4;
  const u8 entry_bytes = four_byte ? 3 : longest.length;
  PageEntry page{.offset = narrow<u32>(table.size()), .flags = entry_bytes};
  if (four_byte) {
    page.flags |= PageEntry::kFourByte;
    page.prefix = longest.byte(0);
  }
  // A full page needs no bitmap, as the low byte of the value is the entry's index. Otherwise only
  // the characters present get entries, in the order of their values, and the number of set bits
  // before a character's own gives its index. For U+4E0A the low byte is 10, which sets bit 2 of
  // byte 1.
  if (characters.size() < kByteValues) {
    page.flags |= PageEntry::kBitmap;
    std::array<u8, kPageBitmapBytes> bitmap{};
    for (const Mapping& each : characters) bitmap[each.value % kByteValues / 8] |= 1 << each.value % 8;
    table.append_all(bitmap);
  }
  for (const Mapping& each : characters) {
    // A three-byte code would fill its entry just like a four-byte code without its prefix, and
    // two different first bytes would need two prefixes. Codes of one or two bytes leave room in
    // the entry that tells them apart.
    require(!four_byte || each.length <= 2 || (each.length == 4 && each.byte(0) == page.prefix),
            "a page mixes characters that its entries cannot tell apart");
    u8 entry[kMaxCodeBytes];
    table.append_all(std::span(entry, write_code(entry, each.code, entry_bytes)));
  }
  return page;
}

/** Empty when the set has nothing in the plane. */
Bytes plane_table(const Repertoire& repertoire, u32 plane, u32 max_length) {
  Bytes table;
  // Room for the 256 page entries comes first and the pages follow, so page offsets count from the
  // start of this plane's table. The entry of a high byte without characters stays zero.
  table.append_zeros(sizeof(PageEntries));
  for (u32 high = 0; high < kByteValues; ++high) {
    const Characters characters = page_characters(repertoire, plane << 16 | high << 8, max_length);
    if (!characters.empty()) table.store(high * sizeof(PageEntry), append_page(table, characters));
  }
  // Keeps the next plane's page entries aligned when all_plane_tables puts the tables one after
  // another.
  table.align(sizeof(u32));
  return table.size() > sizeof(PageEntries) ? table : Bytes{};
}

Bytes all_plane_tables(const Repertoire& repertoire, u32 max_length) {
  Bytes table = Bytes::of(std::vector<u32>(kByteValues, PlaneOffsets::kAbsent));
  for (u32 plane = 0; plane < kCodePoints >> 16; ++plane) {
    const Bytes pages = plane_table(repertoire, plane, max_length);
    if (pages.empty()) continue;
    // Stored less the size of PlaneOffsets, so the offsets count from the end of that record and
    // not from the start of the slot. Planes without characters keep kAbsent.
    table.store(plane * sizeof(u32), narrow<u32>(table.append_all(pages) - sizeof(PlaneOffsets)));
  }
  return table;
}

// The code in set 799 is the position of the value in its list. add_single_byte_tables sends every
// cell of `to_unicode` through here, so the list must hold the replacement character too if any
// byte is unmapped.
u16 repertoire_code(u16 value) {
  static constexpr auto kValues = repertoire_values();
  const auto listed = std::ranges::find(kValues, value);
  require(listed != kValues.end(), "set 799 lacks code point " + std::to_string(value));
  return narrow<u16>(listed - kValues.begin());
}

// ---- ISO-2022-JP ----

constexpr char32_t kFirstHalfWidth = 0xFF61;
constexpr char32_t kLastHalfWidth = 0xFF9F;
constexpr ByteRange kGraphic{0x21, 0x7E};

// U+FF71 gives U+30A2. U+FF9E decomposes to the combining mark U+3099, and adding 2 gives the
// spacing U+309B.
char32_t full_width_kana(char32_t half_width) {
  const char32_t value = unicode_characters().at(half_width).decomposition.at(0);
  // The two sound marks decompose to combining marks; JIS has their spacing forms, which follow them.
  return combining_class(value) != 0 ? value + 2 : value;
}

PreferredMapping preferred_pair(char32_t value, const Mapping& character) {
  return {.code = value, .low = character.byte(1), .high = character.byte(0)};
}

}  // namespace

void add_single_byte_values(CharsetDraft& draft) {
  // Bytes that the set leaves undefined keep the replacement character.
  std::ranges::fill(draft.record.to_unicode, kReplacementCharacter);
  for (const Mapping& each : draft.repertoire.mappings()) {
    if (each.length == 1) draft.record.to_unicode[each.code] = narrow<u16>(u32{each.value});
  }
}

// Reads `to_unicode` and the replacement byte, so add_single_byte_values and add_classes must have
// run before.
void add_single_byte_tables(CharsetDraft& draft) {
  lxcsobj& record = draft.record;
  std::ranges::transform(record.to_unicode, record.repertoire_codes, repertoire_code);

  Bytes& table = draft.slots[kEncodeSlot];
  table.append_zeros(sizeof(PageEntries));
  std::map<std::vector<u8>, u32> offsets;
  for (u32 high = 0; high < kByteValues; ++high) {
    std::vector<u8> page(kByteValues, record.replacement_byte);
    for (const Mapping& each : page_characters(draft.repertoire, high << 8, 1)) {
      page[each.value % kByteValues] = each.last_byte();
    }
    // Equal pages are stored once and shared. This matters most for the page of nothing but
    // replacement bytes, which every high byte without characters would otherwise repeat.
    if (!offsets.contains(page)) offsets[page] = narrow<u32>(table.append_all(page));
    table.store(high * sizeof(PageEntry), PageEntry{.offset = offsets[page], .flags = 1});
  }
}

// The set must have a character of two to `max_length` bytes, or range_of has nothing to measure.
// Decoding leaves out one-byte characters, but the encoding pages include them.
void add_multibyte_tables(CharsetDraft& draft, u32 max_length) {
  const Characters characters = multibyte_characters(draft.repertoire, max_length);
  const ByteRange last_bytes = range_of(characters, &Mapping::last_byte);
  if (decodes_by_trie(draft.record)) {
    add_decode_trie(draft, characters, last_bytes);
  } else {
    const ByteRange leads = range_of(characters, [](const Mapping& each) { return each.byte(0); });
    add_matrix(draft, characters, leads, last_bytes, kReplacementCharacter);
  }
  draft.slots[kEncodeSlot] = draft.has(LXCS_FLAG_SUPPLEMENTARY) ? all_plane_tables(draft.repertoire, max_length)
                                                                : plane_table(draft.repertoire, 0, max_length);
}

void add_jis_tables(CharsetDraft& draft) {
  const Repertoire& repertoire = draft.repertoire;
  // The matrix spans all 94 by 94 pairs, whether used or not, and its holes are 0 instead of the
  // replacement character.
  add_matrix(draft, multibyte_characters(repertoire, 2), kGraphic, kGraphic, 0);
  draft.slots[kEncodeSlot] = plane_table(repertoire, 0, 2);

  Bytes& preferred = draft.slots[kPreferredJisSlot];
  for (char32_t value = 0xA1; value <= 0xFF; ++value) {
    if (const Mapping* character = repertoire.find(value)) preferred.append(preferred_pair(value, *character));
  }
  for (char32_t value = kFirstHalfWidth; value <= kLastHalfWidth; ++value) {
    // Full-width kana take the pair of the character they become. Otherwise the value maps to a
    // single byte in `low`: U+FF61 gives 0x21 and U+FF9F gives 0x5F. Both loops rise in value and
    // the second starts higher, so the mappings end up sorted by code.
    preferred.append(
        draft.record.id == LXCS_ID_ISO2022JP_FULLKANA
            ? preferred_pair(value, repertoire.at(full_width_kana(value)))
            : PreferredMapping{.code = value, .low = narrow<u8>(kGraphic.first + value - kFirstHalfWidth)});
  }
  draft.record.counts[kPreferredJisSlot] = narrow<u16>(preferred.size() / sizeof(PreferredMapping));
}

}  // namespace vornik::nlsdata
