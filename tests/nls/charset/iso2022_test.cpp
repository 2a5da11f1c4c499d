/*
 * Checks the sets that switch between character sets by escape sequences, shift codes or tildes.
 * ICU judges whole texts in both directions, and tables then fix the exact bytes, the status and
 * the loss for cut rooms, bad sequences and missing characters. The later tests convert in pieces,
 * where the area carries an unfinished sequence from one call to the next, so their calls must
 * keep their order. The last ones squeeze the pivot to one unit and make an allocation fail.
 */
#include "tests/nls/charset/conversion_fixture.h"
#include "tests/support/counting_allocator.h"

namespace vornik::test {
namespace {

using Iso2022 = ConversionTest;

/** Escape sequences are written with "^" for ESC, "<" for SO and ">" for SI. */
std::string escaped(std::string text) {
  // The three signs can't stand for themselves in a text that passes through here.
  for (char& byte : text) byte = byte == '^' ? '\x1B' : byte == '<' ? '\x0E' : byte == '>' ? '\x0F' : byte;
  return text;
}

TEST_F(Iso2022, AgreesWithIcuInBothDirections) {
  const struct {
    std::string set;
    const char* converter;
    std::u16string text;
  } kCases[] = {
      {"ISO-2022-JP", "ISO-2022-JP-2", u"a亜あ b丂一"},
      {"9994", "ISO-2022-JP", u"a亜§あ b一"},
      {"ISO-2022-KR", "ISO-2022-KR", u"a한국 b어"},
      {"ISO-2022-CN", "ISO-2022-CN", u"a汉國乂乂國\n國 乂汉b"},
      {"HZ-GB-2312", "HZ", u"a汉字 b语"},
  };
  for (const auto& [name, converter, text] : kCases) {
    // Texts are compared and not encoded bytes, since two encoders may choose different sequences
    // for one text.
    EXPECT_TRUE(decode(name, icu_encode(converter, text)) == text) << name;
    EXPECT_TRUE(icu_decode(converter, encode(text, name)) == text) << name;
    EXPECT_TRUE(icu_decode(converter, convert("UTF8", icu_encode("UTF-8", text), name).text) == text) << name;
  }
}

TEST_F(Iso2022, WritesTheseSequences) {
  // The return to ASCII needs room as well: 亜 in 9999 takes 5 bytes and the closing ^(B 3 more, so
  // a room of 7 gives the 5 bytes and status 30. A room of 4 keeps the designation without its
  // character. HZ doubles a tilde and doesn't split the two: "5~" needs 3 bytes, and in 2 only "5"
  // is written.
  const struct {
    std::string text, to;
    size_t room;
    Outcome expected;
  } kCases[] = {
      {"a亜ｱ", "9999", 99, {"a^$B0!^(I1^(B"}},
      {"亜", "9999", 7, {"^$B0!", 30}},
      {"亜亜", "9999", 5, {"^$B0!", 6}},
      {"亜", "9999", 4, {"^$B", 6}},
      {"啊a啊", "9998", 99, {"^$)A<0!>a<0!>"}},
      {"啊乂乂", "9998", 99, {"^$)A<0!>^$*H^N!!^N!!"}},
      {"한啊", "9998", 99, {"^$)A<#?0!>", 0, kLossy}},
      {"~啊", "9996", 99, {"~~~{0!~}"}},
      {"a~{b", "9996", 99, {"a~~{b"}},
      {"5~", "9996", 3, {"5~~"}},
      {"5~", "9996", 2, {"5", 6}},
      {"A一B", "9994", 99, {"A^$B0l^(BB"}},
      {"ｱｲ", "9994", 99, {"^$B%\"%$^(B"}},
      {"ｱｲ", "9995", 99, {"^(I1^(I2^(B"}},
      {"é", "9994", 99, {"^$B!)^(B", 0, kLossy}},
      {"一", "9994", 6, {"^$B0l", 6}},
      {"a\xE4", "9994", 99, {"a", 34}},
  };
  // Each row is copied, because its expected text is rewritten with the real control bytes.
  for (auto [text, to, size, expected] : kCases) {
    expected.text = escaped(expected.text);
    EXPECT_EQ(convert("UTF8", text, to, size), expected) << text << " to " << to;
  }
}

TEST_F(Iso2022, ReadsTheseSequences) {
  // Sets differ on an unknown escape: 9999 passes ^(X through as characters, while 9994 drops what
  // follows up to the next known escape, so b is lost and the status is 10. An odd byte before an
  // escape becomes U+FFFD, and a lone tilde at the end of HZ gives nothing.
  const struct {
    std::string from, text;
    Outcome expected;
  } kCases[] = {
      {"9998", "^$)A<=;;;^$)GG(_P>", {"交换交換"}},
      {"9998", "^$)A^$*H<0!^N!!0!>", {"啊乂啊"}},
      {"9999", "^(Ja^&@^$B0!^(B^(X", {"a亜\x1B(X"}},
      {"9999", "\xB0z^$B0", {"\uFFFDz", 0, kLossy}},
      {"9996", "~~a~{0!~}~", {"~a啊"}},
      {"9996", "~x~~~", {"~x~"}},
      {"9994", "^(I1`^$B/!^$(D0!", {"ｱ\u0081\u0081丂"}},
      {"9994", "a^(Xb^(Bc^", {"ac", 10}},
      {"9994", "^$B0!0^(Ba", {"亜\uFFFDa", 0, kLossy}},
  };
  for (const auto& [from, text, expected] : kCases) EXPECT_EQ(convert(from, escaped(text), "UTF8"), expected) << text;
}

TEST_F(Iso2022, ConvertsIntoEachOther) {
  EXPECT_EQ(convert("9994", escaped("^(I1"), "9995").text, escaped("^(I1^(B"));
  EXPECT_EQ(convert("9999", escaped("^$B0l^(B"), "9996").text, "~{R;~}");
  EXPECT_EQ(convert("9994", escaped("^$B0l^(B"), "9998").text, escaped("^$)A<R;>"));
  // From a set to itself the bytes are copied, and a short room cuts them with a status of its
  // own.
  EXPECT_EQ(convert("9994", "abc", "9994", 2), (Outcome{"ab", LX_STATUS_COPIED}));
}

TEST_F(Iso2022, HzKeepsEveryTildeWholeAndInPieces) {
  for (const std::string text : {"a~{b", "5~", "~~~", "~啊~}", "啊~"}) {
    const std::u16string units = decode("UTF8", text);
    const std::string hz = convert("UTF8", text, "9996").text;
    EXPECT_EQ(convert("9996", hz, "UTF8").text, text);
    EXPECT_EQ(encode(units, "9996"), hz);
    EXPECT_EQ(decode("9996", hz), units);
    const auto* unit_data = reinterpret_cast<const u16*>(units.data());
    EXPECT_EQ(lxgu2t(nullptr, set("9996"), 0, unit_data, units.size(), 0, nls), hz.size()) << hz;
    for (size_t cut = 1; cut < hz.size(); ++cut) {
      std::string first = hz.substr(0, cut), second = hz.substr(cut);
      const std::string read = piece("9996", first, "UTF8", LXG_PIECE_MORE).text;
      // What the first piece left untaken goes before the second, as a caller would pass it. The
      // first call stands in a statement of its own because it must have shortened `first` by
      // then.
      EXPECT_EQ(read + piece("9996", first + second, "UTF8", LXG_PIECE_FINAL).text, text) << hz << " cut at " << cut;
    }
  }
}

TEST_F(Iso2022, PiecesRepeatTheDesignationAndFinishACutSequence) {
  // A whole call designates once for this text; in pieces the designation comes again after the
  // ASCII letter.
  EXPECT_EQ(piece("UTF8", "啊a啊", "9998", LXG_PIECE_FINAL).text, escaped("^$)A<0!>a^$)A<0!>"));
  std::string text = "亜";
  // The five bytes ^$B0! are cut after two. The next call goes on with B0!, and as the one byte
  // left can't hold ^(B, that comes from a third call.
  EXPECT_EQ(piece("UTF8", text, "9999", LXG_PIECE_MORE, 2), (Outcome{escaped("^$"), 6}));
  EXPECT_EQ(piece("UTF8", text, "9999", LXG_PIECE_LAST, 4), (Outcome{"B0!", 6}));
  EXPECT_EQ(nls->chars_written, 2U);
  EXPECT_EQ(piece("UTF8", text, "9999", LXG_PIECE_LAST), Outcome{escaped("^(B")});
}

TEST_F(Iso2022, AnInvalidEscapeEndsAPiece) {
  EXPECT_EQ(piece("9994", escaped("a^("), "UTF8", 0), Outcome{"a"});
  // The escape begun in the piece before is completed by X and is unknown. Unlike a whole call,
  // the piece fails and doesn't go on at the later ^(B.
  EXPECT_EQ(piece("9994", escaped("Xbbbbbbbb^(Bc"), "UTF8", 0), (Outcome{"", LX_STATUS_BAD_ESCAPE}));
}

TEST_F(Iso2022, APivotOfAnySizeEncodesAPiece) {
  const u8* source = place("", "a一\U00010000");
  u32 left = 8;
  u16 pivot = 0;
  u8* out = room("", 32);
  const u32 written = lxg2olcvpu2t(&source, set("AL32UTF8"), &left, out, set("9994"), 32, &pivot, sizeof pivot, 0, nls);
  // The pivot holds one unit, so the two halves of U+10000 can't be in it together; each half is
  // replaced by !) on its own.
  EXPECT_EQ(outcome(out, written), (Outcome{escaped("a^$B0l!)!)^(B"), 0, kLossy}));
}

TEST_F(Iso2022, ReportsALackOfMemory) {
  for (const auto& [from, to] : {std::pair{"9999", "UTF8"}, {"UTF8", "9998"}, {"9994", "UTF8"}, {"UTF8", "9995"}}) {
    // The first conversion makes whatever is made only once, so the allocation that fails is one
    // that a repeated call needs too.
    convert(from, "a", to);
    fail_allocation_after(0);
    EXPECT_EQ(convert(from, "a", to), (Outcome{"", LX_STATUS_NO_MEMORY})) << from << to;
  }
}

}  // namespace
}  // namespace vornik::test
