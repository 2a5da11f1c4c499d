// Conversion between character sets, on long prose and on the short strings that the natives convert.

#include <iconv.h>
#include <unicode/ustring.h>

#include <string>
#include <vector>

#include "bench/harness.h"
#include "bench/texts.h"
#include "lxg.h"
#include "tests/support/nls.h"

namespace {

using namespace vornik::bench;
using vornik::test::Nls;

void compare_utf8(const Table& table, Nls& nls, const Language& language, size_t size) {
  const double goal = size == kLong ? 0.5 : 1.0;
  const lxcsobj* utf8 = nls.charset("AL32UTF8");
  std::string text = prose(language, size);
  auto* bytes = reinterpret_cast<u8*>(text.data());
  const auto length = static_cast<i32>(text.size());
  // UTF-8 never decodes to more units than it has bytes (one byte gives one unit, four bytes give
  // two), so length is enough room. The extra unit lets u_strFromUTF8 add its terminator.
  std::vector<u16> units(length + 1);
  auto* uchars = reinterpret_cast<UChar*>(units.data());
  // This untimed run supplies count, the number of units that both encoders read below.
  const auto count = static_cast<i32>(lxgt2u(units.data(), length, bytes, utf8, length, 0, nls));
  // A short string is converted many times in one timed call. The same number goes into the row as
  // its operations, so the printed time is still for one conversion.
  const size_t times = size == kLong ? 1 : kRepeatsOfShort;
  i32 written = 0;
  UErrorCode error = U_ZERO_ERROR;

  table.compare(
      {label("lxgt2u", language, size), "u_strFromUTF8", goal, times},
      repeated(times, [&] { return lxgt2u(units.data(), length, bytes, utf8, length, 0, nls); }),
      repeated(times, [&] { return u_strFromUTF8(uchars, length + 1, &written, text.data(), length, &error); }));
  // A unit takes at most 3 bytes in UTF-8, and a surrogate pair takes 4 for its two units. With
  // count at most length, 3 * length holds the worst case, and the last byte is for u_strToUTF8's
  // terminator.
  std::vector<char> out(3 * length + 1);
  const auto room = static_cast<i32>(out.size());
  table.compare(
      {label("lxgu2t", language, size), "u_strToUTF8", goal, times},
      repeated(times,
               [&] { return lxgu2t(reinterpret_cast<u8*>(out.data()), utf8, room, units.data(), count, 0, nls); }),
      repeated(times, [&] { return u_strToUTF8(out.data(), room, &written, uchars, count, &error); }));
}

/** Prose in a set, with what it takes to convert it to AL32UTF8. */
struct Sample {
  // nls is the first field declared, so it is set before charset is called through it. text and
  // out start as room to write in, and the body cuts text to its true length.
  Sample(Nls& runtime, const std::string& set, const Language& language, size_t size)
      : nls(runtime), from(nls.charset(set)), to(nls.charset("AL32UTF8")), text(8 * size, '\0'), out(2 * size + 8) {
    const std::string utf8 = prose(language, size);
    // text.size() is still the whole room of 8 * size here. After the resize it is the number of
    // bytes written, which later conversions take as their source length.
    text.resize(lxgcnv(text.data(), from, text.size(), utf8.data(), to, utf8.size(), nls));
    // Leaves the UTF-8 form in out, where the conversions back find their source.
    utf8_size = convert_whole();
  }

  u64 convert_whole() { return lxgcnv(out.data(), to, out.size(), text.data(), from, text.size(), nls); }
  u64 convert_back() { return lxgcnv(text.data(), from, text.size(), out.data(), to, utf8_size, nls); }

  // Steps by piece_size whatever lxgcvp leaves in left, so it relies on lxgcvp to carry a
  // character cut by the end of a piece into the next call. For 10000 bytes in pieces of 4096,
  // left is 4096, 4096 and 1808.
  u64 convert_in_pieces(size_t piece_size) {
    u64 written = 0;
    for (size_t at = 0; at < text.size(); at += piece_size) {
      const auto* piece = reinterpret_cast<const u8*>(text.data()) + at;
      auto left = static_cast<u32>(std::min(piece_size, text.size() - at));
      // Only the piece that reaches the end is final: 8192 + 1808 == 10000. A text of exactly 8192
      // bytes ends with its second piece, and no empty one follows.
      const u16 mode = at + left == text.size() ? LXG_PIECE_FINAL : LXG_PIECE_MORE;
      written += lxgcvp(out.data() + written, to, out.size() - written, &piece, from, &left, mode, nls);
    }
    return written;
  }

