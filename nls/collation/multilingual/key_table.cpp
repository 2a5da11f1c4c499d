// The table of direct keys, made by the same reading and lookup that the full comparison uses.

#include "nls/collation/multilingual/key_table.h"

#include <algorithm>

#include "lxcmp.h"
#include "nls/collation/characters.h"
#include "nls/collation/collation_id.h"
#include "nls/collation/unicode_sets.h"
#include "src/support/bytes.h"

namespace vornik::nls::multilingual {
namespace {

/** The longest contraction less its first character: what one can reach across a boundary. At least 1. */
u8 longest_reach(const lxlingobj& sort) {
  u64 longest = 2;
  if (sort.has(MultilingualOption::Contractions)) {
    for (const KeyContraction& entry : sort.entries<KeyContraction>(SortTable::KeyContractions)) {
      // Lengths are in bytes and are capped at what the entry's text can hold: 6 bytes are 3
      // units, which gives a reach of 2.
      longest = std::max<u64>(longest, std::min<u64>(entry.length, sizeof entry.text) / sizeof(u16));
    }
  }
  return static_cast<u8>(longest - 1);
}

/** Makes the table by keying every code on its own, in a copy of the area whose status no caller sees. */
class Builder {
 public:
  // Only the mapping flags are kept, since the strength of a comparison does not change the keys;
  // one table serves every depth.
  Builder(const lxlingobj& sort, const lxhnd* handle, u32 flags, lxcollid id, const lxglo* area)
      : sort_(sort), handle_(handle), mapping_(flags & kMappingFlags), id_(id), area_(*area) {}

  DirectKeys* build(u32 key) {
    auto* block = new_derived<DirectKeys>(key);
    if (block == nullptr) return nullptr;
    // Must come before the first key_of(), which looks up and adds second letters and pairs in
    // this block while the codes are being keyed.
    block_ = block;
    block->coding = coding();
    block->composes = composes_marks(sort_, handle_, &area_);
    block->backward = sort_.has(MultilingualOption::BackwardSecondary);
    block->reach = longest_reach(sort_);
    if (block->coding == Coding::SingleByte) {
      for (size_t code = 0; code < kByteCodes; ++code) block->keys[code] = key_of({static_cast<u8>(code)});
    } else if (block->coding == Coding::Utf8) {
      for (size_t lead = 0; lead < kByteCodes; ++lead) block->widths[lead] = width_of({static_cast<u8>(lead), 0x80});
      for (char32_t code = 0; code < kTwoByteCodes; ++code) block->keys[code] = key_of(utf8_of(code));
    }
    // In UTF-8 the entries from 0x80 up belong to codes, not bytes: keys[0xE9] is the letter
    // spelled C3 A9. Marking byte E9 as alone would let pass_alike() step over a single byte of a
    // longer character.
    const size_t single_bytes = block->coding == Coding::Utf8 ? 0x80 : kByteCodes;
    for (size_t byte = 0; byte < single_bytes; ++byte) block->alone[byte] = is_alone(block->keys[byte]) ? 1 : 0;
    return block;
  }

 private:
  struct Encoded {
    u8 bytes[kMaxUtf8Width];
    u32 length;
    Encoded(std::initializer_list<u8> list) : bytes{}, length(static_cast<u32>(list.size())) {
      std::copy(list.begin(), list.end(), bytes);
    }
  };

  // Takes codes below 0x800 only, as it writes at most two bytes: 0xE9 gives 0xC0 | 3 and 0x80 |
  // 0x29, that is C3 A9.
  static Encoded utf8_of(char32_t code) {
    if (code < 0x80) return {static_cast<u8>(code)};
    return {static_cast<u8>(0xC0 | code >> 6), static_cast<u8>(0x80 | (code & 0x3F))};
  }

  // Opens a one-byte text only to see how the cursor treats the set. A table with Coding::None
  // gets no keys, and direct_keys() turns it away by that coding.
  Coding coding() {
    const u8 byte = 'a';
    lxmcur cursor;
    lxmcpen(&byte, 1, &cursor, handle_, &area_);
    if (cursor.single_byte != 0) return Coding::SingleByte;
    const u16 id = tables_of(handle_, &area_)->id;
    const bool is_utf8 = id == LXCS_ID_AL32UTF8 || id == LXCS_ID_UTF8;
    return is_utf8 && cursor.shift_sensitive == 0 && !is_set_by_number(handle_->charset) ? Coding::Utf8 : Coding::None;
  }

