// Collation names and the parameter word that their option suffixes stand for.

#include <algorithm>
#include <optional>
#include <string_view>

#include "lxuca.h"
#include "nls/collation/collation_id.h"
#include "src/support/ascii.h"

namespace vornik::nls::uca {
namespace {

// A name has a three-character prefix that is not checked, a version at 3, a separator at 7 and
// the type at 8, which runs to the next separator or the end. In `abc1234_DUCET_S1_VN` the version
// is `1234`, the type `DUCET`, and the rest is two suffixes of three characters each.
constexpr u64 kVersionOffset = 3;
constexpr u64 kTypeOffset = 8;
constexpr u64 kLongestName = 60;
constexpr u64 kSuffixLength = 3;
constexpr char kSeparator = '_';

// `given` marks a class as spelled out and `mask` covers its value bits. The mark is needed
// because a spelled option may have the value 0, as BN does.
struct OptionClass {
  u32 given;
  u32 mask;
  bool merged = true;  // the other classes have no value to carry
};

// In the order in which they are written.
constexpr OptionClass kClasses[] = {
    {LXUCA_GIVEN_STRENGTH, LX_COLLATION_STRENGTH_MASK},
    {LXUCA_GIVEN_VARIABLE, LX_COLLATION_VARIABLE_MASK},
    {LXUCA_GIVEN_BACKWARD, LXUCA_BACKWARD},
    {LXUCA_GIVEN_NORMALISATION, LXUCA_UNNORMALISED},
    {LXUCA_GIVEN_E, LXUCA_E_MASK, false},
    {LXUCA_GIVEN_CASE_FIRST, LXUCA_CASE_FIRST_MASK},
    {LXUCA_GIVEN_HIRAGANA, LX_COLLATION_HIRAGANA},
    {LXUCA_GIVEN_D, LXUCA_D_MASK, false},
    {LXUCA_GIVEN_M, LXUCA_M_MASK, false},
};

struct Option {
  std::string_view letters;
  u32 given;
  u32 value;
};

// Of two options with one meaning, the first is the one that is written.
constexpr Option kOptions[] = {
    {"S1", LXUCA_GIVEN_STRENGTH, LX_COLLATION_PRIMARY},
    {"S2", LXUCA_GIVEN_STRENGTH, LX_COLLATION_SECONDARY},
    {"S3", LXUCA_GIVEN_STRENGTH, LX_COLLATION_TERTIARY},
    {"S4", LXUCA_GIVEN_STRENGTH, LX_COLLATION_QUATERNARY},
    {"AI", LXUCA_GIVEN_STRENGTH, LX_COLLATION_PRIMARY},
    {"CI", LXUCA_GIVEN_STRENGTH, LX_COLLATION_SECONDARY},
    {"VS", LXUCA_GIVEN_VARIABLE, LXUCA_SHIFTED},
    {"VN", LXUCA_GIVEN_VARIABLE, LXUCA_NON_IGNORABLE},
    {"VB", LXUCA_GIVEN_VARIABLE, LXUCA_BLANKED},
    {"BN", LXUCA_GIVEN_BACKWARD, 0},
    {"BY", LXUCA_GIVEN_BACKWARD, LXUCA_BACKWARD},
    {"NY", LXUCA_GIVEN_NORMALISATION, 0},
    {"NN", LXUCA_GIVEN_NORMALISATION, LXUCA_UNNORMALISED},
    {"EN", LXUCA_GIVEN_E, 0},
    {"FN", LXUCA_GIVEN_CASE_FIRST, 0},
    {"FU", LXUCA_GIVEN_CASE_FIRST, LXUCA_UPPER_FIRST},
    {"HN", LXUCA_GIVEN_HIRAGANA, 0},
    {"HY", LXUCA_GIVEN_HIRAGANA, LX_COLLATION_HIRAGANA},
    {"DN", LXUCA_GIVEN_D, 0},
    {"MN", LXUCA_GIVEN_M, 0},
};

constexpr u32 kInvalidStrength = 0x40000;
constexpr u32 kInvalidWeightings[] = {0x100000, 0x180000};

struct CollationType {
  std::string_view word;
  std::string_view tailoring;  // empty: the root order
};

// Words are compared whole, so SCHINESE never takes SCHINESE1, and without regard to case.
constexpr CollationType kTypes[] = {
    {"ROOT", ""},
    {"VORROOT", ""},
    {"DUCET", "ducet"},
    {"VORDUCET", "ducet"},
    {"TSPANISH", "traditional"},
    {"SCHINESE", "pinyin"},
    {"SCHINESE1", "radical"},
    {"SCHINESE2", "stroke"},
    {"TCHINESE", "stroke"},
    {"TCHINESE1", "radical"},
};

std::string_view as_text(const u8* bytes, u64 length) { return {reinterpret_cast<const char*>(bytes), length}; }

std::string_view tailoring_of(std::string_view word) {
  for (const CollationType& type : kTypes) {
    if (ascii::equal_ignoring_case(word, type.word)) return type.tailoring;
  }
  // An unlisted word is no error: it selects the standard tailoring, and the word itself stays
  // with the caller as the type.
  return "standard";
}

// The result points into the static table, so it stays valid. The first match wins, which makes
// LX_COLLATION_PRIMARY come out as S1 rather than AI.
template <class Test>
const Option* find_option(Test test) {
  const Option* option = std::ranges::find_if(kOptions, test);
  return option == std::end(kOptions) ? nullptr : option;
}

// No suffixes give a present 0, while an empty optional means a malformed list. Order is free, but
// `_S1_AI` fails because both options set the strength class's given bit.
std::optional<lxucaparam> parse_options(std::string_view suffixes) {
  // Whole groups of three keep the reads of `suffixes[1]` and the letter after it, and the removal
  // of each prefix, within the text.
  if (suffixes.size() % kSuffixLength != 0) return {};
  lxucaparam param = 0;
  for (; !suffixes.empty(); suffixes.remove_prefix(kSuffixLength)) {
    const std::string_view letters{&suffixes[1], kSuffixLength - 1};
    const Option* option = find_option([&](const Option& o) { return ascii::equal_ignoring_case(o.letters, letters); });
    if (suffixes[0] != kSeparator || option == nullptr || (param & option->given) != 0) return {};
    param |= option->given | option->value;
  }
  return param;
}

bool is_quaternary(lxucaparam param) { return strength_of(param) == LX_COLLATION_QUATERNARY; }
bool is_shifted(lxucaparam param) { return (param & LX_COLLATION_VARIABLE_MASK) == LXUCA_SHIFTED; }

/** True when a name need not spell the class out. */
bool goes_without_saying(const OptionClass& option_class, lxucaparam param, lxucaparam defaults) {
  // The exclusive or leaves the bits that differ, so the class is skipped when its own bits match
  // the defaults, whatever the others do.
  if (((param ^ defaults) & option_class.mask) == 0) return true;
  return option_class.given == LXUCA_GIVEN_STRENGTH && is_quaternary(param) &&
         (is_shifted(param) || (param & LX_COLLATION_HIRAGANA) != 0);
}

}  // namespace

}  // namespace vornik::nls::uca

