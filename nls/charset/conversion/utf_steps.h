// The kernels between UTF-8 and UTF-16, written once over a register type R that each processor's file supplies:
//
//   static constexpr u64 kBytes                        the bytes of a register; 0 where there is none
//   static Block load(const u8*)                       kBytes bytes
//   static u64 high_bits(Block)                        bit i set where byte i is 0x80 or above
//   template <endian> static void widen(u8*, Block)    writes the kBytes ASCII bytes as kBytes units
//   template <endian> static bool narrow(const u8*, u8*)  writes kBytes / 2 units as bytes when all are ASCII
//   using WideLanes (optional)                         lanes with the verbs of Lanes16 (utf_lanes.h) over a wider
//                                                      register, which the conversions of whole blocks then take
//
// The steps of sixteen bytes between are the same for every processor that has vector instructions; a vector kernel's
// file includes them first (utf_vector_steps.h). A file includes this between VORNIK_KERNEL_TARGET_BEGIN and
// VORNIK_KERNEL_TARGET_END, after the headers that it needs:
// <immintrin.h>, <algorithm>, <cstring>, "nls/charset/conversion/utf_kernels.h", "nls/charset/conversion/utf_tables.h",
// "nls/charset/utf8.h" and "src/support/bytes.h".
#pragma once

namespace vornik::nls::kernels {

template <class R, std::endian kOrder>
struct UnitOrder {
  static u32 load_unit(const u8* at) {
    const u16 unit = load<u16>(at);
    return kOrder == std::endian::little ? unit : swap_bytes(unit);
  }
  static void store_unit(u8* at, u32 unit) {
    const auto value = static_cast<u16>(unit);
    store<u16>(at, kOrder == std::endian::little ? value : swap_bytes(value));
  }
};

/** One character at a time: the end of every text, and whatever the wide steps leave. */
template <class R, std::endian kOrder>
struct OneByOne : UnitOrder<R, kOrder> {
  using UnitOrder<R, kOrder>::load_unit;
  using UnitOrder<R, kOrder>::store_unit;

  /** False, with nothing done, before a character that is not ordinary, is cut or does not fit. */
  static bool to_units(const u8* s, u64 left, u8* out, u64 free, bool pairs, Run& done) {
    if (left == 0 || free < 2) return false;
    const u32 lead = s[0];
    if (lead < 0x80) {
      store_unit(out, lead);
      done.advance(1, 2, 1);
      return true;
    }
    if (lead < 0xC2) return false;
    if (lead < 0xE0) {
      if (left < 2 || !utf8::is_trail(s[1])) return false;
      store_unit(out, utf8::decode_two(s));
      done.advance(2, 2, 1);
      return true;
    }
    if (lead < 0xF0) {
      if (left < 3 || !utf8::is_trail(s[1]) || !utf8::is_trail(s[2])) return false;
      const u32 value = utf8::three_byte_bits(s);
      if (value < 0x800 || utf16::is_surrogate(value) || value >= kReplacementCharacter) return false;
      store_unit(out, value);
      done.advance(3, 2, 1);
      return true;
    }
    if (!pairs || left < 4 || free < 4) return false;
    const u32 character = utf8::decode_four(s);
    if (character == kReplacementCharacter) return false;
    store_unit(out, character >> 16);
    store_unit(out + 2, character);
    done.advance(4, 4, 1);
    ++done.pairs;
    return true;
  }

  static bool from_units(const u8* s, u64 left, u8* out, u64 free, bool pairs, Run& done) {
    if (left < 2) return false;
    const u32 unit = load_unit(s);
    if (utf16::is_surrogate(unit)) {
      if (!pairs || !utf16::is_high(unit) || left < 4 || free < 4 || !utf16::is_low(load_unit(s + 2))) return false;
      utf8::encode_supplementary(out, utf16::code_point(unit, load_unit(s + 2)));
      done.advance(4, 4, 1);
      ++done.pairs;
      return true;
    }
    if (unit >= kReplacementCharacter || free < utf8::unit_length(unit)) return false;
    done.advance(2, utf8::encode_unit(out, unit), 1);
    return true;
  }
};

/** The vector steps of both directions, which only the files of the vector kernels define (utf_vector_steps.h). */
template <class R, std::endian kOrder>
struct Sixteen;

/** The kernels themselves: the register's own steps over ASCII, sixteen bytes at a time, then one by one. */
template <class R, std::endian kOrder>
struct Transcoder {
  using Step = OneByOne<R, kOrder>;

  /** Below this many bytes, a vector step costs more than the characters one by one. */
  static constexpr u64 kFewestForAStep = 8;

