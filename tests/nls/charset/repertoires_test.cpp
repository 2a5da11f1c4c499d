// The shipped data against ICU, over whole repertoires.

#include <unicode/uchar.h>

#include "tests/nls/charset/conversion_fixture.h"

namespace vornik::test {
namespace {

// Pairs a set with the ICU converter it is measured against. Code points above last are not tried,
// so an entry that leaves it out stops at the end of the basic plane.
struct Reference {
  const char* set;
  const char* converter;
  char32_t last = 0xFFFF;
};

// Gives one unit up to U+FFFF and a surrogate pair above it.
std::u16string units_of(char32_t code) {
  const icu::UnicodeString text(static_cast<UChar32>(code));
  return {text.getBuffer(), static_cast<size_t>(text.length())};
}

// Takes ICU as the authority on which characters a set holds and how they are spelled. Code points
// for which departs returns true are left out of the comparison altogether, so an entry added
// there also hides real differences.
class Repertoire : public ConversionTest, public testing::WithParamInterface<Reference> {
 protected:
  /** Where the sets depart from ICU on purpose: controls, U+FFFD, the edition of GB18030, a vendor's additions. */
  static bool departs(const std::string& name, char32_t code, const std::string& bytes) {
    if (code == 0xFFFD || U_IS_SURROGATE(code)) return true;
    // The editions of GB18030 disagree on which of these two code points is spelled A8 BC.
    if (name == "GB18030") return code == 0x1E3F || code == 0xE7C7;
    // std::string compares its bytes as unsigned values, so this catches the two-byte codes from
    // FE E0 up, although char may be signed.
    if (name == "GB2312" && bytes >= "\xFE\xE0") return true;
    // Controls are skipped for these sets only; the others must agree with ICU on them as well.
    return u_iscntrl(code) && (name == "SHIFT-JIS" || name == "GB2312" || name.starts_with("EUC"));
  }
};

TEST_P(Repertoire, HoldsWhatIcuHolds) {
  const auto [name, converter_name, last] = GetParam();
  UErrorCode error = U_ZERO_ERROR;
  const icu::LocalUConverterPointer converter(ucnv_open(converter_name, &error));
  // Each code point below U+30000 is tried. Above that a step of 61 keeps the run short, about
  // 15,000 samples up to U+10FFFF, and being odd it still varies the last bytes of the spellings.
  for (char32_t code = 0; code <= last; code += code < 0x30000 ? 1 : 61) {
    const std::u16string units = units_of(code);
    char buffer[16];
    UChar back[16];
    const i32 length = ucnv_fromUChars(converter.getAlias(), buffer, 16, units.data(), units.size(), &error);
    const std::string bytes(buffer, length);
    // ICU writes a substitute for a character that the converter lacks and reports no error. Only
    // the way back shows the difference: a substitute does not return the units that went in.
    const bool held =
        units == std::u16string(back, ucnv_toUChars(converter.getAlias(), back, 16, buffer, length, &error));
    if (departs(name, code, bytes)) continue;
    const Outcome written = convert("1000", native(units), name, 16);
    ASSERT_EQ(written.lossy, !held) << std::hex << u32{code};
    // For a character the set lacks only the loss has to agree, since the replacement written may
    // differ from ICU's substitute.
    if (!held) continue;
    ASSERT_EQ(written.text, bytes) << std::hex << u32{code};
    // A room of 4 bytes is just enough for a surrogate pair in set 1000.
    ASSERT_EQ(convert(name, bytes, "1000", 4), Outcome{native(units)}) << std::hex << u32{code};
  }
}

// UTF8 is measured against CESU-8 because it spells a supplementary character as two halves of
// three bytes: U+1F600 becomes ED A0 BD ED B8 80. AL32UTF8 uses the four-byte form. EUC-TW goes up
// to U+2FFFF since it reaches into plane 2.
const Reference kReferences[] = {{"ISO-8859-1", "ISO-8859-1"},
                                 {"ISO-8859-7", "ISO-8859-7"},
                                 {"WINDOWS-1256", "cp1256"},
                                 {"TIS-620", "TIS-620"},
                                 {"CP838", "ibm-838"},
                                 {"CP930", "ibm-930"},
                                 {"SHIFT-JIS", "Shift_JIS"},
                                 {"EUC-JP", "EUC-JP"},
                                 {"EUC-KR", "EUC-KR"},
                                 {"GB2312", "GB2312"},
                                 {"GBK", "GBK"},
                                 {"BIG5", "Big5"},
                                 {"EUC-TW", "EUC-TW", 0x2FFFF},
                                 {"GB18030", "GB18030", 0x10FFFF},
                                 {"UTF8", "CESU-8", 0x10FFFF},
                                 {"AL32UTF8", "UTF-8", 0x10FFFF},
                                 {"AL16UTF16", "UTF-16BE", 0x10FFFF}};

INSTANTIATE_TEST_SUITE_P(Sets, Repertoire, testing::ValuesIn(kReferences));

using UnicodeSets = ConversionTest;

TEST_F(UnicodeSets, KnowTheCaseClassAndWidthOfEveryCharacter) {
  for (const std::string name : {"AL32UTF8", "UTF8", "UTFE", "GB18030", "AL16UTF16"}) {
    const lxcsobj* cs = set(name);
    const bool gb18030 = name == "GB18030";
    const auto spelled = [&](char32_t code) { return encode(units_of(code), name); };
    // The prefix matches UTF8 and UTFE but not AL32UTF8, which goes on to U+2A6DF with the others.
    // Stopping those two at U+FFFC also keeps their spellings within the 4 bytes of out, as they
    // need 6 and 8 bytes for a supplementary character.
    for (char32_t code = 0xA0; code <= (name.starts_with("UTF") ? 0xFFFCU : 0x2A6DFU); ++code) {
      if (!u_isdefined(code) || U_IS_SURROGATE(code) || code == 0xFFFD) continue;
      const std::string text = spelled(code);
      const u8* s = bytes_of(text);
      u8 out[4];
      // The call fills out and returns the length before the string is built from it. u_toupper
      // maps one character to one, so U+00DF is expected to stay as it is.
      ASSERT_EQ(std::string(out, out + lxcsmup(cs, out, s, text.size())), spelled(u_toupper(code)))
          << name << u32{code};
      ASSERT_EQ(std::string(out, out + lxcsmlo(cs, out, s, text.size())), spelled(u_tolower(code)))
          << name << u32{code};
      // Above U+FFFF only the case mapping of AL16UTF16 is checked, not class, digit value or
      // width.
      if (name == "AL16UTF16" && code > 0xFFFF) continue;

      const u16 type = gb18030 ? lxcgbgmt(cs, s, text.size()) : lxcsgmc(cs, s);
      // The ideographic property adds characters that u_isalpha leaves out, such as U+3007, which
      // Unicode files under numbers.
      ASSERT_EQ((type & LXCS_CLASS_LETTER) != 0, u_isalpha(code) || u_hasBinaryProperty(code, UCHAR_IDEOGRAPHIC));
      // Roman numerals, U+2160 to U+2182, must have a value although they are not decimal digits.
      // Which value it is goes unchecked.
      ASSERT_EQ(lxcsugnv(cs, s, text.size()) != LXCS_NO_DIGIT_VALUE,
                u_isdigit(code) || (code >= 0x2160 && code <= 0x2182));
      const i32 width = u_getIntPropertyValue(code, UCHAR_EAST_ASIAN_WIDTH);
      const bool ambiguous = width == U_EA_AMBIGUOUS && name == "AL16UTF16";
      // U+4E00 is 2 in each of the sets. U+00A7, whose width is ambiguous, is 3 in AL16UTF16 and 1
      // in the others.
      ASSERT_EQ(gb18030 ? lxcgbgmw(cs, s, text.size()) : lxcsgmw(cs, s), width == U_EA_WIDE || width == U_EA_FULLWIDTH
                                                                             ? 2
                                                                         : ambiguous ? 3
                                                                                     : 1)
          << name << u32{code};
    }
  }
}

TEST_F(UnicodeSets, UtfeSpellsSupplementaryCharactersFromEverySetAsTheirHalves) {
  const std::u16string text = u"a\U0001F600\U00020000\U0010FFFFb";
  const std::string utfe = encode(text, "UTFE");
  // One byte each for a and b, and two halves of four bytes for each of the three supplementary
  // characters, 26 bytes in all.
  EXPECT_EQ(utfe.size(), 2 + 3 * 8U);
  EXPECT_EQ(decode("UTFE", utfe), text);
  for (const std::string name : {"AL32UTF8", "GB18030", "AL16UTF16", "UTF8", "2002"}) {
    const std::string spelled = encode(text, name);
    EXPECT_EQ(convert(name, spelled, "UTFE"), Outcome{utfe}) << name;
    // A room of 5 holds one half and a single byte of the next, so spellings are cut in the
    // middle. The input can be used up while output is still carried, which the final call then
    // delivers.
    std::string rest = spelled;
    std::string pieces;
    while (!rest.empty()) pieces += piece(name, rest, "UTFE", LXG_PIECE_MORE, 5).text;
    EXPECT_EQ(pieces + piece(name, rest, "UTFE", LXG_PIECE_FINAL).text, utfe) << name;
  }
  // Read back, the two halves are one character again, whole or cut into pieces anywhere.
  for (const std::string name : {"AL32UTF8", "GB18030", "AL16UTF16", "UTF8", "2002"}) {
    const std::string spelled = encode(text, name);
    EXPECT_EQ(convert("UTFE", utfe, name), Outcome{spelled}) << name;
    EXPECT_EQ(decode(name, convert("UTFE", utfe, name).text), text) << name;
    u8 out[64];
    // The cells go in as limits, and 64 bytes are ample: the longest result, in UTF8, takes 2 + 3
    // * 6 = 20.
    u64 cells[] = {sizeof out, 100, utfe.size(), 100};
    const u64 written = lxgcnvc(out, set(name), &cells[0], &cells[1], place("UTFE", utfe), set("UTFE"), &cells[2],
                                &cells[3], 0, 0, nls);
    EXPECT_EQ(std::string(out, out + written), spelled) << name;
    for (size_t cut = 0; cut <= utfe.size(); ++cut) {
      // The head needs its own statement. The operands of + may be evaluated in either order, and
      // the second call depends on the state the first one leaves.
      const std::string head = piece("UTFE", utfe.substr(0, cut), name, LXG_PIECE_MORE).text;
      EXPECT_EQ(head + piece("UTFE", utfe.substr(cut), name, LXG_PIECE_FINAL).text, spelled) << name << " " << cut;
    }
  }
}

TEST_F(UnicodeSets, UtfeTextReadsTheSameInPiecesCutAnywhere) {
  // Halves, lone halves, their first bytes alone, stray trail bytes and plain letters, in random order. The text ends
  // with a letter: pieces drop a high half that the end of the input leaves alone, as in the other sets of halves.
  const std::string halves = encode(u"\U0001F600", "UTFE");
  const std::string parts[] = {halves,
                               halves.substr(0, 4),
                               halves.substr(4),
                               halves.substr(0, 2),
                               halves.substr(4, 3),
                               halves.substr(1, 1),
                               "\x41",
                               "\x73"};
  for (int round = 0; round < 200; ++round) {
    std::string text;
    // Parts repeat freely, so a lone high half followed by a lone low half can also join into a
    // whole character.
    for (int part = 0; part < 6; ++part) text += parts[below(std::size(parts))];
    text += '\x81';
    for (const std::string name : {"AL32UTF8", "GB18030", "UTF8"}) {
      // Only the text is compared below, since damaged input may well be lossy.
      const Outcome whole = convert("UTFE", text, name);
      for (size_t cut = 0; cut <= text.size(); ++cut) {
        const std::string head = piece("UTFE", text.substr(0, cut), name, LXG_PIECE_MORE).text;
        ASSERT_EQ(head + piece("UTFE", text.substr(cut), name, LXG_PIECE_FINAL).text, whole.text)
            << name << " " << testing::PrintToString(text) << " " << cut;
      }
    }
  }
}

TEST_F(UnicodeSets, UtfeSpellsEveryUnit) {
  EXPECT_EQ(encode(u"A \n\uFFFD", "UTFE"), "\xC1\x40\x15\xDD\x73\x73\x71");
  std::u16string units;
  // The counter is wider than a unit because a char16_t could never exceed 0xFFFF and the loop
  // would not end. In this order DBFF and DC00 meet and form a pair; the other surrogates stand
  // alone and must survive too.
  for (char32_t unit = 0; unit <= 0xFFFF; ++unit) units += static_cast<char16_t>(unit);
  const std::string text = encode(units, "UTFE");
  EXPECT_TRUE(decode("UTFE", text) == units);
}

TEST_F(UnicodeSets, EverySingleByteSetRoundTripsThroughSet799) {
  for (u16 id = 1; id < LXCS_ID_REPERTOIRE_INDEX; ++id) {
    const lxcsobj* cs = lxhci2h(id, nls);
    if (cs == nullptr) continue;
    std::string text;
    // Bytes the set leaves undefined, marked by 0xFFFD, are left out because they could not come
    // back.
    for (u32 byte = 0; byte < 256; ++byte) {
      if (cs->to_unicode[byte] != 0xFFFD) text += static_cast<char>(byte);
    }
    // By their values, since CP838 has some characters twice.
    const std::string name = std::to_string(id);
    EXPECT_TRUE(decode(name, convert("799", convert(name, text, "799").text, name).text) == decode(name, text)) << id;
  }
}

}  // namespace
}  // namespace vornik::test
