#include <gtest/gtest.h>

#include "tests/corehto/lnx/text/speaker.h"
#include "tests/support/counting_allocator.h"

namespace vornik::test {
namespace {

TEST(PlainInput, ReadsAPrefixAndTellsHowFar) {
  const struct {
    std::string text, value;
    u64 consumed;
    std::optional<i32> precision, scale;
  } cases[] = {
      {"  -12.50  ", "-12.5", 10},
      {"12abc", "12", 2},
      {"1e5x", "1e5", 3},
      {"1e", "1", 1},
      {"1e+ ", "1", 1},
      {"1 e5", "1", 2},
      {"-", "0", 0},
      {".", "0", 0},
      {"+-1", "0", 0},
      {"-0.000", "0", 6},
      {"5.", "5", 2},
      {"1e126", "inf", 5},
      {"-1e126", "-inf", 6},
      {"1e-131", "0", 6},
      {"1e-0005", "1e-5", 7},
      {"-1e1000", "-inf", 7},
      {"0e1000", "0", 6},
      {"1e-99999999999999999999", "0", 23},
      {"0.5", "1", 3, 1, 0},
      {"0.5", "1", 0, 0, 0},
      {"0.04", "0", 4, 3},
      {"123.456", "123.46", 7, 5, 2},
      {"123.456", "123.46", 0, 4, 2},
      {"99.95", "100", 0, 3, 1},
      {"1234", "1200", 4, {}, -2},
      {"1.5", "1.5", 0, {}, INT32_MAX},
      {"1.5", "0", 3, {}, INT32_MIN},
      {std::string(2020, '0') + "7", "7", 2021},
  };
  for (const std::string& set : kSets) {
    Speaker speaker{set};
    for (const auto& each : cases) {
      if (set == ".CP930" && each.text.find('e') != std::string::npos) continue;  // its small letters lie elsewhere
      EXPECT_EQ(speaker.read(each.text, each.precision, each.scale), std::pair(number(each.value), each.consumed))
          << set << each.text;
    }
    Speaker german{"GERMAN_GERMANY" + set};
    EXPECT_EQ(german.read("1,5"), std::pair(number("1.5"), u64{3}));
    EXPECT_EQ(german.read("1.5"), std::pair(number("1"), u64{1}));
  }
}

TEST(PlainInput, RoundsAsExactArithmeticDoes) {
  Speaker speaker{".US7ASCII"};
  RandomNumbers random;
  for (int round = 0; round < 20000; ++round) {
    std::string digits;
    const char filler = "09"[random.between(0, 1)];
    for (int i = random.between(1, 60); i > 0; --i)
      digits += random.between(0, 3) < round % 4 ? filler : '0' + random.between(0, 9);
    const int fraction = random.between(0, static_cast<int>(digits.size()));
    const int exponent = random.between(-150, 150) / (1 + round % 2 * 20);
    const mpq_class value = -mpz_class{digits, 10} * power_of_ten(exponent - fraction);
    const std::string text = "-" + digits.insert(digits.size() - fraction, ".") + "E" + std::to_string(exponent);
    ASSERT_EQ(speaker.read(text), std::pair(encode(value), text.size())) << text;

    const int scale = random.between(-5, 10);
    if (abs(value) > power_of_ten(25)) continue;
    const mpq_class scaled = round_half_away(value * power_of_ten(scale)) * power_of_ten(-scale);
    ASSERT_EQ(speaker.read(text, {}, scale).first, encode(scaled)) << text << " scale " << scale;
  }
}

TEST(PlainOutput, FitsTheRoom) {
  const struct {
    std::string value;
    i32 size;
    std::string text;
  } cases[] = {
      {"123.456", 10, "   123.456"},
      {"123.456", 5, "123.5"},
      {"123.456", 4, " 123"},
      {"123.456", 2, "##"},
      {"999.6", 3, "###"},
      {"99.96", 4, " 100"},
      {"1234567", 7, "1234567"},
      {"12345678", 7, "1.2E+07"},
      {"1234", -10, "1.2340E+03"},
      {"1e100", -10, "1.000E+100"},
      {"9.9999e99", -8, "1.0E+100"},
      {"9.9999e99", -7, "#######"},
      {"9.9999e125", -8, "########"},
      {"-0.5", 4, " -.5"},
      {"0.06", 2, ".1"},
      {"0.0000001234", 10, "1.2340E-07"},
      {"0.0000001234", 12, " .0000001234"},
      {"0.0001", 3, "  0"},
      {"-0.0001", 3, "  0"},
      {"-0.5", 1, "0"},
      {"-5", 1, "#"},
      {"0", -6, " 0E+00"},
      {"0", -4, "####"},
      {"inf", 3, "  ~"},
      {"-inf", 2, "-~"},
      {"-inf", 1, "#"},
      {"1", 0, ""},
      {"1", -100, "1." + std::string(94, '0') + "E+00"},
  };
  for (const std::string& set : kSets) {
    Speaker speaker{set};
    for (const auto& each : cases) {
      // CP930 has an overline in the tilde's place, and HZ-GB-2312 spells a tilde with two (below).
      if ((set == ".CP930" || set == ".HZ-GB-2312") && each.text.ends_with('~')) continue;
      EXPECT_EQ(speaker.print(number(each.value), each.size), each.text) << set << each.value;
    }
    EXPECT_EQ(Speaker{"GERMAN_GERMANY" + set}.print(number("-1.5"), 10, false), "-1,5");
    EXPECT_EQ(speaker.print({193, 6, 0, 0}, 3), "  5");
    EXPECT_EQ(speaker.print({193, 1}, 3), "");
  }
  Speaker hz{".HZ-GB-2312"};
  EXPECT_EQ(hz.print(number("inf"), 3), " ~");
  EXPECT_EQ(hz.print(number("-inf"), 4), " -~");
  EXPECT_EQ(hz.print(number("-inf"), 2), "##");
  EXPECT_EQ(hz.print(number("inf"), 2, false), "~");
}

TEST(PlainText, ReadsBackWithinHalfAUnitOfItsLastDigitAndAllocatesNothing) {
  Speaker speaker{".AL32UTF8"};
  RandomNumbers random;
  // The first conversion between two sets keeps their road with the table, once for the process.
  speaker.read(speaker.print(random.next(), 180));
  const long allocations = allocation_count();
  for (int round = 0; round < 20000; ++round) {
    const NumberBytes n = round % 2 == 0 ? random.next() : random.next(-4, 8);
    ASSERT_EQ(speaker.read(speaker.print(n, round % 3 == 0 ? -47 : 180)).first, n);

    const std::string text = speaker.print(n, random.between(1, 45), false);
    if (text[0] == '#' || text == "0") continue;
    const size_t mark = std::min(text.find('E'), text.size());
    const long places = text.find('.') < mark ? static_cast<long>(mark - text.find('.') - 1) : 0;
    const long exponent = mark < text.size() ? std::stol(text.substr(mark + 1)) : 0;
    const mpq_class shown = decode(number(text.substr(0, mark) + "e" + std::to_string(exponent)));
    ASSERT_LE(2 * abs(shown - decode(n)), power_of_ten(exponent - places)) << text;
  }
  EXPECT_EQ(allocation_count(), allocations);
}

TEST(PlainText, BatchesPackTheirResults) {
  const u8* texts[] = {reinterpret_cast<const u8*>("\0034.5"), reinterpret_cast<const u8*>("x"),
                       reinterpret_cast<const u8*>("-20")};
  const u16 text_lengths[] = {0, 1, 3};
  u8 packed[3 * LNX_BUFFER_SIZE];
  u8* numbers[3];
  u16 lengths[3];
  u64 last = 0;
  u64* const consumed[] = {nullptr, nullptr, &last};
  lnxcpngarr(texts, text_lengths, 3, numbers, lengths, packed, sizeof packed - 1, 0, 0, 0, 0, consumed, nullptr,
             nullptr);
  EXPECT_EQ(numbers[0], nullptr);
  lnxcpngarr(texts, text_lengths, 3, numbers, lengths, packed, sizeof packed, 0, 0, 0, 0, consumed, nullptr, nullptr);
  EXPECT_EQ(last, 3U);

  const u8 second_is_null = 0b010;
  const u8 rooms[] = {5, 5, 4};
  u8 buffer[11];
  u8* places[3] = {};
  i32 written[3] = {};
  ASSERT_EQ(lnxnucgarr(numbers, lengths, 3, &second_is_null, buffer, places, rooms, nullptr, nullptr), 0);
  EXPECT_EQ(std::string(buffer, buffer + 11), std::string("  4.5\0 -20\0", 11));
  ASSERT_EQ(
      lnxnucoptgarr(numbers, lengths, 3, &second_is_null, buffer, places, rooms, nullptr, written, nullptr, nullptr),
      0);
  EXPECT_EQ(std::string(buffer, buffer + 8), std::string("4.5\0-20\0", 8));
  EXPECT_EQ(places[2], buffer + 4);
  EXPECT_EQ(lnxnucgarr(numbers, lengths, 3, nullptr, buffer, places, rooms, nullptr, nullptr), -1);
}

TEST(Hexadecimal, AgreesWithExactArithmetic) {
  RandomNumbers random;
  const GuardedBuffer memory;
  for (int round = 0; round < 3000; ++round) {
    const mpz_class whole = abs(truncate(decode(random.next(-1, 62))));
    const NumberBytes n = encode(whole);
    const std::string digits = whole.get_str(16);
    u8* out = memory.room(digits.size());
    ASSERT_EQ(lnxqn2h(n.data(), n.size(), out + 1, digits.size() - 1, 0, lnxqasc_chars), 0U);
    ASSERT_EQ(std::string(out, out + lnxqn2h(n.data(), n.size(), out, digits.size(), 0, lnxqasc_chars)), digits);

    const mpz_class larger = whole * whole + 1;
    const std::string text = "00" + larger.get_str(-16);
    ASSERT_EQ(
        result_of([&](u8* to, u64* length) { lnxqh2n(memory.place(text), text.size(), to, length, lnxqcom_chars); }),
        encode(larger));
  }
}

TEST(BufferConversion, NeedsRoomForAllOfTheTextAndTwoZeros) {
  Speaker speaker{".AL16UTF16"};
  const std::string text = speaker.encode("a€");
  const auto convert = [&](u64 size) {
    u8 out[6];
    u64 length = 0;
    const i32 status =
        LnxqBufConv(&speaker.handle, text.data(), text.size(), speaker.nls.charset("AL32UTF8"), out, size, &length);
    return status == 0 ? std::string(out, out + length + 2) : std::to_string(status);
  };
  EXPECT_EQ(convert(6), std::string("a€\0\0", 6));
  EXPECT_EQ(convert(5), "-13");
  EXPECT_EQ(convert(3), "-13");
}

}  // namespace
}  // namespace vornik::test
