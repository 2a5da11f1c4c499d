/*
 * Converts stretches of ordinary characters between two encodings and stops at the first one that
 * needs other treatment. Each encoding is classed as a Side, and the two sides index constant
 * tables of function pointers, from which road_between() and plain_road() answer. Behind each
 * pointer is a kernel, a byte copy or a RunLoop, which joins the read() of one side to the write()
 * of another and counts what it has done. Table sets are written through their pages or, when the
 * caller passes the block from reverse_codes(), through flattened copies of them.
 */
#include "nls/charset/conversion/ordinary_runs.h"

#include <array>
#include <atomic>
#include <bit>

#include "larch.h"
#include "nls/charset/conversion/character_blocks.h"
#include "nls/env/derived.h"

namespace vornik::nls {
namespace {

using namespace blocks;

// ---- The sides. read() and write() answer a length of 0 for what is not ordinary, is cut, or does not fit. ----

struct Decoded {
  u32 length = 0;
  u32 value = 0;
};

// Refuses the surrogates 0xD800 to 0xDFFF, and kReplacementCharacter with all above it, by turning
// the length to 0. The value is passed on regardless, so callers must test the length.
constexpr Decoded if_ordinary(u32 length, u32 value) {
  const bool ordinary = value < 0xD800 || (value >= 0xE000 && value < kReplacementCharacter);
  return {ordinary ? length : 0, value};
}

template <std::endian kOrder>
struct Utf16Side {
  using Ascii = AsciiUnits<kOrder>;
  // The most bytes an ordinary character takes on this side. RunLoop divides by it to learn how
  // many characters are sure to be whole and to fit, so it must never be too small.
  static constexpr u64 kLongest = 2;
  explicit Utf16Side(const lxcsobj&) {}
  static constexpr bool keeps_ascii(const lxcsobj&) { return true; }

  static Decoded read(const u8* s, u64) { return if_ordinary(2, load_unit<kOrder>(s)); }
  // The room is not tested here: RunLoop::convert() goes on only while Put::kSize bytes are free.
  static u32 write(u8* out, u64, u32 value) {
    store_unit<kOrder>(out, value);
    return 2;
  }

  static __m128i load_quad(const u8* s) { return load_unit_quad<kOrder>(s); }
  static void store_quad(u8* out, __m128i values) { store_unit_quad<kOrder>(out, values); }
};

struct Utf8Side {
  using Ascii = AsciiBytes;
  // Four-byte characters are not ordinary, so three bytes are the most.
  static constexpr u64 kLongest = 3;
  explicit Utf8Side(const lxcsobj&) {}
  static constexpr bool keeps_ascii(const lxcsobj&) { return true; }

  static Decoded read(const u8* s, u64 available) {
    if (s[0] >= 0xE0) {
      // Tests both trail bytes with one load; the mask is the same in both halves, so byte order
      // does not matter. For E3 81 82 the masked value is 0x8080.
      if (available < 3 || s[0] >= 0xF0 || (load<u16>(s + 1) & 0xC0C0) != 0x8080) return {};
      const u32 value = utf8::three_byte_bits(s);
      // A value below 0x800 here is an overlong spelling, such as E0 80 80. Surrogates, such as ED
      // A0 80, are left to if_ordinary().
      return value < 0x800 ? Decoded{} : if_ordinary(3, value);
    }
    // Reached when the other side does not keep ASCII; otherwise RunLoop copies these bytes
    // without asking.
    if (s[0] < 0x80) return {1, s[0]};
    // The leads 0xC0 and 0xC1 could only begin overlong spellings, so the valid ones start at
    // 0xC2.
    return available >= 2 && s[0] >= 0xC2 && utf8::is_trail(s[1]) ? Decoded{2, utf8::decode_two(s)} : Decoded{};
  }

  static u32 write(u8* out, u64 room, u32 value) {
    // With three bytes free anything ordinary fits and the length need not be worked out. With two
    // free, 0x3042 needs three and is refused.
    return room >= 3 || room >= utf8::unit_length(value) ? utf8::encode_unit(out, value) : 0;
  }

