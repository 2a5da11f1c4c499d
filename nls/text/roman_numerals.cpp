#include "nls/text/roman_numerals.h"

#include <span>

#include "lxstab.h"
#include "src/support/ascii.h"

namespace vornik::nls::text {
namespace {

constexpr u32 kMonths = 12;
constexpr u32 kTen = 10;

std::span<const u16> text_of(const lxsromanrow& row, size_t first = 0) {
  return {row.text + first, static_cast<size_t>(row.count)};
}

/** Takes the elements of a numeral, such as "cm" or "iii", from a text. Their order is not checked. */
template <class Source>
class ElementReader {
 public:
  ElementReader(Source in, const Encoding& encoding) : in_{in}, encoding_{encoding} {}

  [[nodiscard]] u64 consumed() const { return in_.consumed(); }
  [[nodiscard]] bool at_end() const { return in_.left() == 0; }

  /** The value of the next element; 0 when none starts here. With `up_to_two`, "iii" gives only its first two letters.
   */
  u32 take(bool up_to_two = false) {
    const Character first = in_.peek();
    if (!first) return 0;
    const u32 unicode = ascii::to_lower(encoding_.decode(first));
    const auto is_allowed = [&](const lxsromanrow& row) { return row.value != 0 && !(up_to_two && row.value == 3); };
    if (const u32 group = unicode - kFirstNumeral; group < LXS_ROMAN_NUMERAL_GROUPS && encoding_.is_unicode()) {
      for (const lxsromanrow& row : lxppFrNumStrUnicodeRomTbl.groups[group]) {
        if (is_allowed(row) && take_sequence(first, text_of(row))) return row.value;
      }
      const i32 value = lxcsugnv(&encoding_.charset(), first.bytes(), first.width());
      return value != LXCS_NO_DIGIT_VALUE && take_sequence(first, {}) ? value : 0;
    }
    for (const auto& group : lxppFrNumStrRomTbl.groups) {
      if (group[0].text[0] != unicode) continue;
      for (const lxsromanrow& row : group) {
        if (is_allowed(row) && take_sequence(first, text_of(row, 1))) return row.value;
      }
    }
    return 0;
  }

 private:
  bool take_sequence(Character first, std::span<const u16> following) {
    Source rest = in_;
    rest.advance(first);
    for (const u16 expected : following) {
      const Character character = rest.next();
      if (!character || ascii::to_lower(encoding_.decode(character)) != expected) return false;
    }
    in_ = rest;
    return true;
  }

  Source in_;
  const Encoding& encoding_;
};

template <class Reader>
u32 read_month(Reader& reader, lxglo* glo) {
  u32 month = reader.take();
  if (month == kTen) month += reader.take(true);
  return month >= 1 && month <= kMonths ? month : fail(glo, LX_STATUS_BAD_ROMAN_MONTH);
}

template <class Reader>
u32 read_number(Reader& reader, lxglo* glo) {
  u32 sum = 0;
  do {
    const u32 element = reader.take();
    if (element == 0) return fail(glo, LX_STATUS_NO_NUMBER);
    sum += element;
  } while (!reader.at_end());
  return sum;
}

template <class Source>
u32 read(Source in, bool is_month, const Encoding& encoding, lxglo* glo) {
  ElementReader reader{in, encoding};
  const u32 value = is_month ? read_month(reader, glo) : read_number(reader, glo);
  glo->consumed = reader.consumed();
  return value;
}

}  // namespace

bool write_roman(Writer& out, u32 value, bool prefers_numerals, const Encoding& encoding, lxglo* glo) {
  const bool uses_numerals = prefers_numerals && encoding.is_unicode();
  const lxsromannotation& notation = lxppToNumStrIdx[uses_numerals ? 1 : 0];
  if (value < static_cast<u32>(notation.minimum) || value > static_cast<u32>(notation.maximum))
    return fail<bool>(glo, LX_STATUS_OUT_OF_RANGE);

  if (uses_numerals && value > kTen && value <= kMonths) {
    out.put(encoding.encode(small_numeral(value)));
  } else {
    for (u32 place = notation.places, weight = 1000; place-- != 0; weight /= kTen) {
      for (const u16 letter : text_of(notation.digits->of[value / weight % kTen][place]))
        out.put(encoding.encode(letter));
    }
  }
  out.report_cut(glo);
  return !out.is_cut();
}

u32 read_roman(const u8* text, u64 length, bool is_month, const Encoding& encoding, lxglo* glo) {
  // The class table serves for all byte encodings: shift bytes and four-byte GB18030 characters just start no element.
  const Text numeral{text, length, Nul::EndsText};
  if (encoding.is(Scheme::Utf16)) return read(Source{numeral, UnitWalker{}}, is_month, encoding, glo);
  return read(Source{numeral, ClassTableWalker{encoding.charset()}}, is_month, encoding, glo);
}

}  // namespace vornik::nls::text
