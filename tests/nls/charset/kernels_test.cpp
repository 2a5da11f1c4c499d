// The kernels between UTF-8 and UTF-16, each held to a plain walk with ICU's macros over random and hostile text, in
// every size of source and room, between guard pages.

#include <gtest/gtest.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "nls/charset/conversion/utf_kernels.h"
#include "src/support/vector_kernel.h"
#include "tests/support/guarded_buffer.h"

namespace vornik::test {
namespace {

using nls::Run;
using nls::kernels::Kernels;

struct Converted {
  Run run;
  std::string bytes;

  // Right bytes are not enough: a kernel that miscounts characters or pairs differs from the plain
  // walk as well.
  bool operator==(const Converted& other) const {
    return run.read == other.run.read && run.written == other.run.written && run.characters == other.run.characters &&
           run.pairs == other.run.pairs && bytes == other.bytes;
  }
  friend std::ostream& operator<<(std::ostream& stream, const Converted& converted) {
    return stream << "read " << converted.run.read << ", wrote " << converted.run.written << ", "
                  << converted.run.characters << " characters, " << converted.run.pairs << " pairs, "
                  << testing::PrintToString(converted.bytes);
  }
};

// Tells whether a kernel may convert a character itself or must stop before it. U8_NEXT gives a
// negative value for ill-formed or cut bytes; U+FFFD to U+FFFF stop a kernel although they are
// well formed, and U+FFFC does not. Halves of pairs pass this test, so a caller that reads units
// has to refuse them itself.
bool is_ordinary(UChar32 c, bool pairs) { return c >= 0 && !(c >= 0xFFFD && c <= 0xFFFF) && (c <= 0xFFFF || pairs); }

// Writes 0x4E00 as 4E 00 in big-endian order and as 00 4E in little-endian order, whatever the
// order of the machine.
void put_unit(std::string& out, u16 unit, bool big_endian) {
  out += static_cast<char>(big_endian ? unit >> 8 : unit & 0xFF);
  out += static_cast<char>(big_endian ? unit & 0xFF : unit >> 8);
}

// Reads byte by byte, so `at` needs no alignment, but `at + 1` must lie within the text.
u16 unit_at(std::string_view bytes, size_t at, bool big_endian) {
  const auto first = static_cast<u8>(bytes[at]);
  const auto second = static_cast<u8>(bytes[at + 1]);
  return static_cast<u16>(big_endian ? first << 8 | second : second << 8 | first);
}

/** The ordinary characters from the start that are whole and fit. */
Converted expected_units(std::string_view text, size_t room, bool pairs, bool big_endian) {
  Converted expected;
  const auto* s = reinterpret_cast<const u8*>(text.data());
  for (i32 at = 0; at < static_cast<i32>(text.size());) {
    i32 next = at;
    UChar32 c = 0;
    // Moves `next` past the character without reading beyond the size, so a character cut by the
    // end counts as ill-formed.
    U8_NEXT(s, next, static_cast<i32>(text.size()), c);
    // Stops before anything is written or counted, so the result holds whole characters only. With
    // a room of 5 bytes, two units fit and a third does not, and a pair after one unit would need
    // 6. A negative value ends the test before its length is asked for.
    if (!is_ordinary(c, pairs) || expected.bytes.size() + 2 * U16_LENGTH(c) > room) break;
    if (c > 0xFFFF) {
      put_unit(expected.bytes, U16_LEAD(c), big_endian);
      put_unit(expected.bytes, U16_TRAIL(c), big_endian);
      ++expected.run.pairs;
    } else {
      put_unit(expected.bytes, static_cast<u16>(c), big_endian);
    }
    // For U+1F600 this adds 4 bytes read, 4 written and one character, to which the branch above
    // has added a pair.
    expected.run.advance(next - at, 2 * U16_LENGTH(c), 1);
    at = next;
  }
  return expected;
}

// The same walk from units to UTF-8: it ends before a half alone, a character that is not
// ordinary, or one whose bytes don't fit.
Converted expected_bytes(std::string_view units, size_t room, bool pairs, bool big_endian) {
  Converted expected;
  // An odd byte at the end is no unit and stays unread.
  for (size_t at = 0; at + 2 <= units.size();) {
    UChar32 c = unit_at(units, at, big_endian);
    size_t length = 2;
    // Both units of a pair must lie within the text; a lead cut off from its trail stays a
    // surrogate and ends the walk below.
    if (U16_IS_LEAD(c) && at + 4 <= units.size() && U16_IS_TRAIL(unit_at(units, at + 2, big_endian))) {
      c = U16_GET_SUPPLEMENTARY(c, unit_at(units, at + 2, big_endian));
      length = 4;
    }
    if (U_IS_SURROGATE(c) || !is_ordinary(c, pairs) || expected.bytes.size() + U8_LENGTH(c) > room) break;
    u8 bytes[4];
    i32 written = 0;
    U8_APPEND_UNSAFE(bytes, written, c);
    expected.bytes.append(reinterpret_cast<const char*>(bytes), written);
    expected.run.advance(length, written, 1);
    // Two bytes add 0 and four add 1.
    expected.run.pairs += length / 4;
    at += length;
  }
  return expected;
}

struct Kernel {
  const char* name;
  const Kernels* kernels;
  // Calling a kernel whose instructions the processor lacks would end the process, so the tests
  // skip it.
  bool runs_here;
};

const Kernel kKernels[] = {{"portable", &nls::kernels::kPortable, true},
                           {"SSE4.2", &nls::kernels::kSse42, __builtin_cpu_supports("sse4.2") != 0},
                           {"AVX2", &nls::kernels::kAvx2, __builtin_cpu_supports("avx2") != 0}};

class UtfKernels : public testing::Test {
 protected:
  // The limit must not be zero, as it divides.
  size_t below(size_t limit) { return random_() % limit; }