  static __m128i load_quad(const u8* s) { return load_utf8_quad(s); }
  static void store_quad(u8* out, __m128i values) { store_utf8_quad(out, values); }
};

struct TableSide {
  using Ascii = AsciiBytes;
  static constexpr u64 kLongest = kMaxCodeBytes;
  // Without the flag, bytes below 0x80 go through the tables like all others.
  static constexpr bool keeps_ascii(const lxcsobj& cs) { return has(cs, LXCS_FLAG_ASCII_COMPATIBLE); }
};

class SingleByteSide : public TableSide {
 public:
  explicit SingleByteSide(const lxcsobj& cs) : values_(cs.to_unicode), encoder_(cs) {}

  Decoded read(const u8* s, u64) const { return if_ordinary(1, values_[s[0]]); }

  u32 write(u8* out, u64, u32 value) const {
    const u8 byte = encoder_.byte_of(value);
    // A byte that only stands in for a value the set lacks ends the run, so no replacement is ever
    // made here unnoticed.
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
    if (length == 2 && available >= 2) [[likely]] {
      return if_ordinary(2, matrix_.at(s[0], s[1]));
    }
    // A two-byte code cut off by the end of the input also lands here and is answered with length
    // 0.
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
    if (length == 2 && available >= 2) [[likely]] {
      return if_ordinary(2, trie_.at(s, 2));
    }
    // Must come before the lookup, which would otherwise be given bytes beyond the input.
    if (length > available) return {};
    return if_ordinary(length, length == 1 ? set_.to_unicode[s[0]] : trie_.at(s, length));
  }

 private:
  const lxcsobj& set_;
  DecodeTrie trie_;
};

/**
 * Both of these are written through their pages. With kCounts the processor counts the bits of a bitmap page, which it
 * does only in the loops made for processors that have the instruction.
 */
template <bool kCounts>
class PageSide : public TableSide {
 public:
  explicit PageSide(const lxcsobj& cs) : pages_(plane_pages(cs, 0)) {}

  u32 write(u8* out, u64 room, u32 value) const {
    // A set without pages refuses every value, so the run ends at its first character that is not
    // copied as ASCII.
    if (pages_ == nullptr) return 0;
    const PageEntry& page = page_entry(pages_, static_cast<u16>(value));
    if (page.flags == 0) return 0;
    const u8* entries = pages_ + page.offset;
    u32 index = value & 0xFF;
    // A bitmap page stores entries only for the low bytes it has, so the index becomes the number
    // of bits set before it. For low byte 9 the test reads bit 1 of byte 1; if bits 0, 3 and 9 are
    // set, the entry is number 2, behind the bitmap.
    if ((page.flags & PageEntry::kBitmap) != 0) {
      if ((entries[index / 8] >> index % 8 & 1) == 0) return 0;
      index = kCounts ? counted_bits_before(entries, index) : bits_before(entries, index);
      entries += kPageBitmapBytes;
    }
    const u32 size = page.flags & PageEntry::kEntryBytes;
    if (size != 2 || (page.flags & PageEntry::kFourByte) != 0) {
      return write_longer(page, entries + index * size, out, room);
    }
    return write_two_bytes(entries + 2 * index, out, room);
  }

 protected:
  /** A whole code at once: two bytes, or one behind a zero. */
  static u32 write_two_bytes(const u8* entry, u8* out, u64 room) {
    // The entry 00 41 is written as the single byte 41.
    if (entry[0] == 0) {
      out[0] = entry[1];
      return 1;
    }
    // Comes after the one-byte case, which fits in the last byte of the room.
    if (room < 2) return 0;
    // Copies the entry in memory order, so the code's first byte stays first and no swap is
    // needed.
    store<u16>(out, load<u16>(entry));
    return 2;
  }

 private:
  /** Near the end of the room the code is spelled aside first, as only the entry tells its length. */
  static u32 write_longer(const PageEntry& page, const u8* entry, u8* out, u64 room) {
    if (room >= kMaxCodeBytes) return write_page_entry(page, entry, out);
    u8 code[kMaxCodeBytes];
    const u32 length = write_page_entry(page, entry, code);
    // Nothing has reached the output yet, so a code that is too long leaves it untouched.
    if (length > room) return 0;
    std::memcpy(out, code, length);
    return length;
  }

