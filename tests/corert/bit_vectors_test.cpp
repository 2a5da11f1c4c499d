/*
 * Compares bit counting and searching with a plain loop over random vectors, and holds copying,
 * packing, logic and context set-up to worked byte values. Bits are numbered from the lowest of
 * byte 0 upwards; `bit` fixes that order for the loop, and the byte literals follow it. The random
 * engine has a fixed seed, so a failing round comes back on the next run.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "lbiv.h"
#include "tests/support/guarded_buffer.h"

namespace vornik::test {
namespace {

bool bit(const u8* bits, u32 index) { return (bits[index / 8] >> index % 8 & 1) != 0; }

TEST(BitVectors, CountingAndSearchingAgreeWithABitByBitWalk) {
  std::mt19937 random{1};
  const GuardedBuffer memory;
  for (int round = 0; round < 5000; ++round) {
    const u32 to = random() % 700;
    // `from` can reach to + 1, so empty and reversed ranges occur; there the loop leaves a count
    // of 0 and both searches at LBIV_NOT_FOUND.
    const u32 from = random() % (to + 2);
    u8* bits = memory.room((to + 7) / 8);
    // Every third round is wholly random; the others are runs of 0x00 or 0xFF with about one
    // random byte in twenty, so that searches have long stretches to cross.
    for (u32 i = 0; i < (to + 7) / 8; ++i) bits[i] = round % 3 == 0 || random() % 20 == 0 ? random() : -(round % 3 - 1);

    u32 count = 0;
    u32 first[2] = {LBIV_NOT_FOUND, LBIV_NOT_FOUND};
    for (u32 i = from; i < to; ++i) {
      count += bit(bits, i);
      first[bit(bits, i)] = std::min(first[bit(bits, i)], i);
    }
    // The cap is at least 1 because a cap of 0 means no limit, as the next call shows.
    const u32 cap = 1 + random() % 400;
    ASSERT_EQ(lbiv_popcount(nullptr, bits, from, to, 0), count);
    ASSERT_EQ(lbiv_popcount(nullptr, bits, from, to, cap), std::min(count, cap));
    ASSERT_EQ(lbivffc(bits, from, to), first[0]);
    ASSERT_EQ(lbivffs(bits, from, to), first[1]);
  }
}

TEST(BitVectors, CopyingAndPackingKeepTheBitsBeyondTheirCount) {
  const GuardedBuffer memory;
  const u8* source = memory.place(std::vector<u8>{0b1010'1111, 0b1111'0110});
  std::vector<u8> target{0x00, 0xA8};
  // Source bits 3 to 12 are 1,0,1,0,1,0,1,1 and 0,1. The first eight make 0xD5; the last two
  // replace only the low bits of 0xA8, giving 0xAA.
  lbivncpy(target.data(), source, 3, 10);
  EXPECT_EQ(target, (std::vector<u8>{0b1101'0101, 0xAA}));

  std::vector<u8> flags(10, 0x11);
  // A set bit ors the mask into its flag byte (0x11 becomes 0x31) and a clear bit removes it (0x11
  // becomes 0x01).
  lbivupk(flags.data(), target.data(), 10, 0x30);
  EXPECT_EQ(flags, (std::vector<u8>{0x31, 0x01, 0x31, 0x01, 0x31, 0x01, 0x31, 0x31, 0x01, 0x31}));
  std::vector<u8> packed{0xFF, 0xFF};
  lbivpk(packed.data(), flags.data(), 10, 0x20);
  EXPECT_EQ(packed, (std::vector<u8>{0b1101'0101, 0xFE}));
}

TEST(BitVectors, LogicWorksOnWholeBytes) {
  const u8 a[] = {0xC0, 0xC0, 0xC0};
  const u8 b[] = {0xA0, 0xA0, 0xA0};
  for (const auto& [operation, expected] :
       {std::pair{&lbivor, 0xE0}, {&lbivxor, 0x60}, {&lbivand, 0x80}, {&lbivandnot, 0x7F}}) {
    std::vector<u8> result(3, 1);
    // Nine bits round up to two bytes, so the third keeps its 1. lbivandnot complements the AND:
    // 0xC0 & 0xA0 is 0x80, hence 0x7F.
    operation(result.data(), a, b, 9);
    EXPECT_EQ(result, (std::vector<u8>{u8(expected), u8(expected), 1}));
  }
  u8 complement = 0x0F;
  lbivnot(&complement, &complement, 1);
  EXPECT_EQ(complement, 0xF0);
}

TEST(BitVectors, AContextCarriesItsTagWhileItLives) {
  lbivctx room;
  // A room one byte too small is refused with null.
  EXPECT_EQ(lbivctx_init(&room, lbivctx_getsize() - 1), nullptr);
  ASSERT_EQ(lbivctx_init(&room, 8), &room);
  EXPECT_EQ(std::memcmp(&room.tag, "LBIV", 4), 0);
  lbivctx_term(&room);
  EXPECT_EQ(room.tag, 0x0BADF00DU);
}

}  // namespace
}  // namespace vornik::test
