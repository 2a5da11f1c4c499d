// Numbers spelled in words, driven by the codes of the word tables.

#include <algorithm>
#include <array>
#include <string_view>

#include "lxg.h"
#include "lxh.h"
#include "lxs.h"
#include "lxstab.h"
#include "nls/env/objects.h"

namespace vornik::nls::text {
namespace {

/** What the last word was, which decides the ending of an ordinal. A group word counts up from kHundred. */
enum WordKind : u8 { kOnes = 'A', kBelowTwenty = 'D', kTens = 'P', kHundred = '0' };

// Numbers below this have a word each; 20 to 99 go through the patterns of lxsplr2, indexed by
// value - kTwenty.
constexpr u32 kTwenty = 20;
// Hundreds, thousands and millions, counted from the lowest; as an index into lxsplbr it gives the
// number of digits that they cover together.
constexpr u32 kGroups = 3;
// Appending never checks for room, so this must cover the longest result. In English 777777777
// takes 100 bytes, and 102 as an ordinal.
constexpr size_t kLongestSpelling = 256;

/** Appends words to a text, most of them by carrying out codes over a string of decimal digits. */
struct Speller {
  u8* out;
  // The next digit to spell. Blanks and 'H' look at digits[-1], so a digit must have been passed
  // before they run.
  const u8* digits;
  u32 language;
  u8 last_kind;

  void append(std::string_view text) { out = std::ranges::copy(text, out).out; }

  void append(const auto& word) requires requires { word.back_off; }
  {
    if (word.length == LXS_NO_WORD) return;
    // An ending first removes letters of the word before it: "twenty" loses one byte and gains
    // "ieth". Records marked LXS_NO_WORD have returned by now and remove nothing.
    out -= word.back_off;
    append(std::string_view{word.text, word.length});
  }

  [[nodiscard]] bool follows(u16 rule) const { return (lxsplrl[language].flags & rule) != 0; }

  /** False for an unknown code. */
  bool run(i32 code, u64 value) {
    switch (code) {
      case ' ': return blank_unless_after("0");
      case '_': return blank_unless_after("01");
      case '-': append("-"); return true;
      case '&': append(lxsplz[language]); return true;
      case 'A': return ones(value, "0");
      case 'B': return ones(value, "01");
      case 'D': return below_twenty(value % kTwenty, kBelowTwenty);
      case 'H': return hundred();
      case 'N': return two_digits();
      // Names the ten below, for languages that count on from it: 75 gives the word for 60.
      case 'O': return tens(value - 10);
      case 'P': return tens(value);
      default: return false;
    }
  }

  bool run(const lxsspellcodes& pattern, u64 value) {
    // Every code gets the same value, and the first unknown one stops the pattern.
    return std::ranges::all_of(std::string_view{pattern.codes}, [&](char code) { return run(code, value); });
  }

 private:
  static bool is_among(u8 digit, std::string_view digits) { return std::ranges::count(digits, digit) != 0; }

  // Looks at the digit just passed: a silent one left no word, so a blank after it would be stray.
  // In "042" the pattern "A H N" thus writes no blank before "forty-two".
  bool blank_unless_after(std::string_view silent) {
    if (!is_among(digits[-1], silent)) append(" ");
    return true;
  }

  // A value of 0 means that the digit itself counts, as when a whole group is spelled; otherwise
  // the last digit of the value does, so 42 gives "two". Silent digits are still passed.
  bool ones(u64 value, std::string_view silent) {
    if (is_among(*digits, silent)) return below_twenty(0, kOnes);
    return below_twenty((value != 0 ? value : *digits - u64{'0'}) % 10, kOnes);
  }

  bool below_twenty(u64 value, WordKind kind) {
    ++digits;
    // Leaves last_kind alone, so that 300 still ends in a hundred when its ordinal ending is
    // chosen.
    if (value == 0) return true;
    append(lxsplq[language][value - 1]);
    last_kind = kind;
    return true;
  }

  bool tens(u64 value) {
    // Values below 20 wrap around to a huge index, which the next line refuses.
    const u64 index = value / 10 - 2;
    if (index >= std::size(lxsplp[language])) return false;
    ++digits;
    append(lxsplp[language][index]);
    last_kind = kTens;
    return true;
  }

