/*
 * Checks conversions of whole texts between named sets: the bytes, the status, the mark of loss
 * and the counts of what was read and written. Tables of cases fix where a conversion stops and
 * what it replaces, and other tests send one text down several functions and demand the same
 * units. The functions leave their status and counts in the shared area nls, so a test must read
 * them before its next call. Other tests cover null destinations, which only count, text in
 * pieces, and the ratio that sizes a destination.
 */
#include "tests/nls/charset/conversion_fixture.h"
#include "tests/support/counting_allocator.h"

namespace vornik::test {
namespace {

using WholeBuffer = ConversionTest;

TEST_F(WholeBuffer, StopsAndReplacesAsEachRoadDoes) {
  const struct {
    // A string made from a plain literal ends at its first NUL, so the texts that contain one
    // carry the s suffix.
    std::string from, text, to;
    // The room in bytes must also hold a closing shift. In CP930, two double-byte characters need
    // 1 + 2 + 2 + 1 = 6 bytes, so a room of 5 takes one character, closes with 0F and reports 6.
    size_t room;
    // A replacement does not always set the mark of loss: F4 90 80 80 from AL32UTF8 into 1000
    // gives U+FFFD unmarked, while E0 80 80 from UTF8 is marked.
    Outcome expected;
    // The characters are counted as the destination counts them: the same supplementary character
    // is 2 in AL16UTF16 and 1 in AL32UTF8.
    u64 consumed, characters;
  } kCases[] = {
      {"UTF8", "a", "GBK", 0, {"", 6}, 0, 0},
      {"UTF8", "a\xE4\xB8", "UTF8", 9, {"a", 34}, 1, 1},
      {"UTF8", "a\xE4\xB8\x80", "UTF8", 3, {"a", 6}, 1, 1},
      {"CP930", "\x0E\x45\x41", "CP930", 9, {"\x0E\x45\x41\x0F"}, 3, 1},
      {"CP930", "\x0E\x45\x41\x0F", "CP930", 4, {"\x0E\x45\x41\x0F"}, 4, 1},
      {"CP930", "\x0E\x45\x41\x45\x41", "CP930", 5, {"\x0E\x45\x41\x0F", 6}, 3, 1},
      {"GB18030", "a\x81\x30\x81\x30", "GB18030", 4, {"a", 6}, 1, 1},
      {"GB18030", "a\x81\x30", "UTF8", 9, {"a"}, 1, 1},
      {"US7ASCII", "?", "ISO-8859-1", 9, {"?"}, 1, 1},
      {"ISO-8859-1", "\xE9\xC4z", "US7ASCII", 2, {"e?", 6, kLossy}, 2, 2},
      {"AL32UTF8", "\xF0\x90\x90\x81", "AL16UTF16", 4, {"\xD8\x01\xDC\x01"}, 4, 2},
      {"AL16UTF16", "\xD8\x01\xDC\x01!", "AL32UTF8", 4, {"\xF0\x90\x90\x81"}, 4, 1},
      {"UTF8", "\xED\xA0\x81\xED\xB0", "AL32UTF8", 9, {"", 34}, 0, 0},
      // Six bytes that are no two halves are not a character, whatever their low bits spell.
      {"UTF8", "\xED\xA0\x41\xED\xB0\x42", "AL32UTF8", 9, {"\xEF\xBF\xBD", 0, kLossy}, 6, 1},
      {"UTF8", "\xED\xA0\x41\xED\xB0\x42", "AL16UTF16", 9, {"\xFF\xFD", 0, kLossy}, 6, 1},
      {"AL32UTF8", "\xF0\x90\x90\x81", "ISO-8859-1", 9, {"?", 0, kLossy}, 4, 1},
      {"ISO-8859-1", "\xE9", "SHIFT-JIS", 9, {"?", 0, kLossy}, 1, 1},
      {"UTF8", "\xC3\xA9", "SHIFT-JIS", 9, {"\x81\x48", 0, kLossy}, 2, 1},
      {"UTF8", "一A一", "CP930", 8, {"\x0E\x45\x41\x0F\xC1", 6}, 4, 2},
      {"CP930", "\x0E\x45\x41\x0F", "UTF8", 3, {"一"}, 4, 1},
      {"UTF8", "ab", "1000", 1, {"", 6}, 0, 0},
      {"AL32UTF8", "\xE4\x41", "1000", 8, {"", 34}, 0, 0},
      {"AL32UTF8", "a\xF0\x90\x80\x80", "1000", 4, {native(u"a"), 6}, 1, 1},
      {"AL32UTF8", "\xF4\x90\x80\x80", "1000", 8, {native(u"\uFFFD")}, 4, 1},
      {"UTF8", "\xE0\x80\x80", "1000", 8, {native(u"\uFFFD"), 0, kLossy}, 3, 1},
      {"AL16UTF16", "\x01\x02\x03", "1000", 8, {native(u"\u0102"), 34}, 2, 1},
      {"1000", native(u"\U00010000\xDC00"), "AL32UTF8", 9, {"\xF0\x90\x80\x80\xEF\xBF\xBD", 0, kLossy}, 6, 2},
      {"US7ASCII", "ab", "799", 3, {"\0a"s, 6}, 0, 1},
      {"799", "\0a\x07\xCF"s, "US7ASCII", 9, {"a?", 0, kLossy}, 0, 2},
      {"799", "abcd", "UTF8", 9, {"abcd", 8}, 4, 2},
  };
  for (const auto& [from, text, to, size, expected, consumed, characters] : kCases) {
    SCOPED_TRACE(from + " to " + to + ": " + testing::PrintToString(text));
    EXPECT_EQ(convert(from, text, to, size), expected);
    // These counts belong to the latest call, so no other conversion may come between.
    EXPECT_EQ(nls->consumed, consumed);
    EXPECT_EQ(nls->chars_written, characters);
  }
}

TEST_F(WholeBuffer, LeadsBeyondF4GiveTheReplacementOnEveryRoad) {
  std::string words;
  while (words.size() < 100) words += "Москва été plain \xF0\x9F\x91\x8D 日本語 ";
  // UTF-8 has no such leads. With its three trails each must give four replacements, not one for a
  // sequence of four bytes.
  for (const char lead : {'\xF9', '\xFA', '\xFB', '\xFC'}) {
    // The text has at least 100 bytes, so real text always follows the inserted bytes, and the
    // moving place shifts them across the blocks that a kernel may read.
    for (size_t at = 0; at < 80; ++at) {
      // Inserting before a continuation byte would split a valid character and change the expected
      // units on both sides.
      if ((words[at] & 0xC0) == 0x80) continue;
      const std::string text = words.substr(0, at) + lead + "\x80\x80\x80" + words.substr(at);
      SCOPED_TRACE(testing::PrintToString(text));
      // The lead starts no character, so it and each of its trails stand alone.
      const std::u16string expected = icu_decode("UTF-8", words.substr(0, at)) + u"\uFFFD\uFFFD\uFFFD\uFFFD" +
                                      icu_decode("UTF-8", words.substr(at));
      std::u16string units(expected.size() + 8, u'\0');
      const auto* source = place("AL32UTF8", text);
      // The arguments are evaluated before resize runs, so the call sees the full buffer and its
      // result then trims it. Here the room is in units.
      units.resize(
          lxgt2u(reinterpret_cast<u16*>(units.data()), units.size(), source, set("AL32UTF8"), text.size(), 0, nls));
      EXPECT_EQ(units, expected);
      // The buffer is cleared so that units left by the first call cannot pass for the second's.
      units.assign(expected.size() + 8, u'\0');
      // lxgt2uc takes its room in bytes, hence twice the units, and takes its counts by address.
      u32 room = 2 * units.size(), characters = room, length = text.size(), read = length;
      units.resize(lxgt2uc(reinterpret_cast<u16*>(units.data()), &room, &characters, source, set("AL32UTF8"), &length,
                           &read, 0, nls));
      EXPECT_EQ(units, expected);
      EXPECT_EQ(convert("AL32UTF8", text, "UTF8").text, encode(expected, "UTF8"));
      EXPECT_EQ(convert("AL32UTF8", text, "AL16UTF16").text, icu_encode("UTF-16BE", expected));
    }
  }
}

// A tail is held back only if it begins a character of its set. F0 9F 98 is such a head in
// AL32UTF8 and gives no unit, but in UTF8 its three bytes become three replacements.
TEST_F(WholeBuffer, UnitsEndOnlyBeforeACharacterThatTheEndCuts) {
  // Continuation bytes with no lead, and bytes that lead nothing, are characters of one byte, not the head of one.
  const struct {
    std::string from, text;
    std::u16string units;
    u32 status;
  } kCases[] = {
      {"AL32UTF8", "\x8C\xBC\xAC", u"\uFFFD\uFFFD\uFFFD", 0},
      {"AL32UTF8", "\x80", u"\uFFFD", 0},
      {"AL32UTF8", "a\xFB\x88\xBE", u"a\uFFFD\uFFFD\uFFFD", 0},
      {"AL32UTF8", "\xC1", u"\uFFFD", 0},
      {"AL32UTF8", "\xF5\x80", u"\uFFFD\uFFFD", 0},
      {"UTF8", "\xA5\xA1\x9B", u"\uFFFD\uFFFD\uFFFD", 0},
      {"UTF8", "\xF0\x9F\x98", u"\uFFFD\uFFFD\uFFFD", 0},
      {"AL32UTF8", "\xF0\x9F\x98", u"", LX_STATUS_INCOMPLETE},
      {"AL32UTF8", "a\xE4\xB8", u"a", LX_STATUS_INCOMPLETE},
      {"UTF8", "\x80\xE4\xB8", u"\uFFFD", LX_STATUS_INCOMPLETE},
  };
  for (const auto& [from, text, units, status] : kCases) {
    SCOPED_TRACE(from + ": " + testing::PrintToString(text));
    EXPECT_EQ(decode(from, text), units);
    // Must precede the conversion below, which sets the status again.
    EXPECT_EQ(nls->status, status);
    EXPECT_EQ(convert(from, text, "AL16UTF16").text, icu_encode("UTF-16BE", units));
    // Without a destination lxgt2u returns the count of units, which must leave out a cut tail
    // just as the conversion does.
    EXPECT_EQ(lxgt2u(nullptr, 0, place(from, text), set(from), text.size(), 0, nls), units.size());
  }
}

/** UTF-8 as each road into units reads it. */
class Utf8Roads : public ConversionTest {
 protected:
  struct Units {
    std::u16string units;
    u32 status = LX_STATUS_OK;

