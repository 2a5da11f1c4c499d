// Texts of every script, whose runs the vector kernels take, convert as ICU converts them, whole and within budgets.

#include <unicode/utf16.h>

#include "tests/nls/charset/conversion_fixture.h"

namespace vornik::test {
namespace {

// Builds random text from words of many scripts and checks conversions between UTF-8 and both byte
// orders of UTF-16 against ICU's output. mixed_text supplies well-formed text, which the first
// test cuts to shrinking lengths and converts in both directions. The second test takes one fixed
// text and lets a character budget alone stop lxgcnvc, first on the output's side and then on the
// input's.
class Scripts : public ConversionTest {
 protected:
  /** Words of one script after another, with supplementary characters among them. */
  std::u16string mixed_text(size_t words) {
    // Some words sit on the edges of the encodings: U+07FF is the last two-byte character of
    // UTF-8, U+0800 the first of three bytes, and U+E000 follows the surrogates. No lone half is
    // among them.
    static const std::u16string kWords[] = {u"plain ",  u"élève ",  u"Москва ",       u"Αθήνα ",       u"القاهرة ",
                                            u"日本語 ", u"中文。",  u"\U0001F600 ",   u"ok\U0001F44D", u"\U00020021字",
                                            u"한국어 ", u"\uFFFC ", u"\u07FF\u0800 ", u"\uE000!",      u"\U0010FFFF "};
    std::u16string text;
    for (size_t word = 0; word < words; ++word) {
      const std::u16string& chosen = kWords[below(std::size(kWords))];
      for (size_t times = 1 + below(5); times-- > 0;) text += chosen;
    }
    return text;
  }
};

TEST_F(Scripts, ConvertAsIcuDoesInEveryLength) {
  for (int round = 0; round < 60; ++round) {
    const std::u16string units = mixed_text(1 + below(40));
    const std::string utf8 = icu_encode("UTF-8", units);
    SCOPED_TRACE(utf8);
    // The length loses a quarter at a time, as in 40, 30, 22, 16, 12, 9, 6, 4, 3, 2, 1, and then 0
    // ends the loop.
    for (size_t length = units.size(); length > 0; length = length * 3 / 4) {
      std::u16string part = units.substr(0, length);
      // A cut inside a pair leaves a lone lead, which UTF-8 cannot spell. Dropping it may leave
      // the part empty.
      if (U16_IS_LEAD(part.back())) part.pop_back();
      const std::string text = icu_encode("UTF-8", part);
      ASSERT_TRUE(decode("AL32UTF8", text) == part);
      ASSERT_EQ(encode(part, "AL32UTF8"), text);
      const size_t room = 2 * text.size() + 8;
      ASSERT_EQ(convert("AL32UTF8", text, "AL16UTF16", room).text, icu_encode("UTF-16BE", part));
      ASSERT_EQ(convert("AL32UTF8", text, "2002", room).text, icu_encode("UTF-16LE", part));
      ASSERT_EQ(convert("AL16UTF16", icu_encode("UTF-16BE", part), "AL32UTF8", room).text, text);
      ASSERT_EQ(convert("2002", icu_encode("UTF-16LE", part), "AL32UTF8", room).text, text);
    }
  }
}

TEST_F(Scripts, CharacterBudgetsNeverSplitAPair) {
  const std::u16string units = u"a\U0001F600bé\U00020021中\U0001F44D\U0001F44Dzz日本";
  const std::string text = icu_encode("UTF-8", units);
  for (u64 budget = 0; budget <= units.size() + 1; ++budget) {
    SCOPED_TRACE(budget);
    size_t whole = std::min<size_t>(budget, units.size());
    // Budget 2 would end between the halves of U+1F600, so only "a" is expected; budget 3 takes
    // the pair whole.
    if (whole > 0 && whole < units.size() && U16_IS_LEAD(units[whole - 1])) --whole;
    const std::u16string expected = units.substr(0, whole);
    u64 room = kAmple, characters = budget, length = text.size(), wanted = text.size();
    u8* out = this->room("", kAmple);
    const u64 written = lxgcnvc(out, set("AL16UTF16"), &room, &characters, place("", text), set("AL32UTF8"), &length,
                                &wanted, 0, 0, nls);
    EXPECT_EQ(std::string(out, out + written), icu_encode("UTF-16BE", expected));

    const std::string big_endian = icu_encode("UTF-16BE", units);
    // The counts go by address, so they are set anew. Now the output's budget is ample and the
    // wanted units of input stop the call.
    room = kAmple, characters = kAmple, length = big_endian.size(), wanted = budget;
    const u64 back = lxgcnvc(out, set("AL32UTF8"), &room, &characters, place("", big_endian), set("AL16UTF16"), &length,
                             &wanted, 0, 0, nls);
    EXPECT_EQ(std::string(out, out + back), icu_encode("UTF-8", expected));
  }
}

}  // namespace
}  // namespace vornik::test
