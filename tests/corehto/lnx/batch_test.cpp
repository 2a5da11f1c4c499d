// The batch forms: NULL rows, packing, room and failures.
#include <gmock/gmock.h>

#include "tests/corehto/lnx/numbers.h"
#include "tests/support/counting_allocator.h"

namespace vornik::test {
namespace {

using testing::ElementsAre;

// One bit per row, set for NULL, with row 0 in the lowest bit. A single byte is enough for the
// batches here, which have at most four rows.
constexpr u8 kNoNulls[] = {0};
/** Row 1 is NULL. The other set bits lie beyond every batch here, and must not count. */
constexpr u8 kSecondNull[] = {0b1110'0010};
// Stands in lengths and in the failure count before a call, to tell a form that wrote nothing from
// one that wrote zero.
constexpr u16 kUntouched = 999;

/** A column whose rows alternate between the two length modes. A null text makes a row that must not be read. */
struct Column {
  std::vector<NumberBytes> storage;
  // These point into storage, so a copied Column would still refer to the bytes of the original.
  std::vector<const u8*> items;
  // Zero says that the item starts with its own length byte; otherwise this is the length and the
  // item points straight at the number.
  std::vector<u16> lengths;

  Column(std::initializer_list<const char*> texts) {
    for (const char* text : texts) {
      // A null text still stores a "0", so that storage.back() belongs to the current row and its
      // length byte can be read below.
      storage.push_back(length_prefixed(number(text != nullptr ? text : "0")));
      // Even rows point at the length byte and pass length 0. Odd rows point one byte further and
      // pass the length separately.
      const bool prefixed = items.size() % 2 == 0;
      items.push_back(text != nullptr ? storage.back().data() + (prefixed ? 0 : 1) : nullptr);
      lengths.push_back(prefixed ? 0 : storage.back()[0]);
    }
  }
};

/** Batches of three rows. */
class Batch : public testing::Test {
 protected:
  static constexpr u32 kRows = 3;

  template <typename Form>
  i32 run_binary(Form form, const Column& a, const Column& b, const u8* nulls, u32 flags) {
    return form(a.items.data(), a.lengths.data(), b.items.data(), b.lengths.data(), kRows, pointers_, lengths_, buffer_,
                size_, nulls, flags, &failures_);
  }

  // Extra arguments follow the output buffer, such as the directions and flags of lnxfloarr.
  template <typename Form, typename... Extra>
  i32 run_unary(Form form, const Column& n, const u8* nulls, Extra... extra) {
    return form(n.items.data(), n.lengths.data(), kRows, nulls, pointers_, lengths_, buffer_, size_, extra...);
  }

  /** The leading rows hold these results back to back: a null text for a NULL row, an empty one for no bytes. */
  void expect_rows(std::initializer_list<const char*> texts) {
    // next follows the packing: it moves on by the length of each row checked, so a gap between
    // two results shows up as a wrong pointer. A NULL row must have a null pointer and length 0,
    // and takes no room. Rows beyond the given texts are not looked at.
    u8* next = buffer_;
    for (size_t row = 0; const char* text : texts) {
      ASSERT_EQ(pointers_[row], text != nullptr ? next : nullptr);
      EXPECT_EQ(NumberBytes(next, next + lengths_[row]), text != nullptr && *text != 0 ? number(text) : NumberBytes{});
      next += lengths_[row++];
    }
  }

  u8* pointers_[kRows]{};
  u16 lengths_[kRows]{kUntouched, kUntouched, kUntouched};
  // Room for the longest result in every row; tests shrink size_ rather than the buffer.
  u8 buffer_[kRows * LNX_BUFFER_SIZE]{};
  u64 size_ = sizeof buffer_;
  u32 failures_ = kUntouched;
};

TEST_F(Batch, EachFormRunsItsOperation) {
  const Column a{"6.25", nullptr, "-4.5"};
  const Column b{"2", nullptr, "-3"};
  const auto expect = [&](i32 status, const char* first, const char* last) {
    EXPECT_EQ(status, LNX_OK);
    expect_rows({first, nullptr, last});
  };
  expect(run_binary(lnxaddarr, a, b, kSecondNull, 0), "8.25", "-7.5");
  expect(run_binary(lnxsubarr, a, b, kSecondNull, 0), "4.25", "-1.5");
  expect(run_binary(lnxmularr, a, b, kSecondNull, 0), "12.5", "13.5");
  expect(run_binary(lnxdivarr, a, b, kSecondNull, 0), "3.125", "1.5");
  EXPECT_EQ(failures_, 0);
  expect(run_unary(lnxabsarr, a, kSecondNull), "6.25", "4.5");
  expect(run_unary(lnxnegarr, a, kSecondNull), "-6.25", "4.5");
  expect(run_unary(lnxcopyarr, a, kSecondNull), "6.25", "-4.5");
  // The root of a negative number is -inf, and the form still returns LNX_OK.
  expect(run_unary(lnxsqrarr, a, kSecondNull), "2.5", "-inf");
  expect(run_unary(lnxfprarr, a, kSecondNull, 1), "6", "-5");
  // One direction per row: row 2 is floored, so -4.5 gives -5. With LNX_BATCH_ONE_DIRECTION the
  // first entry serves the whole batch, and the same row is raised to -4.
  const u32 ceilings[] = {LNX_CEILING, LNX_CEILING, LNX_FLOOR};
  expect(run_unary(lnxfloarr, a, kSecondNull, ceilings, 0), "7", "-5");
  expect(run_unary(lnxfloarr, a, kSecondNull, ceilings, LNX_BATCH_ONE_DIRECTION), "7", "-4");
}

TEST_F(Batch, AFailedRowStopsOrIsCounted) {
  const Column a{"1", "2", "-3"};
  const Column b{"2", "0", "0"};
  // Without LNX_BATCH_GO_ON the form stops at row 1, the first zero divisor. That row's infinity
  // is still written, while row 2 is left as it was.
  EXPECT_EQ(run_binary(lnxdivarr, a, b, kNoNulls, 0), LNX_FAILED);
  EXPECT_EQ(failures_, 1);
  expect_rows({"0.5", "inf"});
  EXPECT_EQ(lengths_[2], kUntouched);

  // Going on returns LNX_OK in spite of two failed rows, so the caller has to look at the count.
  EXPECT_EQ(run_binary(lnxdivarr, a, b, kNoNulls, LNX_BATCH_GO_ON), LNX_OK);
  EXPECT_EQ(failures_, 2);
  expect_rows({"0.5", "inf", "-inf"});

  // A missing array of lengths fails the whole call and leaves the 2 of the previous call in the
  // count.
  EXPECT_EQ(lnxaddarr(a.items.data(), nullptr, b.items.data(), b.lengths.data(), kRows, pointers_, lengths_, buffer_,
                      size_, kNoNulls, 0, &failures_),
            LNX_FAILED);
  EXPECT_EQ(failures_, 2);
}

TEST_F(Batch, OnlyRowsThatAreNotNullNeedRoom) {
  const Column n{"1", "2", "3"};
  // One byte short of two full-size results. Room is judged by the largest possible size and not
  // by the two bytes or so that these sums need; the NULL row asks for none.
  size_ = 2 * LNX_BUFFER_SIZE - 1;
  EXPECT_EQ(run_binary(lnxaddarr, n, n, kSecondNull, 0), LNX_NO_ROOM);
  EXPECT_EQ(failures_, kUntouched);
  EXPECT_THAT(lengths_, testing::Each(kUntouched));
  // Unlike lnxaddarr, which leaves the outputs alone when it refuses, lnxabsarr clears them to
  // null pointers and zero lengths.
  EXPECT_EQ(run_unary(lnxabsarr, n, kSecondNull), LNX_NO_ROOM);
  expect_rows({nullptr, nullptr, nullptr});

  ++size_;
  EXPECT_EQ(run_binary(lnxaddarr, n, n, kSecondNull, 0), LNX_OK);
  EXPECT_EQ(live_blocks(), 0);
  // The next allocation fails, and lnxaddarr reports that with the same status as a buffer that is
  // too small.
  fail_allocation_after(0);
  EXPECT_EQ(run_binary(lnxaddarr, n, n, kSecondNull, 0), LNX_NO_ROOM);
}

TEST_F(Batch, APackedColumnCanBeWorkedOnInPlace) {
  // The copy packs the column into buffer_ and fills pointers_ and lengths_, which the next call
  // then uses as both its input and its output.
  ASSERT_EQ(run_unary(lnxcopyarr, {"-1.5", "2", "-300.25"}, kNoNulls), LNX_OK);
  ASSERT_EQ(lnxabsarr(pointers_, lengths_, kRows, kNoNulls, pointers_, lengths_, buffer_, size_), LNX_OK);
  expect_rows({"1.5", "2", "300.25"});
}

TEST_F(Batch, FromNativeValues) {
  // Every byte of -1 is 0xFF, so reading 1, 2 or 8 of them gives all ones in any byte order.
  const i64 minus_one = -1;
  const void* const integers[] = {&minus_one, &minus_one, &minus_one};
  const u16 sizes[] = {1, 8, 2};
  const i8 types[] = {LNX_UNSIGNED, LNX_EITHER, LNX_SIGNED};
  i32 statuses[kRows]{};
  const auto from_integers = [&](u32 flags, u32 statcount = kRows) {
    return lnxminarr(integers, sizes, types, kRows, kNoNulls, pointers_, lengths_, buffer_, size_, flags, &failures_,
                     statuses, statcount);
  };
  // Row 1 is refused with LNX_BAD_TYPE: it gets a pointer but no bytes, and only its status tells,
  // as the call returns LNX_OK.
  EXPECT_EQ(from_integers(LNX_BATCH_GO_ON), LNX_OK);
  expect_rows({"255", "", "-1"});
  EXPECT_THAT(statuses, ElementsAre(LNX_OK, LNX_BAD_TYPE, LNX_OK));
  EXPECT_EQ(from_integers(0), LNX_FAILED);
  // The first size, 1, now holds for all rows, and at that size LNX_EITHER is accepted.
  EXPECT_EQ(from_integers(LNX_BATCH_ONE_SIZE), LNX_OK);
  // The first type, LNX_UNSIGNED, holds for all rows, so 8 and 2 bytes of ones read as 2^64 - 1
  // and 65535.
  EXPECT_EQ(from_integers(LNX_BATCH_ONE_TYPE), LNX_OK);
  expect_rows({"255", "18446744073709551615", "65535"});
  // An array of statuses shorter than the batch is refused, even when going on.
  EXPECT_EQ(from_integers(LNX_BATCH_GO_ON, kRows - 1), LNX_FAILED);

  const float narrow = 0.1F;
  const double wide = -2.5;
  const void* const reals[] = {&narrow, nullptr, &wide};
  // The size tells float from double. The float comes out as 0.1, without the further digits of
  // its binary value.
  const u16 real_sizes[] = {sizeof narrow, 0, sizeof wide};
  EXPECT_EQ(lnxrenarr(reals, real_sizes, 0, kRows, kSecondNull, pointers_, lengths_, buffer_, size_), LNX_OK);
  expect_rows({"0.1", nullptr, "-2.5"});
}

TEST_F(Batch, ToNativeValues) {
  const Column n{"7.5", nullptr, "300"};
  const u16 sizes[] = {2, 4, 1};
  const i8 types[] = {LNX_SIGNED, LNX_SIGNED, LNX_UNSIGNED - 128};
  u8 out[4]{};
  i32 statuses[kRows]{-9, -9, -9};
  const auto to_integers = [&](u32 flags) {
    return lnxsniarr(n.items.data(), n.lengths.data(), kRows, kSecondNull, out, sizes, types, flags, &failures_,
                     statuses, kRows);
  };
  EXPECT_EQ(to_integers(0), LNX_FAILED);
  // Only one row failed, yet the value is 2: the index of the row where the form stopped.
  EXPECT_EQ(failures_, 2);
  // Values are packed, and the NULL row takes no room in spite of its size of 4. 7.5 loses its
  // fraction and fills two bytes; 300 does not fit one byte and leaves its low byte, 300 - 256 =
  // 44.
  EXPECT_THAT(out, ElementsAre(7, 0, 44, 0));
  // The status of a NULL row is not written.
  EXPECT_THAT(statuses, ElementsAre(LNX_OK, -9, LNX_OUT_OF_RANGE));
  EXPECT_EQ(to_integers(LNX_BATCH_ONE_SIZE | LNX_BATCH_ONE_TYPE), LNX_OK);
  EXPECT_EQ(failures_, 0);
  // With two bytes for each value 300 fits, as 44 + 1 x 256.
  EXPECT_THAT(out, ElementsAre(7, 0, 44, 1));

  float narrow = 0;
  double wide = 0;
  void* const reals[] = {&narrow, nullptr, &wide};
  const u32 real_sizes[] = {sizeof narrow, sizeof narrow, sizeof wide};
  lnxnurarr(n.items.data(), n.lengths.data(), kRows, kSecondNull, real_sizes, reals);
  EXPECT_EQ(narrow, 7.5);
  EXPECT_EQ(wide, 300);
}

TEST_F(Batch, CheckingAndComparing) {
  const Column doubtful{"1", nullptr, nullptr};
  u32 valid[kRows]{9, 9, 9};
  // The null items are not marked as NULL rows, so they count as invalid numbers. The check stops
  // at the first and leaves the last entry at 9.
  lnxchkarr(doubtful.items.data(), doubtful.lengths.data(), kRows, kNoNulls, valid, 0, &failures_);
  EXPECT_THAT(valid, ElementsAre(1, 0, 9));
  EXPECT_EQ(failures_, 1);
  lnxchkarr(doubtful.items.data(), doubtful.lengths.data(), kRows, kNoNulls, valid, LNX_BATCH_GO_ON, &failures_);
  EXPECT_THAT(valid, ElementsAre(1, 0, 0));
  // The earlier call replaced 999 with 1, and going on adds its two bad rows to that: 1 + 2 = 3.
  EXPECT_EQ(failures_, 3) << "the count is never reset";

  const Column a{"1", nullptr, "2", "-3"};
  const Column b{"2", nullptr, "1", "-3"};
  u16 order[4]{};
  lnxcmparr(a.items.data(), a.lengths.data(), b.items.data(), b.lengths.data(), 4, kSecondNull, order);
  EXPECT_THAT(order, ElementsAre(LNX_ROW_LESS, LNX_ROW_NULL, LNX_ROW_GREATER, LNX_ROW_EQUAL));
}

TEST_F(Batch, ASumReportsATotalThatBecameInfinite) {
  const auto sum = [&](const Column& terms) {
    // These bytes are 1.01, so the first sum is 1.01 + 2 - 0.01 = 3.
    u8 acc[LNX_BUFFER_SIZE]{193, 2, 2};
    u16 length = 3;
    const i32 status = lnxsumarr(acc, &length, terms.items.data(), terms.lengths.data(), kRows, kSecondNull);
    return std::pair{status, status == LNX_OK ? NumberBytes(acc, acc + length) : NumberBytes{static_cast<u8>(length)}};
  };
  using testing::Pair;
  EXPECT_THAT(sum({"2", nullptr, "-0.01"}), Pair(LNX_OK, number("3")));
  EXPECT_THAT(sum({"1", nullptr, "inf"}), Pair(LNX_OK, kPlusInfinity));
  // An infinite term in the last row is a plain result, but one with a row still to add is
  // reported, as is an overflow of finite terms. The length of the total then stays at 3.
  EXPECT_THAT(sum({"inf", nullptr, "1"}), Pair(LNX_POSITIVE_INFINITY, ElementsAre(3)));
  EXPECT_THAT(sum({"-9e125", nullptr, "-9e125"}), Pair(LNX_NEGATIVE_INFINITY, ElementsAre(3)));
  // A sum over no rows is a failure.
  EXPECT_EQ(lnxsumarr(buffer_, lengths_, pointers_, lengths_, 0, kNoNulls), LNX_FAILED);
}

TEST_F(Batch, ABoundedSumStaysWhereItSpilled) {
  const Column terms{"0.01", nullptr, "1.99"};
  // Only the low 16 bits of the cap count, so 0x10002 acts as 2. The total starts at 1 in two
  // bytes, and 1.01 needs three: it moves to buffer_ and stays there, although the final 3 would
  // fit two bytes again. With a cap of 3 it never leaves acc.
  for (const u64 cap : {0x10002, 3}) {
    u8 acc[]{193, 2, 0};
    u16 acclen = 2;
    const i32 fits =
        lnxvsumarr(acc, &acclen, cap, terms.items.data(), terms.lengths.data(), kRows, kSecondNull, buffer_, lengths_);
    ASSERT_EQ(fits, cap == 3 ? 1 : 0);
    EXPECT_EQ(fits ? NumberBytes(acc, acc + acclen) : NumberBytes(buffer_, buffer_ + lengths_[0]), number("3"));
  }
}

}  // namespace
}  // namespace vornik::test
