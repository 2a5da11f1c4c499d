// Code point order, in any character set.

#include <optional>

#include "nls/collation/characters.h"
#include "nls/collation/coded/key_text.h"

namespace vornik::nls {
namespace {

/** The code points of a string. Sets that store the halves of a surrogate pair as two characters give one too. */
class CodePoints {
 public:
  CodePoints(const CharacterReader& reader, bool ignore_case) : reader_(reader), ignore_case_(ignore_case) {}

  std::optional<u32> next() {
    if (reader_.ended()) return std::nullopt;
    const u32 value = ignore_case_ && reader_.width() < 4 ? reader_.lower_unicode() : reader_.unicode();
    reader_.advance();
    if (!utf16::is_high(value) || reader_.ended() || !utf16::is_low(reader_.unicode())) return utf16::code_point(value);
    const u32 low = reader_.unicode();
    reader_.advance();
    return utf16::code_point(value, low);
  }

  u64 consumed() const { return reader_.passed(); }

 private:
  CharacterReader reader_;
  bool ignore_case_;
};

/** A supplementary character follows U+FFFF: it is that code, then its own in four bytes. */
u64 write_code_point(u8* key, u32 code) {
  constexpr u32 kLastOfPlane = 0xFFFF;
  store_big_endian<u16>(key, std::min(code, kLastOfPlane));
  if (code <= kLastOfPlane) return sizeof(u16);
  store_big_endian<u32>(key + sizeof(u16), code);
  return sizeof(u16) + sizeof(u32);
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" u64 lxsmasc(u8* out, u64 outsize, const u8* in, u64 inlen, const lxhnd* hnd, lxglo* glo) {
  if (!has_double_room(outsize, inlen)) return no_key(glo, LX_STATUS_NO_ROOM);
  std::fill_n(out, outsize, 0);
  if (charset_of(hnd, glo) == nullptr) return no_key(glo, LX_STATUS_NO_CHARSET);

  lxmcur cursor;
  const u64 shift_bytes = lxmcpen(in, inlen, &cursor, hnd, glo);
  CodePoints codes{{&cursor, inlen - shift_bytes, 0, glo}, false};
  u64 length = 0;
  // Even the six bytes of a supplementary character fit in twice its own.
  while (const std::optional<u32> code = codes.next()) length += write_code_point(out + length, *code);
  glo->status = LX_STATUS_OK;
  glo->consumed = shift_bytes + codes.consumed();
  return length;
}

extern "C" i32 lxscasc(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 ignore_case, u32 nul_terminated, lxglo* glo) {
  const u32 flags = nul_terminated != 0 ? LXS_NUL_TERMINATED : 0;
  CodePoints first{{a, alen, flags, glo}, ignore_case != 0};
  CodePoints second{{b, blen, flags, glo}, ignore_case != 0};
  while (true) {
    const std::optional<u32> a_code = first.next();
    const std::optional<u32> b_code = second.next();
    if (a_code != b_code) return a_code < b_code ? -1 : 1;
    if (!a_code) return 0;
  }
}
