// Compiling format models.
#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <random>

#include "tests/corehto/ldx/dates.h"

namespace vornik::test {
namespace {

using testing::ElementsAre;
using Items = std::vector<u8>;

// The format array holds the whole room; the first format_size bytes are what the compiler reports
// as written.
Items compiled(const Dates& dates) { return {dates.format.begin(), dates.format.begin() + dates.format_size}; }

TEST(Compiler, WritesTheSameItemsForBytesAndUtf16) {
  // An item is a code and a modifier byte: 0x10 for padding, 0x08 for capitals, 0x04 for a capital
  // initial, 2 for SP and 1 for TH, so DdSPTH gives 0x17. A literal's code is 46 plus its length,
  // followed by its kind and its text: "at " has 3 bytes and becomes 49. FM switches padding off
  // and on again, and a single bar separates without leaving an item.
  const std::pair<const char*, Items> cases[] = {
      {"", {0, 0x10}},
      {"DD-MON-YYYY", {22, 0x18, 47, 4, '-', 31, 0x18, 47, 4, '-', 10, 0x18, 0, 0x10}},
      {"fmDay", {32, 0x04, 0, 0}},
      {"FMDDFM/MM", {22, 0x08, 47, 4, '/', 17, 0x18, 0, 0x10}},
      {"DdSPTH", {22, 0x17, 0, 0x10}},
      {"DSP", {21, 0x1A, 0, 0x10}},
      {"mONTH|A.m.|D", {30, 0x10, 35, 0x14, 21, 0x10, 0, 0x10}},
      {"YY|YY|", {6, 0x18, 6, 0x18, 0, 0x10}},
      {"J||\"\"", {29, 0x18, 47, 1, '|', 0, 0x10}},
      {"\"\"FXhh12\"\"", {42, 0x18, 25, 0x10, 0, 0x10}},
      {" \"at\" HH", {47, 2, ' ', 49, 1, 'a', 't', ' ', 25, 0x18, 0, 0x10}},
      {"\"9", {47, 1, '9', 0, 0x10}},
  };
  // UTF-16 has to give the same bytes, so its literals are stored with one byte for each of these
  // characters, not two.
  for (const char* specification : {kAmerican, ".AL32UTF8", ".AL16UTF16"}) {
    Dates dates{specification};
    for (const auto& [model, items] : cases) {
      ASSERT_EQ(dates.compile(ldxsto, model), 0) << specification << ' ' << model;
      EXPECT_EQ(compiled(dates), items) << specification << ' ' << model;
    }
  }
}

TEST(Compiler, RefusesForInputWhatCannotBeRead) {
  // These errors are those of ldxsti; ldxsto accepts the same models. FX and FM may repeat. In HH
  // HH24 Q the element that can only be printed is reported ahead of the conflict between the two
  // hours. The last model keeps its leading zero byte because its length is given.
  const std::pair<std::string_view, i32> cases[] = {
      {"HH24MISS", 0},     {"YYYY RR", 0},      {"FXDDFXFMMMFM", 0}, {"DD DD", 1810},    {"AM PM", 1810},
      {"J DDD", 1811},     {"Y,YYY Y", 1812},   {"HH:HH24", 1813},   {"AM P.M.", 1814},  {"BC A.D.", 1815},
      {"RM MON", 1816},    {"D DY", 1817},      {"HH24 AM", 1818},   {"SYYYY BC", 1819}, {"WW", 1820},
      {"HH HH24 Q", 1820}, {{"\0DD", 3}, 1820},
  };
  for (const char* specification : kEverySortOfSet) {
    Dates dates{specification};
    for (const auto& [model, error] : cases) {
      EXPECT_EQ(dates.compile(ldxsti, model), error) << specification << ' ' << model;
      EXPECT_EQ(dates.compile(ldxsto, model), 0) << specification << ' ' << model;
    }
    for (const char* model : {"MONTHTH", "X", "9", "G", "DD年"}) {
      // A set that lacks the character gets a substitute from encode, and the model then compiles.
      // The round trip through the set tells which of the two results to expect.
      EXPECT_EQ(dates.compile(ldxsto, model), dates.decode(dates.encode(model)) == model ? 1821 : 0)
          << specification << ' ' << model;
    }
  }
  // In this set the letter is the single byte 0xFF, the highest value a lookup by byte can meet.
  EXPECT_EQ(Dates{".ISO-8859-1"}.compile(ldxsto, "ÿ"), LDX_ERROR_UNKNOWN_ELEMENT);
}

TEST(Compiler, KeepsWithinItsLimits) {
  Dates dates;
  // A literal's code is 46 plus its length and has to fit in a byte: 209 gives 255, and 210 would
  // give 256.
  EXPECT_EQ(dates.compile(ldxsto, std::string(209, '-')), 0);
  EXPECT_EQ(dates.compile(ldxsto, std::string(210, '-')), LDX_ERROR_LITERAL_TOO_LONG);
  // DD, MM and the end take 2 bytes each and the literal text between them 7, which makes 13; with
  // any less room the compiler has to refuse.
  for (u8 capacity = 0; capacity <= 13; ++capacity) {
    EXPECT_EQ(dates.compile(ldxsto, "DD - MM", capacity), capacity < 13 ? LDX_ERROR_NO_ROOM : 0);
  }
}

// Items that fill the room up to its last byte or two, then a literal: its text has no place even to start.
TEST(Compiler, RefusesALiteralAfterItemsThatFillTheRoom) {
  std::string filling;
  // J takes 2 bytes and the dash 3, so fifty pairs fill 250 and JJ brings that to 254. The
  // capacity is a byte, so what is left cannot hold a literal's two leading bytes and its text.
  for (i32 pair = 0; pair < 50; ++pair) filling += "J-";
  for (const char* specification : kEverySortOfSet) {
    Dates dates{specification};
    for (const std::string& tail : {std::string{"JJ"}, std::string{"JJ\"\""}, std::string{"J"}}) {
      for (const size_t dashes : {1, 40, 150}) {
        const std::string model = filling + tail + std::string(dashes, '-');
        if (dates.encode(model).size() > UINT8_MAX) continue;  // the items of UTF-16 fit: its text does not
        for (const bool input : {false, true}) {
          // On input the second J is reported long before the room runs out, so the same model
          // gives a different error.
          EXPECT_EQ(dates.compile(input ? ldxsti : ldxsto, model), input ? LDX_ERROR_ELEMENT_TWICE : LDX_ERROR_NO_ROOM)
              << specification << ' ' << tail << ' ' << dashes;
        }
      }
    }
  }
}

TEST(Compiler, EnclosesShiftedLiteralsInShiftBytes) {
  Dates dates{".CP930"};
  // The blank inside the quotes becomes a literal of its own, while the two quoted pieces are
  // joined into one.
  ASSERT_EQ(dates.compile(ldxsto, "\" 年\"\"月\"DD"), 0);
  const std::string kanji = dates.encode("年月");
  // 0x40 is the EBCDIC blank. The second literal has 6 bytes, a shift byte on either side of two
  // characters of two bytes, so its code is 46 + 6 = 52.
  Items expected{47, LDX_LITERAL_BLANKS, 0x40, 52, LDX_LITERAL_QUOTED};
  expected.insert(expected.end(), kanji.begin(), kanji.end());
  expected.insert(expected.end(), {22, 0x18, 0, 0x10});
  EXPECT_EQ(compiled(dates), expected);
}

TEST(Compiler, PutsTheTerritorysFormatsInThePlaceOfDlDsAndTs) {
  for (const char* specification : {"GERMAN_GERMANY", "JAPANESE_JAPAN.CP930", "JAPANESE_JAPAN.AL16UTF16"}) {
    Dates dates{specification};
    for (const auto& [model, item] : {std::pair{"DL", LX_ITEM_LONG_DATE_FORMAT},
                                      {"DS", LX_ITEM_SHORT_DATE_FORMAT},
                                      {"TS", LX_ITEM_SHORT_TIME_FORMAT}}) {
      // The item comes in the handle's set and print expects UTF-8, hence the decode. The MM after
      // the shorthand shows that scanning goes on in the caller's text once the expansion is used
      // up; it prints 03 for the reference date.
      const std::string spelled_out = dates.decode(dates.nls.item(dates.handle, item));
      EXPECT_EQ(dates.print(dates.reference, model + std::string{" MM"}),
                dates.print(dates.reference, spelled_out) + " 03");
    }
  }
}

TEST(Scanner, AdvancesTheCallersCells) {
  Dates dates;
  for (const bool utf16 : {false, true}) {
    const std::string text = utf16 ? std::string{"\0Y\0Y\0 \0-", 8} : "YY -";
    const auto* position = reinterpret_cast<const u8*>(text.data());
    u64 remaining = text.size();
    ldxfmt* out = dates.format.data();
    u64 room = 20;
    ldxsnfexp expansion{};
    // Starting from 0 instead of the fill modifier leaves padding off, which is why YY gets 8
    // below and not 0x18.
    dates.ctx->scanner_state = 0;
    lxhnd utf8 = dates.nls.handle(".UTF8");
    const auto scan = [&] {
      // The UTF-16 scanner is called directly with a UTF-8 handle and set for its output, while
      // the cells for position and room are the same as for bytes.
      if (!utf16) return ldxsnf(dates.ctx, &position, &remaining, &out, &room, &expansion);
      return ldxsnfcom(dates.ctx, &position, &remaining, &out, &room, &utf8, &utf8, dates.nls.charset("UTF8"), 0, 1,
                       &expansion);
    };
    EXPECT_EQ(scan(), LDX_ITEM_YY);
    EXPECT_EQ(remaining, text.size() / 2);
    // One call writes two literals, the blank and the dash, since they are of different kinds, and
    // returns a single code for both.
    EXPECT_EQ(scan(), LDX_ITEM_LITERAL);
    EXPECT_EQ(scan(), LDX_ITEM_END);
    EXPECT_THAT(Items(dates.format.data(), out), ElementsAre(6, 8, 47, 2, ' ', 47, 4, '-', 0, 0));
    // 2 bytes for YY, 3 for each literal and 2 for the end take 10 of the 20.
    EXPECT_EQ(room, 10U);
  }
}

TEST(Scanner, RefusesAShorthandInsideAnother) {
  Dates dates;
  const auto* position = reinterpret_cast<const u8*>("DL");
  u64 remaining = 2;
  ldxfmt* out = dates.format.data();
  u64 room = dates.format.size();
  // Marks an expansion as under way, the state in which the text of a shorthand is scanned.
  // Refusing DL there keeps a shorthand from expanding without end.
  ldxsnfexp expansion{.active = 1};
  EXPECT_EQ(dates.error_of([&] { ldxsnf(dates.ctx, &position, &remaining, &out, &room, &expansion); }), 1821);
}

// The scanner finds element names in one pass; it must find the row that ldxmfn finds from the text's initial.
TEST(Scanner, FindsTheNameThatTheKeywordMatcherFinds) {
  constexpr std::string_view kPieces[] = {"D", "d", "Y", "y", "M", "m", "H", "S", "s", "T", "P", "A",    "I",
                                          "i", "R", "N", "E", "O", "N", "W", "Q", "C", "J", "F", "X",    "L",
                                          "U", ",", ".", "1", "2", "4", "0", "|", " ", "é", "ı", "\xC3", "年"};
  std::mt19937 random{19};
  for (const char* specification : {kAmerican, ".CP037", ".AL32UTF8", ".GB18030", "TURKISH_TURKEY.ISO-8859-9"}) {
    Dates dates{specification};
    const bool ascii = (dates.handle.flags & LX_HANDLE_ASCII_BASED) != 0;
    for (i32 round = 0; round < 3000; ++round) {
      // The first 26 pieces are single ASCII letters, so every word begins with one and the index
      // into ldxfdi below stays within A to Z.
      std::string word = std::string{kPieces[random() % 26]};
      for (u32 count = random() % 9; count > 0; --count) word += kPieces[random() % std::size(kPieces)];
      const std::span<const u8> text = dates.place(word);
      const auto initial = static_cast<u8>(std::toupper(word[0]));
      const i32 row = ldxfdi[initial - 'A'];
      const ldxkeyword* expected = nullptr;
      // The index gives the first row for the initial, and the same row number serves the ASCII
      // and the EBCDIC table.
      if (row != LDX_NO_KEYWORD)
        expected = ldxmfn(dates.ctx, text.data(), text.size(), (ascii ? ldxfda : ldxfde) + row);
      // FM changes the state and a shorthand is replaced by its expansion, so the code that a scan
      // returns need not be the value of the matched row.
      if (expected != nullptr && (expected->value == LDX_ITEM_FM || expected->value >= LDX_ITEM_DL)) continue;

      const u8* position = text.data();
      u64 remaining = text.size();
      ldxfmt* out = dates.format.data();
      u64 room = dates.format.size();
      ldxsnfexp expansion{};
      i32 code = 0;
      const i32 error =
          dates.error_of([&] { code = ldxsnf(dates.ctx, &position, &remaining, &out, &room, &expansion); });
      if (expected == nullptr) {
        ASSERT_EQ(error, LDX_ERROR_UNKNOWN_ELEMENT) << specification << ' ' << word;
      } else {
        ASSERT_EQ(error, 0) << specification << ' ' << word;
        ASSERT_EQ(code, static_cast<i32>(expected->value)) << specification << ' ' << word;
      }
    }
  }
}

/** All that a compile leaves: its error or size, every byte of its room, and the scanner state. */
struct Compile {
  i32 error = 0;
  i32 size = 0;
  // Kept at full capacity, so bytes written before an error or beyond the end count in the
  // comparison too.
  Items room;
  u8 state = 0;