  static u32 counted_bits_before(const u8* bitmap, u32 count) {
    // Counts whole words plus the low bits of the word that holds the index. For 70 that is all of
    // word 0 and the lowest 6 bits of word 1. The index is at most 255, so the partial word is at
    // most word 3 and stays within the bitmap; at a multiple of 64 its mask is 0.
    const u32 whole_words = count / 64;
    u32 bits =
        static_cast<u32>(std::popcount(load<u64>(bitmap + sizeof(u64) * whole_words) & ((u64{1} << count % 64) - 1)));
    for (u32 word = 0; word < whole_words; ++word) bits += std::popcount(load<u64>(bitmap + sizeof(u64) * word));
    return bits;
  }

  const u8* pages_;
};

}  // namespace

/** The head, then the pages: 256 raw entries each, kUnmapped where a low byte has none. */
struct ReverseCodes : DerivedBlock {
  static constexpr DerivedKind kKind = DerivedKind::ReverseCodes;
  // Doubles as a mark, so a page with a real entry of 0xFFFF cannot be flattened; flatten()
  // refuses it.
  static constexpr u16 kUnmapped = 0xFFFF;
  u32 pages[kByteValues];  // from the start of the block; 0 where the set's own page is to be read
};

namespace {

/** Whether a page is of two-byte entries, which a flat page can hold. */
bool flattens(const PageEntry& page) {
  // Pages with longer entries or four-byte codes stay with PageSide, which can spell them.
  return page.flags != 0 && (page.flags & PageEntry::kEntryBytes) == 2 && (page.flags & PageEntry::kFourByte) == 0;
}

/** Fills a flat page; false when an entry reads as the mark. */
bool flatten(const u8* pages, const PageEntry& page, u16* codes) {
  const u8* entries = pages + page.offset;
  const bool bitmap = (page.flags & PageEntry::kBitmap) != 0;
  for (u32 low = 0; low < kByteValues; ++low) {
    codes[low] = ReverseCodes::kUnmapped;
    if (bitmap && (entries[low / 8] >> low % 8 & 1) == 0) continue;
    const u32 index = bitmap ? bits_before(entries, low) : low;
    // Loaded raw, in the byte order of the page, so that write_two_bytes() can treat flat and
    // original entries alike. In a bitmap page the entries begin behind the bitmap.
    codes[low] = load<u16>(entries + (bitmap ? kPageBitmapBytes : 0) + 2 * index);
    // The page is left half filled; the caller then does not record its offset, so nobody reads
    // it.
    if (codes[low] == ReverseCodes::kUnmapped) return false;
  }
  return true;
}

ReverseCodes* make_reverse_codes(const lxcsobj& cs) {
  const u8* pages = plane_pages(cs, 0);
  if (pages == nullptr) return nullptr;
  // A set with no page to flatten still gets its block, which sends every value to the set's pages.
  u32 flat = 0;
  // Counts first, so that the block can be allocated at its final size: three such pages add 3 *
  // 512 = 1536 bytes to the head.
  for (u32 high = 0; high < kByteValues; ++high) flat += flattens(page_entry(pages, high << 8)) ? 1 : 0;
  constexpr u32 kPageBytes = kByteValues * sizeof(u16);
  auto* codes = new_derived<ReverseCodes>(0, sizeof(ReverseCodes) + u64{flat} * kPageBytes);
  if (codes == nullptr) return nullptr;
  // The first page lies behind the head, so no flat page has offset 0, and 0 is free to mean that
  // there is none.
  u32 offset = sizeof(ReverseCodes);
  for (u32 high = 0; high < kByteValues; ++high) {
    const PageEntry& page = page_entry(pages, high << 8);
    // Empty pages are passed over too; their values go to PageSide::write(), which refuses them.
    if (!flattens(page)) continue;
    if (flatten(pages, page, reinterpret_cast<u16*>(reinterpret_cast<u8*>(codes) + offset)))
      codes->pages[high] = offset;
    // Moves on even when flatten() refused the page. Its space was counted above, so the later
    // offsets still lie within the block.
    offset += kPageBytes;
  }
  return codes;
}

/** Through the flat pages, and the set's own pages where there is none. */
template <bool kCounts>
class FlatPageSide : public PageSide<kCounts> {
 public:
  FlatPageSide(const lxcsobj& cs, const ReverseCodes& codes)
      : PageSide<kCounts>(cs), base_(reinterpret_cast<const u8*>(&codes)), pages_(codes.pages) {}

