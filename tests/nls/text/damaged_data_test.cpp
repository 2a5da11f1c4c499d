/*
 * Damages or removes the data files that conversions depend on, then checks what the calls report.
 * One test flips single bits in the words that steer lookups through a mapping object; the others
 * delete whole objects and expect an error status instead of a plausible answer. Each test makes
 * its DataDirectory first and changes the files before it opens the Nls or Locale that is to meet
 * them.
 */
#include <map>

#include "lxcmp.h"

#include "nls/records/mapping_object.h"
#include "tests/nls/text/texts.h"
#include "tests/support/data_directory.h"

namespace vornik::test {
namespace {

constexpr const char* kBaseLettersFile = "lx40010.nlb";
constexpr const char* kCaseFoldingFile = "lx40011.nlb";

/** Every unit of the Basic Multilingual Plane, each high surrogate with the last low one. */
std::string every_unit() {
  std::string text;
  // The counter is wider than a unit because a 16-bit one would wrap at 0xFFFF and never end the
  // loop.
  for (u32 unit = 0; unit <= 0xFFFF; ++unit) {
    text += {static_cast<char>(unit >> 8), static_cast<char>(unit)};
    // Unit 0xD800, for instance, becomes D8 00 DF FF, which is U+103FF. The low surrogates come
    // later in the loop and stay unpaired.
    if (U16_IS_LEAD(unit)) text += "\xDF\xFF";
  }
  return text;
}

/** Where a mapping object has the words that lookups follow: its header, its page directory, some tagged entries. */
std::vector<size_t> guiding_words(const std::string& file) {
  const auto map = load<lxauxmap>(file.data());
  const size_t directory = map.offsets[nls::kMappingPages];
  std::vector<size_t> words{offsetof(lxauxmap, id), directory, map.offsets[nls::kMappingExpansions]};
  for (const size_t slot : {3, 4, 5, 6, 47}) words.push_back(offsetof(lxauxmap, offsets) + sizeof(u32) * slot);
  for (const auto tag : {nls::MappingEntry::Tag::Expansion, nls::MappingEntry::Tag::HighSurrogate}) {
    size_t at = directory;
    while (!nls::MappingEntry{load<u32>(&file.at(at))}.is(tag)) at += sizeof(u32);
    words.push_back(at);
  }
  return words;
}

TEST(DamagedData, AMappingWithAFlippedBitIsRefusedOrStaysInBounds) {
  const DataDirectory directory;
  const std::string text = every_unit();
  std::vector<u8> out(4 * text.size());
  for (const auto& [name, flag] : {std::pair{kBaseLettersFile, LXS_BASE_LETTER}, {kCaseFoldingFile, LXS_CASE_FOLD}}) {
    const std::string file = read_file(kShippedData / name);
    std::map<u32, u32> statuses;
    // Ten words times seven bits make 70 damaged files for each mapping.
    for (const size_t word : guiding_words(file)) {
      for (const u32 bit : {0, 3, 9, 12, 15, 18, 31}) {
        directory.replace(name, flipped(file, word, bit));
        // An Nls keeps the data it has loaded, so each flip needs a new one to meet the changed
        // file.
        Nls nls;
        const lxhnd handle = nls.handle(".AL16UTF16");
        lxsCnvCase(out.data(), out.size(), bytes(text), text.size(), kExact | flag, &handle, nls);
        ++statuses[nls->status];
      }
    }
    directory.replace(name, file);
    // Both outcomes must occur. If every flip were refused, or none noticed, the loop would have
    // shown nothing about the other case.
    EXPECT_GT(statuses[LX_STATUS_OK], 0U) << name;
    EXPECT_GT(statuses[LX_STATUS_NO_MAPPING], 0U) << name;
  }
}

TEST(DamagedData, MissingObjectsAreReported) {
  const DataDirectory directory;
  directory.remove(kBaseLettersFile);
  directory.remove(kAl16Utf16File);
  Locale locale{"AL32UTF8"};
  Input in{locale, "é"};
  EXPECT_EQ(lxoCnvCase(Output{locale}, kAll, in, kAll, LXS_BASE_LETTER, locale.area()), 0U);
  EXPECT_EQ(locale->status, LX_STATUS_NO_MAPPING);
  // The status is that of the latest call, so this one replaces the NO_MAPPING left above.
  EXPECT_EQ(lxsCntChar(in.data(), in.size(), LXS_COMPLETE_CHARACTERS, locale.handle(), locale.area()), 0U);
  EXPECT_EQ(locale->status, LX_STATUS_NO_CHARSET);
}

TEST(DamagedData, AComparisonThatLacksAnObjectSaysSoAndNeverAnswersEqual) {
  const DataDirectory directory;
  directory.remove(kBaseLettersFile);
  directory.remove(kAl16Utf16File);
  // The strings differ only in their last letter, so "less" is the one right answer and "equal"
  // would be a silent failure.
  const std::string a = "ea", b = "eb";
  for (const auto& [sort, lacks] : {std::pair{"BINARY_AI", true},
                                    {"MULTILINGUAL_AI", false},  // its base letters are its own
                                    {"UCA0001_DUCET", false},
                                    {"GERMAN_AI", false},
                                    {"BINARY", false}}) {
    Locale locale{"AL32UTF8", sort};
    const i32 order = lxsCmpStr(bytes(a), a.size(), bytes(b), b.size(), 0, locale.handle(), locale.area());
    if (lacks) {
      EXPECT_EQ(order, LX_COMPARE_ERROR) << sort;
      EXPECT_NE(locale->status, LX_STATUS_OK) << sort;
    } else {
      EXPECT_LT(order, 0) << sort;
    }
    // This call takes both pointers and then both lengths, unlike lxsCmpStr, which pairs each
    // pointer with its length.
    const i32 bytewise =
        lxCmpStr(bytes(a), bytes(b), a.size(), b.size(), LXS_LINGUISTIC, locale.handle(), locale.area());
    EXPECT_TRUE(lacks ? bytewise == LX_COMPARE_ERROR : bytewise < 0) << sort << ' ' << bytewise;
  }
}

}  // namespace
}  // namespace vornik::test
