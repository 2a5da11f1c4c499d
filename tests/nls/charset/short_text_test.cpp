// The plain loops for short texts convert what the portable kernel converts, into the same bytes, and stop where it
// stops: on random and hostile text, in every size and every room, reading and writing nothing beyond either.

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>

#include "nls/charset/conversion/short_text.h"
#include "tests/support/guarded_buffer.h"

namespace vornik::test {
namespace {

// Runs the loops for short texts and the portable kernels over the same random input and compares
// their counts and bytes. The test draws a text, check cuts it to every size and then gives it
// every room, and run makes one conversion between two guarded buffers. Both buffers are used
// again by the next run, so a result carries its own copy of the bytes. The kernels compared are
// the little-endian ones, which agree with the loops only on a machine of that order.
static_assert(std::endian::native == std::endian::little, "the loops write units in the machine's order");

struct Converted {
  nls::Run done;
  std::string bytes;

  // Compares the counts as well as the bytes, so two conversions that write the same but stop at
  // different places in the source are unequal.
  bool operator==(const Converted& other) const {
    return done.read == other.done.read && done.written == other.done.written &&
           done.characters == other.done.characters && done.pairs == other.done.pairs && bytes == other.bytes;
  }
  friend std::ostream& operator<<(std::ostream& stream, const Converted& converted) {
    return stream << "read " << converted.done.read << ", written " << converted.done.written << ", characters "
                  << converted.done.characters << ", pairs " << converted.done.pairs << ": "
                  << testing::PrintToString(converted.bytes);
  }
};

class ShortText : public testing::Test {
 protected:
  // The limit must not be zero, since it divides.
  size_t below(size_t limit) { return random_() % limit; }

  std::string utf8_text() {
    // Malformed pieces lie beside valid ones: E0 9F BF is an overlong U+07FF, ED A0 80 spells a
    // surrogate, and F4 90 80 80 lies past U+10FFFF. Cut pieces may join what follows: E4 B8 and
    // then 80 make a whole U+4E00. The NUL needs the counted constructor, because a literal would
    // end at it.
    static const std::string kPieces[] = {"words ",
                                          "été ",
                                          "Москва ",
                                          "日本語",
                                          "😀",
                                          "ok 👍",
                                          "\xF4\x8F\xBF\xBF",
                                          "\xEF\xBF\xBD",
                                          "\xEF\xBF\xBF",
                                          "\xEF\xBF\xBC",
                                          "\xED\xA0\x80",
                                          "\xE0\x9F\xBF",
                                          "\xC1\xBF",
                                          "\xF0\x8F\xBF\xBF",
                                          "\xF4\x90\x80\x80",
                                          "\xF9\x80\x80\x80",
                                          "\x80",
                                          "\xE4\xB8",
                                          "\xF0\x9F\x98",
                                          "\xFF",
                                          std::string(1, '\0')};
    std::string text;
    for (size_t pieces = below(10); pieces-- > 0;) text += kPieces[below(std::size(kPieces))];
    return text;
  }

  std::string units_text() {
    // The units stand at the edges of UTF-8's lengths and of the surrogates. Drawn at random, D800
    // before DC00 makes a pair, and either may also stand alone.
    static const u16 kUnits[] = {'a',    0x7F,   0x80,   0x7FF,  0x800,  0x4E00, 0xD7FF, 0xD800, 0xDBFF,
                                 0xDC00, 0xDFFF, 0xE000, 0xFFFC, 0xFFFD, 0xFFFF, 0x0416, 0x3042};
    std::string text;
    for (size_t units = below(24); units-- > 0;) {
      const u16 unit = kUnits[below(std::size(kUnits))];
      text.append(reinterpret_cast<const char*>(&unit), sizeof unit);
    }
    // One text in four, on average, gets an odd last byte, half a unit that no conversion can
    // complete.
    if (below(4) == 0) text += 'x';
    return text;
  }

  template <class Loop>
  Converted run(Loop loop, std::string_view text, size_t room, bool pairs) {
    const u8* source = source_.place(text.data(), text.size());
    u8* out = destination_.room(room);
    // The count of bytes written bounds the copy below, so whatever lies past it in the room does
    // not enter the comparison.
    const nls::Run done = loop(source, text.size(), out, room, pairs);
    return {done, std::string(reinterpret_cast<const char*>(out), done.written)};
  }

  /** Every size with ample room, and every room with the whole text, beside the portable kernel. */
  template <class Loop>
  void check(Loop loop, nls::kernels::ToUnits kernel, const std::string& text) {
    SCOPED_TRACE(testing::PrintToString(text));
    // One byte of UTF-8 gives at most one unit of two bytes, and one unit at most three bytes of
    // UTF-8, so twice the text holds either result.
    const size_t ample = 2 * text.size() + 8;
    for (const bool pairs : {false, true}) {
      for (size_t size = 0; size <= text.size(); ++size) {
        const std::string_view part(text.data(), size);
        ASSERT_EQ(run(loop, part, ample, pairs), run(kernel, part, ample, pairs)) << "size " << size;
      }
      // Starts at no room and passes through those that end inside a character, such as two bytes
      // where a pair needs four.
      for (size_t room = 0; room <= ample; ++room) {
        ASSERT_EQ(run(loop, text, room, pairs), run(kernel, text, room, pairs)) << "room " << room;
      }
    }
  }

 private:
  // The longest text is nine pieces of 13 bytes, 117 in all, whose ample room is 242 bytes, far
  // below the 4096 here.
  GuardedBuffer source_{1 << 12};
  GuardedBuffer destination_{1 << 12};
  // The fixed seed draws the same texts in each run, so a failure can be repeated.
  std::mt19937 random_{20261229};
};

TEST_F(ShortText, ConvertsAsTheKernelsDo) {
  for (int round = 0; round < 400; ++round) {
    check(nls::short_text::to_units, nls::kernels::kPortable.to_little_endian, utf8_text());
    check(nls::short_text::from_units, nls::kernels::kPortable.from_little_endian, units_text());
  }
}

}  // namespace
}  // namespace vornik::test