  /** A whole register of ASCII characters, where the register has one. */
  template <bool kToUnits>
  static bool convert_ascii(const u8* s, u64 left, u8* out, u64 free, Run& done) {
    if constexpr (kToUnits) {
      if (left < R::kBytes || free < 2 * R::kBytes) return false;
      const auto block = R::load(s);
      if (R::high_bits(block) != 0) return false;
      R::template widen<kOrder>(out, block);
      done.advance(R::kBytes, 2 * R::kBytes, R::kBytes);
    } else {
      if (left < R::kBytes || free < R::kBytes / 2 || !R::template narrow<kOrder>(s, out)) return false;
      done.advance(R::kBytes, R::kBytes / 2, R::kBytes / 2);
    }
    return true;
  }

  template <bool kToUnits>
  static auto stride_at(const u8* s, u8* out, bool pairs) {
    using Wide = Sixteen<R, kOrder>;
    if constexpr (kToUnits) {
      return Wide::to_units(s, out, pairs);
    } else {
      return Wide::from_units(s, out, pairs);
    }
  }

  /** The last characters, one at a time. */
  template <bool kToUnits, bool kPairs>
  static Run one_by_one(const u8* source, u64 size, u8* out, u64 room, Run done) {
    for (;;) {
      const u8* s = source + done.read;
      u8* at = out + done.written;
      const u64 left = size - done.read;
      const u64 free = room - done.written;
      if (!(kToUnits ? Step::to_units(s, left, at, free, kPairs, done)
                     : Step::from_units(s, left, at, free, kPairs, done)))
        return done;
    }
  }

  /**
   * With pairs a constant, each loop keeps a register free for the text. Without kBlocks, for a text too short for one
   * block, the loop has none of the blocks' constants and frame to set up.
   */
  template <bool kToUnits, bool kPairs, bool kBlocks>
  [[gnu::flatten, gnu::noinline]] static Run convert_with(const u8* source, u64 size, u8* out, u64 room) {
    constexpr bool pairs = kPairs;
    Run done;
    for (;;) {
      const u8* s = source + done.read;
      u8* at = out + done.written;
      const u64 left = size - done.read;
      const u64 free = room - done.written;
      if constexpr (R::kBytes != 0) {
        using Wide = Sixteen<R, kOrder>;
        // No vector step takes so few bytes, and the source only gets shorter. A long text's loop is left without
        // the test, which would cost it more than its last few characters gain.
        if constexpr (!kBlocks) {
          if (left < kFewestForAStep) return one_by_one<kToUnits, pairs>(source, size, out, room, done);
        }
        if constexpr (kBlocks) {
          const u64 before = done.read;
          if constexpr (kToUnits) {
            Wide::to_units_in_blocks(source, size, out, room, pairs, done);
          } else {
            Wide::from_units_in_blocks(source, size, out, room, pairs, done);
          }
          if (done.read != before) continue;
        }
        if (convert_ascii<kToUnits>(s, left, at, free, done)) continue;
        if (left >= Wide::kBytes && free >= Wide::kRoom) {
          const auto stride = stride_at<kToUnits>(s, at, pairs);
          if (stride.read != 0) {
            done.advance(stride.read, stride.written, stride.characters);
            done.pairs += stride.pairs;
            continue;
          }
        } else if (left >= kFewestForAStep && Wide::template step_near_end<kToUnits>(s, left, at, free, pairs, done)) {
          continue;
        }
      }
      const bool stepped =
          kToUnits ? Step::to_units(s, left, at, free, pairs, done) : Step::from_units(s, left, at, free, pairs, done);
      if (!stepped) return done;
    }
  }

  /** The fewest bytes of source in which a block may be converted: below, the blocks are never tried. */
  template <bool kToUnits>
  static constexpr u64 kFewestForBlocks = [] {
    if constexpr (R::kBytes == 0) {
      return ~u64{0};
    } else {
      using Wide = Sixteen<R, kOrder>;
      return kToUnits ? Wide::kBlockBytes + Wide::kBytes : Wide::kUnitBlockBytes;
    }
  }();

  template <bool kToUnits>
  static Run convert(const u8* source, u64 size, u8* out, u64 room, bool pairs) {
    if (size < kFewestForBlocks<kToUnits>) {
      return pairs ? convert_with<kToUnits, true, false>(source, size, out, room)
                   : convert_with<kToUnits, false, false>(source, size, out, room);
    }
    return pairs ? convert_with<kToUnits, true, true>(source, size, out, room)
                 : convert_with<kToUnits, false, true>(source, size, out, room);
  }
};

template <class R>
constexpr Kernels kernels_of() {
  return {Transcoder<R, std::endian::little>::template convert<true>,
          Transcoder<R, std::endian::big>::template convert<true>,
          Transcoder<R, std::endian::little>::template convert<false>,
          Transcoder<R, std::endian::big>::template convert<false>};
}

}  // namespace vornik::nls::kernels