  bool hundred() {
    // 'A' has already passed the hundreds digit, and a 0 there means that there is no hundred to
    // name.
    if (digits[-1] == '0') return true;
    append(lxsplh[language]);
    if (follows(LXS_RULE_INFLECTS) && digits[-1] != '1') append(lxsplh2[language]);
    last_kind = kHundred;
    return true;
  }

  bool two_digits() {
    const u8* end = digits + 2;
    const u32 value = ((digits[0] - '0') * 10U + (digits[1] - '0')) % 100;
    const bool is_known = value < kTwenty ? run('D', value) : run(lxsplr2[language].of[value - kTwenty], value);
    // The codes pass one digit or two, depending on the pattern, so the position is set outright:
    // 'D' alone spells "12" but passes only the "1".
    digits = end;
    return is_known;
  }
};

/** A text of words in the tables' character set. */
class Words {
 public:
  Words() = default;
  // speller_ points into text_ and digits_, so a copy would write into the original.
  Words(const Words&) = delete;
  Words& operator=(const Words&) = delete;

  [[nodiscard]] u64 length() const { return static_cast<u64>(speller_.out - text_.data()); }

  /** False for a number that the tables have no words for. */
  bool spell(u32 number, bool is_ordinal) {
    if (number == 0) {
      speller_.append(is_ordinal ? "zeroeth" : "zero");
    } else if (number == 1 && is_ordinal) {
      speller_.append(lxspl1[language()]);
    } else {
      return spell_groups(number, is_ordinal);
    }
    return true;
  }

  void append_suffix(u32 number) {
    // 11 to 19 need entries of their own: 112 looks up 12 and gets "th", while 122 looks up 2 and
    // gets "nd".
    const u32 last_two = number % 100;
    speller_.append(lxsple2[language()][last_two < kTwenty ? last_two : last_two % 10]);
  }

  void separate() {
    if (!ends_with_separator()) speller_.append(rule().separator);
  }

  /** Writes the words out, in the handle's character set unless that is null; returns their end. */
  u8* deliver(u8* out, i64 size, const lxhnd* handle, lxglo* glo) const {
    // Measures the text before conversion; a converted text is held to the size by the call below.
    if (static_cast<i64>(length()) > size) return nullptr;
    if (handle != nullptr) {
      const lxcsobj* from = lxhci2h(lxsplang.charset_id, glo);
      const lxcsobj* to = charset_of(handle, glo);
      if (from != to) return out + lxgcnv(out, to, static_cast<u64>(size), text_.data(), from, length(), glo);
    }
    return std::copy_n(text_.data(), length(), out);
  }

 private:
  [[nodiscard]] u32 language() const { return speller_.language; }
  [[nodiscard]] const lxsspellrule& rule() const { return lxsplrl[language()]; }

  [[nodiscard]] bool ends_with_separator() const {
    const std::string_view text{reinterpret_cast<const char*>(text_.data()), length()};
    return text.ends_with(std::string_view{rule().separator.text, rule().separator.length});
  }

  /** The number without the digits below a group. */
  [[nodiscard]] u32 from_group(u32 number, u32 group) const {
    for (i32 place = 0; place < lxsplbr[language()][group]; ++place) number /= 10;
    return number;
  }

  bool spell_groups(u32 number, bool is_ordinal) {
    // Whatever is left above the highest group has no words, so with the English table numbers
    // from 1000000000 on fail.
    if (from_group(number, kGroups) != 0) return false;
    u32 last_value = 0;
    for (u32 group = kGroups; group-- != 0;) {
      const u32 value = from_group(number, group) % 1000;
      if (value == 0) continue;
      if (!spell_group(group, value)) return false;
      last_value = value;
    }
    if (!is_ordinal && speller_.follows(LXS_RULE_FINAL_ONE) && number % 100 == 1) speller_.append(rule().after_one);
    // A pattern can end in a blank with no word after it, as in "three hundred " for 300. It must
    // go before an ordinal ending is attached.
    if (ends_with_separator()) speller_.out -= rule().separator.length;
    return !is_ordinal || append_ordinal_ending(last_value);
  }

