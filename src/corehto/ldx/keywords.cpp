// The exported tables of format models, and the search in them.
#include "src/corehto/ldx/keywords.h"

#include <algorithm>
#include <string_view>

#include "src/corehto/ldx/context.h"
#include "src/corehto/ldx/elements.h"
#include "src/support/ascii.h"
#include "src/support/exported_table.h"

namespace vornik::date {
namespace {

constexpr size_t kLetters = 26;

/** For what keywords are made of: capitals, digits, the point and the comma. */
constexpr u8 to_ebcdic(u8 c) {
  // EBCDIC letters stand in three runs with gaps between them, so a letter is tested against the
  // start of each run, from the last one down: T gives 0xE2 + 1 = 0xE3. A zero stays zero, which
  // keeps the padding of names.
  if (ascii::is_digit(c)) return 0xF0 + (c - '0');
  if (c >= 'S') return 0xE2 + (c - 'S');
  if (c >= 'J') return 0xD1 + (c - 'J');
  if (c >= 'A') return 0xC1 + (c - 'A');
  if (c == '.') return kEbcdicSymbols.point;
  return c == ',' ? 0x6B : 0;
}

/** The order of the rows holds in EBCDIC too, since no name has a digit where another has a letter. */
template <size_t N>
constexpr std::array<ldxkeyword, N> in_ebcdic(std::array<ldxkeyword, N> table) {
  // Rows keep their places, so a row number found for one family serves the other's table too.
  for (ldxkeyword& row : table) std::ranges::transform(row.name, row.name, to_ebcdic);
  return table;
}

constexpr ldxkeyword keyword(std::string_view name, u32 value) {
  // The row of kSpelledWeekday holds the full name for comparison but a length of 1, so do not
  // take the length for that of the stored name.
  ldxkeyword row{.length = static_cast<u8>(name == vocabulary::kSpelledWeekday ? 1 : name.size()), .value = value};
  std::ranges::copy(name, row.name);
  return row;
}

// Rows after the last name stay zero and end the table. An element with two names gets two rows
// with the same code.
constexpr auto kElementNames = [] {
  std::array<ldxkeyword, std::size(ldxfda)> table{};
  auto* end = table.begin();
  for (const Element& element : vocabulary::kElements) {
    for (const char* name : element.names) {
      if (name != nullptr) *end++ = keyword(name, element.code);
    }
  }
  // Only the filled rows are sorted, or the zero rows would come first. The zero padding puts a
  // name before the longer ones that begin with it.
  std::sort(table.begin(), end, [](const ldxkeyword& a, const ldxkeyword& b) {
    return std::ranges::lexicographical_compare(a.name, b.name);
  });
  return table;
}();

template <class Predicate>
constexpr i32 first_name_where(Predicate predicate, i32 none) {
  // The last row has to be empty: it is left out of the search, so a failed search lands on it and
  // its length of 0 gives `none`.
  const auto* row = std::find_if(kElementNames.begin(), kElementNames.end() - 1, predicate);
  return row->length == 0 ? none : static_cast<i32>(row - kElementNames.begin());
}

constexpr auto kNameOfInitial = tabulate<kLetters>([](unsigned letter) {
  return first_name_where([=](const ldxkeyword& row) { return row.name[0] == 'A' + letter; }, LDX_NO_KEYWORD);
});

constexpr auto kNameOfCode = tabulate<std::size(ldxfdci)>(
    [](unsigned code) { return first_name_where([=](const ldxkeyword& row) { return row.value == code; }, -1); });

constexpr auto kEbcdicCapitals = tabulate<kLetters>([](unsigned letter) { return to_ebcdic('A' + letter); });

// The element names as a trie over the characters that they are made of (NameTrie).

constexpr char kNameCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ,.124";
// 26 letters and 5 other characters take the symbols 0 to 30, which leaves 31 for kOther.
static_assert(sizeof kNameCharacters - 1 == NameTrie::kOther);

/** The symbol of an ASCII or EBCDIC capital, digit, point or comma that names are made of. */
template <bool Ebcdic>
constexpr auto kSymbolOf = tabulate<256>([](unsigned byte) -> u8 {
  // Lower case letters get kOther, so a text has to be put in capitals first. A is symbol 0 both
  // from 0x41 in ASCII and from 0xC1 in EBCDIC, which lets one trie serve both.
  for (u8 symbol = 0; symbol < NameTrie::kOther; ++symbol) {
    const u8 character = static_cast<u8>(kNameCharacters[symbol]);
    if ((Ebcdic ? to_ebcdic(character) : character) == byte) return symbol;
  }
  return NameTrie::kOther;
});

constexpr size_t kTrieNodes = 128;

/** The steps and the rows of the trie. One that needs more nodes makes an index out of bounds, which is refused. */
constexpr auto kNameTrie = [] {
  struct {
    std::array<NameTrie::Steps, kTrieNodes> steps{};
    std::array<u8, kTrieNodes> rows{};
  } trie;
  trie.rows.fill(NameTrie::kNone);
  // Node 0 is the root and no step leads back to it, so a step of 0 can mean that there is none.
  // Rows need kNone for that, because row 0 is a real one.
  size_t used = 1;
  for (size_t row = 0; kElementNames[row].length != 0; ++row) {
    size_t node = 0;
    for (const char character : kElementNames[row].name) {
      if (character == 0) break;
      const u8 symbol = kSymbolOf<false>[static_cast<u8>(character)];
      if (trie.steps[node][symbol] == 0) trie.steps[node][symbol] = static_cast<u8>(used++);
      node = trie.steps[node][symbol];
    }
    trie.rows[node] = static_cast<u8>(row);
  }
  return trie;
}();

constinit const NameTrie kAsciiNames{kSymbolOf<false>.data(), kNameTrie.steps.data(), kNameTrie.rows.data(), ldxfda};
constinit const NameTrie kEbcdicNames{kSymbolOf<true>.data(), kNameTrie.steps.data(), kNameTrie.rows.data(), ldxfde};

constexpr u32 kSpelledOrdinal = LDX_MODIFIER_SPELLED | LDX_MODIFIER_ORDINAL;
// The fifth row stays empty and ends the table; the others are in alphabetical order, as ldxmfncom
// needs.
constexpr std::array<ldxkeyword, 5> kSuffixes{keyword("SP", LDX_MODIFIER_SPELLED), keyword("SPTH", kSpelledOrdinal),
                                              keyword("TH", LDX_MODIFIER_ORDINAL), keyword("THSP", kSpelledOrdinal)};

/** Eras and meridians alternate. */
constexpr std::array<ldxkeyword, 5> kIndicators{keyword("A.D.", 0), keyword("A.M.", 0), keyword("B.C.", 1),
                                                keyword("P.M.", 1)};

const ldxkeyword* indicators(const Locale& locale) { return locale.is_ascii() ? ldxpaa : ldxpae; }

// Finding nothing is no error: the lambda still returns LDX_OK, and `match` stays null.
const ldxkeyword* match_keyword(ldxctx* ctx, lxhnd* handle, Bytes text, const ldxkeyword* first, u32 unit_size) {
  const ldxkeyword* match = nullptr;
  with_nls(ctx, [&] {
    const Locale locale{handle, ctx->area};
    match = ldxmfncom(unit_size == 1 ? locale : locale.as_bytes(true), text, first, unit_size);
    return LDX_OK;
  });
  return match;
}

/** The trie's walk over characters of one byte, or over big-endian units whose high byte is 0. */
template <u32 kUnitSize>
const ldxkeyword* longest_element_name(const Locale& locale, Bytes text) {
  const NameTrie& trie = element_names(locale);
  const u8* upper = locale.upper_table();
  const u16* classes = locale.classes();
  const u16 lead = locale.lead_classes();
  const u8 bar = locale.symbols().bar;
  u8 longest = NameTrie::kNone;
  u8 node = 0;
  for (const u8* unit = text.data(); unit + kUnitSize <= text.data() + text.size(); unit += kUnitSize) {
    const u8 byte = unit[kUnitSize - 1];
    // A lead byte, or a unit whose high byte is not 0, begins a character that no name has, so it
    // ends the walk as the bar does.
    if (byte == bar || (kUnitSize == 1 ? (classes[byte] & lead) != 0 : unit[0] != 0)) break;
    node = trie.step(node, trie.symbol_of[upper[byte]]);
    if (node == 0) break;
    // The walk goes on past a complete name in case a longer one follows. With the names D and
    // DAY, the text DAX passes D, goes on to A and stops at X, which leaves D as the result.
    if (trie.row(node) != NameTrie::kNone) longest = trie.row(node);
  }
  return longest == NameTrie::kNone ? nullptr : trie.rows + longest;
}

}  // namespace

// `row` has to lie in a table that is sorted by name and ends with an empty name. Rows before it
// are not looked at.
const ldxkeyword* ldxmfncom(const Locale& locale, Bytes text, const ldxkeyword* row, u32 unit_size) {
  // The text in capitals, as far as a name can reach; zeros from the first character that ends it.
  u8 key[sizeof row->name] = {};
  for (size_t i = 0; i < sizeof key && (i + 1) * unit_size <= text.size(); ++i) {
    const u8 byte = text[(i + 1) * unit_size - 1];
    if (byte == locale.symbols().bar || (unit_size == 1 ? locale.is_lead_byte(byte) : text[i * unit_size] != 0)) break;
    key[i] = locale.to_upper(byte);
  }

  // A longer name follows the names that it starts with.
  const ldxkeyword* longest = nullptr;
  for (; row->name[0] != 0; ++row) {
    size_t same = 0;
    while (same < sizeof key && row->name[same] != 0 && row->name[same] == key[same]) ++same;
    if (same == sizeof key || row->name[same] == 0) {
      longest = row;
    } else if (key[same] < row->name[same]) {
      // The rows ahead are greater still, so none of them can match. For the text SPT in ldxfdx,
      // SP matches, then SPTH has H where the key has 0, and SP is returned.
      break;
    }
  }
  return longest;
}

const NameTrie& element_names(const Locale& locale) { return locale.is_ascii() ? kAsciiNames : kEbcdicNames; }

const ldxkeyword* match_element_name(const Locale& locale, Bytes text, u32 unit_size) {
  return unit_size == 1 ? longest_element_name<1>(locale, text) : longest_element_name<sizeof(u16)>(locale, text);
}

const ldxkeyword* first_element_name(const Locale& locale, u8 initial) {
  const u8 capital = locale.to_upper(initial);
  // Whatever is not a letter comes out at kLetters or above: the digit 5 in ASCII gives 0x35 -
  // 0x41, a negative number that the cast makes huge, and a failed find gives 26.
  const auto letter = static_cast<size_t>(
      locale.is_ascii() ? capital - 'A' : std::ranges::find(kEbcdicCapitals, capital) - kEbcdicCapitals.begin());
  if (letter >= kLetters || kNameOfInitial[letter] == LDX_NO_KEYWORD) return nullptr;
  return (locale.is_ascii() ? ldxfda : ldxfde) + kNameOfInitial[letter];
}

const ldxkeyword& dotted_indicator(const Locale& locale, u8 code, bool value) {
  // The value picks the pair and the element the place in it: B.C. is row 2 + 0, P.M. is row 2 +
  // 1.
  return indicators(locale)[(value ? 2 : 0) + (code == LDX_ITEM_AM_DOTTED ? 1 : 0)];
}

const ldxkeyword* match_dotted_indicator(const Locale& locale, Bytes text, u8 code) {
  const ldxkeyword* match = ldxmfncom(locale, text, indicators(locale));
  // The search covers both elements, so the match may belong to the other one: A.M. read for
  // LDX_ITEM_AD_DOTTED is row 1, but that element has row 0 for the value 0, so the answer is
  // null.
  return match != nullptr && match == &dotted_indicator(locale, code, match->value != 0) ? match : nullptr;
}

}  // namespace vornik::date