  u32 write(u8* out, u64 room, u32 value) const {
    const u32 offset = pages_[value >> 8 & 0xFF];
    // No flat page for this high byte: either it is empty, or its entries do not suit the flat
    // form.
    if (offset == 0) return PageSide<kCounts>::write(out, room, value);
    // For 0x3042 the page is number 0x30 and the entry lies 0x84 bytes into it.
    const u8* entry = base_ + offset + 2 * (value & 0xFF);
    if (load<u16>(entry) == ReverseCodes::kUnmapped) return 0;
    return PageSide<kCounts>::write_two_bytes(entry, out, room);
  }

 private:
  const u8* base_;
  const u32* pages_;
};

// ---- The loop, for every pair of sides ----

template <class From, class To>
class RunLoop {
 public:
  RunLoop(const lxcsobj& from, const u8* source, const lxcsobj& to, u8* out) : RunLoop(from, source, to, To(to), out) {}

  // Takes a finished side, for those such as FlatPageSide that need more than the set to be built.
  RunLoop(const lxcsobj& from, const u8* source, const lxcsobj& to, To side, u8* out)
      : from_(from),
        to_(side),
        copies_ascii_(From::keeps_ascii(from) && To::keeps_ascii(to)),
        source_(source),
        out_(out) {}

  Run convert(u64 size, u64 room) {
    // Tests for the smallest character on each side only; whether a longer one is whole and fits
    // is left to convert_one().
    while (size - done_.read >= Get::kSize && room - done_.written >= Put::kSize) {
      const u64 available = size - done_.read;
      const u64 free = room - done_.written;
      if (at_ascii()) {
        // Counts in characters, as the two sides may differ in width: 5 available and room for 3
        // allow 3.
        const u64 count = copy_ascii<Get, Put>(source(), out(), std::min(available / Get::kSize, free / Put::kSize));
        advance(count * Get::kSize, count * Put::kSize, count);
      } else if (!convert_one(available, free)) {
        // One checked character has gone through and more than ASCII follows, so a stretch without
        // length tests is tried. Near either end the count below may be 0; then the outer loop
        // goes on one character at a time.
        break;
      } else if (size - done_.read >= From::kLongest && !at_ascii()) {
        // From UTF-8 with 100 bytes left into UTF-16 with 60 bytes free, min(100 / 3, 60 / 2)
        // makes 30 characters sure.
        convert_unchecked(std::min((size - done_.read) / From::kLongest, (room - done_.written) / To::kLongest));
      }
    }
    return done_;
  }

 private:
  using Get = typename From::Ascii;
  using Put = typename To::Ascii;

  const u8* source() const { return source_ + done_.read; }
  u8* out() const { return out_ + done_.written; }
  // Reads a unit without a bounds test, so callers must know that one is left.
  bool at_ascii() const { return copies_ascii_ && Get::get(source()) < 0x80; }

  void advance(u64 read, u64 written, u64 characters) {
    done_ = {done_.read + read, done_.written + written, done_.characters + characters};
  }

  // Advances only when both sides have succeeded, so done_ always lies between characters. A
  // refusal leaves it where the general loop has to take over.
  bool convert_one(u64 available, u64 free) {
    const Decoded decoded = from_.read(source(), available);
    if (decoded.length == 0) [[unlikely]] {
      return false;
    }
    const u32 length = to_.write(out(), free, decoded.value);
    if (length == 0) [[unlikely]] {
      return false;
    }
    advance(decoded.length, length, 1);
    return true;
  }

  /** Goes on up to the next ASCII character among `sure` ones that are whole and fit, whatever they are. */
  void convert_unchecked(u64 sure) {
    const u64 end = done_.characters + sure;
    // Only sides that both have quads take this path; for any pair with a table side it is not
    // compiled at all.
    if constexpr (requires { To::store_quad(out(), From::load_quad(source())); }) {
      while (end - done_.characters >= kQuad) {
        const __m128i values = From::load_quad(source());
        // The step below counts the longest length for each character on both sides, so it relies
        // on this test to turn away a group with shorter ones. Such a group falls to the single
        // loop.
        if (!is_ordinary_quad(values)) break;
        To::store_quad(out(), values);
        advance(kQuad * From::kLongest, kQuad * To::kLongest, kQuad);
      }
    }
    // The count is tested before at_ascii() looks at the source, which might have ended. The
    // longest lengths are passed as constants, true for each of the sure characters, so that the
    // sides' own length tests can fold away.
    while (done_.characters < end && !at_ascii() && convert_one(From::kLongest, To::kLongest)) {
    }
  }

