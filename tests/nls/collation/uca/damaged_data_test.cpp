/*
 * Damages or removes files of a private data directory and checks that the library either refuses
 * them or still works within its buffers. The first two tests flip one bit in each round, then
 * open a new Nls on the result and run the code that reads the damaged tables. The directory must
 * exist and hold the changed file before that Nls is made. The last test takes the Unicode data
 * away and checks what remains possible.
 */
#include <gtest/gtest.h>

#include "nls/records/charset_object.h"
#include "nls/records/normalisation_tables.h"
#include "src/support/bytes.h"
#include "tests/nls/collation/unicode/samples.h"
#include "tests/support/data_directory.h"
#include "tests/support/uca.h"

namespace vornik::test {
namespace {

constexpr const char* kJapaneseSortFile = "lx30130.nlb";
constexpr std::u16string_view kText = u"\u0001l·é ẛﬁǆệ\u0316й\u0FB2\u0F80がーゞ亜⼀각😀\U0001D160\U0001109A\U0002F800";

TEST(DamagedData, NormalisationDataWithAFlippedBitAreRefusedOrStayInBounds) {
  const DataDirectory directory;
  // Read from the shipped directory, not from the copy, so that each round starts from intact
  // bytes.
  const std::string file = read_file(kShippedData / kAl16Utf16File);
  const auto offsets = load<lxcsobj>(file.data());
  const size_t start = sizeof(lxcsobj) + offsets.offsets[nls::kNormalisationSlot];
  const size_t size = offsets.offsets[nls::kNormalisationSlot + 1] - offsets.offsets[nls::kNormalisationSlot];
  std::mt19937 random{1};
  int refused = 0;
  for (int round = 0; round < 400; ++round) {
    // Even rounds aim at the table's header and the first bytes after it, odd ones anywhere in the
    // slot.
    const size_t reach = round % 2 == 0 ? sizeof(nls::NormalisationTable) + 512 : size;
    directory.replace(kAl16Utf16File, flipped(file, start + random() % reach, random() % 8));
    Nls nls;
    lxhnd handle = nls.handle(".US7ASCII");
    if (lxuCvtToCtx(&handle, nls) == nullptr) {
      ++refused;
      continue;
    }
    std::u16string out(256, u'\0');
    i32 at = 0;
    const u32 length = lxuDecomposition(&handle, writable_units(out), out.size(), units(kText), kText.size(), &at,
                                        round % 4 < 2 ? LXU_CANONICAL : LXU_COMPATIBILITY);
    // Composes in place, within the buffer that holds the decomposed text, so the result may not
    // be longer than its input.
    ASSERT_LE(lxuComposition(&handle, writable_units(out), units(out), length), length);
  }
  EXPECT_GT(refused, 20);
}

TEST(DamagedData, AUcaSortWithAFlippedBitIsRefusedOrStaysInBounds) {
  const DataDirectory directory;
  const std::string file = read_file(kShippedData / kJapaneseSortFile);
  const auto sort = load<lxlingobj>(file.data());
  std::mt19937 random{2};
  int refused = 0;
  for (int round = 0; round < 350; ++round) {
    // Walks through seven neighbouring tables, 50 rounds each. None of them may be empty, since
    // the remainder by reach below would divide by zero.
    const u32 table = static_cast<u32>(nls::SortTable::UcaTrie) + round % 7;
    const size_t reach = std::min<size_t>(sort.bytes(static_cast<nls::SortTable>(table)), 1536);
    directory.replace(kJapaneseSortFile,
                      flipped(file, sizeof sort + sort.offsets[table] + random() % reach, random() % 8));
    Nls nls;
    try {
      const Collation collation{nls, "JAPANESE"};
      const std::string text = encoded(kText, collation.charset, nls);
      collation.order(text, text + "x");
      collation.key(text, LXUCA_EXACT);
    } catch (const std::runtime_error&) {
      ++refused;
    }
  }
  EXPECT_GT(refused, 20);
}

TEST(DamagedData, WithoutUnicodeDataTextIsWeighedUndecomposed) {
  const DataDirectory directory;
  directory.remove(kAl16Utf16File);
  Nls nls;
  const Collation ducet{nls, "DUCET"};
  EXPECT_EQ(ducet.order("éa", "éB"), -1);
  EXPECT_EQ(ducet.compare("e\u0301", "E\u0301").order, -1);
  u8 out[3];
  // Without the tables the letter and its accent stay apart, 1 + 2 bytes, where the composed é
  // would take 2.
  EXPECT_EQ(lxcsCompose(ducet.charset, out, bytes("e\u0301"), 3, nls), 3U);
}

}  // namespace
}  // namespace vornik::test
