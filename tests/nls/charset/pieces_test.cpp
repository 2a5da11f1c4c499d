/*
 * Checks that text converted between character sets in pieces comes out the same as text converted
 * whole. The helpers cut text at random places and feed it through piece, which takes what it has
 * read off the string and keeps unfinished output as state in the nls area. Because of that state,
 * the calls of one conversion must follow each other without a gap, and a final call with empty
 * input flushes it. The later tests pin exact bytes, statuses and counts for cut characters, lone
 * halves and small rooms.
 */
#include "tests/nls/charset/conversion_fixture.h"

namespace vornik::test {
namespace {

class Pieces : public ConversionTest {
 protected:
  std::u16string random_units() {
    const std::u16string_view kCharacters[] = {u"a",  u"Z ", u"\n", u"é",          u"§",         u"一",
                                               u"亜", u"あ", u"ｱ",  u"乂",         u"國",        u"汉",
                                               u"한", u"丂", u"Ç",  u"\U00020021", u"\U0001F600"};
    std::u16string units;
    // Zero to 13 picks, so the text can be empty. One pick may add two units, as "Z " and the two
    // surrogate pairs at the end do.
    for (size_t count = below(14); count > 0; --count) units += kCharacters[below(std::size(kCharacters))];
    return units;
  }

  /** Calls with rooms from `least_room` on until the piece is done. */
  std::string drain(const std::string& from, std::string text, const std::string& to, u16 mode, u32 least_room) {
    std::string out;
    for (int calls = 0; calls < 200; ++calls) {
      // At least half the calls get exactly least_room, the others up to 6 bytes more. The words
      // returned on failure end up in the joined text, so the caller's comparison fails instead of
      // the loop hanging.
      const Outcome step = piece(from, text, to, mode, least_room + below(below(2) == 0 ? 1 : 7));
      out += step.text;
      if (step.status != LX_STATUS_NO_ROOM) return step.status == LX_STATUS_OK && text.empty() ? out : "unfinished";
    }
    return "endless";
  }