  bool spell_group(u32 group, u32 value) {
    digits_ = {static_cast<u8>('0' + value / 100), static_cast<u8>('0' + value / 10 % 10),
               static_cast<u8>('0' + value % 10)};
    speller_.digits = digits_.data();
    // The 0 makes 'A' read the hundreds from digits_; 'N' works out its own value from the two
    // digits after it.
    if (group == 0) return speller_.run(rule().group, 0);
    if (value != 1 || !speller_.follows(LXS_RULE_SILENT_ONE)) {
      if (!speller_.run(rule().group, 0)) return false;
      separate();
    }
    speller_.append(lxsplg[language()][group - 1]);
    if (value == 1 && speller_.follows(LXS_RULE_INFLECTS)) speller_.append(lxsplx[language()][group - 1]);
    separate();
    // Set after the group word, since the ending must fit "thousand" and not the number before it.
    // Later groups overwrite it if they write a word.
    speller_.last_kind = static_cast<u8>(kHundred + group);
    return true;
  }

  bool append_ordinal_ending(u32 last_value) {
    // Letters give 17 or more here, and a last_kind of 0 wraps around, so only group words fall
    // below kGroups.
    const u32 group = speller_.last_kind - kHundred;
    if (group < kGroups) {
      // The first two entries of lxsplx follow a group word in any number, the next two only at
      // the end of an ordinal: millions use index 3.
      if (group != 0 && last_value == 1 && speller_.follows(LXS_RULE_INFLECTS))
        speller_.append(lxsplx[language()][kGroups - 1 + group - 1]);
      speller_.append(lxsplog[language()][group]);
      return true;
    }
    switch (speller_.last_kind) {
      case kOnes: speller_.append(lxsplod[language()][last_value % 10 - 1]); return true;
      // Hundreds are multiples of 20 and drop out: 312 leaves 12, whose ending turns "twelve" into
      // "twelfth".
      case kBelowTwenty: speller_.append(lxsplod[language()][last_value % kTwenty - 1]); return true;
      case kTens: speller_.append(lxsplop[language()][last_value / 10 % 10 - 2]); return true;
      default: return false;
    }
  }

  // Declared before speller_, whose initializer takes its address. Only the bytes before
  // speller_.out have been written.
  std::array<u8, kLongestSpelling> text_;
  std::array<u8, 3> digits_{};
  Speller speller_{text_.data(), nullptr, lxsplang.index, 0};
};

}  // namespace
}  // namespace vornik::nls::text

using namespace vornik::nls;
using namespace vornik::nls::text;

extern "C" u8* lxspln(const lxhnd* handle, u32 number, u8* out, u32 size, u32 flags, lxglo* glo) {
  Words words;
  if (!words.spell(number, (flags & LXS_SPELL_ORDINAL) != 0)) return nullptr;
  return words.deliver(out, size, (flags & LXS_SPELL_UNCONVERTED) != 0 ? nullptr : handle, glo);
}

extern "C" u8* lxsplth(const lxhnd* handle, u32 number, u8* out, i32 size, lxglo* glo) {
  Words words;
  words.append_suffix(number);
  // Asks for one byte more than the suffix has, unlike deliver, which accepts an exact fit: "st"
  // needs a size of 3.
  return size > static_cast<i64>(words.length()) ? words.deliver(out, size, handle, glo) : nullptr;
}

extern "C" u8* lxsply(const lxhnd* handle, u32 year, u8* out, i32 size, lxglo* glo) {
  if (lxsplang.index != 0) return nullptr;
  Words words;
  const u32 century = year / 100;
  // 1987 is read as "nineteen eighty-seven". With less than 10 after the century the year is
  // spelled as a plain number: 1905 becomes "one thousand nine hundred five".
  if (century != 0 && year % 100 >= 10) {
    if (!words.spell(century, false)) return nullptr;
    words.separate();
    year %= 100;
  }
  return words.spell(year, false) ? words.deliver(out, size, handle, glo) : nullptr;
}

extern "C" i32 lxsplndo(i32 code, u8** out, const u8** digits, i32 language, i64 value, u8* last_kind) {
  if (language < 0 || language >= LXS_SPELL_LANGUAGES) return 1;
  Speller speller{*out, *digits, static_cast<u32>(language), *last_kind};
  // Runs a single code on the caller's state, which is written back even if the code is unknown; a
  // language out of range leaves it untouched.
  const bool is_known = speller.run(code, static_cast<u64>(value));
  *out = speller.out;
  *digits = speller.digits;
  *last_kind = speller.last_kind;
  return is_known ? 0 : 1;
}
