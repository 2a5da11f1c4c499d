#include "nls/charset/conversion/ordinary_runs.h"

#include <emmintrin.h>

#include <array>
#include <tuple>

namespace vornik::nls {
namespace {

// ---- How a side stores ASCII characters ----

constexpr u64 kBlock = sizeof(__m128i);

__m128i load_block(const u8* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
void store_block(u8* at, __m128i block) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), block); }

struct InBytes {
  static constexpr u64 kSize = 1;
  static u32 get(const u8* at) { return *at; }
  static void put(u8* at, u32 ascii) { *at = static_cast<u8>(ascii); }

  /** The next kBlock characters, a byte each; bit 7 marks those that are not ASCII. */
  static __m128i get_block(const u8* at) { return load_block(at); }
  static void put_block(u8* at, __m128i ascii) { store_block(at, ascii); }
};

template <std::endian kOrder>
struct InUnits {
  static constexpr u64 kSize = 2;
  static u32 get(const u8* at) { return load_unit<kOrder>(at); }
  static void put(u8* at, u32 ascii) { store_unit<kOrder>(at, ascii); }

  static __m128i get_block(const u8* at) { return _mm_packus_epi16(clamped(at), clamped(at + kBlock)); }
  static void put_block(u8* at, __m128i ascii) {
    store_block(at, ordered(_mm_unpacklo_epi8(ascii, _mm_setzero_si128())));
    store_block(at + kBlock, ordered(_mm_unpackhi_epi8(ascii, _mm_setzero_si128())));
  }

 private:
  static __m128i ordered(__m128i units) {
    return kOrder == std::endian::little ? units : _mm_or_si128(_mm_slli_epi16(units, 8), _mm_srli_epi16(units, 8));
  }

  /** Eight units, none above 0xFF: packing would take those from 0x8000 on for negative. */
  static __m128i clamped(const u8* at) {
    const __m128i units = ordered(load_block(at));
    return _mm_sub_epi16(units, _mm_subs_epu16(units, _mm_set1_epi16(0xFF)));
  }
};

/** Copies the ASCII characters among the next `most` and returns how many came before the first other one. */
template <class From, class To>
[[gnu::always_inline]] inline u64 copy_ascii(const u8* source, u8* out, u64 most) {
  u64 count = 0;
  for (; most - count >= kBlock; count += kBlock) {
    const __m128i block = From::get_block(source + count * From::kSize);
    if (_mm_movemask_epi8(block) != 0) break;
    To::put_block(out + count * To::kSize, block);
  }
  for (; count < most; ++count) {
    const u32 value = From::get(source + count * From::kSize);
    if (value >= 0x80) break;
    To::put(out + count * To::kSize, value);
  }
  return count;
}

// ---- The sides. read() and write() answer a length of 0 for what is not ordinary, is cut, or does not fit. ----

struct Decoded {
  u32 length = 0;
  u32 value = 0;
};

constexpr Decoded if_ordinary(u32 length, u32 value) {
  const bool ordinary = value < 0xD800 || (value >= 0xE000 && value < kReplacementCharacter);
  return {ordinary ? length : 0, value};
}

template <std::endian kOrder>
struct Utf16Side {
  using Ascii = InUnits<kOrder>;
  static constexpr u64 kLongest = 2;
  explicit Utf16Side(const lxcsobj&) {}
  static constexpr bool keeps_ascii(const lxcsobj&) { return true; }

  static Decoded read(const u8* s, u64) { return if_ordinary(2, load_unit<kOrder>(s)); }
  static u32 write(u8* out, u64, u32 value) {
    store_unit<kOrder>(out, value);
    return 2;
  }
};

struct Utf8Side {
  using Ascii = InBytes;
  static constexpr u64 kLongest = 3;
  explicit Utf8Side(const lxcsobj&) {}
  static constexpr bool keeps_ascii(const lxcsobj&) { return true; }