using namespace vornik;
using namespace vornik::nls;
using namespace vornik::nls::uca;

// On entry `namelen` is the length of the whole name; on success it covers the name up to the end
// of the type, without suffixes. `version` and `type` point into the caller's name and are not
// terminated. On failure `param` is 0, but the other outputs may already have been changed.
extern "C" u32 lxucaParseCollationName(const u8* name, u64* namelen, const u8** version, const u8** type, u64* typelen,
                                       u8* tailoring, u64* tailoringlen, lxucaparam* param, u32* isroot) {
  *param = 0;
  const u64 length = *namelen;
  // The length is tested first, so that the separator is read only from a name long enough to have
  // one.
  if (length <= kTypeOffset || length > kLongestName || name[kTypeOffset - 1] != kSeparator) return 0;
  *version = name + kVersionOffset;
  *type = name + kTypeOffset;
  *typelen = std::find(*type, name + length, kSeparator) - *type;
  *namelen = kTypeOffset + *typelen;
  lxucaParseCollationType(*type, *typelen, tailoring, tailoringlen, isroot);

  const std::optional<lxucaparam> options = parse_options(as_text(name + *namelen, length - *namelen));
  // The options are checked as written, before any defaults are merged in, and the case order only
  // if a suffix names it.
  if (!options || lxucaValidateParameter(*options, 0, *type, *typelen) == 0) return 0;
  *param = *options;
  return 1;
}

