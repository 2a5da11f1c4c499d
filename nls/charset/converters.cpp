// The per-character converters as callers see them.

#include "lxcs.h"
#include "nls/charset/codecs.h"

using namespace vornik::nls;

namespace {

// Tells which codecs depend on the set's own tables. Both directions ask this before they touch
// the set, so the other codecs skip the has_tables test altogether.
constexpr bool needs_tables(Codec codec) {
  return codec == Codec::Table || codec == Codec::SupplementaryTable || codec == Codec::Gb18030;
}

/** Any converter can be given any set, also one that lacks the tables that it reads. */
template <Codec kCodec>
u32 to_unicode(const lxcsobj* cs, const u8* s, u32 nbytes) {
  // Only the low 16 bits of the count matter: 65537 is taken as 1, and 65536 as 0.
  const u16 length = static_cast<u16>(nbytes);
  // A table codec answers U+FFFD for a count of 0 or 1, before any byte is read; lxcgbt2u
  // therefore handles single bytes itself.
  if (needs_tables(kCodec) && (!has_tables(*cs) || length < 2)) return kReplacementCharacter;
  return decode_multibyte(kCodec, *cs, s, length);
}

/**
 * The Unicode converters read a whole form for any count but the short ones (2, and 3 outside UTF-16): given fewer
 * bytes than that form, they answer U+FFFD rather than read past the caller's bytes.
 */
template <Codec kCodec, u32 (*kDecode)(const u8*, u32)>
u32 from_unicode_form(const u8* s, u32 nbytes) {
  constexpr bool kUnits = kCodec == Codec::Utf16Be || kCodec == Codec::Utf16Le;
  constexpr u32 kLongestForm = kCodec == Codec::Utf8 ? 6 : 4;
  const u16 length = static_cast<u16>(nbytes);
  const bool short_form = length == 2 || (length == 3 && !kUnits);
  // For Codec::Utf8 the counts 2, 3 and 6 or more reach the decoder, while 0, 1, 4 and 5 give
  // U+FFFD. For the UTF-16 codecs a count of 3 is refused too, as it is neither one unit nor a
  // pair.
  return short_form || length >= kLongestForm ? kDecode(s, length) : kReplacementCharacter;
}

template <Codec kCodec>
u16 to_bytes(const lxcsobj* cs, u8* out, u32 ucs, u32 mode, lxglo* glo) {
  // A set without tables is passed on as Codec::None, so that the encoder is not sent to tables
  // that the set lacks.
  return encode_character(needs_tables(kCodec) && !has_tables(*cs) ? Codec::None : kCodec, *cs, out, ucs, mode, glo);
}

}  // namespace

extern "C" {

u32 lxcsm2ux(const lxcsobj* cs, const u8* s, u32 nbytes) { return to_unicode<Codec::Table>(cs, s, nbytes); }
u32 lxcsm2uUTF32(const lxcsobj* cs, const u8* s, u32 nbytes) {
  return to_unicode<Codec::SupplementaryTable>(cs, s, nbytes);
}
u32 lxcsm2uGB18030(const lxcsobj* cs, const u8* s, u32 nbytes) { return to_unicode<Codec::Gb18030>(cs, s, nbytes); }

// The set is ignored here and in the Unicode converters below, so it may be null.
u32 lxcsm2uUTF8(const lxcsobj*, const u8* s, u32 nbytes) {
  return from_unicode_form<Codec::Utf8, decode_utf8>(s, nbytes);
}
u32 lxcsm2uAL32UTF8(const lxcsobj*, const u8* s, u32 nbytes) {
  return from_unicode_form<Codec::Al32Utf8, decode_al32utf8>(s, nbytes);
}
u32 lxcsm2uUTFE(const lxcsobj*, const u8* s, u32 nbytes) {
  return from_unicode_form<Codec::Utfe, decode_utfe>(s, nbytes);
}
u32 lxcsm2uAL16UTF16(const lxcsobj*, const u8* s, u32 nbytes) {
  return from_unicode_form<Codec::Utf16Be, decode_utf16<std::endian::big>>(s, nbytes);
}
u32 lxcsm2uAL16UTF16LE(const lxcsobj*, const u8* s, u32 nbytes) {
  return from_unicode_form<Codec::Utf16Le, decode_utf16<std::endian::little>>(s, nbytes);
}

u32 lxcgbt2u(const lxcsobj* cs, const u8* s, u32 nbytes) {
  // One byte indexes the table directly. Without tables, the call falls through and ends in
  // U+FFFD.
  return static_cast<u16>(nbytes) == 1 && has_tables(*cs) ? cs->to_unicode[s[0]] : lxcsm2uGB18030(cs, s, nbytes);
}

u16 lxcsu2mx(const lxcsobj* cs, u8* out, u32 ucs, u32 mode, lxglo* glo) {
  return to_bytes<Codec::Table>(cs, out, ucs, mode, glo);
}
u16 lxcsu2mUTF32(const lxcsobj* cs, u8* out, u32 ucs, u32 mode, lxglo* glo) {
  return to_bytes<Codec::SupplementaryTable>(cs, out, ucs, mode, glo);
}
u16 lxcsu2mGB18030(const lxcsobj* cs, u8* out, u32 ucs, u32 mode, lxglo* glo) {
  return to_bytes<Codec::Gb18030>(cs, out, ucs, mode, glo);
}

// The Unicode encoders use neither set nor mode; report takes their result and the caller's glo.
u16 lxcsu2mUTF8(const lxcsobj*, u8* out, u32 ucs, u32, lxglo* glo) { return report(encode_utf8(out, ucs), glo); }
u16 lxcsu2mAL32UTF8(const lxcsobj*, u8* out, u32 ucs, u32, lxglo* glo) {
  return report(encode_al32utf8(out, ucs), glo);
}
u16 lxcsu2mUTFE(const lxcsobj*, u8* out, u32 ucs, u32, lxglo* glo) { return report(encode_utfe(out, ucs), glo); }
u16 lxcsu2mAL16UTF16(const lxcsobj*, u8* out, u32 ucs, u32, lxglo* glo) {
  return report(encode_utf16<std::endian::big>(out, ucs), glo);
}
u16 lxcsu2mAL16UTF16LE(const lxcsobj*, u8* out, u32 ucs, u32, lxglo* glo) {
  return report(encode_utf16<std::endian::little>(out, ucs), glo);
}

// Here the set itself picks the codec at run time, while the converters above fix theirs at
// compile time.
u16 lxcgbu2t(const lxcsobj* cs, u8* out, u32 ucs, u32 mode, lxglo* glo) {
  return encode_character(codec_of(*cs), *cs, out, ucs, mode, glo);
}

u16 lxcsureplace(const lxcsobj* cs, u8* out, u32 ucs, u32 mode, lxglo* glo) {
  return report(encode_replacement(*cs, out, ucs, mode), glo);
}

// Only the low 16 bits are looked up, so 0x1F600 would be encoded as 0xF600.
u16 lxcsu22m(const u8* level1, u32 ucs16, u8* out) { return encode_by_pages(level1, static_cast<u16>(ucs16), out); }

// The index must be at least kFirstLinearIndex, which itself becomes offset 0; a smaller one has
// no valid offset.
void lxcgbunLinear(u32 linear, u8* out) { gb18030::write_offset(out, linear - gb18030::kFirstLinearIndex); }

}  // extern "C"