  static Decoded read(const u8* s, u64 available) {
    if (s[0] >= 0xE0) {
      if (available < 3 || s[0] >= 0xF0 || (load<u16>(s + 1) & 0xC0C0) != 0x8080) return {};
      const u32 value = utf8::three_byte_bits(s);
      return value < 0x800 ? Decoded{} : if_ordinary(3, value);
    }
    if (s[0] < 0x80) return {1, s[0]};
    return available >= 2 && s[0] >= 0xC2 && utf8::is_trail(s[1]) ? Decoded{2, utf8::decode_two(s)} : Decoded{};
  }

  static u32 write(u8* out, u64 room, u32 value) {
    return room >= 3 || room >= utf8::unit_length(value) ? utf8::encode_unit(out, value) : 0;
  }
};

struct TableSide {
  using Ascii = InBytes;
  static constexpr u64 kLongest = kMaxCodeBytes;
  static constexpr bool keeps_ascii(const lxcsobj& cs) { return has(cs, LXCS_FLAG_ASCII_COMPATIBLE); }
};

class SingleByteSide : public TableSide {
 public:
  explicit SingleByteSide(const lxcsobj& cs) : values_(cs.to_unicode), encoder_(cs) {}

  Decoded read(const u8* s, u64) const { return if_ordinary(1, values_[s[0]]); }

  u32 write(u8* out, u64, u32 value) const {
    const u8 byte = encoder_.byte_of(value);
    if (encoder_.is_replacement(byte, value)) return 0;
    *out = byte;
    return 1;
  }

 private:
  const u16* values_;
  SingleByteEncoder encoder_;
};

/** The matrix of GB18030 has no column for the digit that marks a four-byte character, which thus is not ordinary. */
class MatrixSide : public TableSide {
 public:
  explicit MatrixSide(const lxcsobj& cs) : set_(cs), matrix_(cs) {}

  Decoded read(const u8* s, u64 available) const {
    // Constant lengths let the processor go on to the next character before the tables have answered.
    const u32 length = class_length(set_, s[0]);
    if (length == 2 && available >= 2) [[likely]] return if_ordinary(2, matrix_.at(s[0], s[1]));
    return length == 1 ? if_ordinary(1, set_.to_unicode[s[0]]) : Decoded{};
  }

 private:
  const lxcsobj& set_;
  DecodeMatrix matrix_;
};

class TrieSide : public TableSide {
 public:
  explicit TrieSide(const lxcsobj& cs) : set_(cs), trie_(cs) {}

  Decoded read(const u8* s, u64 available) const {
    const u32 length = class_length(set_, s[0]);
    if (length == 2 && available >= 2) [[likely]] return if_ordinary(2, trie_.at(s, 2));
    if (length > available) return {};
    return if_ordinary(length, length == 1 ? set_.to_unicode[s[0]] : trie_.at(s, length));
  }

 private:
  const lxcsobj& set_;
  DecodeTrie trie_;
};

/** Both of these are written through their pages. */
class PageSide : public TableSide {
 public:
  explicit PageSide(const lxcsobj& cs) : pages_(plane_pages(cs, 0)) {}

  u32 write(u8* out, u64 room, u32 value) const {
    return pages_ != nullptr && room >= kMaxCodeBytes ? encode_by_pages(pages_, static_cast<u16>(value), out) : 0;
  }

 private:
  const u8* pages_;
};

// ---- The loop, for every pair of sides ----