  /** Runs of one kind of character, with the bytes that end fast paths in between. */
  std::string utf8_text() {
    std::string text;
    const size_t pieces = below(12);
    for (size_t piece = 0; piece < pieces; ++piece) {
      // Half of the draws take only the first nine pieces, which are well formed; otherwise faults
      // would end nearly every walk after a few characters.
      const std::string_view chosen = kPieces[below(below(2) == 0 ? 9 : std::size(kPieces))];
      for (size_t times = 1 + below(3); times-- > 0;) text += chosen;
      // One piece in eight is followed by a byte of any value, which may cut or falsify what
      // stands beside it.
      if (below(8) == 0) text += static_cast<char>(below(256));
    }
    return text;
  }

  /**
   * Well-formed words, of one to three bytes or with four-byte characters among them, long enough for whole blocks,
   * and at most one piece of the others at a random place: what a block classified at once must find in any of its
   * places.
   */
  std::string long_utf8_text() {
    std::string text;
    const size_t length = 64 + below(256);
    // A place equal to `length` means no fault, because the loop ends once the text is that long.
    const size_t fault_at = below(2) == 0 ? below(length) : length;
    while (text.size() < length) {
      // The text grows by whole words and seldom ends exactly at the chosen place, so a window of
      // 16 bytes takes it. The longest word has 15 bytes and can't step over the window; only the
      // end of the text can come first.
      if (text.size() >= fault_at && text.size() - fault_at < 16) {
        text += kPieces[kFirstFault + below(std::size(kPieces) - kFirstFault)];
      }
      // Half of the words are ASCII, a quarter come from all the well-formed pieces, and a quarter
      // from the first eight, which have no four-byte characters.
      text += kPieces[below(2) == 0 ? 0 : below(below(2) == 0 ? kFirstFault : 8)];
    }
    return text;
  }

  /** The same for units: runs of every length of bytes, pairs among them, and at most one unit that stops. */
  std::string long_units_text(bool big_endian) {
    static const std::u16string_view kRuns[] = {u"plain words ",
                                                u"Москва и Киев, ",
                                                u"Αθήνα ",
                                                u"日本語の文章です",
                                                u"ok \U0001F44D\U0001F600 ",
                                                u"\U0010FFFF\U00010000",
                                                u"été "};
    // Each is a stop of its own kind: the first and last lead, the first and last trail, and two
    // units that are whole characters but not ordinary. No run begins or ends with half a pair, so
    // a half put between runs stays alone.
    static const char16_t kStops[] = {0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFFFD, 0xFFFF};
    std::u16string units;
    const size_t length = 32 + below(160);
    const size_t fault_at = below(2) == 0 ? below(length) : length;
    while (units.size() < length) {
      // The window counts units here. A run of up to 15 units may step over its 8, and the text
      // then has no stop.
      if (units.size() >= fault_at && units.size() - fault_at < 8) units += kStops[below(std::size(kStops))];
      units += kRuns[below(2) == 0 ? 0 : below(std::size(kRuns))];
    }
    std::string text;
    for (const char16_t unit : units) put_unit(text, unit, big_endian);
    return text;
  }