    bool operator==(const Units&) const = default;
    friend std::ostream& operator<<(std::ostream& stream, const Units& read) {
      return stream << testing::PrintToString(native(read.units)) << ", status " << read.status;
    }
  };

  // Reads the bytes in the machine's order; an odd last byte is dropped by the division.
  static std::u16string as_units(const std::string& bytes) {
    return {reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2};
  }

  // Serves as the reference for the other roads in the test of mutated text. No byte gives more
  // than one unit, so two bytes of room for each suffice.
  Units into_native(const std::string& from, const std::string& text) {
    const Outcome read = convert(from, text, "1000", 2 * text.size() + 2);
    return {as_units(read.text), read.status};
  }
  Units through_natives(const std::string& from, const std::string& text) {
    std::u16string units(text.size() + 1, u'\0');
    units.resize(
        lxgt2u(reinterpret_cast<u16*>(units.data()), units.size(), place(from, text), set(from), text.size(), 0, nls));
    // The status is read after the units are trimmed, and is still the one that lxgt2u left.
    return {units, nls->status};
  }
  Units big_endian(const std::string& from, const std::string& text) {
    const Outcome read = convert(from, text, "AL16UTF16", 2 * text.size() + 2);
    return {icu_decode("UTF-16BE", read.text), read.status};
  }
  // Room and characters are both set to the buffer's size in bytes, so neither limit stops the
  // text early.
  Units counted(const std::string& from, const std::string& text) {
    std::u16string units(text.size() + 1, u'\0');
    u32 room = 2 * units.size(), characters = room, length = text.size(), read = length;
    units.resize(lxgt2uc(reinterpret_cast<u16*>(units.data()), &room, &characters, place(from, text), set(from),
                         &length, &read, 0, nls));
    return {units, nls->status};
  }
  /** A cut last character ends a piece without a status. */
  std::u16string in_one_piece(const std::string& from, const std::string& text) {
    return as_units(piece(from, std::string(text), "1000", LXG_PIECE_LAST).text);
  }
  u32 count(const std::string& from, const std::string& text) {
    return lxgt2u(nullptr, 0, place(from, text), set(from), text.size(), 0, nls);
  }

