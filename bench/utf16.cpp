// UTF-8 and UTF-16 through lxgcnv, as drivers convert column values and documents, beside ICU and, where the benchmark
// is built with it, simdutf's validating conversion.

#include <unicode/ustring.h>

#include <bit>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "bench/texts.h"
#include "lxg.h"
#include "lxh.h"
#include "tests/support/nls.h"

#if VORNIK_HAVE_SIMDUTF
#include "simdutf.h"
#endif

namespace vornik::bench {
namespace {

using test::Nls;

/** A text in AL32UTF8 and in a UTF-16 set, each with the room to take the other. */
struct Pair {
  // The members are initialised in the order of their declaration, so text is complete before the
  // two buffers take their sizes from it. UTF-16 never needs more units than UTF-8 has bytes, and
  // a unit never needs more than three bytes in UTF-8. A text of 20 bytes gets 21 units and 68
  // bytes.
  Pair(Nls& runtime, const lxcsobj* set, const Language& language, size_t size)
      : nls(runtime),
        utf8(nls.charset("AL32UTF8")),
        utf16(set),
        text(prose(language, size)),
        units(text.size() + 1),
        back(3 * text.size() + 8) {
    // Has to come before encode, which reads the units and the byte count that this call leaves.
    unit_bytes = decode();
    // Checks once, outside the timing, that the text survives the way there and back with the same
    // length, so no row can time a conversion that stops early.
    if (nls->status != LX_STATUS_OK || encode() != text.size()) throw std::runtime_error("the text does not convert");
  }

  // Sizes are passed in bytes, hence twice the number of units.
  u64 decode() { return lxgcnv(units.data(), utf16, 2 * units.size(), text.data(), utf8, text.size(), nls); }
  u64 encode() { return lxgcnv(back.data(), utf8, back.size(), units.data(), utf16, unit_bytes, nls); }

  // The peers' sides, on the same text and into the same room.
  auto* uchars() { return reinterpret_cast<UChar*>(units.data()); }
  // ICU counts its UTF-16 room in units where lxgcnv counts in bytes. Six Chinese characters make
  // 12 bytes for lxgcnv and a unit_count of 6.
  auto units_room() { return static_cast<i32>(units.size()); }
  auto unit_count() { return static_cast<i32>(unit_bytes / 2); }

  // Held by reference, so the Nls must outlive the pair.
  Nls& nls;
  const lxcsobj* utf8;
  const lxcsobj* utf16;
  std::string text;
  std::vector<char16_t> units;
  std::vector<char> back;
  // Set once by the constructor and then left alone. The encoding rows rely on it, and the
  // decoding rows refill units with the same text, so the order of the rows does not matter.
  u64 unit_bytes = 0;
};

double goal_beside_icu(size_t size) { return size == kShort ? 1.0 : 0; }

// Adds a row for each direction. Both sides write into the buffers of the pair, so neither gains
// from different memory.
void compare_with_icu(const Table& table, Pair& pair, const std::string& set, const Language& language, size_t size) {
  // A short text is converted 256 times a round. The same number goes to the table as its count of
  // operations, which keeps the two in step.
  const size_t times = size == kShort ? kRepeatsOfShort : 1;
  i32 written = 0;
  UErrorCode error = U_ZERO_ERROR;
  table.compare({label("lxgcnv UTF-8 to " + set, language, size), "u_strFromUTF8", goal_beside_icu(size), times},
                repeated(times, [&] { return pair.decode(); }), repeated(times, [&] {
                  return u_strFromUTF8(pair.uchars(), pair.units_room(), &written, pair.text.data(),
                                       static_cast<i32>(pair.text.size()), &error);
                }));
  table.compare({label("lxgcnv " + set + " to UTF-8", language, size), "u_strToUTF8", goal_beside_icu(size), times},
                repeated(times, [&] { return pair.encode(); }), repeated(times, [&] {
                  return u_strToUTF8(pair.back.data(), static_cast<i32>(pair.back.size()), &written, pair.uchars(),
                                     pair.unit_count(), &error);
                }));
}

#if VORNIK_HAVE_SIMDUTF
// The simdutf functions take no output size, so they depend on the room that Pair reserved from
// the length of the text.
void compare_with_simdutf(const Table& table, Pair& pair, const Language& language, size_t size) {
  const size_t times = size == kShort ? kRepeatsOfShort : 1;
  const double goal = size == kShort ? 1.3 : 1.2;
  table.compare({label("lxgcnv UTF-8 to AL16UTF16LE", language, size), "simdutf utf8_to_utf16le", goal, times},
                repeated(times, [&] { return pair.decode(); }), repeated(times, [&] {
                  return simdutf::convert_utf8_to_utf16le(pair.text.data(), pair.text.size(), pair.units.data());
                }));
  table.compare({label("lxgcnv AL16UTF16LE to UTF-8", language, size), "simdutf utf16le_to_utf8", goal, times},
                repeated(times, [&] { return pair.encode(); }), repeated(times, [&] {
                  // The length is given in units, so the byte count is halved.
                  return simdutf::convert_utf16le_to_utf8(pair.units.data(), pair.unit_bytes / 2, pair.back.data());
                }));
}
#endif

}  // namespace

VORNIK_BENCHMARKS(utf16) {
  // ICU writes UTF-16 in the byte order of the machine. On a big-endian one its units would differ
  // from AL16UTF16LE, and the two sides would no longer do the same work.
  static_assert(std::endian::native == std::endian::little, "the peers' UTF-16 is AL16UTF16LE");
  Nls nls;
  const lxcsobj* native = lxhci2h(LXCS_ID_NATIVE_UTF16, nls);
  const lxcsobj* little_endian = lxhci2h(LXCS_ID_AL16UTF16LE, nls);
  for (const size_t size : {kShort, kLong}) {
    for (const Language* language : kScripts) {
      // Building the pair already checks the round trip, so each script is verified at both sizes,
      // whichever rows follow.
      Pair pair(nls, little_endian, *language, size);
      if (size == kShort) compare_with_icu(table, pair, "AL16UTF16LE", *language, size);
#if VORNIK_HAVE_SIMDUTF
      compare_with_simdutf(table, pair, *language, size);
#endif
      if (size == kShort) {
        // Needs a pair of its own, because the units and their byte count come from a conversion
        // into this set.
        Pair into_native(nls, native, *language, size);
        compare_with_icu(table, into_native, "set 1000", *language, size);
      }
    }
  }
}

}  // namespace vornik::bench