using namespace vornik::date;

extern "C" const ldxkeyword* ldxmfn(ldxctx* ctx, const void* text, u64 length, const ldxkeyword* first) {
  return match_keyword(ctx, ctx->handle, bytes_of(text, length), first, 1);
}

// The handle comes from the caller, not from the context, and the text is read in units of 2
// bytes.
extern "C" const ldxkeyword* ldxmfnu(ldxctx* ctx, const void* text, u64 length, const ldxkeyword* first,
                                     lxhnd* handle) {
  return match_keyword(ctx, handle, bytes_of(text, length), first, sizeof(u16));
}

VORNIK_DEFINE_TABLE(ldxfcd, kAttributes);
VORNIK_DEFINE_TABLE(ldxfda, kElementNames);
VORNIK_DEFINE_TABLE(ldxfde, in_ebcdic(kElementNames));
VORNIK_DEFINE_TABLE(ldxfdi, kNameOfInitial);
VORNIK_DEFINE_TABLE(ldxfdci, kNameOfCode);
VORNIK_DEFINE_TABLE(ldxfdx, kSuffixes);
VORNIK_DEFINE_TABLE(ldxfdy, in_ebcdic(kSuffixes));
VORNIK_DEFINE_TABLE(ldxpaa, kIndicators);
VORNIK_DEFINE_TABLE(ldxpae, in_ebcdic(kIndicators));