  /** Valid text with a few of its bytes replaced, removed or doubled, or bytes that begin characters put in. */
  std::string mutated(std::string text) {
    // Bytes at the limits of leads and trails, where a validity check changes its answer. The
    // final A is a literal of its own because the escape before it would otherwise take it as a
    // hex digit.
    constexpr std::string_view kTelling =
        "\x80\x98\xA0\xBF\xC2\xC3\xDF\xE0\xE8\xED\xEF\xF0\xF4\xF5"
        "A";
    // Makes one to three edits, fewer if removals empty the text, since an empty one has no place
    // to pick.
    for (size_t count = 1 + below(3); count > 0 && !text.empty(); --count) {
      const size_t at = below(text.size());
      const char byte = below(2) == 0 ? static_cast<char>(below(256)) : kTelling[below(kTelling.size())];
      switch (below(4)) {
        case 0: text[at] = byte; break;
        case 1: text.erase(at, 1); break;
        case 2: text.insert(at, 1, byte); break;
        default: text.insert(at, 1, text[at]); break;
      }
    }
    return text;
  }
};

TEST_F(Utf8Roads, MalformedBytesAtTheEndAreReplacedAndOnlyACutCharacterIsReported) {
  const struct {
    // A malformed lead takes as many bytes as it announces. E8 F0 9F goes as one replacement and
    // the 98 left over as another. Five E0 bytes give one replacement for three and leave two as a
    // cut character; a sixth completes the second replacement.
    std::string text;
    Units read;
  } kCases[] = {
      {"\xC3\xC2", {u"\uFFFD"}},
      {"\xE8\xF0\x9F\x98", {u"\uFFFD\uFFFD"}},
      {"\x41\xE0\xE0\x80", {u"A\uFFFD"}},
      {"\x41\xE0\xE0\x80\xE4\xB8", {u"A\uFFFD", LX_STATUS_INCOMPLETE}},
      {"\xE0\xE0\xE0\xE0\xE0", {u"\uFFFD", LX_STATUS_INCOMPLETE}},
      {"\xE0\xE0\xE0\xE0\xE0\xE0", {u"\uFFFD\uFFFD"}},
      {"\xF0\x80\x80\xAF", {u"\uFFFD"}},
  };
  for (const auto& [text, read] : kCases) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(into_native("AL32UTF8", text), read);
    EXPECT_EQ(through_natives("AL32UTF8", text), read);
    EXPECT_EQ(big_endian("AL32UTF8", text), read);
    // The count must agree even where a cut tail is reported, so it covers only the units before
    // that tail.
    EXPECT_EQ(count("AL32UTF8", text), read.units.size());
  }
}

TEST_F(Utf8Roads, AllRoadsReadMutatedTextAlike) {
  // The last text is longer than 64 bytes, so an edit may fall inside a full block or in the rest
  // after it.
  const std::u16string kTexts[] = {u"Grüße, 日本語 \U0001F600 ok", u"€ж一\U00020021aé",
                                   u"The quick brown fox jumps over the lazy dog, Ελληνικά και русский текст, 中文字符 "
                                   u"\U0001F44D and more plain words to pass the sixty-four bytes of a block"};
  for (const std::string from : {"AL32UTF8", "UTF8"}) {
    for (const std::u16string& units : kTexts) {
      const std::string valid = encode(units, from);
      for (int round = 0; round < 3000; ++round) {
        const std::string text = mutated(valid);
        SCOPED_TRACE(from + ": " + testing::PrintToString(text));
        // The roads are compared with one another, not with ICU, so a mistake that they shared
        // would not show here.
        const Units expected = into_native(from, text);
        ASSERT_EQ(through_natives(from, text), expected);
        // UTF8 spells halves of pairs, which AL16UTF16 replaces where they stand alone.
        if (from == "AL32UTF8") {
          ASSERT_EQ(big_endian(from, text), expected);
        }
        // Only the units are compared here and in the next check; a piece reports no status for a
        // cut end.
        ASSERT_EQ(counted(from, text).units, expected.units);
        ASSERT_EQ(in_one_piece(from, text), expected.units);
        ASSERT_EQ(count(from, text), expected.units.size());
      }
    }
  }
}

TEST_F(WholeBuffer, CopiesWithoutASetAndRefusesMisalignedUnits) {
  u8* out = room("", 4);
  // With no destination set the bytes are copied as they are, up to the room: two of "abc".
  EXPECT_EQ(outcome(out, lxgcnv(out, nullptr, 2, "abc", set("UTF8"), 3, nls)), (Outcome{"ab", LX_STATUS_COPIED}));
  // The destination starts one byte further on, at an odd address for two-byte units, so nothing
  // is written.
  EXPECT_EQ(outcome(out, lxgcnv(out + 1, set("1000"), 2, "a", set("UTF8"), 1, nls)), (Outcome{"", 500}));
  // The set is refused even though there are no units to convert.
  EXPECT_EQ(outcome(out, lxgu2t(out, set("799"), 4, nullptr, 0, 0, nls)), (Outcome{"", LX_STATUS_NO_CHARSET}));
}

TEST_F(WholeBuffer, CountsWhatItWouldWrite) {
  const std::u16string units = u"a一éあ\U00020021b亜";
  for (const std::string& name : kKindsOfSet) {
    // lxgu2t refuses 799, as the test above shows, so it has no count to compare.
    if (name == "1000" || name == "799") continue;
    const std::string text = encode(units, name);
    EXPECT_EQ(lxgu2t(nullptr, set(name), 0, reinterpret_cast<const u16*>(units.data()), units.size(), 0, nls),
              text.size())
        << name;
    const size_t count = decode(name, text).size();
    EXPECT_EQ(lxgt2u(nullptr, 0, bytes_of(text), set(name), text.size(), 0, nls), count) << name;
    // A room of exactly two bytes for each counted unit must do: a count one too low would end
    // with a status.
    EXPECT_EQ(convert(name, text, "1000", 2 * count).status, LX_STATUS_OK) << name;
  }
}

TEST_F(WholeBuffer, GuaranteedRoomLeavesUtf8Unmarked) {
  nls->options = LX_AREA_ROOM_GUARANTEED;
  // The rooms left unmarked are twice the source: 4 bytes for 2 here, and 6 for 3 in the last
  // line. Three bytes would still hold the replacement EF BF BD, yet the loss is marked.
  EXPECT_FALSE(convert("1000", native(u"\xD800"), "AL32UTF8", 4).lossy);
  EXPECT_TRUE(convert("1000", native(u"\xD800"), "AL32UTF8", 3).lossy);
  EXPECT_FALSE(convert("UTF8", "\xE0\x80\x80", "1000", 6).lossy);
}

TEST_F(WholeBuffer, UnitsInPiecesSplitACharacterAndHoldAHighSurrogate) {
  const u16 units[] = {0x4E00, 0xD800};
  u8* out = room("", 8);
  // The high surrogate at the end may get its low half in a later piece, so it is held, neither
  // replaced nor reported.
  EXPECT_EQ(outcome(out, lxgu2t(out, set("AL32UTF8"), 8, units, 2, LXG_FLAG_PIECEWISE, nls)), Outcome{"一"});
  // The character needs three bytes and gets two. The unit still counts as consumed, and the byte
  // 80 waits in pending_output.
  EXPECT_EQ(outcome(out, lxgu2t(out, set("AL32UTF8"), 2, units, 1, LXG_FLAG_PIECEWISE, nls)), (Outcome{"\xE4\xB8", 6}));
  EXPECT_EQ(nls->consumed, 1U);
  EXPECT_EQ(std::string(nls->pending_output, nls->pending_output + nls->pending_output_count), "\x80");
}

TEST_F(WholeBuffer, AsciiRunsEndAtAnyOtherCharacterAndStoreNothingBeyond) {
  for (size_t at = 0; at < 40; ++at) {
    // Each differs from ASCII in its own way: U+0080 by the top bit of the low byte, U+0100 and
    // U+8000 by the high byte alone, and U+FF41 has the low byte of a plain A.
    for (const char16_t other : {u'\x80', u'\u0100', u'\u8000', u'\uFF41'}) {
      std::u16string units(40, u'a');
      units[at] = other;
      EXPECT_EQ(convert("AL16UTF16", icu_encode("UTF-16BE", units), "UTF8").text, icu_encode("UTF-8", units));
      EXPECT_TRUE(decode("AL32UTF8", encode(units, "AL32UTF8")) == units);
    }
    // Marks the whole area first, so that any byte stored past the result shows as a missing mark.
    std::fill_n(room("", kAmple), kAmple, '#');
    // The cut E4 ends the text right after the run, where a store of a full vector would reach
    // past the last converted byte.
    EXPECT_EQ(convert("UTF8", std::string(at, 'a') + "\xE4", "GBK").text.size(), at);
    EXPECT_EQ(std::count(room("", kAmple), room("", 0), '#'), kAmple - at);
  }
}

TEST_F(WholeBuffer, RunsOfThreeByteCharactersEndAtAnyOther) {
  for (size_t at = 0; at < 12; ++at) {
    // These lie on both sides of the limits of three-byte characters: U+07FF takes two bytes,
    // U+0800 is the first of three, and U+D7FF the last before the surrogates.
    for (const char16_t other : {u'a', u'\u07FF', u'\u0800', u'\uD7FF', u'\xD800', u'\xDFFF', u'\uFFFC', u'\uFFFD'}) {
      std::u16string units = u"一あ亜\uFF41語\uE000本日はの晴天";
      units[at] = other;
      // U+FFFD counts as a loss even when the source itself holds it, and so does the replacement
      // of a lone half.
      const bool replaced = U16_IS_SURROGATE(other) || other == u'\uFFFD';
      const std::string text = icu_encode("UTF-8", units);
      // The room is exactly the result's size, so a kernel that asks for spare room must still
      // finish the text.
      EXPECT_EQ(convert("1000", native(units), "AL32UTF8", text.size()), (Outcome{text, 0, replaced}));
      // The text has twelve units, which fill these 24 bytes exactly.
      EXPECT_EQ(convert("AL32UTF8", text, "AL16UTF16", 24), (Outcome{icu_encode("UTF-16BE", units), 0, replaced}));
    }
    // Three bytes each, for one replacement: an overlong form, a surrogate, a bad third byte and a
    // bad second. The last literal is split so that the digit 8 does not join the escape.
    for (const std::string malformed : {"\xE0\x9F\xBF", "\xED\xA0\x80", "\xE4\xB8\xC0",
                                        "\xE4"
                                        "8\x80"}) {
      const std::u16string before(at, u'一');
      EXPECT_TRUE(decode("AL32UTF8", encode(before, "UTF8") + malformed + "亜亜亜") == before + u"\uFFFD亜亜亜");
    }
  }
}

TEST_F(WholeBuffer, PlainSetsAllocateNothing) {
  // Whatever the first use of this pair of sets allocates falls before the count is taken.
  convert("SHIFT-JIS", "a", "AL32UTF8");
  const long before = allocation_count();
  convert("SHIFT-JIS", "a\x88\x9F", "AL32UTF8");
  EXPECT_EQ(allocation_count(), before);
}

TEST_F(WholeBuffer, Ratios) {
  const struct {
    std::string to, from;
    // Bytes of output for one byte of source, in whole numbers: two bytes of AL16UTF16 may become
    // three of AL32UTF8, which is 1.5 and needs 2.
    u64 ratio;
  } kCases[] = {{"UTF8", "UTF8", 1}, {"CP037", "UTF8", 1}, {"AL32UTF8", "AL16UTF16", 2}, {"AL32UTF8", "1000", 3},
                {"UTF8", "1000", 2}, {"CP930", "UTF8", 4}, {"9998", "2002", 5},          {"GB18030", "9999", 4}};
  for (const auto& [to, from, ratio] : kCases) EXPECT_EQ(lxgratio(set(to), set(from), nls), ratio) << to << from;
  // A missing set gives the ratio 0, which a caller must not take for a size; the status tells
  // why.
  EXPECT_EQ(lxgratio(nullptr, set("UTF8"), nls), 0U);
  EXPECT_EQ(nls->status, LX_STATUS_NO_CHARSET);
}

TEST_F(WholeBuffer, ADestinationSizedByTheRatioAlwaysSuffices) {
  // Short texts need the most: each character may need its sequences, and the text a closing one.
  const std::u32string repertoire = U"a~\u00A6\u00A4\u0080€ж一亜ｱ乂國한丂\U00020021\U0001F600";
  std::vector<std::string> sources;
  for (const char32_t first : repertoire) {
    for (const char32_t second : U"\0" + repertoire) {
      std::u16string text;
      for (const char32_t code : {first, second}) {
        // A code above U+FFFF enters as its two halves, since native takes UTF-16 units.
        if (code > 0xFFFF) text += {static_cast<char16_t>(U16_LEAD(code)), static_cast<char16_t>(U16_TRAIL(code))};
        if (code > 0 && code <= 0xFFFF) text += static_cast<char16_t>(code);
      }
      sources.push_back(native(text));
    }
  }
  for (u32 byte = 0; byte < 256; ++byte) sources.push_back(std::string(1, static_cast<char>(byte)));
  for (const std::string from : {"ISO-8859-1", "KOI8-R", "AL32UTF8", "UTF8", "AL16UTF16", "GB18030", "CP930", "1000"}) {
    for (const std::string& to : kKindsOfSet) {
      if (to == "799" || to == from) continue;
      const u64 ratio = lxgratio(set(to), set(from), nls);
      for (const std::string& units : sources) {
        // Native texts have an even number of bytes, so a length of one can only be a raw byte
        // from the loop above.
        const bool is_byte = units.size() == 1;
        // A lone byte is a whole character only in a set of one-byte characters.
        if (is_byte && set(from)->width != 1) continue;
        // Native text is first brought into the source set, so the ratio applies to that set's own
        // bytes, with replacements for what it lacks.
        const std::string text = is_byte ? units : convert("1000", units, from).text;
        EXPECT_LE(convert(from, text, to).text.size(), ratio * text.size())
            << from << " to " << to << ": " << testing::PrintToString(text);
      }
    }
  }
}

}  // namespace
}  // namespace vornik::test