template <class From, class To>
[[gnu::flatten]] Run convert_run(const lxcsobj& from_set, const u8* source, u64 size, const lxcsobj& to_set, u8* out,
                                 u64 room) {
  using Get = typename From::Ascii;
  using Put = typename To::Ascii;
  const From from(from_set);
  const To to(to_set);
  const bool copies_ascii = From::keeps_ascii(from_set) && To::keeps_ascii(to_set);
  const auto at_ascii = [&](const u8* s) { return copies_ascii && Get::get(s) < 0x80; };
  u64 read = 0;
  u64 written = 0;
  u64 characters = 0;
  const auto convert_one = [&](u64 available, u64 free) {
    const Decoded decoded = from.read(source + read, available);
    if (decoded.length == 0) [[unlikely]] return false;
    const u32 length = to.write(out + written, free, decoded.value);
    if (length == 0) [[unlikely]] return false;
    read += decoded.length;
    written += length;
    ++characters;
    return true;
  };

  while (size - read >= Get::kSize && room - written >= Put::kSize) {
    if (at_ascii(source + read)) {
      const u64 most = std::min((size - read) / Get::kSize, (room - written) / Put::kSize);
      const u64 count = copy_ascii<Get, Put>(source + read, out + written, most);
      read += count * Get::kSize;
      written += count * Put::kSize;
      characters += count;
      continue;
    }
    if (!convert_one(size - read, room - written)) break;
    // So many more are whole and fit, whatever they are.
    const u64 sure = characters + std::min((size - read) / From::kLongest, (room - written) / To::kLongest);
    while (characters < sure && !at_ascii(source + read) && convert_one(From::kLongest, To::kLongest)) {
    }
  }
  return {read, written, characters};
}

Run copy_bytes(const lxcsobj&, const u8* source, u64 size, const lxcsobj&, u8* out, u64 room) {
  const u64 count = std::min(size, room);
  if (count != 0) std::memmove(out, source, count);
  return {count, count, count};
}

using LittleEndianSide = Utf16Side<std::endian::little>;
using BigEndianSide = Utf16Side<std::endian::big>;

enum Side { kLittleEndian, kBigEndian, kUtf8, kSingleByte, kMatrix, kTrie, kNoSide };

template <class From>
constexpr std::array<RunConverter, kNoSide> kConvertersFrom = {
    convert_run<From, LittleEndianSide>, convert_run<From, BigEndianSide>, convert_run<From, Utf8Side>,
    convert_run<From, SingleByteSide>,   convert_run<From, PageSide>,      convert_run<From, PageSide>};

constexpr std::array kConverters = {kConvertersFrom<LittleEndianSide>, kConvertersFrom<BigEndianSide>,
                                    kConvertersFrom<Utf8Side>,         kConvertersFrom<SingleByteSide>,
                                    kConvertersFrom<MatrixSide>,       kConvertersFrom<TrieSide>};

Side side_of(const Encoding& encoding) {
  switch (encoding.codec) {
    case Codec::Utf16Le: return kLittleEndian;
    case Codec::Utf16Be: return kBigEndian;
    case Codec::Utf8:
    case Codec::Al32Utf8: return kUtf8;
    case Codec::Utfe:
    case Codec::None: return kNoSide;
    default: break;
  }
  if (has(*encoding.set, LXCS_FLAG_SHIFT_SENSITIVE | LXCS_FLAG_UTF8_BASED)) return kNoSide;
  if (encoding.codec == Codec::Table && encoding.set->width == 1) return kSingleByte;
  return decodes_by_trie(*encoding.set) ? kTrie : kMatrix;
}

}  // namespace

Run utf8_to_units(const lxcsobj& cs, const u8* source, u64 size, u8* out, u64 room) {
  return convert_run<Utf8Side, Utf16Side<std::endian::native>>(cs, source, size, cs, out, room);
}

Run units_to_utf8(const lxcsobj& cs, const u8* source, u64 size, u8* out, u64 room) {
  return convert_run<Utf16Side<std::endian::native>, Utf8Side>(cs, source, size, cs, out, room);
}

RunConverter ordinary_run_between(const Encoding& from, const Encoding& to) {
  const Side source = side_of(from);
  const Side destination = side_of(to);
  if (source == kNoSide || destination == kNoSide) return nullptr;
  // Within one table set the bytes are kept, which a way through Unicode would not promise.
  if (from.set == to.set && source >= kSingleByte) return source == kSingleByte ? copy_bytes : nullptr;
  return kConverters[source][destination];
}

}  // namespace vornik::nls