  /** The bytes that the reader takes for the character at the start of a text of continuation bytes. */
  u8 width_of(Encoded lead) {
    std::fill(lead.bytes + 1, lead.bytes + kMaxUtf8Width, 0x80);
    lead.length = kMaxUtf8Width;
    lxmcur cursor;
    lxmcpen(lead.bytes, lead.length, &cursor, handle_, &area_);
    const CharacterReader reader{&cursor, lead.length, 0, &area_, CharacterReader::Pairs::Whole};
    // Where the reader yields no character the widest value is stored, so that
    // starts_a_character() refuses any position with this byte among the three before it.
    return static_cast<u8>(reader.ended() ? kMaxUtf8Width : reader.width());
  }

  // Empty keys, with a base of 0, leave the character to the full path. That happens when the
  // reader does not take exactly these bytes as one character, or when the mapping makes anything
  // but one unit of it.
  LetterKeys key_of(const Encoded& text) {
    lxmcur cursor;
    if (lxmcpen(text.bytes, text.length, &cursor, handle_, &area_) != 0) return {};
    const CharacterReader reader{&cursor, text.length, 0, &area_, CharacterReader::Pairs::Whole};
    if (reader.width() != text.length) return {};
    u16 units[kMaxCharacterUnits];
    if (current_units(reader, mapping_, id_, units) != 1) return {};
    u32 keys[kKeyRoom];
    u32 second = 0;
    LetterKeys letter = LetterKeys::of(keys, keys_alone(sort_, units[0], keys), second);
    if (letter.base == 0) letter = contraction_start(units[0]);
    letter.unit = units[0];
    // Several codes may map to one unit, as capital and small letters do under LXS_LOWER, so its
    // second letter is entered only once. When the list is full the character gets no keys at all,
    // because without its second half it would compare as a single letter.
    if (second != 0 && block_->second_of(units[0]) == 0) {
      if (block_->second_count == kMostSeconds) return {};
      block_->seconds[block_->second_count++] = {units[0], second};
    }
    letter.splits = second != 0;
    return letter;
  }

  /** A character whose contractions are all of two characters into a base key, their pairs noted in the block. */
  LetterKeys contraction_start(u16 unit) {
    u32 keys[kKeyRoom];
    u64 count = 0;
    if (lxucUC2key(&sort_, &unit, keys, &count) != LX_KEYS_CONTRACTION) return {};
    const std::span chain = contraction_chain(sort_, unit);
    // The emptiness test comes first because size() - 1 would wrap on an empty chain. The whole
    // chain must fit, even if some of its pairs are noted already, so pair_count cannot pass
    // kMostPairs.
    if (chain.empty() || chain.size() - 1 > kMostPairs - block_->pair_count) return {};
    const auto unit_at = [](const KeyContraction& entry, size_t at) {
      return load_big_endian<u16>(entry.text + at * sizeof(u16));
    };
    // The chain has to end with the entry for the character by itself, whose key applies when no
    // pair matches.
    const KeyContraction& alone = chain.back();
    if (alone.length != sizeof(u16) || unit_at(alone, 0) != unit || !is_base_key(alone.key)) return {};
    // All entries are checked before any is noted, so a refused chain leaves no pairs behind.
    for (const KeyContraction& entry : chain.first(chain.size() - 1)) {
      if (entry.length != 2 * sizeof(u16) || unit_at(entry, 0) != unit || !is_base_key(entry.key)) return {};
    }
    u16 lowest = primary_of(alone.key);
    u16 highest = lowest;
    for (const KeyContraction& entry : chain.first(chain.size() - 1)) {
      // A pair already noted through another code with the same unit is not added again.
      if (block_->pair_key(unit, unit_at(entry, 1)) == 0) {
        block_->pairs[block_->pair_count++] = {unit, unit_at(entry, 1), entry.key};
      }
      // The range covers the primary alone and in each pair. With 0x20 alone and 0x28 in a pair,
      // by_reach() puts the letter before one of 0x30 whatever follows it, but cannot decide
      // against 0x25.
      lowest = std::min(lowest, primary_of(entry.key));
      highest = std::max(highest, primary_of(entry.key));
    }
    // The range travels in the marks field, so letter_at() has to clear it before the letter is
    // compared as one standing alone.
    return {alone.key, reach_of(lowest, highest), unit, true, false};
  }

  const lxlingobj& sort_;
  const lxhnd* handle_;
  u32 mapping_;
  lxcollid id_;
  lxglo area_;
  DirectKeys* block_ = nullptr;
};

}  // namespace

// The builder and its copy of the area last only for this call; the block is handed to the caller,
// or null if none could be had.
DirectKeys* build_direct_keys(const lxlingobj& sort, const lxhnd* handle, u32 flags, lxcollid id, const lxglo* area,
                              u32 key) {
  return Builder{sort, handle, flags, id, area}.build(key);
}

}  // namespace vornik::nls::multilingual