  // iconv moves the pointers and lowers the counts it is given, so they are locals set afresh at
  // each call. It returns the number of irreversible conversions or -1, not a length as
  // convert_whole does.
  size_t convert_by(iconv_t converter) {
    char* source = text.data();
    auto* destination = reinterpret_cast<char*>(out.data());
    size_t left = text.size();
    size_t room = out.size();
    return iconv(converter, &source, &left, &destination, &room);
  }

  size_t convert_back_by(iconv_t converter) {
    auto* source = reinterpret_cast<char*>(out.data());
    char* destination = text.data();
    size_t left = utf8_size;
    size_t room = text.size();
    return iconv(converter, &source, &left, &destination, &room);
  }

  Nls& nls;
  const lxcsobj* from;
  const lxcsobj* to;
  std::string text;
  std::vector<u8> out;
  u64 utf8_size = 0;  // of the text converted to AL32UTF8
};

void compare_iconv(const Table& table, Nls& nls, const std::string& set, const Language& language, size_t size,
                   double goal) {
  Sample sample(nls, set, language, size);
  // iconv_open takes the target first. Both ISO-2022-JP sets are measured against iconv's plain
  // ISO-2022-JP; other names pass unchanged.
  const iconv_t converter = iconv_open("UTF-8", set.starts_with("ISO-2022-JP") ? "ISO-2022-JP" : set.c_str());
  const size_t times = size == kLong ? 1 : kRepeatsOfShort;
  table.compare({label("lxgcnv " + set, language, size), "iconv", goal, times},
                repeated(times, [&] { return sample.convert_whole(); }),
                repeated(times, [&] { return sample.convert_by(converter); }));
  iconv_close(converter);
}

void compare_from_utf8(const Table& table, Nls& nls, const std::string& set, const Language& language, size_t size) {
  Sample sample(nls, set, language, size);
  const iconv_t converter = iconv_open(set.c_str(), "UTF-8");
  const size_t times = size == kLong ? 1 : kRepeatsOfShort;
  table.compare({label("lxgcnv UTF-8 to " + set, language, size), "iconv", 1.0, times},
                repeated(times, [&] { return sample.convert_back(); }),
                repeated(times, [&] { return sample.convert_back_by(converter); }));
  iconv_close(converter);
}

// The peer is the library's own conversion in one call, so the goal of 1.2 lets the cutting into
// pieces cost a fifth more. The row keeps the default of one operation, and its times are for the
// whole text.
void compare_pieces(const Table& table, Nls& nls, const std::string& set, const Language& language) {
  Sample sample(nls, set, language, kLong);
  table.compare(
      {"lxgcvp " + set + ", " + language.name + ", 4 KB pieces", "lxgcnv", 1.2},
      [&] { keep(sample.convert_in_pieces(4096)); }, [&] { keep(sample.convert_whole()); });
}

}  // namespace

VORNIK_BENCHMARKS(conversion) {
  Nls nls;
  for (const size_t size : {kLong, kShort}) {
    for (const Language* language : kScripts) compare_utf8(table, nls, *language, size);
    const std::pair<const char*, const Language*> kMultibyte[] = {
        {"SHIFT-JIS", &kJapanese},      {"SHIFT-JIS", &kJapaneseWords}, {"EUC-JP", &kJapanese}, {"GBK", &kChinese},
        {"BIG5", &kTraditionalChinese}, {"EUC-KR", &kKorean},           {"GB18030", &kChinese}};
    for (const auto& [set, language] : kMultibyte) compare_from_utf8(table, nls, set, *language, size);
    for (const Language* language : {&kEnglish, &kFrench})
      compare_iconv(table, nls, "ISO-8859-1", *language, size, 1.0);
    for (const Language* language : {&kEnglish, &kJapanese})
      compare_iconv(table, nls, "SHIFT-JIS", *language, size, 1.0);
  }
  for (const Language* language : {&kChinese, &kFrench}) compare_iconv(table, nls, "GB18030", *language, kLong, 1.5);
  for (const Language* language : {&kJapanese, &kEnglish}) {
    for (const char* set : {"ISO-2022-JP", "ISO-2022-JP-FULLKANA"})
      compare_iconv(table, nls, set, *language, kLong, 1.5);
  }
  compare_pieces(table, nls, "ISO-8859-1", kFrench);
  compare_pieces(table, nls, "SHIFT-JIS", kJapanese);
  compare_pieces(table, nls, "AL16UTF16", kJapanese);
  compare_pieces(table, nls, "GB18030", kChinese);
  compare_pieces(table, nls, "ISO-2022-JP", kJapanese);
}
