// The per-character converters as callers see them.

#include "lxcs.h"
#include "nls/charset/codecs.h"

using namespace vornik::nls;

namespace {

constexpr bool needs_tables(Codec codec) {
  return codec == Codec::Table || codec == Codec::SupplementaryTable || codec == Codec::Gb18030;
}

/** Any converter can be given any set, also one that lacks the tables that it reads. */
template <Codec kCodec>
u32 to_unicode(const lxcsobj* cs, const u8* s, u32 nbytes) {
  const u16 length = static_cast<u16>(nbytes);
  if (needs_tables(kCodec) && (!has_tables(*cs) || length < 2)) return kReplacementCharacter;
  return decode_multibyte(kCodec, *cs, s, length);
}

template <Codec kCodec>
u16 to_bytes(const lxcsobj* cs, u8* out, u32 ucs, u32 mode, lxglo* glo) {
  return encode_character(needs_tables(kCodec) && !has_tables(*cs) ? Codec::None : kCodec, *cs, out, ucs, mode, glo);
}

}  // namespace

extern "C" {

u32 lxcsm2ux(const lxcsobj* cs, const u8* s, u32 nbytes) { return to_unicode<Codec::Table>(cs, s, nbytes); }
u32 lxcsm2uUTF32(const lxcsobj* cs, const u8* s, u32 nbytes) {
  return to_unicode<Codec::SupplementaryTable>(cs, s, nbytes);
}
u32 lxcsm2uGB18030(const lxcsobj* cs, const u8* s, u32 nbytes) { return to_unicode<Codec::Gb18030>(cs, s, nbytes); }

u32 lxcsm2uUTF8(const lxcsobj*, const u8* s, u32 nbytes) { return decode_utf8(s, static_cast<u16>(nbytes)); }
u32 lxcsm2uAL32UTF8(const lxcsobj*, const u8* s, u32 nbytes) { return decode_al32utf8(s, static_cast<u16>(nbytes)); }
u32 lxcsm2uUTFE(const lxcsobj*, const u8* s, u32 nbytes) { return decode_utfe(s, static_cast<u16>(nbytes)); }
u32 lxcsm2uAL16UTF16(const lxcsobj*, const u8* s, u32 nbytes) {
  return decode_utf16<std::endian::big>(s, static_cast<u16>(nbytes));
}
u32 lxcsm2uAL16UTF16LE(const lxcsobj*, const u8* s, u32 nbytes) {
  return decode_utf16<std::endian::little>(s, static_cast<u16>(nbytes));
}

u32 lxcgbt2u(const lxcsobj* cs, const u8* s, u32 nbytes) {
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

u16 lxcgbu2t(const lxcsobj* cs, u8* out, u32 ucs, u32 mode, lxglo* glo) {
  return encode_character(codec_of(*cs), *cs, out, ucs, mode, glo);
}

u16 lxcsureplace(const lxcsobj* cs, u8* out, u32 ucs, u32 mode, lxglo* glo) {
  return report(encode_replacement(*cs, out, ucs, mode), glo);
}

u16 lxcsu22m(const u8* level1, u32 ucs16, u8* out) { return encode_by_pages(level1, static_cast<u16>(ucs16), out); }

void lxcgbunLinear(u32 linear, u8* out) { gb18030::write_offset(out, linear - gb18030::kFirstLinearIndex); }

}  // extern "C"
