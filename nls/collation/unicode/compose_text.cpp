// Canonical composition of text that is stored in a Unicode character set.

#include <algorithm>
#include <array>

#include "lxcs.h"
#include "lxg.h"
#include "lxu.h"
#include "nls/charset/codecs.h"
#include "nls/collation/unicode/composer.h"
#include "nls/collation/unicode/hangul.h"
#include "src/support/bytes.h"

namespace vornik::nls::unicode {
namespace {

constexpr u32 kWorkUnits = 500;
// Must not exceed Composer::kLongestReach, which sizes the composer's buffer for passed-over
// marks.
constexpr u32 kReach = 48;

/** Big-endian UTF-16, read by units. */
struct BigEndianUnits {
  const u8* bytes;
  u16 operator[](u32 index) const { return load_big_endian<u16>(bytes + index * sizeof(u16)); }
};

bool is_composable(const lxcsobj& charset) { return charset.id == LXCS_ID_AL16UTF16 || is_unicode_in_bytes(charset); }

/** Writes one character in the set and returns its bytes. */
u32 encode(const lxcsobj* charset, u32 character, u8* out) {
  // Going through a local buffer means that `out` receives just `length` bytes.
  u8 bytes[LXCS_MAX_CHAR_BYTES];
  const u32 length = encode_character(codec_of(*charset), *charset, bytes, character, LXCS_REPLACE_MULTIBYTE).length;
  std::copy_n(bytes, length, out);
  return length;
}

u8* encode_all(const lxcsobj* charset, std::span<const u16> text, u8* out) {
  // In UTFE each surrogate is encoded on its own; in the other sets a pair becomes one character.
  const bool joins_pairs = charset->id != LXCS_ID_UTFE;
  const auto end = static_cast<u32>(text.size());
  for (u32 at = 0; at < end;) {
    const bool pair = joins_pairs && utf16::starts_with_pair(&text[at], end - at);
    const u32 character = pair ? utf16::character_at(text.data(), at, end) : text[at];
    out += encode(charset, character, out);
    at += utf16::units_of(character);
  }
  return out;
}

/** Decodes, composes and encodes the text piece by piece. Each piece starts with what the last one left open. */
u8* compose_pieces(const lxcsobj* data, const lxcsobj* charset, std::span<const u8> text, u8* out, lxglo* area) {
  lxglo decoding = *area;  // keeps the decoder's statuses from the caller
  Composer composer{data, kReach};
  std::array<u16, kWorkUnits> work;
  std::array<u16, kWorkUnits> composed;
  u32 held = 0;
  for (bool complete = false; !complete;) {
    held += lxgt2u(&work[held], kWorkUnits - held, text.data(), charset, static_cast<u32>(text.size()), 0, &decoding);
    // Only a lack of room calls for another round; any other status makes this the last piece.
    complete = decoding.status != LX_STATUS_NO_ROOM;
    if (!complete) text = text.subspan(decoding.consumed);

    // A high surrogate at the end waits in `work`, since its low half may come with the next
    // piece.
    const std::span piece{work.data(), !complete && utf16::is_high(work[held - 1]) ? held - 1 : held};
    Progress progress = composer.run(piece, composed.data(), complete);
    // One segment can fill the whole piece, and unless it is consumed the buffer gains no room.
    // Running again as complete closes the segment here.
    if (progress.consumed == 0) progress = composer.run(piece, composed.data(), true);
    out = encode_all(charset, {composed.data(), progress.written}, out);
    std::copy(work.begin() + progress.consumed, work.begin() + held, work.begin());
    held -= progress.consumed;
  }
  return out;
}

}  // namespace

}  // namespace vornik::nls::unicode

using namespace vornik::nls;
using namespace vornik::nls::unicode;

// The composition data comes from the AL16UTF16 object even when the text is in another set.
// Without that object, or for a set that `is_composable` refuses, the bytes are copied unchanged.
extern "C" u32 lxcsCompose(const lxcsobj* cs, u8* out, const u8* in, u32 len, lxglo* glo) {
  if (is_composable(*cs)) {
    const lxcsobj* data =
        cs->id == LXCS_ID_AL16UTF16 ? cs : object_by_id<lxcsobj>(LXCS_ID_AL16UTF16, LX_OBJECT_CHARSET, glo);
    if (data != nullptr) return static_cast<u32>(compose_pieces(data, cs, {in, len}, out, glo) - out);
  }
  std::copy_n(in, len, out);
  return len;
}

extern "C" u32 lxcscom(const lxhnd* handle, u8* out, const u8* in, u32 len) {
  lxglo* area = lxGetGloPtr(handle, nullptr);
  return lxcsCompose(charset_of(handle, area), out, in, len, area);
}

// Composes a run of Hangul in big-endian UTF-16 and writes it in `cs`. `pos`, `stop` and `len`
// count bytes, and both positions stay untouched when no whole unit is left. The first unit is
// taken without a check that it is Hangul.
extern "C" u32 lxcsjmc(u8* out, u32* outpos, const u8* in, u32* stop, u32* pos, u32 len, u32 final, const lxcsobj* cs,
                       lxglo* /*glo*/) {
  const u32 start = *pos;
  const u32 end = start < len ? (len - start) / sizeof(u16) : 0;
  if (end == 0) return *outpos;

  const BigEndianUnits text{in + start};
  const bool converted = cs->id != LXCS_ID_AL16UTF16;
  // When converting, a jamo of page 0x11 that does not combine ends the run; otherwise it
  // continues it.
  const auto continues_run = converted ? hangul::in_syllable_pages : hangul::is_hangul;
  u32 at = 0;
  do {
    *pos = start + at * sizeof(u16);
    const u16 composed = hangul::take_composed(text, at, end);
    *stop = at == end ? len : start + at * sizeof(u16);
    // More input could still extend this syllable, so it is not written and `*pos` stays at its
    // start. If the text ends after 1100 1161, AC00 is held back, because a following 11A8 would
    // make it AC01.
    if (at == end && converted && final == 0) return *outpos;
    *outpos += encode(cs, composed, out + *outpos);
  } while (at < end && continues_run(text[at]));
  *pos = *stop;
  return *outpos;
}