  // The pieces before this one are well formed.
  static constexpr size_t kFirstFault = 11;
  // The order matters: the first eight pieces have characters of one to three bytes, the ninth to
  // eleventh bring those of four, and the draws above rely on these positions. The rest lie on
  // both sides of the borders of UTF-8. ED 9F BF is U+D7FF and valid, while ED A0 80 would be a
  // surrogate; E0 A0 80 is U+0800, while E0 9F BF is too long a form; F4 90 80 80 lies just above
  // U+10FFFF.
  static constexpr std::string_view kPieces[] = {"plain words ",
                                                 "été ",
                                                 "Ñandú ",
                                                 "Москва ",
                                                 "Αθήνα ",
                                                 "القاهرة ",
                                                 "日本語の",
                                                 "中文",
                                                 "ok \xF0\x9F\x91\x8D ",
                                                 "\xF0\x9F\x98\x80",
                                                 "\xF4\x8F\xBF\xBF",
                                                 "\xEF\xBF\xBD",
                                                 "\xEF\xBF\xBF",
                                                 "\xEF\xBF\xBC",
                                                 "\xED\x9F\xBF",
                                                 "\xED\xA0\x80",
                                                 "\xE0\x9F\xBF",
                                                 "\xE0\xA0\x80",
                                                 "\xC1\xBF",
                                                 "\xC2\x80",
                                                 "\xF0\x8F\xBF\xBF",
                                                 "\xF4\x90\x80\x80",
                                                 "\xF5\x80",
                                                 "\x80",
                                                 "\xBF",
                                                 "\xE4\xB8",
                                                 "\xF0\x9F\x98",
                                                 "\xC3",
                                                 "\xFF",
                                                 std::string_view("", 1),
                                                 "\x7F"};

  std::string units_text(bool big_endian) {
    // The values stand at the edges where the UTF-8 length changes (0x7F and 0x80, 0x7FF and
    // 0x800), around the surrogates and around U+FFFD.
    static const u16 kUnits[] = {'a',    ' ',    0x7F,   0x80,   0xE9,   0x7FF,  0x800,  0x4E00, 0xD7FF, 0xD800,
                                 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFC, 0xFFFD, 0xFFFF, 0x0416, 0x3042};
    std::string text;
    const size_t runs = below(16);
    for (size_t run = 0; run < runs; ++run) {
      const u16 unit = kUnits[below(std::size(kUnits))];
      for (size_t times = 1 + below(6); times-- > 0;) {
        put_unit(text, unit, big_endian);
        // About half of the leads get a trail, so one run can mix pairs with halves alone.
        if (unit >= 0xD800 && unit < 0xDC00 && below(2) == 0) put_unit(text, 0xDC00 + below(0x400), big_endian);
      }
    }
    // One text in four has an odd number of bytes, whose last a kernel must leave unread.
    if (below(4) == 0) text += 'x';
    return text;
  }

  // Runs one kernel on a fresh placing of the text, so that a read beyond the source or a write
  // beyond the room can meet a guard page. The bytes are copied out at once, as the next run uses
  // the same buffers.
  Converted run(const Kernels& kernels, bool to_units, bool big_endian, std::string_view text, size_t room,
                bool pairs) {
    const u8* source = source_.place(text.data(), text.size());
    u8* out = destination_.room(room);
    const auto order = big_endian ? std::endian::big : std::endian::little;
    const nls::Run done = to_units ? (order == std::endian::big ? kernels.to_big_endian : kernels.to_little_endian)(
                                         source, text.size(), out, room, pairs)
                                   : (order == std::endian::big ? kernels.from_big_endian : kernels.from_little_endian)(
                                         source, text.size(), out, room, pairs);
    return {done, std::string(reinterpret_cast<const char*>(out), done.written)};
  }

