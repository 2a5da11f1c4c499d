// A handle with texts and buffers in its character set. The tests write their texts in UTF-8.
#pragma once

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <string>
#include <string_view>
#include <vector>

#include "lxcs.h"
#include "lxg.h"
#include "lxo.h"
#include "nls/env/objects.h"
#include "tests/support/nls.h"

namespace vornik::test {

using namespace std::literals;

inline constexpr u64 kAll = ~u64{0};
inline constexpr u32 kExact = LXS_EXACT_LENGTH;
inline constexpr u32 kTerminated = LXS_NUL_TERMINATED;

inline const u8* bytes(std::string_view text) { return reinterpret_cast<const u8*>(text.data()); }

inline std::string utf8(const icu::UnicodeString& text) {
  std::string result;
  return text.toUTF8String(result);
}

inline std::string utf8(UChar32 code) { return utf8(icu::UnicodeString{code}); }

inline std::string capitals(std::string_view text) {
  return utf8(icu::UnicodeString::fromUTF8(text).toUpper(icu::Locale::getRoot()));
}

class Locale {
 public:
  explicit Locale(const std::string& set, const std::string& sort = "BINARY", const std::string& language = "AMERICAN")
      : handle_{nls_.handle(language + "." + set, sort)},
        charset_{nls_.charset(set)},
        utf8_{nls_.charset("AL32UTF8")},
        halves_{nls_.charset("UTF8")} {}

  lxhnd* handle() { return &handle_; }
  const lxcsobj* charset() const { return charset_; }
  lxglo* area() { return nls_; }
  lxglo* operator->() { return nls_; }
  bool has(u32 flag) const { return (handle_.flags & flag) != 0; }

  /** A well-formed text. Like `spell` and `holds`, it leaves the area alone. */
  std::string encode(std::string_view text) const { return convert(text, utf8_, charset_); }

  /** A text whose shift bytes are exactly those given as < and >. */
  std::string spell(std::string_view text) const {
    if (!has(LX_HANDLE_SHIFT_SENSITIVE)) return encode(text);
    std::string result;
    const icu::UnicodeString units = icu::UnicodeString::fromUTF8(text);
    for (const char16_t unit : std::u16string_view{units.getBuffer(), static_cast<size_t>(units.length())}) {
      const std::string one = encode(utf8(unit));
      if (unit == '<' || unit == '>') {
        result += static_cast<char>(unit == '<' ? handle_.shift_out : handle_.shift_in);
      } else {
        result += one.size() == 1 ? one : one.substr(1, one.size() - 2);
      }
    }
    return result;
  }

  std::string decode(std::string_view text) const { return convert(text, charset_, utf8_); }
  bool holds(std::string_view text) const { return decode(encode(text)) == text; }

  /** The words of a text that the set can write. */
  std::string held_part(std::string_view text) const {
    std::string kept;
    for (size_t start = 0, end = 0; start < text.size(); start = end) {
      end = std::min(text.find(' ', start), text.size() - 1) + 1;
      if (holds(text.substr(start, end - start))) kept += text.substr(start, end - start);
    }
    return kept;
  }

 private:
  /** Supplementary characters reach UTFE only as the two halves that UTF8 makes of them. */
  std::string convert(std::string_view text, const lxcsobj* from, const lxcsobj* to) const {
    if (charset_->id == LXCS_ID_UTFE && from != halves_ && to != halves_)
      return convert(convert(text, from, halves_), halves_, to);
    if (from == to || text.empty()) return std::string{text};
    std::string result(4 * text.size() + 8, '\0');
    lxglo area = *const_cast<Nls&>(nls_).area();
    result.resize(lxgcnv(result.data(), to, result.size(), text.data(), from, text.size(), &area));
    return result;
  }

  Nls nls_;
  lxhnd handle_;
  const lxcsobj* charset_;
  const lxcsobj* utf8_;
  const lxcsobj* halves_;
};

/** A text with a cursor at its first character. */
struct Input {
  Input(Locale& locale, std::string_view spelled) : text{locale.spell(spelled)} {
    lxmcpen(text.data(), text.size(), &cursor, locale.handle(), locale.area());
  }
  Input(const Input&) = delete;

  const u8* data() const { return bytes(text); }
  u64 size() const { return text.size(); }
  u64 offset() const { return cursor.current - cursor.start; }
  operator lxmcur*() { return &cursor; }

  std::string text;
  lxmcur cursor;
};

/** A buffer with a cursor at its start. Nothing may be written beyond it. */
struct Output {
  explicit Output(Locale& locale, size_t room = 256) : size{room}, buffer(room + kMargin, '#') {
    lxmopen(buffer.data(), room, &cursor, locale.handle(), locale.area(), LX_CURSOR_WRITE);
  }
  Output(const Output&) = delete;
  ~Output() { EXPECT_EQ(buffer.substr(size), std::string(kMargin, '#')) << "written past the room"; }

  u8* data() { return reinterpret_cast<u8*>(buffer.data()); }
  std::string first(u64 length) const { return buffer.substr(0, length); }
  std::string text() const { return first(cursor.current - cursor.start); }
  operator lxmcur*() { return &cursor; }

  static constexpr size_t kMargin = 8;
  size_t size;
  std::string buffer;
  lxmcur cursor;
};

/** The shipped sets; those of the ISO 2022 family, whose bytes cannot be walked, only on request. */
inline std::vector<std::string> shipped_sets(bool with_iso2022 = false) {
  Nls nls;
  std::vector<std::string> names;
  for (const lxbootent& entry : nls::boot_of(nls.area()).entries()) {
    if (entry.type == LX_OBJECT_CHARSET && (with_iso2022 || entry.id() < LXCS_ID_ISO2022JP_FULLKANA))
      names.emplace_back(entry.name());
  }
  EXPECT_GE(names.size(), 30U);
  return names;
}

/** Words of many scripts, of which every set holds some. */
inline constexpr std::string_view kSample =
    "Plain words 42 Été Łódź Привет Ωμέγα ไทย שלום 日本 a中b文 한글 Ａｂ 𠀋 𐐨𐐀 ɐ end";

}  // namespace vornik::test