extern "C" void lxucaParseCollationType(const u8* type, u64 typelen, u8* tailoring, u64* tailoringlen, u32* isroot) {
  const std::string_view name = tailoring_of(as_text(type, typelen));
  *isroot = name.empty() ? 1 : 0;
  *tailoringlen = name.size();
  // The terminator is not counted in `tailoringlen`: `traditional` reports 11 and takes 12 bytes.
  // For the root order the buffer is left untouched.
  if (!name.empty()) *std::ranges::copy(name, tailoring).out = 0;
}

// Returns the length written, without adding a terminator. A 0 with LX_STATUS_OK means that
// nothing had to be spelled out; after a failure `out` may still hold the earlier suffixes.
extern "C" u64 lxucaToParameterString(u8* out, u64 outsize, lxucaparam param, lxucaparam defaults, u32 all,
                                      u32* status) {
  u64 length = 0;
  for (const OptionClass& option_class : kClasses) {
    if (all == 0 && goes_without_saying(option_class, param, defaults)) continue;
    const Option* option = find_option(
        [&](const Option& o) { return o.given == option_class.given && o.value == (param & option_class.mask); });
    // One byte always stays free after the text: two suffixes need an `outsize` of at least 7, as
    // 3 + 3 >= 6 is refused.
    if (option == nullptr || length + kSuffixLength >= outsize) {
      *status = option == nullptr ? LX_STATUS_BAD_COLLATION : LX_STATUS_NO_ROOM;
      return 0;
    }
    out[length] = kSeparator;
    std::ranges::copy(option->letters, out + length + 1);
    length += kSuffixLength;
  }
  *status = LX_STATUS_OK;
  return length;
}

extern "C" lxucaparam lxucaMergeCollationParameters(lxucaparam given, lxucaparam defaults) {
  lxucaparam merged = 0;
  for (const OptionClass& option_class : kClasses) {
    // Each class is taken whole from one side. The given bits lie outside what is copied on
    // purpose of the masks, so the result carries values only.
    if (option_class.merged) merged |= ((given & option_class.given) != 0 ? given : defaults) & option_class.mask;
  }
  // Shifted weighting without a spelled strength is raised to strength 4, even if the defaults
  // name a lower one.
  if ((given & LXUCA_GIVEN_STRENGTH) != 0 || !is_shifted(merged)) return merged;
  return with_strength(merged, LX_COLLATION_QUATERNARY);
}

extern "C" u32 lxucaValidateParameter(lxucaparam param, u32 checkcasefirst, const u8* type, u64 typelen) {
  const u32 weighting = param & LX_COLLATION_VARIABLE_MASK;
  if (is_quaternary(param) && weighting != LXUCA_SHIFTED && weighting != LXUCA_BLANKED) return 0;
  if ((param & LXUCA_GIVEN_CASE_FIRST) != 0 || checkcasefirst != 0) {
    // Each type has just one valid case order: FU is refused for ROOT, and FN for DANISH.
    const u32 case_first = ascii::equal_ignoring_case(as_text(type, typelen), "DANISH") ? LXUCA_UPPER_FIRST : 0;
    if ((param & LXUCA_CASE_FIRST_MASK) != case_first) return 0;
  }
  if ((param & (LXUCA_E_MASK | LXUCA_D_MASK | LXUCA_M_MASK)) != 0) return 0;
  if (strength_of(param) == kInvalidStrength) return 0;
  return std::ranges::count(kInvalidWeightings, weighting) == 0 ? 1 : 0;
}