  /** Every size of the source with ample room, every room with the whole source, and a few of both. */
  void check(bool to_units, bool big_endian, const std::string& text, bool pairs) {
    const auto expected = [&](size_t size, size_t room) {
      const std::string_view part(text.data(), size);
      return to_units ? expected_units(part, room, pairs, big_endian) : expected_bytes(part, room, pairs, big_endian);
    };
    // An ASCII byte becomes two bytes and a unit at most three, so twice the size is enough in
    // both directions and this room never stops a walk.
    const size_t ample = 2 * text.size() + 64;
    std::vector<Converted> by_size, by_room;
    // Every size includes those that cut a character or a unit in two. The expected results are
    // worked out once and serve all the kernels.
    for (size_t size = 0; size <= text.size(); ++size) by_size.push_back(expected(size, ample));
    for (size_t room = 0; room <= ample; ++room) by_room.push_back(expected(text.size(), room));
    for (const Kernel& kernel : kKernels) {
      if (!kernel.runs_here) continue;
      SCOPED_TRACE(kernel.name);
      for (size_t size = 0; size <= text.size(); ++size) {
        ASSERT_EQ(run(*kernel.kernels, to_units, big_endian, {text.data(), size}, ample, pairs), by_size[size])
            << testing::PrintToString(text.substr(0, size));
      }
      // Going through every room puts its end at each place within a block and within a character,
      // where a kernel that writes whole blocks must fall back to smaller steps.
      for (size_t room = 0; room <= ample; ++room) {
        ASSERT_EQ(run(*kernel.kernels, to_units, big_endian, text, room, pairs), by_room[room]) << "room " << room;
      }
    }
  }

  /** The whole text with ample room, with and without pairs, in both byte orders where the text has none. */
  void check_whole(bool to_units, const std::string& text, std::optional<bool> order = std::nullopt) {
    const size_t ample = 2 * text.size() + 64;
    for (const bool big_endian : {false, true}) {
      // UTF-8 has no byte order, so both are tried for the output; units are already written in
      // one, and reading them in the other would be a different text.
      if (order.has_value() && *order != big_endian) continue;
      for (const bool pairs : {false, true}) {
        const Converted expected =
            to_units ? expected_units(text, ample, pairs, big_endian) : expected_bytes(text, ample, pairs, big_endian);
        for (const Kernel& kernel : kKernels) {
          if (!kernel.runs_here) continue;
          ASSERT_EQ(run(*kernel.kernels, to_units, big_endian, text, ample, pairs), expected) << kernel.name;
        }
      }
    }
  }

  GuardedBuffer source_{1 << 12};
  // Holds the largest room of a check, twice the text and 64 bytes: a text may have up to 2016
  // bytes, as 2 * 2016 + 64 = 4096.
  GuardedBuffer destination_{1 << 12};

