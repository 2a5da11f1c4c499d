// Moving dates, fractions of days and months, rounding, and the batch forms.
#include <gmock/gmock.h>

#include <climits>
#include <cstring>
#include <functional>
#include <random>

#include "lnx.h"
#include "tests/corehto/ldx/dates.h"
#include "tests/corehto/lnx/numbers.h"

namespace vornik::test {
namespace {

using testing::ElementsAre;
using NumberBuffer = std::array<u8, 22>;

TEST(Arithmetic, AddsMonths) {
  Dates dates;
  const std::tuple<const char*, i32, const char*> cases[] = {
      {"2000-01-31 01:02:03", 1, "2000-02-29 01:02:03"},
      {"2000-02-29", 12, "2001-02-28"},
      {"2001-02-28", 1, "2001-03-31"},
      {"2001-01-30", 1, "2001-02-28"},
      {"2001-03-15", -3, "2000-12-15"},
      {"-1-12-15", 1, "1-01-15"},
      {"1-01-15", -1, "-1-12-15"},
      {"1-01-15", -13, "-1-12-15"},
      {"-5-01-15", -1, "-6-12-15"},
      {"1582-09-10", 1, "1582-10-15"},
      {"9999-12-01", 1, "error 1841"},
      {"-4712-01-01", -1, "error 1841"},
      {"2000-01-01", INT_MAX, "error 1841"},
      {"2000-01-01", 65536 * 12, "error 1841"},
  };
  for (const auto& [text, months, expected] : cases) {
    const ldxdate in = date(text);
    EXPECT_EQ(dates.result_of([&](ldxdate* out) { ldxadm(dates.ctx, out, &in, months); }), expected) << text;
    // In place, and with a filler byte that the result keeps.
    EXPECT_EQ(dates.result_of([&](ldxdate* out) {
      *out = in;
      ldxadm(dates.ctx, out, out, months);
    }),
              expected)
        << text;
  }
  ldxdate marked = date("2001-01-30 23:59:58");
  marked.filler = 7;
  ldxadm(dates.ctx, &marked, &marked, 1);
  EXPECT_EQ(show(marked), "2001-02-28 23:59:58");
  EXPECT_EQ(marked.filler, 7);
}

// The natives count on it: a move that fails returns after a callback that returns, its output as it is left when the
// callback throws instead, and a move that succeeds calls no callback.
TEST(Arithmetic, AMoveThatFailsLeavesItsOutputToACallbackThatReturns) {
  Dates dates;
  static i32 raised;
  dates.ctx->callback = [](ldxctx*, i32 error) { raised = error; };
  using Move = std::function<void(ldxdate * out, const ldxdate* in)>;
  const auto by = [&](ldxjday distance) {
    return [&, distance](auto out, auto in) { ldxads(dates.ctx, out, in, &distance); };
  };
  const std::tuple<const char*, Move, i32, const char*> cases[] = {
      {"9999-12-01", [&](auto out, auto in) { ldxadm(dates.ctx, out, in, 1); }, 1841, nullptr},
      {"2000-01-31", [&](auto out, auto in) { ldxadm(dates.ctx, out, in, 1); }, 0, "2000-02-29"},
      {"9999-12-31 10:00:00", by({1, 3600}), 1841, "9999-12-31 11:00:00"},
      {"-4712-01-01 10:00:00", by({0, -86400}), 1841, "-4712-01-01 10:00:00"},
      {"2024-03-01 10:00:00", by({1, 3600}), 0, "2024-03-02 11:00:00"},
      {"9999-12-31 01:02:03", [&](auto out, auto in) { ldxnxd(dates.ctx, out, in, 1); }, 1841, "9999-12-31 01:02:03"},
      {"2024-03-15", [&](auto out, auto in) { ldxnxd(dates.ctx, out, in, 1); }, 0, "2024-03-17"},
      {"2024-02-10", [&](auto out, auto in) { ldxldd(dates.ctx, out, in); }, 0, "2024-02-29"},
  };
  for (const auto& [text, move, error, expected] : cases) {
    const ldxdate in = date(text);
    ldxdate out;
    std::memset(&out, 0x5A, sizeof out);
    const ldxdate before = out;
    raised = 0;
    move(&out, &in);
    EXPECT_EQ(raised, error) << text;
    if (expected == nullptr) {
      EXPECT_EQ(std::memcmp(&out, &before, sizeof out), 0) << text;
    } else {
      EXPECT_EQ(show(out), expected) << text;
    }
  }
}

TEST(Arithmetic, AddsDaysAndSeconds) {
  Dates dates;
  const std::tuple<const char*, ldxjday, const char*> cases[] = {
      {"2023-12-31 23:59:59", {0, 1}, "2024-01-01"},
      {"2024-03-01", {0, -1}, "2024-02-29 23:59:59"},
      {"2024-03-01 10:00:00", {1, -86400}, "2024-03-01 10:00:00"},
      {"2024-01-01 12:00:00", {0, INT_MAX}, "2092-01-19 15:14:07"},
      {"1582-10-04", {1, 0}, "1582-10-15"},
      {"-1-12-31", {1, 0}, "1-01-01"},
      {"1-01-01", {0, -1}, "-1-12-31 23:59:59"},
      {"-1-12-31", {60, 0}, "1-02-28"},
      {"1-01-01", {-307, 0}, "-1-02-28"},
      {"-4712-01-01", {-1, 0}, "error 1841"},
      {"9999-12-31", {1, 0}, "error 1841"},
      {"2000-01-01", {INT_MAX, INT_MAX}, "error 1841"},
  };
  for (const auto& [text, distance, expected] : cases) {
    const ldxdate in = date(text);
    EXPECT_EQ(dates.result_of([&](ldxdate* out) { ldxads(dates.ctx, out, &in, &distance); }), expected) << text;
  }
  // Every second of a day, as ldxdfd makes it.
  const ldxdate midnight = date("2024-03-01");
  for (i32 second = 0; second < 86400; ++second) {
    const ldxjday distance{0, second};
    const ldxjday moment{2460371, second};
    ldxdate moved;
    ldxdate made;
    ldxads(dates.ctx, &moved, &midnight, &distance);
    ldxdfd(dates.ctx, &moment, &made);
    ASSERT_EQ(std::memcmp(&moved, &made, sizeof moved), 0) << show(moved) << " is not " << show(made);
  }
}

TEST(Arithmetic, FindsLastDaysAndNextWeekdays) {
  Dates dates;
  for (const auto& [text, expected] : {std::pair{"1900-02-10 01:02:03", "1900-02-28 01:02:03"},
                                       {"1500-02-10", "1500-02-29"},
                                       {"-4712-02-10", "-4712-02-28"}}) {
    const ldxdate in = date(text);
    EXPECT_EQ(dates.result_of([&](ldxdate* out) { ldxldd(dates.ctx, out, &in); }), expected);
  }
  const std::tuple<const char*, i8, const char*> cases[] = {
      {"2024-03-15 01:02:03", 6, "2024-03-22 01:02:03"},
      {"2024-03-15", 7, "2024-03-16"},
      {"2024-03-15", 1, "2024-03-17"},
      {"2024-03-15", 20, "2024-03-29"},
      {"-1-12-31", 5, "1-01-01"},
      {"9999-12-31", 1, "error 1841"},
  };
  for (const auto& [text, weekday, expected] : cases) {
    const ldxdate in = date(text);
    EXPECT_EQ(dates.result_of([&](ldxdate* out) { ldxnxd(dates.ctx, out, &in, weekday); }), expected) << text;
  }
}

// The next weekday is the date so many days later, as ldxads counts them, whatever the bytes of the date and the
// weekday.
TEST(Arithmetic, TheNextWeekdayIsAsManyDaysLaterAsTheWeekdaysApart) {
  std::mt19937 random{22};
  for (const char* specification : {kAmerican, "GERMAN_GERMANY.US7ASCII"}) {
    Dates dates{specification};
    for (int i = 0; i < 20000; ++i) {
      const bool valid = i % 4 != 0;
      const ldxjday moment{valid ? static_cast<i32>(random() % LDX_LAST_DAY) + 1 : 2299150 + static_cast<i32>(i % 30),
                           static_cast<i32>(random() % 86400)};
      ldxdate in;
      ldxdfd(dates.ctx, &moment, &in);
      if (!valid) in.day = static_cast<u8>(random() % 34);  // no day, the gap of 1582 and days past the month's end
      if (i % 7 == 0) in.year = static_cast<i16>(random() % 40 == 0 ? 0 : random());
      const auto weekday = static_cast<i8>(i % 3 == 0 ? random() : random() % 7 + 1);
      i32 ahead = weekday - ldxdow(dates.ctx, ldxctj(dates.ctx, in.year, in.month, in.day));
      if (ahead <= 0) ahead += 7;
      const ldxjday distance{ahead, 0};
      const std::string expected = dates.result_of([&](ldxdate* out) { ldxads(dates.ctx, out, &in, &distance); });
      ASSERT_EQ(dates.result_of([&](ldxdate* out) { ldxnxd(dates.ctx, out, &in, weekday); }), expected)
          << show(in) << " " << int{weekday};
    }
  }
}

/** A date's eight bytes as its text and its filler byte. */
std::string bytes_of(const ldxdate& value) { return show(value) + " /" + std::to_string(value.filler); }

/** An operation that writes a date, given the input that it reads; it may ignore it. */
using DateWriter = std::function<void(ldxctx*, ldxdate* out, const ldxdate* in)>;

DateWriter to_unit(decltype(ldxtrn) operation, Dates& dates, std::string_view name) {
  const u32 unit = [&] {
    const auto text = dates.place(name);
    return ldxgpc(dates.ctx, text.data(), text.size());
  }();
  return [operation, unit](ldxctx* ctx, ldxdate* out, const ldxdate* in) { operation(ctx, out, in, unit); };
}

// Every writer keeps the filler byte of its input or writes 0, in place as well, and a failed one leaves the output
// as it always has: the input with what was done to it before the error.
TEST(Arithmetic, WriteEveryByteOfADate) {
  Dates dates;
  constexpr u8 kFiller = 0xA5;
  const auto by = [](ldxjday distance) {
    return [distance](ldxctx* ctx, ldxdate* out, const ldxdate* in) { ldxads(ctx, out, in, &distance); };
  };
  const ldxextdate external{120, 124, 3, 15, 11, 21, 31};
  ASSERT_EQ(dates.compile(ldxsti, "YYYY-MM-DD HH24:MI:SS"), 0);
  const Format format = dates.format;
  const auto parse = [&](ldxctx* ctx, ldxdate* out, const ldxdate* in) {
    const auto printed = dates.place("2024-03-15 10:20:30");
    ldxstd(ctx, out, in, printed.data(), printed.size(), format.data());
  };
  const auto from_day = [](ldxjday moment) {
    return [moment](ldxctx* ctx, ldxdate* out, const ldxdate*) { ldxdfd(ctx, &moment, out); };
  };
  const std::tuple<const char*, DateWriter, const char*, std::string> cases[] = {
      {"ldxads", by({1, 3600}), "2024-03-01 10:00:00", "2024-03-02 11:00:00 /165"},
      {"ldxads", by({1, 3600}), "-1-12-31 05:00:00", "1-01-01 06:00:00 /165"},
      {"ldxads", by({1, 3600}), "9999-12-31 10:00:00", "error 1841, 9999-12-31 11:00:00 /165"},
      {"ldxads", by({0, 0}), "2024-03-01 10:00:00", "2024-03-01 10:00:00 /165"},
      {"ldxldd", ldxldd, "2024-02-10 01:02:03", "2024-02-29 01:02:03 /165"},
      {"ldxnxd", [](auto ctx, auto out, auto in) { ldxnxd(ctx, out, in, 6); }, "2024-03-15 01:02:03",
       "2024-03-22 01:02:03 /165"},
      {"ldxnxd", [](auto ctx, auto out, auto in) { ldxnxd(ctx, out, in, 1); }, "9999-12-31 01:02:03",
       "error 1841, 9999-12-31 01:02:03 /165"},
      {"ldxadm", [](auto ctx, auto out, auto in) { ldxadm(ctx, out, in, 1); }, "1582-09-10 01:02:03",
       "1582-10-15 01:02:03 /165"},
      {"ldxtrn MI", to_unit(ldxtrn, dates, "MI"), "2024-05-15 10:20:30", "2024-05-15 10:20:00 /165"},
      {"ldxtrn HH", to_unit(ldxtrn, dates, "HH"), "2024-05-15 10:20:30", "2024-05-15 10:00:00 /165"},
      {"ldxtrn Q", to_unit(ldxtrn, dates, "Q"), "2024-05-15 10:20:30", "2024-04-01 /165"},
      {"ldxtrn IW", to_unit(ldxtrn, dates, "IW"), "2024-05-15 10:20:30", "2024-05-13 /165"},
      {"ldxtrn WW", to_unit(ldxtrn, dates, "WW"), "2024-05-15 10:20:30", "2024-05-13 /165"},
      {"ldxtrn W", to_unit(ldxtrn, dates, "W"), "2024-05-15 10:20:30", "2024-05-15 /165"},
      {"ldxtrn IYYY", to_unit(ldxtrn, dates, "IYYY"), "2024-05-15 10:20:30", "2024-01-01 /165"},
      {"ldxtrn CC", to_unit(ldxtrn, dates, "CC"), "-4712-05-15 10:20:30", "error 1841, -4712-05-15 /165"},
      {"ldxrnd YYYY", to_unit(ldxrnd, dates, "YYYY"), "2024-08-15 10:00:00", "2025-01-01 /165"},
      {"ldxrnd W", to_unit(ldxrnd, dates, "W"), "2024-02-26 12:00:00", "2024-02-29 /165"},
      {"ldxrnd IW", to_unit(ldxrnd, dates, "IW"), "2024-12-30 12:00:00", "2024-12-30 /165"},
      {"ldxrnd HH", to_unit(ldxrnd, dates, "HH"), "9999-12-31 23:30:00", "error 1841, 9999-12-31 /165"},
      {"ldxeti", [&](auto ctx, auto out, auto) { ldxeti(ctx, &external, out); }, nullptr, "2024-03-15 10:20:30 /0"},
      {"ldxdfd", from_day({2460385, 37230}), nullptr, "2024-03-15 10:20:30 /0"},
      {"ldxdfd", from_day({0, 0}), nullptr, "error 1854, 0-00-00 /0"},
      {"ldxstd", parse, nullptr, "2024-03-15 10:20:30 /0"},
  };
  for (const auto& [name, operation, text, expected] : cases) {
    ldxdate in = text != nullptr ? date(text) : dates.reference;
    in.filler = kFiller;
    const auto run = [&](ldxdate* out) {
      const i32 error = dates.error_of([&] { operation(dates.ctx, out, &in); });
      return (error != 0 ? show_error(error) + ", " : "") + bytes_of(*out);
    };
    ldxdate out;
    std::memset(&out, 0x5A, sizeof out);
    EXPECT_EQ(run(&out), expected) << name << ' ' << (text != nullptr ? text : "");
    if (text == nullptr) continue;
    EXPECT_EQ(run(&in), expected) << name << " in place " << text;
  }
}

double value_of(const u8* number, u64 length) {
  double value = 0;
  lnxnur(number, length, &value, sizeof value);
  return value;
}

TEST(Fractions, CountMonthsOf31Days) {
  Dates dates;
  const std::tuple<const char*, const char*, double> cases[] = {
      {"2001-03-15 23:00:00", "2001-01-15", 2},
      {"2001-04-30", "2001-03-31 12:00:00", 1},
      {"2001-03-01", "2001-01-31", 2 - 30.0 / 31},
      {"2001-01-31", "2001-03-01", -2 + 30.0 / 31},
      {"2001-03-16 12:00:00", "2001-01-15", 2 + 1.5 / 31},
      {"1-01-01", "-1-12-01", 13},
  };
  for (const auto& [later_text, earlier_text, months] : cases) {
    const ldxdate later = date(later_text);
    const ldxdate earlier = date(earlier_text);
    NumberBuffer plain;
    NumberBuffer prefixed;
    const u64 length = ldxsbm(dates.ctx, plain.data(), &later, &earlier);
    EXPECT_NEAR(value_of(plain.data(), length), months, 1e-14) << later_text;
    EXPECT_EQ(ldxsbml(dates.ctx, prefixed.data(), &later, &earlier), 0U);
    EXPECT_EQ(lnxcmp(plain.data(), length, prefixed.data(), 0), 0);
  }
}

TEST(Fractions, CarryEverySecondOfADay) {
  for (const i32 sign : {1, -1}) {
    for (i32 second = 0; second < 86400; ++second) {
      const ldxjday moment{sign * 2451545, sign * second};
      NumberBuffer number;
      ldxdyfl(nullptr, &moment, number.data());
      ldxjday back{};
      ASSERT_EQ(ldxftd(nullptr, number.data(), 0, &back), second == 0 ? 2 : 0);
      ASSERT_TRUE(back.day == moment.day && back.seconds == moment.seconds) << second;
    }
  }
  const ldxjday morning{2451545, 21600};
  NumberBuffer number;
  EXPECT_EQ(value_of(number.data(), ldxdyf(nullptr, &morning, number.data())), 2451545.25);

  const u8 almost_one[] = {192, 100, 100, 100, 100};
  ldxjday whole_day{};
  ldxftd(nullptr, almost_one, sizeof almost_one, &whole_day);
  EXPECT_TRUE(whole_day.day == 0 && whole_day.seconds == 86400);
}

/** A NUMBER as the bytes that `operation(out)` writes, with the length that it returns. */
template <class Operation>
NumberBytes written(Operation operation) {
  NumberBuffer out{};
  return NumberBytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(operation(out.data())));
}

// Months and days with a fraction are rounded once, from their exact value, to the nearest NUMBER.
TEST(Fractions, AreTheNearestNumberToTheExactValue) {
  Dates dates;
  std::mt19937 random{1200};
  // Mostly dates a few months apart, whose fractions have the most digits.
  const auto any_date = [&](i32 near) {
    const i32 day = near != 0 ? std::max<i32>(1, near - static_cast<i32>(random() % 400)) : 1 + random() % LDX_LAST_DAY;
    const ldxjday moment{day, static_cast<i32>(random() % 86400)};
    ldxdate date{};
    ldxdfd(dates.ctx, &moment, &date);
    return date;
  };
  const auto is_last_day = [&](const ldxdate& date) {
    ldxdate last{};
    ldxldd(dates.ctx, &last, &date);
    return last.day == date.day;
  };
  const auto seconds_of = [](const ldxdate& date) { return date.hour * 3600 + date.minute * 60 + date.second; };
  for (i32 round = 0; round < 100000; ++round) {
    const ldxdate later = round == 0 ? date("9821-04-24 12:55:00") : any_date(0);
    ldxjday moment{};
    ldxdtd(nullptr, &later, &moment);
    const ldxdate earlier = round == 0 ? date("9821-02-16 23:23:33") : any_date(random() % 8 == 0 ? 0 : moment.day);
    mpq_class months = (later.year - earlier.year) * 12 + later.month - earlier.month;
    if (later.day != earlier.day && !(is_last_day(later) && is_last_day(earlier)))
      months += mpq_class((later.day - earlier.day) * 86400 + seconds_of(later) - seconds_of(earlier), 31 * 86400);
    ASSERT_EQ(written([&](u8* out) { return ldxsbm(dates.ctx, out, &later, &earlier); }), encode(months))
        << show(later) << " after " << show(earlier);

    if (round % 2 == 0) moment = {-moment.day, -moment.seconds};
    ASSERT_EQ(written([&](u8* out) { return ldxdyf(nullptr, &moment, out); }),
              encode(moment.day + mpq_class(moment.seconds, 86400)))
        << moment.day << ' ' << moment.seconds;
  }
}

struct RoundingCase {
  const char* date;
  const char* unit;
  const char* truncated;
  const char* rounded;
};

constexpr RoundingCase kRoundingCases[] = {
    {"1950-12-31 10:00:00", "CC", "1901-01-01", "1901-01-01"},
    {"1951-01-01", "scc", "1901-01-01", "2001-01-01"},
    {"-51-06-01", "CC", "-100-01-01", "-100-01-01"},
    {"-50-06-01", "CC", "-100-01-01", "1-01-01"},
    {"9950-01-01", "CC", "9901-01-01", "9901-01-01"},
    {"9951-01-01", "CC", "9901-01-01", "error 1841"},
    {"-4712-01-01", "CC", "error 1841", "-4700-01-01"},
    {"2024-06-30", "YYYY", "2024-01-01", "2024-01-01"},
    {"2024-07-01", "Year", "2024-01-01", "2025-01-01"},
    {"-1-07-01", "RR", "-1-01-01", "1-01-01"},
    {"9999-07-01", "Y", "9999-01-01", "error 1841"},
    {"2010-01-01", "IYYY", "2008-12-29", "2010-01-04"},
    {"2023-12-30", "I", "2023-01-02", "2024-01-01"},
    {"2024-12-30", "IY", "2024-12-30", "2024-12-30"},
    {"2024-02-15", "Q", "2024-01-01", "2024-01-01"},
    {"2024-02-16", "Q", "2024-01-01", "2024-04-01"},
    {"2024-12-01", "Q", "2024-10-01", "2025-01-01"},
    {"2024-05-15 23:59:59", "MM", "2024-05-01", "2024-05-01"},
    {"2024-12-16", "fmMonth", "2024-12-01", "2025-01-01"},
    {"2024-05-16 11:59:59", "IW", "2024-05-13", "2024-05-13"},
    {"2024-05-16 12:00:00", "IW", "2024-05-13", "2024-05-20"},
    {"2023-12-30", "IW", "2023-12-25", "2023-12-25"},
    {"2023-05-19", "WW", "2023-05-14", "2023-05-21"},
    {"2023-12-29", "WW", "2023-12-24", "2023-12-31"},
    {"2024-05-19", "W", "2024-05-15", "2024-05-22"},
    {"2024-01-30", "W", "2024-01-29", "2024-01-29"},
    {"2023-02-27", "W", "2023-02-22", "2023-03-01"},
    {"2024-02-27", "W", "2024-02-22", "2024-02-29"},
    {"2024-05-15 12:00:00", "DAY", "2024-05-12", "2024-05-19"},
    {"2024-05-15 11:59:59", "DD", "2024-05-15", "2024-05-15"},
    {"2024-05-15 12:00:00", "J", "2024-05-15", "2024-05-16"},
    {"2024-05-15 10:29:59", "HH24", "2024-05-15 10:00:00", "2024-05-15 10:00:00"},
    {"9999-12-31 23:30:00", "HH", "9999-12-31 23:00:00", "error 1841"},
    {"2024-05-15 10:29:30", "MI", "2024-05-15 10:29:00", "2024-05-15 10:30:00"},
    {"2024-05-15", "EE", "error 1899", "error 1899"},
    {"2024-05-15", "SS", "error 1899", "error 1899"},
    {"2024-05-15", "", "error 1899", "error 1899"},
    {"2024-05-15", "-", "error 1899", "error 1899"},
    {"2024-05-15", "MMDD", "error 1898", "error 1898"},
    {"2024-05-15", "X", "error 1821", "error 1821"},
};

TEST(Rounding, FindsTheStartOfEveryUnitInEverySet) {
  for (const char* specification : kEverySortOfSet) {
    Dates dates{specification};
    for (const RoundingCase& row : kRoundingCases) {
      const ldxdate in = date(row.date);
      const auto unit = dates.place(row.unit);
      const auto result_of = [&](decltype(ldxtrn) operation) {
        return dates.result_of(
            [&](ldxdate* out) { operation(dates.ctx, out, &in, ldxgpc(dates.ctx, unit.data(), unit.size())); });
      };
      EXPECT_EQ(result_of(ldxtrn), row.truncated) << specification << ' ' << row.date << ' ' << row.unit;
      EXPECT_EQ(result_of(ldxrnd), row.rounded) << specification << ' ' << row.date << ' ' << row.unit;
    }
  }
}

/** Three values, and the array of their addresses that a batch form takes. */
template <class T>
struct Three {
  std::array<T, 3> values{};
  std::array<T*, 3> addresses{&values[0], &values[1], &values[2]};
  T* const* operator*() const { return addresses.data(); }
};

std::array<std::string, 3> show(const Three<ldxdate>& dates) {
  return {test::show(dates.values[0]), test::show(dates.values[1]), test::show(dates.values[2])};
}

class Batch : public testing::Test {
 protected:
  Dates dates;
  Three<ldxdate> in{{date("2024-01-31"), date("2024-03-15 06:00:00"), date("9999-11-01")}};
  Three<ldxdate> out;
  u32 done = 99;
};

TEST_F(Batch, TakesOneOperandOrOneEachAndCountsUpToAnError) {
  const i32 months[] = {1, -1, 2};
  EXPECT_EQ(ldxadmarr(dates.ctx, nullptr, nullptr, 0, nullptr, 0, &done), 0);
  EXPECT_EQ(done, 0U);
  EXPECT_EQ(dates.error_of([&] { ldxadmarr(dates.ctx, *out, *in, 3, months, 0, &done); }), LDX_ERROR_YEAR);
  EXPECT_EQ(done, 2U);
  EXPECT_THAT(show(out), ElementsAre("2024-02-29", "2024-02-15 06:00:00", "0-00-00"));
  ldxadmarr(dates.ctx, *out, *in, 3, months, LDX_BATCH_ONE_OPERAND, &done);
  EXPECT_THAT(show(out), ElementsAre("2024-02-29", "2024-04-15 06:00:00", "9999-12-01"));

  const Three<ldxjday> distances{{{{1, 0}, {0, -21600}, {-1, 0}}}};
  ldxadsarr(dates.ctx, *out, *in, 3, *distances, 0, &done);
  EXPECT_THAT(show(out), ElementsAre("2024-02-01", "2024-03-15", "9999-10-31"));
  const i8 sunday = 1;
  ldxnxdarr(dates.ctx, *out, *in, 3, &sunday, LDX_BATCH_ONE_OPERAND, &done);
  EXPECT_THAT(show(out), ElementsAre("2024-02-04", "2024-03-17 06:00:00", "9999-11-07"));
  ldxlddarr(dates.ctx, *out, *in, 3);
  EXPECT_THAT(show(out), ElementsAre("2024-01-31", "2024-03-31 06:00:00", "9999-11-30"));
}

TEST_F(Batch, ConvertsThroughEveryRepresentationAndBack) {
  Three<ldxextdate> external;
  Three<ldxjday> moments;
  Three<ldxjday> moments_back;
  NumberBuffer buffers[3];
  u8* numbers[] = {buffers[0].data(), buffers[1].data(), buffers[2].data()};
  u64 lengths[3];
  ldxitearr(dates.ctx, *in, 3, *external);
  ldxetiarr(dates.ctx, *external, 3, *out);
  ldxdtdarr(dates.ctx, *out, 3, *moments);
  ldxdyfarr(dates.ctx, *moments, numbers, lengths, 3);
  ldxftdarr(dates.ctx, numbers, lengths, 3, *moments_back);
  out.values = {};
  ldxdfdarr(dates.ctx, *moments_back, 3, *out, &done);
  EXPECT_EQ(show(out), show(in));

  ldxsbmarr(dates.ctx, numbers, lengths, 2, *in, *in, LDX_BATCH_ONE_OPERAND);
  EXPECT_EQ(value_of(numbers[0], lengths[0]), 0);
  EXPECT_NEAR(value_of(numbers[1], lengths[1]), 2 - 15.75 / 31, 1e-14);
}

TEST_F(Batch, PrintsAndReadsText) {
  char buffers[3][12];
  u8* texts[] = {reinterpret_cast<u8*>(buffers[0]), reinterpret_cast<u8*>(buffers[1]),
                 reinterpret_cast<u8*>(buffers[2])};
  const u16 sizes[] = {12, 12, 4};
  u32 printed[3];
  dates.compile(ldxsti, "MM/DD");
  const ldxfmt* formats[] = {dates.format.data(), nullptr, nullptr};
  EXPECT_EQ(dates.error_of([&] { ldxdtsarr(dates.ctx, texts, sizes, *in, 3, formats, printed, 0, &done); }), 1801);
  EXPECT_EQ(done, 2U);
  EXPECT_STREQ(buffers[1], "15-MAR-24");
  ldxdtsarr(dates.ctx, texts, sizes, *in, 2, formats, printed, LDX_BATCH_ONE_FORMAT, &done);

  const u64 lengths[] = {printed[0], printed[1], 1};
  const ldxdate* references[] = {&in.values[2]};
  const u32 flags = LDX_BATCH_ONE_FORMAT | LDX_BATCH_ONE_REFERENCE;
  EXPECT_NE(dates.error_of([&] { ldxstdarr(dates.ctx, *out, references, texts, lengths, 3, formats, flags, &done); }),
            0);
  EXPECT_EQ(done, 2U);
  EXPECT_THAT(show(out), ElementsAre("9999-01-31", "9999-03-15", "0-00-00"));

  std::memcpy(buffers, "IW\0\0\0\0\0\0\0\0\0\0SS", 14);
  const u64 unit_lengths[] = {2, 2};
  u32 units[2];
  EXPECT_EQ(dates.error_of([&] { ldxgpcarr(dates.ctx, texts, unit_lengths, 2, units, &done); }), 1899);
  EXPECT_TRUE(done == 1 && units[0] == LDX_ITEM_IW);
}

TEST_F(Batch, ChecksUpToTheFirstFaultOrAll) {
  in.values[1].month = 13;
  const void* values[] = {&in.values[0], &in.values[1], &in.values[2]};
  const u32 kinds[] = {LDX_KIND_INTERNAL, LDX_KIND_INTERNAL, 7};
  u32 faults[] = {9, 9, 9};
  EXPECT_EQ(ldxchkarr(dates.ctx, values, kinds, 3, faults, 8, 0, &done), LDX_ERROR_NO_ROOM);
  EXPECT_THAT(faults, ElementsAre(9, 9, 9));
  EXPECT_EQ(ldxchkarr(dates.ctx, values, kinds, 3, faults, 12, 0, &done), 0);
  EXPECT_THAT(faults, ElementsAre(0, LDX_FAULT_MONTH, 9));
  EXPECT_EQ(done, 2U);
  ldxchkarr(dates.ctx, values, kinds, 3, faults, 12, LDX_BATCH_CHECK_ALL | LDX_BATCH_ONE_KIND, &done);
  EXPECT_THAT(faults, ElementsAre(0, LDX_FAULT_MONTH, 0));
  EXPECT_EQ(done, 1U);
}

}  // namespace
}  // namespace vornik::test
