/*
 * Checks how collation names are parsed into a type, a tailoring and an option word, and how such
 * words are written back as suffixes, merged with defaults and validated. Names go through a small
 * struct that parses on construction, and the tests compare its fields with tables of expected
 * values. Outputs start from recognisable values, so that a result the library did not write shows
 * up.
 */
#include <gtest/gtest.h>

#include <string>

#include "lxuca.h"
#include "tests/nls/collation/unicode/samples.h"

namespace vornik::test {
namespace {

// The initial values below are in place before the constructor's body runs the parser. `version`
// and `type` point into the name, which must outlive this object.
struct Parsed {
  explicit Parsed(std::string_view name) : length(name.size()) {
    valid = lxucaParseCollationName(bytes(name), &length, &version, &type, &type_length, tailoring, &tailoring_length,
                                    &param, &root);
  }

  // Goes in as the length of the whole name and comes back as the length without options: 22
  // becomes 16 for "UCA0001_TSPANISH_S4_VB".
  u64 length;
  const u8* version = nullptr;
  const u8* type = nullptr;
  u64 type_length = 0;
  u8 tailoring[LXUCA_TAILORING_ROOM] = "untouched";
  u64 tailoring_length = 99;
  lxucaparam param = 99;
  u32 root = 99;
  u32 valid;
};

TEST(CollationNames, GiveTheirTailoringAndOptions) {
  const struct {
    std::string_view name;
    std::string_view type;
    std::string_view tailoring;
    lxucaparam param;
  } cases[] = {
      {"UCA0001_DUCET", "DUCET", "ducet", 0},
      {"UCA0001_root", "root", "", 0},
      {"UCA0001_VORROOT_ci", "VORROOT", "", 0x20001},
      {"UCA0001_TSPANISH_S4_VB", "TSPANISH", "traditional", 0x230003},
      {"UCA0001_SCHINESE2_BY_NN_HY", "SCHINESE2", "stroke", 0x8C0004C},
      {"UCA0001_DANISH_FU", "DANISH", "standard", 0x2000020},
      {"UCA0001_GERMAN_FN_EN_DN_MN_VN", "GERMAN", "standard", 0x802B2},
      {"UCA0001__AI", "", "standard", 0x10001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Parsed parsed{c.name};
    ASSERT_EQ(parsed.valid, 1U);
    EXPECT_EQ(std::pair(parsed.version, parsed.type), std::pair(bytes(c.name) + 3, bytes(c.name) + 8));
    EXPECT_EQ(std::pair(parsed.type_length, parsed.length), std::pair(c.type.size(), 8 + c.type.size()));
    // Read up to its NUL, so a missing terminator shows too: "ducet" written over "untouched"
    // would read "ducetched".
    EXPECT_EQ(reinterpret_cast<const char*>(parsed.tailoring), c.tailoring.empty() ? "untouched" : c.tailoring);
    EXPECT_EQ(std::pair(parsed.tailoring_length, parsed.root), std::pair(c.tailoring.size(), u32{c.tailoring.empty()}));
    EXPECT_EQ(parsed.param, c.param);
  }
}

TEST(CollationNames, AreRefusedWithoutOptions) {
  // 60 bytes in all, the longest name accepted; one more X is refused below.
  const std::string longest = "UCA0001_" + std::string(52, 'X');
  EXPECT_EQ(Parsed{longest}.valid, 1U);
  for (const std::string& name : std::initializer_list<std::string>{
           "UCA0001_", longest + "X", "UCA00001_DUCET", "UCA0001_DUCET_", "UCA0001_DUCET_AIX", "UCA0001_DUCET_AI-BY",
           "UCA0001_DUCET_S5", "UCA0001_DUCET_ai_s1", "UCA0001_DUCET_S4_VN", "UCA0001_DANISH_FN", "UCA0001_THAI_FU"}) {
    const Parsed parsed{name};
    // The parameter must be reset to 0 on refusal, not left at 99.
    EXPECT_EQ(std::pair(parsed.valid, parsed.param), std::pair(0U, 0U)) << name;
  }
}

TEST(CollationParameters, AreWrittenAsSuffixes) {
  // Nine suffixes take 27 bytes, yet a room of 27 is refused and 28 suffices. Empty text succeeds
  // even in a room of 0.
  const struct {
    lxucaparam param;
    lxucaparam defaults;
    u32 all;
    u64 room;
    std::string_view text;
    u32 status;
  } cases[] = {
      {0x30000, 0, 1, 28, "_S4_VS_BN_NY_EN_FN_HN_DN_MN", 0},
      {0xAC90000, 0, 1, 42, "_S1_VN_BY_NN_EN_FU_HY_DN_MN", 0},
      {0x30000, 0, 1, 27, "", LX_STATUS_NO_ROOM},
      {0x420000, 0x420000, 0, 0, "", 0},
      {0x430000, 0, 0, 42, "_BY", 0},
      {0x230000, 0, 0, 42, "_S4_VB", 0},
      {0x8230000, 0x1000000, 0, 42, "_VB_EN_HY", 0},
      {0x40000, 0, 1, 42, "", LX_STATUS_BAD_COLLATION},
      {0x20000000, 0, 0, 42, "", LX_STATUS_BAD_COLLATION},
  };
  for (const auto& c : cases) {
    u8 out[42];
    u32 status = 99;
    EXPECT_EQ(std::string(out, out + lxucaToParameterString(out, c.room, c.param, c.defaults, c.all, &status)), c.text);
    EXPECT_EQ(status, c.status) << c.param;
  }
}

TEST(CollationParameters, MergeOverDefaultsAndValidate) {
  EXPECT_EQ(lxucaMergeCollationParameters(0, 0x10000), 0x30000U);
  EXPECT_EQ(lxucaMergeCollationParameters(0x20001, 0x2010000), 0x2020000U);
  EXPECT_EQ(lxucaMergeCollationParameters(0x80002, 0xF1410000), 0x490000U);
  // 0x4C is the low part that "_BY_NN_HY" gives above. With the matching high bits zero, it clears
  // 0x8C00000 from the defaults' 0x8E00000 and leaves 0x200000.
  EXPECT_EQ(lxucaMergeCollationParameters(0x4C, 0x8E80000 & ~0x80000), 0x200000U);

  EXPECT_EQ(lxucaValidateParameter(0, 0, bytes("danish"), 6), 1U);
  EXPECT_EQ(lxucaValidateParameter(0, 1, bytes("danish"), 6), 0U);
  for (const lxucaparam bad : {0xB0000U, 0x40000U, 0x100000U, 0x180000U, 0x1000000U, 0x10000000U, 0x80000000U}) {
    EXPECT_EQ(lxucaValidateParameter(bad, 0, bytes("ROOT"), 4), 0U) << bad;
  }
}

}  // namespace
}  // namespace vornik::test
