// The Thai key: the primary bytes, zero-filled to the length of the text, then one slot for the tone mark of each.

#include <array>

#include "lxcs.h"
#include "lxsftab.h"
#include "nls/collation/coded/key_text.h"
#include "src/support/exported_table.h"

namespace vornik::nls {
namespace {

// Text of a handle whose set has the second id keeps its own bytes, which write_key translates one
// at a time; text of any other set is asked for under the first id.
constexpr u16 kTis620 = 41;
constexpr u16 kEbcdicThai = 42;

// Stands in the key for byte 0xCF, so that byte sorts at 127 and not at its own value.
constexpr u8 kAbbreviationPrimary = 127;

// Indexed by TIS-620 byte, so EBCDIC text must go through kFromEbcdic before it is looked up here.
// A byte outside the ranges, such as 0xA1, keeps class 0.
constexpr auto kClasses = [] {
  std::array<u8, 256> classes{};
  const auto assign = [&](int first, int last, u8 kind) {
    for (int byte = first; byte <= last; ++byte) classes[byte] = kind;
  };
  assign(0xCF, 0xCF, LXSF_THAI_ABBREVIATION);
  assign(0xD1, 0xD1, LXSF_THAI_VOWEL_SIGN);
  assign(0xD4, 0xD9, LXSF_THAI_VOWEL_SIGN);
  assign(0xE0, 0xE4, LXSF_THAI_LEADING_VOWEL);
  assign(0xE7, 0xEC, LXSF_THAI_TONE_MARK);
  assign(0xED, 0xED, LXSF_THAI_VOWEL_SIGN);
  return classes;
}();

// The TIS-620 byte of each EBCDIC Thai byte from the blank on. The controls before it stand for themselves.
constexpr u8 kEbcdicBlank = 0x40;
// The index is the byte less 0x40: 0xC1 reads entry 0x81, which is 0x41.
constexpr u8 kEbcdicGraphics[256 - kEbcdicBlank] = {
    0x20, 0x00, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0x00, 0x4A, 0x2E, 0x3C, 0x28, 0x2B, 0x7C,  // 40
    0x26, 0x00, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0x00, 0x21, 0x24, 0x2A, 0x29, 0x3B, 0x5E,  // 50
    0x2D, 0x2F, 0xAF, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0x00, 0x7C, 0x2C, 0x25, 0x5F, 0x3E, 0x3F,  // 60
    0x24, 0x00, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0x60, 0x3A, 0x23, 0x40, 0x27, 0x3D, 0x22,  // 70
    0x00, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0xBD, 0xBE, 0xBF, 0xC0, 0xC1, 0xC2,  // 80
    0x00, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71, 0x72, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8,  // 90
    0x00, 0x7E, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE,  // A0
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4,  // B0
    0x7B, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x00, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9,  // C0
    0x7D, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0xDA, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4,  // D0
    0x5C, 0x00, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA,  // E0
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0xEB, 0xEC, 0xED, 0x00, 0x00, 0x00,  // F0
};

constexpr auto kFromEbcdic = tabulate<256>(
    [](unsigned byte) { return byte < kEbcdicBlank ? static_cast<u8>(byte) : kEbcdicGraphics[byte - kEbcdicBlank]; });

/** Writes the key into zeroed room and returns its length. */
u64 write_key(u8* key, Text text, bool ebcdic) {
  const auto byte_at = [&](u64 at) { return ebcdic ? kFromEbcdic[text[at]] : text[at]; };
  // The slots start at the length of the text however few primaries are written, so tone marks
  // leave a gap of zeros before them.
  u8* const slots = key + text.size();
  u64 primaries = 0;
  u64 slot = 0;
  for (u64 at = 0; at < text.size(); ++at) {
    const u8 byte = byte_at(at);
    const u8 kind = kClasses[byte];
    // A mark adds no primary. It goes into the slot of the last character that was not a vowel
    // sign, or into slot 0 when none came before; a second mark there replaces the first.
    if (kind == LXSF_THAI_TONE_MARK) {
      slots[slot] = byte;
      continue;
    }
    // A leading vowel is stored after the character that follows it: E0 A1 E8 gives primaries A1
    // E0, and E8 lands in slot 1, the vowel's. A vowel that ends the text has nothing to change
    // places with.
    if (kind == LXSF_THAI_LEADING_VOWEL && at + 1 < text.size()) key[primaries++] = byte_at(++at);
    // Vowel signs leave the slot alone, so in A1 D1 E8 the mark belongs to A1 and goes into slot
    // 0.
    if (kind != LXSF_THAI_VOWEL_SIGN) slot = primaries;
    key[primaries++] = kind == LXSF_THAI_ABBREVIATION ? kAbbreviationPrimary : byte;
  }
  // Counts the slots through the current one and one zero byte more. A1 D1 E8 gives 3 + 0 + 2 = 5
  // bytes: A1 D1 00 E8 00.
  return text.size() + slot + 2;
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

VORNIK_DEFINE_TABLE(tlevel, kClasses);
VORNIK_DEFINE_TABLE(ascii_ebcdic, kFromEbcdic);

extern "C" u64 lxsmdth(u8* out, u64 outsize, const u8* in, u64 inlen, const lxhnd* hnd, lxglo* glo) {
  if (!has_double_room(outsize, inlen)) return no_key(glo, LX_STATUS_NO_ROOM);
  const bool ebcdic = tables_of(hnd, glo)->id == kEbcdicThai;
  return with_text_in(ebcdic ? kEbcdicThai : kTis620, 1, {in, inlen}, hnd, glo, [&](Text text) {
    glo->status = LX_STATUS_OK;
    glo->consumed = text.size();
    // write_key skips the gap and the slots without a mark, so these must be zero beforehand.
    std::fill_n(out, outsize, 0);
    return write_key(out, text, ebcdic);
  });
}

extern "C" u64 lxsmtth(u8* out, u64 outsize, const u8* in, u64 inlen, const lxhnd* hnd, lxglo* glo) {
  return lxsmdth(out, outsize, in, inlen, hnd, glo);
}
