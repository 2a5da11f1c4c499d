// The per-byte results of special casing, built once for each sort and set and kept with the table.

#include "nls/text/casing_runs.h"

#include <algorithm>

#include "nls/records/sort_object.h"

namespace vornik::nls::text {
namespace {

/** Whether any entry of the list has the key, whatever its context. */
bool lists_key(const lxlingobj& sort, SortTable list, u16 key) {
  const std::span entries = sort.counted<lxligcasing>(list);
  const auto found = std::ranges::lower_bound(entries, key, {}, &lxligcasing::key);
  return found != entries.end() && found->key == key;
}

/** The base letter of a byte of a single-byte set as the full path writes it; 0 where that path must decide. */
u8 base_letter_byte(const Encoding& encoding, const lxlingobj& sort, u16 key) {
  if (!encoding.is(Scheme::SingleByte) || key == 0 || lists_key(sort, SortTable::SpecialBaseLetters, key)) return 0;
  const u16 base = lxligbl(&sort, key);
  return base != 0 ? encoding.encode(base)[0] : 0;
}

CasingRuns* make_casing_runs(const Encoding& encoding, const lxlingobj& sort, u16 charset_field) {
  auto* block = new_derived<CasingRuns>(charset_field);
  if (block == nullptr) return nullptr;
  const lxcsobj& charset = encoding.charset();
  if (encoding.is(Scheme::Utf16)) {
    for (u16 unit = 1; unit < 256; ++unit) {
      const auto in_case = [&](LetterCase wanted) { return static_cast<u16>(byte_case(charset, wanted, unit)); };
      if (!lists_key(sort, SortTable::SpecialUpper, unit)) block->upper_units[unit] = in_case(LetterCase::Upper);
      if (!lists_key(sort, SortTable::SpecialLower, unit)) block->lower_units[unit] = in_case(LetterCase::Lower);
      if (!lists_key(sort, SortTable::SpecialBaseLetters, unit)) block->base_letter_units[unit] = lxligbl(&sort, unit);
    }
    return block;
  }
  for (u32 byte = 1; byte < 256; ++byte) {
    const u16 key = charset.to_unicode[byte];
    if (!lists_key(sort, SortTable::SpecialUpper, key)) block->upper[byte] = charset.upper[byte];
    if (!lists_key(sort, SortTable::SpecialLower, key)) block->lower[byte] = charset.lower[byte];
    block->base_letters[byte] = base_letter_byte(encoding, sort, key);
  }
  return block;
}

}  // namespace

const CasingRuns* casing_runs(const Encoding& encoding, u16 sort_index, lxglo* glo) {
  if (encoding.is(Scheme::Shifting)) return nullptr;
  const u16 field = encoding.handle()->charset;
  return derived<CasingRuns>(glo, sort_index, field,
                             [&] { return make_casing_runs(encoding, *sort_at(sort_index, glo), field); });
}

}  // namespace vornik::nls::text
