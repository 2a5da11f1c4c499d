/*
 * Decodes and encodes text whose character set is switched by escape sequences. The reader keeps
 * the set in force in state_: read() takes one character or escape at a time, and read_run() takes
 * stretches under the current state and leaves the rest to read(). Only a valid escape changes
 * that state, and resume() and suspend() carry it between calls. The writer tracks its own state,
 * emits an escape where the next spelling needs one, and must be closed to end in kRoman.
 */
#include "nls/charset/conversion/jis_text.h"

#include "lxh.h"

namespace vornik::nls::jis {
namespace {

/** What a well-formed code without a character decodes to. */
constexpr u32 kUnmapped = 0x81;

constexpr bool is_graphic(u8 byte) { return byte >= kFirstGraphic && byte < kFirstGraphic + kGraphicCount; }

// Expects the escape byte at s[0]. Three bytes settle every form but the one that begins with ESC
// $ (, which needs a fourth: with only three available it is incomplete, not invalid.
State classify_escape(const u8* s, u64 available) {
  if (available < kToRoman.size()) return kIncomplete;
  if (s[1] == '(') return s[2] == 'B' || s[2] == 'J' ? kRoman : s[2] == 'I' ? kKatakana : kInvalid;
  if (s[1] != '$') return kInvalid;
  if (s[2] != '(') return s[2] == '@' || s[2] == 'B' ? kKanji : kInvalid;
  if (available < kToSupplementaryKanji.size()) return kIncomplete;
  return s[3] == 'D' ? kSupplementaryKanji : kInvalid;
}

struct Spelling {
  State state;
  u8 bytes[LXCS_MAX_CHAR_BYTES];
  Encoded encoded;
};

Spelling spell(const lxcsobj& cs, u32 unit) {
  if (unit < 0x80) return {kRoman, {static_cast<u8>(unit)}, {1, false}};
  // A preferred mapping wins over the set's own table. A zero high byte marks a single-byte code,
  // whose state then depends on the unit: up to 0xFF kRoman, above that kKatakana.
  if (const auto* preferred = find_code(slot_records<PreferredMapping>(cs, kPreferredJisSlot), unit)) {
    if (preferred->high != 0) return {kKanji, {preferred->high, preferred->low}, {2, false}};
    return {unit <= 0xFF ? kRoman : kKatakana, {preferred->low}, {1, false}};
  }
  Spelling spelling{};
  spelling.encoded = encode_table(cs, spelling.bytes, unit, LXCS_REPLACE_MULTIBYTE);
  spelling.state = spelling.encoded.length == 1 ? kRoman : kKanji;
  return spelling;
}

}  // namespace

void Reader::resume(const lxglo& area) {
  // Any saved value outside 1 to 4, such as the 0 of a fresh area, starts in kRoman.
  state_ = area.source_state >= kRoman && area.source_state <= kKatakana ? State{area.source_state} : kRoman;
}

Item Reader::read(Input& input, Character& character) {
  const u8* s = input.at();
  if (s[0] == kEscape || drops_rest()) return read_escape(input);
  u32 length = 1;
  u32 value = s[0];
  if (state_ == kKatakana) {
    value = is_graphic(s[0]) ? katakana_value(s[0] - kFirstGraphic) : 0;
    if (value == 0) value = kUnmapped;
  } else if (state_ != kRoman) {
    if (input.left() < 2) return Item::Cut;
    // An escape in second place is not swallowed: the first byte alone becomes a replacement
    // character, and the next read() begins at the escape.
    length = s[1] == kEscape ? 1 : 2;
    value = length == 2 ? pair_value(s) : kReplacementCharacter;
  }
  unit_ = static_cast<u16>(value);
  // The unit lives in the reader, not on the stack, so its address outlasts this call; the next
  // read() overwrites it.
  character = {&units_, reinterpret_cast<const u8*>(&unit_), sizeof unit_, length};
  return Item::Character;
}

void Reader::read_run(Input& input, Output& output) const {
  if (output.is_counting() || drops_rest() || input.left() == 0) return;
  const u8* s = input.at();
  u8* out = output.at();
  const u64 width = state_ == kRoman ? 1 : 2;
  // Bounds both sides at once, so the loops need no further length tests: 7 kanji bytes and room
  // for 5 units give 3 characters.
  const u64 most = std::min(input.left() / width, output.room() / kUnitSize);
  u64 count = 0;
  if (state_ == kRoman) {
    for (; count < most && s[count] != kEscape; ++count) store<u16>(out + count * kUnitSize, s[count]);
  } else if (state_ == kKanji) {
    const DecodeMatrix matrix = matrix_;
    for (; count < most; ++count, s += width) {
      const u32 value = matrix.at(s[0], s[1]);
      if (value == 0 || value == kReplacementCharacter) break;
      store<u16>(out + count * kUnitSize, static_cast<u16>(value));
    }
  }
  input.take(count * width, count);
  output.advance(count * kUnitSize, count);
}

Item Reader::read_escape(Input& input) {
  const bool drops_all = skips_ == Skips::Everything;
  const State state = drops_rest() ? kInvalid : classify_escape(input.at(), input.left());
  if (state == kIncomplete && drops_all) return Item::Cut;
  if (state == kIncomplete || state == kInvalid) {
    met_invalid_escape_ = true;
    const u8* end = input.at() + input.left();
    // The search starts one byte on, past the escape at hand, so at least one byte is taken and
    // the reader cannot stall. For ESC ( Z a b ESC that is five bytes.
    input.take(static_cast<u64>((drops_all ? end : std::find(input.at() + 1, end, kEscape)) - input.at()));
  } else {
    state_ = state;
    input.take(state == kSupplementaryKanji ? kToSupplementaryKanji.size() : kToRoman.size());
  }
  return Item::Control;
}

u32 Reader::pair_value(const u8* s) {
  if (state_ == kKanji) {
    const u32 value = matrix_.at(s[0], s[1]);
    return value != 0 ? value : kUnmapped;
  }
  // JIS X 0212 is the third code set of EUC-JP.
  if (euc_jp_ == nullptr) euc_jp_ = lxhci2h(LXCS_ID_EUC_JP, glo_);
  if (euc_jp_ == nullptr || !is_graphic(s[0]) || !is_graphic(s[1])) return kReplacementCharacter;
  // The pair 0x30 0x21 becomes 0x8F 0xB0 0xA1.
  const u8 euc[] = {0x8F, static_cast<u8>(s[0] | 0x80), static_cast<u8>(s[1] | 0x80)};
  const u32 value = lxcsm2ux(euc_jp_, euc, sizeof euc);
  return value != kReplacementCharacter ? value : kUnmapped;
}

bool Writer::enter(Output& output, State state) {
  const auto& escape = state == kRoman ? kToRoman : state == kKanji ? kToKanji : kToKatakana;
  if (!output.write_if_fits(escape.data(), escape.size())) return false;
  // Changed only once the escape is in the output, so a refused write can be repeated with the
  // state still true.
  state_ = state;
  return true;
}

Fit Writer::write(Output& output, const Character& character) {
  const Spelling spelling = spell(*set_, character.value());
  // Every half-width katakana is announced anew.
  if ((spelling.state != state_ || state_ == kKatakana) && !enter(output, spelling.state)) return Fit::Refused;
  if (!output.write_if_fits(spelling.bytes, spelling.encoded.length, 1)) return Fit::Refused;
  output.lossy |= spelling.encoded.replaced;
  return Fit::Written;
}

}  // namespace vornik::nls::jis