  /** Ends the text in one of the two ways, and always with a final call. */
  std::string in_random_pieces(const std::string& from, std::string text, const std::string& to, u32 least_room) {
    std::string out;
    const u16 last_mode = below(2) == 0 ? LXG_PIECE_MORE : LXG_PIECE_LAST;
    while (!text.empty()) {
      // A size of 0 makes a call without input and leaves the text as it is. With 5 bytes left, a
      // size of 7 sends all 5 in last_mode, while a size of 4 sends 4 with LXG_PIECE_MORE.
      const size_t size = below(8);
      out += drain(from, text.substr(0, size), to, size >= text.size() ? last_mode : u16{LXG_PIECE_MORE}, least_room);
      text.erase(0, size);
    }
    return out + drain(from, "", to, LXG_PIECE_FINAL, least_room);
  }
};

TEST_F(Pieces, AnySplitWithAnyRoomSpellsTheWholeText) {
  for (const std::string& from : kKindsOfSet) {
    for (const std::string& to : kKindsOfSet) {
      const auto has_escapes = [&](const std::string& name) { return set(name)->id >= LXCS_ID_ISO2022JP_FULLKANA; };
      const bool jis = from.starts_with("999") || to.starts_with("999");
      // Set 799 has its own test below, and of the pairs with escapes on both sides only 9994 to
      // 9995 is tried.
      if (from == "799" || to == "799" || (has_escapes(from) && has_escapes(to) && from + to != "99949995")) continue;
      for (int round = 0; round < 60; ++round) {
        const std::string text = encode(random_units(), from);
        // The expectation comes from the encoded text and not from the random units, so a
        // character that either set lacks is lost on both sides alike.
        const std::string whole = convert(from, text, to).text;
        const std::string joined = in_random_pieces(from, text, to, jis ? 64 : 2);
        ASSERT_FALSE(carries_state()) << from << " to " << to;
        // Where a set has shifts or escapes there is more than one spelling.
        const bool respells = has_escapes(to) || to == "CP930";
        ASSERT_EQ(respells ? native(decode(to, joined)) : joined, respells ? native(decode(to, whole)) : whole)
            << from << " to " << to << ": " << testing::PrintToString(text);
      }
    }
  }
}

TEST_F(Pieces, EveryCallGoesOnOrAsksForMoreRoom) {
  // What a call carries to the next, in the area's order.
  const auto carried = [this] {
    // Copies the bytes from source_state to the end of lxglo, so two copies differ as soon as a
    // call changes anything there.
    const auto* area = reinterpret_cast<const u8*>(nls.area());
    return std::string(area + offsetof(lxglo, source_state), area + sizeof(lxglo));
  };
  const std::u16string units = u"%\U0001F4A3ゑé一\U00020021a";
  for (const std::string from : {"AL32UTF8", "GB18030", "UTF8", "1000", "UTFE"}) {
    const std::string text = encode(units, from);
    for (const std::string& to : kKindsOfSet) {
      if (to == "799" || to == from) continue;
      for (u32 size = 1; size <= 12; ++size) {
        for (const u16 mode : {LXG_PIECE_MORE, LXG_PIECE_LAST}) {
          SCOPED_TRACE(from + " to " + to + ", room " + std::to_string(size) + ", mode " + std::to_string(mode));
          std::string left = text;
          for (int call = 0;; ++call) {
            ASSERT_LT(call, 100);
            const std::string before = carried();
            const size_t unread = left.size();
            const Outcome step = piece(from, left, to, mode, size);
            // A room too small for any step must leave the carried state untouched, so that the
            // caller can repeat the call with more room.
            if (step.text == "failed") {
              EXPECT_EQ(step.status, LX_STATUS_NO_ROOM);
              EXPECT_EQ(carried(), before);
              break;
            }
            if (step.status != LX_STATUS_NO_ROOM) break;
            // A call that ran out of room must have written, read or changed the state, or a
            // caller looping on this status would never finish.
            ASSERT_TRUE(!step.text.empty() || left.size() < unread || carried() != before);
          }
          // The loop can stop with state still carried, which would leak into the next room size
          // or mode.
          piece(from, "", to, LXG_PIECE_FINAL);
        }
      }
    }
  }
}

TEST_F(Pieces, Set799GoesWithSingleByteSetsOnly) {
  const std::string codes = convert("KOI8-R", "a\xC1\xC2z", "799").text;
  for (int round = 0; round < 20; ++round) {
    EXPECT_EQ(in_random_pieces("KOI8-R", "a\xC1\xC2z", "799", 1), codes);
    EXPECT_EQ(in_random_pieces("799", codes, "KOI8-R", 1), "a\xC1\xC2z");
  }
  EXPECT_EQ(piece("799", "ab", "UTF8", 0), (Outcome{"failed", 7}));
  EXPECT_EQ(piece("9994", "ab", "9999", 0), (Outcome{"failed", 7}));
}

TEST_F(Pieces, TheEndOfTheInputDropsACutCharacterButKeepsALoneHalf) {
  EXPECT_EQ(piece("UTF8", "a\xE4\xB8", "ISO-8859-1", LXG_PIECE_LAST), Outcome{"a"});
  // ED A0 81 spells the lone half D801, which set 2002 stores low byte first.
  EXPECT_EQ(piece("UTF8", "\xED\xA0\x81", "2002", LXG_PIECE_LAST), Outcome{"\x01\xD8"});
  EXPECT_EQ(piece("1000", native(u"\xD800"), "AL32UTF8", LXG_PIECE_LAST), (Outcome{"\uFFFD", 0, kLossy}));
  // The odd byte after two whole units is a cut character too, and is dropped without counting as
  // a loss.
  EXPECT_EQ(piece("1000", native(u"ab") + '!', "1000", LXG_PIECE_LAST), Outcome{native(u"ab")});
  EXPECT_FALSE(carries_state());
}

TEST_F(Pieces, ASplitCharacterWaitsUnlessTheCallIsFinal) {
  EXPECT_EQ(piece("UTF8", "一", "CP930", LXG_PIECE_FINAL, 3), (Outcome{"", 6}));
  EXPECT_FALSE(carries_state());
  // The whole spelling is 0E 45 41 0F. Room 2 takes 0E 45, and 41 is carried; the character counts
  // as written only once 41 is out. The final call needs 2 bytes, for 41 and the closing 0F.
  EXPECT_EQ(piece("UTF8", "一", "CP930", LXG_PIECE_MORE, 2), (Outcome{"\x0E\x45", 6}));
  EXPECT_EQ(nls->chars_written, 0U);
  EXPECT_EQ(piece("UTF8", "", "CP930", LXG_PIECE_FINAL, 1), (Outcome{"failed", 6}));
  EXPECT_EQ(piece("UTF8", "", "CP930", LXG_PIECE_FINAL, 2), Outcome{"\x41\x0F"});
  EXPECT_EQ(nls->chars_written, 1U);

  // U+10001 is D800 DC01. Room 3 holds the first half and the low byte of the second, and the
  // finished half counts as one character.
  EXPECT_EQ(piece("AL32UTF8", "\U00010001", "1000", LXG_PIECE_MORE, 3), (Outcome{"\0\xD8\x01"s, 6}));
  EXPECT_EQ(nls->chars_written, 1U);
}

TEST_F(Pieces, OnlyAReplacementIsALoss) {
  EXPECT_FALSE(piece("UTF8", "\uFFFD", "1000", 0).lossy);
  EXPECT_TRUE(piece("UTF8", "\xE0\x80\x80", "1000", 0).lossy);
  EXPECT_EQ(piece("CP930", "\xC1", "ISO-8859-1", 0), Outcome{"A"});
}

TEST_F(Pieces, MisalignedUnitsFail) {
  const u8* source = place("", "abc");
  u32 left = 2;
  // The length of 2 is a whole unit, so the refusal concerns the address and not the count.
  EXPECT_EQ(lxgcvp(room("", 8), set("UTF8"), 8, &source, set("1000"), &left, 0, nls), -1);
  EXPECT_EQ(nls->status, LX_STATUS_ODD_ADDRESS);
}

TEST_F(Pieces, ABudgetOfOneSplitsAPairOfUnits) {
  const u8* source = place("", "\x90\x30\x81\x31z");
  u8* out = room("", 8);
  u32 bytes = 8, characters = 1, left = 5, taken = 5;
  const i32 written = lxgbcvp(out, set("AL16UTF16"), &bytes, &characters, &source, set("GB18030"), &left, &taken,
                              LXG_PIECE_MORE, LXG_REPORT_IN_COUNTS, nls);
  EXPECT_EQ(outcome(out, written), (Outcome{"\xD8\0"s, 6}));
  // The counts come back as amounts used: 2 bytes written, 4 source bytes read, 1 source character
  // taken. The second half, DC01, is carried into the next call, which writes it before the z.
  EXPECT_EQ(std::tuple(bytes, left, taken), std::tuple(2, 4, 1));
  EXPECT_EQ(piece("GB18030", "z", "AL16UTF16", LXG_PIECE_FINAL), Outcome{"\xDC\x01\0z"s});
}

}  // namespace
}  // namespace vornik::test