 private:
  // The seed is fixed and each test gets a fixture of its own, so a test sees the same texts in
  // every run, whichever tests ran before it.
  std::mt19937 random_{20261229};
};

TEST_F(UtfKernels, AgreeWithAPlainWalkOverUtf8) {
  for (int round = 0; round < 400; ++round) {
    const std::string text = utf8_text();
    SCOPED_TRACE(testing::PrintToString(text));
    const bool big_endian = round % 2 != 0;
    // Four rounds go through the four combinations: 0 and 1 with pairs, 2 and 3 without, even ones
    // little-endian and odd ones big-endian.
    check(true, big_endian, text, round % 4 < 2);
  }
}

TEST_F(UtfKernels, AgreeWithAPlainWalkOverLongUtf8) {
  for (int round = 0; round < 200; ++round) {
    const std::string text = long_utf8_text();
    SCOPED_TRACE(testing::PrintToString(text));
    check(true, round % 2 != 0, text, round % 4 < 2);
  }
}

TEST_F(UtfKernels, FindAFaultInEveryPlaceOfLongUtf8) {
  // One turn adds 43 bytes, so the words come to 215 and at least 55 bytes follow each place tried
  // below.
  std::string words;
  while (words.size() < 200) words += "Москва 日本語の été plain \xF0\x9F\x91\x8D ";
  static const std::string kFaults[] = {"\xC3",
                                        "\xE4\xB8",
                                        "\xED\xA0\x80",
                                        "\xEF\xBF\xBD",
                                        "\xEF\xBF\xBF",
                                        "\xF0\x9F\x98\x80",
                                        "\x80",
                                        "\xE0\x9F\xBF",
                                        "\xC1\xBF",
                                        "\xF4\x90\x80\x80",
                                        "\xFF",
                                        "\xF0\x8F\xBF\xBF",
                                        "\xF5\x80\x80\x80",
                                        "\xFC\x80\x80\x80",
                                        "\xF0\x9F\x98"};
  for (size_t at = 0; at < 160; ++at) {
    // Faults go between characters only. Before a continuation byte, the cut C3 could join it and
    // become a valid character.
    if ((words[at] & 0xC0) == 0x80) continue;
    for (const std::string& fault : kFaults) {
      const std::string text = words.substr(0, at) + fault + words.substr(at);
      SCOPED_TRACE(testing::PrintToString(text));
      check_whole(true, text);
    }
  }
}

TEST_F(UtfKernels, AgreeWithAPlainWalkOverUnits) {
  for (int round = 0; round < 400; ++round) {
    const bool big_endian = round % 2 != 0;
    const std::string text = units_text(big_endian);
    SCOPED_TRACE(testing::PrintToString(text));
    check(false, big_endian, text, round % 4 < 2);
  }
}

TEST_F(UtfKernels, FindAFaultInEveryPlaceOfLongUnits) {
  // ASCII, two and three bytes, and pairs, in runs that fill whole blocks of each kind and mix them at their edges.
  std::u16string words;
  // Each run is repeated three times in a row, so that its pattern meets block edges at different
  // offsets.
  for (const char16_t* run : {u"plain words and more plain words ", u"Москва и Киев, Αθήνα ", u"日本語の文章です中文",
                              u"ok \U0001F44D\U0001F600 x\U0001F389", u"été ", u"\U0010FFFF\U00010000",
                              u"x\U0001F600x\U0001F600x\U0001F600x\U0001F600"}) {
    for (int times = 0; times < 3; ++times) words += run;
  }
  static const char16_t kFaults[] = {0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFFFD, 0xFFFF};
  // The end counts as a place too. A place may also lie inside a pair: DC00 put into D83D DC4D
  // makes the pair D83D DC00 and leaves DC4D alone, which the plain walk judges in the same way.
  for (size_t at = 0; at <= words.size(); ++at) {
    for (const char16_t fault : kFaults) {
      std::u16string units = words.substr(0, at) + fault + words.substr(at);
      for (const bool big_endian : {false, true}) {
        std::string text;
        for (const char16_t unit : units) put_unit(text, unit, big_endian);
        SCOPED_TRACE(testing::PrintToString(text));
        // The text was written in this order, so only this order is checked.
        check_whole(false, text, big_endian);
      }
    }
  }
}

// Tries every pair of places in 72 units, so a half alone may stand right beside a pair, where a
// kernel that only compares the numbers of leads and trails in a block would be misled.
TEST_F(UtfKernels, FindAHalfAloneBesideAPairInEveryPlace) {
  for (size_t pair = 0; pair + 1 < 72; ++pair) {
    for (size_t alone = 0; alone < 72; ++alone) {
      // Writing the half over the pair would destroy the pair.
      if (alone == pair || alone == pair + 1) continue;
      for (const char16_t half : {u'\xD800', u'\xDC00'}) {
        std::u16string units(72, u'a');
        units[pair] = 0xD83D;
        units[pair + 1] = 0xDE00;
        // Neither value can join the pair: D800 before it is followed by a lead, and DC00 after it
        // follows a trail.
        units[alone] = half;
        std::string text;
        for (const char16_t unit : units) put_unit(text, unit, false);
        SCOPED_TRACE(testing::PrintToString(text));
        check_whole(false, text, false);
      }
    }
  }
}

TEST_F(UtfKernels, AgreeWithAPlainWalkOverLongUnits) {
  for (int round = 0; round < 60; ++round) {
    const bool big_endian = round % 2 != 0;
    const std::string text = long_units_text(big_endian);
    SCOPED_TRACE(testing::PrintToString(text));
    check(false, big_endian, text, round % 4 < 2);
  }
}

TEST_F(UtfKernels, TheChoiceIsTheProcessKernel) {
  const Kernels* kernels[] = {&nls::kernels::kPortable, &nls::kernels::kSse42, &nls::kernels::kAvx2};
  // The widest is asked for first, as a processor with AVX2 has SSE4.2 as well.
  const VectorKernel widest = __builtin_cpu_supports("avx2")     ? VectorKernel::Avx2
                              : __builtin_cpu_supports("sse4.2") ? VectorKernel::Sse42
                                                                 : VectorKernel::Portable;
  // A forced kernel is what the other tests of this run have gone through.
  const VectorKernel expected = choose_vector_kernel(std::getenv(kVectorKernelVariable), widest).kernel;
  // The enumerator is the index, so the array above must list the kernels in the order of
  // VectorKernel. Addresses are compared, which tells the very table apart from one that merely
  // behaves alike.
  EXPECT_EQ(&nls::kernels::chosen(), kernels[static_cast<u8>(expected)]);
}

}  // namespace
}  // namespace vornik::test