  // Compares the four members on errors as well: a failed compile has to leave the same partial
  // output and state as the reference.
  bool operator==(const Compile&) const = default;
  friend void PrintTo(const Compile& compile, std::ostream* out) {
    *out << "error " << compile.error << ", size " << compile.size << ", state " << +compile.state << ", room "
         << testing::PrintToString(compile.room);
  }
};

// A fill other than zero tells a byte that was never written from a zero that was.
constexpr u8 kRoomFill = 0xA5;

/**
 * The reference of ldxsto and ldxsti: the scanner called item by item, then the checks of an input model as they are
 * stated (each element once, none that only prints, no two of one conflict list), and in a multibyte set the refusal
 * of an unquoted character of several bytes before anything is written.
 */
Compile compile_item_by_item(Dates& dates, std::span<const u8> text, u8 capacity, bool input) {
  // The state is taken over from the context at once, because a refusal before the scan has to
  // leave it unchanged.
  Compile result{.room = Items(capacity, kRoomFill), .state = dates.ctx->scanner_state};
  const bool multibyte = (dates.handle.flags & LX_HANDLE_SINGLE_BYTE) == 0;
  bool quoted = false;
  for (const u8 byte : text) {
    // The quote is counted before its byte is tested, so characters of several bytes pass between
    // quotes and are refused outside them. An unclosed quote covers the rest of the text.
    quoted ^= byte == '"';
    if (multibyte && !quoted && byte >= 0x80) result.error = LDX_ERROR_UNKNOWN_ELEMENT;
  }
  // Comes after the loop on purpose: for input a leading zero byte takes precedence over an
  // unquoted character of several bytes.
  if (input && !text.empty() && text[0] == 0) result.error = LDX_ERROR_NOT_FOR_INPUT;
  if (result.error != 0) return result;

  constexpr u8 kOnlyPrinted[] = {1, 2, 3, 5, 7, 9, 14, 15, 16, 18, 19, 20};
  std::array<u32, 64> seen{};
  const u8* position = text.data();
  u64 remaining = text.size();
  ldxfmt* out = result.room.data();
  u64 room = capacity;
  ldxsnfexp expansion{};
  // Every compile starts with padding on, whatever the model before it left.
  dates.ctx->scanner_state = LDX_MODIFIER_FILL;
  for (i32 code = -1; code != 0 && result.error == 0;) {
    result.error = dates.error_of([&] { code = ldxsnf(dates.ctx, &position, &remaining, &out, &room, &expansion); });
    // Literals and FX may occur any number of times, so they are neither counted nor checked.
    if (!input || result.error != 0 || code == 0 || code == LDX_ITEM_LITERAL || code == LDX_ITEM_FX) continue;
    // An element that only prints stops the loop on its first appearance, so a repeat is reported
    // just for elements that can be read.
    if (seen[code]++ != 0) {
      result.error = LDX_ERROR_ELEMENT_TWICE;
    } else if (std::ranges::find(kOnlyPrinted, code) != std::end(kOnlyPrinted)) {
      result.error = LDX_ERROR_NOT_FOR_INPUT;
    }
  }
  // The conflict lists come last, after the whole model was scanned, so errors of single elements
  // win over them. The first list with more than one element present decides; a null pointer ends
  // the table.
  for (const ldxconflict* conflict = ldxpmxa; input && result.error == 0 && conflict->codes != nullptr; ++conflict) {
    u32 present = 0;
    for (const u8* code = conflict->codes; *code != 0; ++code) present += seen[*code];
    if (present > 1) result.error = static_cast<i32>(conflict->error);
  }
  result.size = result.error == 0 ? static_cast<i32>(capacity - room) : 0;
  result.state = dates.ctx->scanner_state;
  return result;
}

// Runs the real compiler into a room with the same fill and records the same four results, so that
// the two can be compared directly.
Compile compile_whole(Dates& dates, std::span<const u8> text, u8 capacity, bool input) {
  Compile result{.room = Items(capacity, kRoomFill)};
  result.error = dates.error_of([&] {
    result.size =
        (input ? ldxsti : ldxsto)(dates.ctx, text.data(), static_cast<u8>(text.size()), result.room.data(), capacity);
  });
  if (result.error != 0) result.size = 0;
  result.state = dates.ctx->scanner_state;
  return result;
}

// The compilers take a quick loop for single-byte characters, and keep with the set what it compiled; the first
// compile and a kept one must leave exactly what the scanner leaves, in every room.
TEST(Compiler, LeavesWhatTheScannerLeavesItemByItem) {
  // Suffixes, switches and shorthands are added by hand; the element names come from the keyword
  // table up to its empty last name.
  std::vector<std::string> names{"SP", "SPTH", "TH", "THSP", "FM", "FX", "DL", "DS", "TS"};
  for (const ldxkeyword* row = ldxfda; row->name[0] != 0; ++row)
    names.emplace_back(reinterpret_cast<const char*>(row->name));
  std::vector<std::string> pieces;
  for (const std::string& name : names) {
    std::string small = name;
    for (char& c : small) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The case of a name decides its modifier, so each name is tried as it stands, in small
    // letters and with a capital initial.
    pieces.insert(pieces.end(), {name, small, name.substr(0, 1) + small.substr(1)});
  }
  for (const char* other : {"X", "G", "K",  "U", "Z",  "0",  "9",    "24",      "-",     "/",     ",", ".",
                            ":", " ", "  ", "|", "||", "\"", "\"\"", "\"at \"", "\" \"", "\"9\"", "\t"}) {
    pieces.emplace_back(other);
  }
  // Bytes of each set as they stand: characters of several bytes, cut ones, and single bytes above ASCII.
  const std::pair<const char*, std::vector<std::string>> sets[] = {
      {kAmerican, {"\x80", "\xFF"}},
      {".ISO-8859-1", {"\xE9", "\xC9", "\xFF", "\xA0"}},
      {"TURKISH_TURKEY.ISO-8859-9", {"\xFD", "\xDD"}},
      {".CP037", {"\x51", "\x41", "\xFF"}},
      {".AL32UTF8", {"\xC3\xA9", "\xC3", "\xE5\xB9\xB4"}},
      {".GB18030", {"\xA8\xA6", "\x81", "\x81\x30\x81\x30"}},
  };
  std::mt19937 random{106};
  for (const auto& [specification, raw] : sets) {
    Dates dates{specification};
    std::vector<std::string> encoded;
    for (const std::string& piece : pieces) encoded.push_back(dates.encode(piece));
    // The raw bytes are added after the encoding, as a conversion would replace the cut characters
    // that are wanted here.
    encoded.insert(encoded.end(), raw.begin(), raw.end());
    for (i32 round = 0; round < 3000; ++round) {
      // 200 to 219 dashes lie on both sides of the longest literal, 209.
      std::string text = random() % 50 == 0 ? std::string(200 + random() % 20, '-') : std::string{};
      for (u32 count = random() % 10; count > 0; --count) text += encoded[random() % encoded.size()];
      // The compilers take the length as a byte. The cut may fall inside a character or a quoted
      // text, which the reference has to treat in the same way.
      if (text.size() > 255) text.resize(255);
      if (random() % 100 == 0) text.insert(text.begin(), '\0');
      // Now and then every room from 0 to a little more than the items need.
      const bool every_room = random() % 30 == 0;
      // Twice the text and 4 more goes a little beyond what most models need, so the refusals for
      // lack of room are met at every point of the output.
      const u32 rooms = every_room ? std::min<u32>(2 * text.size() + 4, LDX_FORMAT_MAX) : 1;
      const std::span<const u8> bytes{reinterpret_cast<const u8*>(text.data()), text.size()};
      for (u32 room = 0; room < rooms; ++room) {
        const auto capacity = static_cast<u8>(every_room ? room : u32{LDX_FORMAT_MAX});
        for (const bool input : {false, true}) {
          // The reference has to run first: when it refuses early it records the state the context
          // came with, and the compilers then have to leave that state as it was.
          const Compile reference = compile_item_by_item(dates, bytes, capacity, input);
          // The same call is made twice, since the second may be answered from what the set has
          // kept, and a kept result has to reproduce errors, bytes and state too.
          for (const char* compile : {"first", "again"}) {
            ASSERT_EQ(compile_whole(dates, bytes, capacity, input), reference)
                << specification << (input ? " input " : " output ") << testing::PrintToString(text) << " room "
                << +capacity << ' ' << compile;
          }
        }
      }
    }
  }
}

TEST(Keywords, AreEachFoundInBothFamilies) {
  constexpr i32 kNone = LDX_NO_KEYWORD;
  // The first row for each initial from A to Z: names with D begin at row 7 and those with E at
  // 15, so D has eight. Letters that begin no name have the mark for none.
  EXPECT_THAT(ldxfdi, ElementsAre(0, 4, 6, 7, 15, 17, kNone, 19, 22, 27, kNone, kNone, 28, 32, kNone, 33, 35, 36, 39,
                                  45, kNone, kNone, 46, kNone, 48, kNone));
  // The table in the other direction, from an item's code to its row, with -1 for codes such as
  // the end and literals that have no name.
  EXPECT_TRUE(ldxfdci[0] == -1 && ldxfdci[LDX_ITEM_SCC] == 39 && ldxfdci[LDX_ITEM_LITERAL] == -1);
  Dates ascii;
  Dates ebcdic{".CP037"};
  // Leaves out the last row, whose empty name ends the table.
  for (size_t row = 0; row + 1 < std::size(ldxfda); ++row) {
    // The text after the name shows that a match may end before the text does and that the bar is
    // not taken as part of it.
    const std::string name = reinterpret_cast<const char*>(ldxfda[row].name) + std::string{"|H"};
    EXPECT_EQ(ldxmfn(ascii.ctx, name.data(), name.size(), ldxfda), &ldxfda[row]) << name;
    EXPECT_EQ(ldxmfn(ebcdic.ctx, ebcdic.encode(name).data(), name.size(), ldxfde), &ldxfde[row]) << name;
  }
  // The length cuts the word to "mont", too short for MONTH, so the shorter name has to be found.
  EXPECT_EQ(ldxmfn(ascii.ctx, "month", 4, ldxfda)->value, LDX_ITEM_MON);
  // The third unit is 0x0179, whose low byte is that of y; comparing low bytes alone would find
  // YYY.
  EXPECT_EQ(ldxmfnu(ascii.ctx, "\0y\0y\1y", 6, ldxfda, &ascii.handle)->value, LDX_ITEM_YY);
  EXPECT_EQ(ldxmfn(ascii.ctx, nullptr, 0, ldxfda), nullptr);
}

}  // namespace
}  // namespace vornik::test