  const From from_;
  const To to_;
  // Both sides must keep ASCII: a plain copy would be wrong if either gave these bytes another
  // meaning.
  const bool copies_ascii_;
  const u8* source_;
  u8* out_;
  Run done_;
};

template <class From, class To>
[[gnu::flatten]] Run convert_run(const lxcsobj& from, const u8* source, u64 size, const lxcsobj& to, u8* out,
                                 u64 room) {
  return RunLoop<From, To>(from, source, to, out).convert(size, room);
}

/** The same, for processors that count bits; the whole loop is compiled for them, and for nothing else. */
template <class From, class To>
[[gnu::target("popcnt"), gnu::flatten]] Run convert_run_counting(const lxcsobj& from, const u8* source, u64 size,
                                                                 const lxcsobj& to, u8* out, u64 room) {
  return RunLoop<From, To>(from, source, to, out).convert(size, room);
}

template <class From, bool kCounts>
Run convert_flat_run(const lxcsobj& from, const u8* source, u64 size, const lxcsobj& to, const ReverseCodes& codes,
                     u8* out, u64 room) {
  // The side is built here because it needs the codes as well as the set.
  return RunLoop<From, FlatPageSide<kCounts>>(from, source, to, FlatPageSide<kCounts>(to, codes), out)
      .convert(size, room);
}

template <class From>
[[gnu::flatten]] Run convert_flat(const lxcsobj& from, const u8* source, u64 size, const lxcsobj& to,
                                  const ReverseCodes& codes, u8* out, u64 room) {
  return convert_flat_run<From, false>(from, source, size, to, codes, out, room);
}

template <class From>
[[gnu::target("popcnt"), gnu::flatten]] Run convert_flat_counting(const lxcsobj& from, const u8* source, u64 size,
                                                                  const lxcsobj& to, const ReverseCodes& codes, u8* out,
                                                                  u64 room) {
  // The shared body has no target of its own; it gains the instruction by being inlined here,
  // which flatten asks for.
  return convert_flat_run<From, true>(from, source, size, to, codes, out, room);
}

bool counts_bits() {
  // -1 means not asked yet. Relaxed order is enough: threads that race here ask the same question,
  // store the same answer, and publish nothing else with it.
  constinit static std::atomic<i32> known{-1};
  i32 answer = known.load(std::memory_order_relaxed);
  if (answer < 0) {
    larch_qres result{};
    // A failed query or an answer of another kind counts as no, which leads to the loops that run
    // anywhere.
    answer = larch_query(LARCH_POPCNT, &result) == 0 && result.kind == LARCH_KIND_BOOLEAN && result.value == 1 ? 1 : 0;
    known.store(answer, std::memory_order_relaxed);
  }
  return answer == 1;
}

template <std::endian kOrder>
Run utf8_to_ordered_units(const lxcsobj& from, const u8* source, u64 size, const lxcsobj&, u8* out, u64 room) {
  // The last argument is true for AL32UTF8 alone, so with UTF8 a four-byte sequence is not taken
  // as a character.
  return kernels::chosen().to_units<kOrder>()(source, size, out, room, has_four_byte_characters(from));
}

template <std::endian kOrder, bool kPairs>
Run ordered_units_to_utf8(const lxcsobj&, const u8* source, u64 size, const lxcsobj& to, u8* out, u64 room) {
  // Two conditions must hold for halves to be joined: the caller reads them as pairs, and the
  // destination has four-byte characters.
  return kernels::chosen().from_units<kOrder>()(source, size, out, room, kPairs && has_four_byte_characters(to));
}

Run copy_bytes(const lxcsobj&, const u8* source, u64 size, const lxcsobj&, u8* out, u64 room) {
  const u64 count = std::min(size, room);
  // The buffers may overlap, hence memmove; an empty run does not touch the pointers.
  if (count != 0) std::memmove(out, source, count);
  // Serves single-byte sets only, where bytes and characters are the same count.
  return {count, count, count};
}

using LittleEndianSide = Utf16Side<std::endian::little>;
using BigEndianSide = Utf16Side<std::endian::big>;

// The order matters. The values index the converter arrays, kNoSide is also their size, and
// comparisons rely on the table sides coming last, with the two written through pages behind
// kSingleByte.
enum Side { kLittleEndian, kBigEndian, kUtf8, kSingleByte, kMatrix, kTrie, kNoSide };

// One entry for each destination, in the order of Side. The matrix and trie sides differ only in
// reading, so both are written through PageSide.
template <class From>
constexpr std::array<RunConverter, kNoSide> kConvertersFrom = {
    convert_run<From, LittleEndianSide>, convert_run<From, BigEndianSide>,   convert_run<From, Utf8Side>,
    convert_run<From, SingleByteSide>,   convert_run<From, PageSide<false>>, convert_run<From, PageSide<false>>};

/** Into the table sets that are written through pages, for processors that count bits. */
constexpr std::array kCountingConvertersToPages = {
    convert_run_counting<LittleEndianSide, PageSide<true>>, convert_run_counting<BigEndianSide, PageSide<true>>,
    convert_run_counting<Utf8Side, PageSide<true>>,         convert_run_counting<SingleByteSide, PageSide<true>>,
    convert_run_counting<MatrixSide, PageSide<true>>,       convert_run_counting<TrieSide, PageSide<true>>};

/** Into the table sets through their ReverseCodes, for processors that count bits and for the others. */
constexpr std::array kFlatConvertersCounting = {
    convert_flat_counting<LittleEndianSide>, convert_flat_counting<BigEndianSide>, convert_flat_counting<Utf8Side>,
    convert_flat_counting<SingleByteSide>,   convert_flat_counting<MatrixSide>,    convert_flat_counting<TrieSide>};
constexpr std::array kFlatConverters = {convert_flat<LittleEndianSide>, convert_flat<BigEndianSide>,
                                        convert_flat<Utf8Side>,         convert_flat<SingleByteSide>,
                                        convert_flat<MatrixSide>,       convert_flat<TrieSide>};

/** Between UTF-8 and units, the kernels. */
template <class From>
constexpr auto with_kernels(std::array<RunConverter, kNoSide> converters, RunConverter to_little, RunConverter to_big,
                            RunConverter to_utf8) {
  // A UTF-8 source replaces its two unit destinations, a unit source its UTF-8 one. The arguments
  // for the other branch are ignored, which is why the callers can pass nullptr for them.
  if constexpr (std::is_same_v<From, Utf8Side>) {
    converters[kLittleEndian] = to_little;
    converters[kBigEndian] = to_big;
  } else {
    converters[kUtf8] = to_utf8;
  }
  return converters;
}

// Indexed by source, then by destination, so the rows must follow the order of Side.
constexpr std::array kConverters = {
    with_kernels<LittleEndianSide>(kConvertersFrom<LittleEndianSide>, nullptr, nullptr,
                                   ordered_units_to_utf8<std::endian::little, false>),
    with_kernels<BigEndianSide>(kConvertersFrom<BigEndianSide>, nullptr, nullptr,
                                ordered_units_to_utf8<std::endian::big, false>),
    with_kernels<Utf8Side>(kConvertersFrom<Utf8Side>, utf8_to_ordered_units<std::endian::little>,
                           utf8_to_ordered_units<std::endian::big>, nullptr),
    kConvertersFrom<SingleByteSide>,
    kConvertersFrom<MatrixSide>,
    kConvertersFrom<TrieSide>};

Side side_of(Codec codec, const lxcsobj& cs) {
  switch (codec) {
    case Codec::Utf16Le: return kLittleEndian;
    case Codec::Utf16Be: return kBigEndian;
    case Codec::Utf8:
    case Codec::Al32Utf8: return kUtf8;
    case Codec::Utfe:
    case Codec::None: return kNoSide;
    default: break;
  }
  // The sides keep no state from one character to the next, so a set caught here gets no loop.
  if (has(cs, LXCS_FLAG_SHIFT_SENSITIVE | LXCS_FLAG_UTF8_BASED)) return kNoSide;
  if (codec == Codec::Table && cs.width == 1) return kSingleByte;
  return decodes_by_trie(cs) ? kTrie : kMatrix;
}

PlainRoad road_of(Side source, Side destination) {
  // Destinations before kMatrix are not written through pages, so their flat converter stays null.
  if (destination < kMatrix) return {kConverters[source][destination]};
  // Asked only here, as the other destinations count no bits.
  return counts_bits() ? PlainRoad{kCountingConvertersToPages[source], kFlatConvertersCounting[source]}
                       : PlainRoad{kConverters[source][destination], kFlatConverters[source]};
}

/**
 * The side of a set that lxgcnvb converts through a run first: UTF-8, GB18030 or a table set without shift states and
 * escape sequences. As side_of() answers, in fewer steps.
 */
[[gnu::always_inline]] inline Side plain_side(const lxcsobj& cs) {
  switch (cs.id) {
    case LXCS_ID_AL32UTF8:
    case LXCS_ID_UTF8: return kUtf8;
    case LXCS_ID_GB18030:
      return has(cs, LXCS_FLAG_SHIFT_SENSITIVE | LXCS_FLAG_UTF8_BASED) ? kNoSide
             : decodes_by_trie(cs)                                     ? kTrie
                                                                       : kMatrix;
    case LXCS_ID_AL16UTF16:
    case LXCS_ID_AL16UTF16LE:
    case LXCS_ID_UTFE:
    case LXCS_ID_NATIVE_UTF16:
    case LXCS_ID_REPERTOIRE_INDEX:
    case LXCS_ID_ISO2022JP_FULLKANA:
    case LXCS_ID_ISO2022JP_HALFKANA: return kNoSide;
    default: break;
  }
  // Composite sets are turned away here as well, which side_of() does not test for.
  if (has(cs, LXCS_FLAG_COMPOSITE | LXCS_FLAG_SHIFT_SENSITIVE | LXCS_FLAG_UTF8_BASED)) return kNoSide;
  // A set of width 1 with supplementary characters is not bound to one byte per character, so it
  // is read through the trie or the matrix.
  if (cs.width == 1 && !has(cs, LXCS_FLAG_SUPPLEMENTARY)) return kSingleByte;
  return decodes_by_trie(cs) ? kTrie : kMatrix;
}

}  // namespace

PlainRoad road_between(const Encoding& from, const Encoding& to, bool pairs) {
  const Side source = side_of(from.codec, *from.set);
  const Side destination = side_of(to.codec, *to.set);
  // An empty road tells the caller to use the general loop alone.
  if (source == kNoSide || destination == kNoSide) return {};
  // Joining halves matters only from units to UTF-8; for other destinations the flag changes
  // nothing, and halves end the run.
  if (pairs && destination == kUtf8) {
    if (source == kLittleEndian) return {ordered_units_to_utf8<std::endian::little, true>};
    if (source == kBigEndian) return {ordered_units_to_utf8<std::endian::big, true>};
  }
  // Within one table set the bytes are kept, which a way through Unicode would not promise.
  if (from.set == to.set && source >= kSingleByte) return {source == kSingleByte ? copy_bytes : nullptr};
  return road_of(source, destination);
}

RunConverter ordinary_run_between(const Encoding& from, const Encoding& to, bool pairs) {
  return road_between(from, to, pairs).run;
}

PlainRoad plain_road(const lxcsobj& from, const lxcsobj& to) {
  // Sets are compared by address, so this catches one and the same object, not two with equal
  // contents.
  if (&from == &to) return {};
  const Side source = plain_side(from);
  const Side destination = plain_side(to);
  if (source == kNoSide || destination == kNoSide) return {};
  return road_of(source, destination);
}

const ReverseCodes* reverse_codes(const lxcsobj& cs, lxglo* glo) {
  // A table that a host made keeps no derived blocks.
  if (!has_table(glo) || (boot_of(glo).origin & kBootAnnexed) == 0) return nullptr;
  u32 not_found = 0;
  // The lookup goes by id, which different sets may share. The address comparison that follows
  // keeps the codes of one from being used for another.
  const u16 index = lxpe2i(cs.id, table_of(glo), LX_OBJECT_CHARSET, &not_found, 0);
  // A set that the caller built, or another table's, has no block here.
  if (not_found != 0 || loaded_object(index, glo) != &cs) return nullptr;
  // The block is kept under the set's index and built only when it is missing. The builder gives
  // null for a set without pages or when allocation fails.
  return derived<ReverseCodes>(glo, index, 0, [&] { return make_reverse_codes(cs); });
}

}  // namespace vornik::nls
