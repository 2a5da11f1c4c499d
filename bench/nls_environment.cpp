// Building language handles, walking text with the cursor, and the memory that a handle's objects take.

#include <unicode/unum.h>

#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "bench/harness.h"
#include "tests/support/nls.h"

namespace vornik::bench {
namespace {

void compare_handles(const Table& table, test::Nls& nls, const char* specification, const char* locale) {
  table.compare(
      {.name = std::string("lxhLaToId, ") + specification, .peer = "unum_open", .goal = 1.0},
      [&] {
        lxhnd handle;
        keep(lxhLaToId(specification, 0, &handle, LX_BUILD_TERMINATED, nls));
      },
      [&] {
        UErrorCode error = U_ZERO_ERROR;
        unum_close(unum_open(UNUM_DECIMAL, nullptr, 0, locale, nullptr, &error));
      });
}

void compare_walks(const Table& table, test::Nls& nls) {
  // Whole copies of the sentence are added, so the text ends on a character boundary. Its size in
  // bytes is the number of operations, though one step may take several bytes.
  std::string text;
  while (text.size() < 16384) text += "Le cœur déçu mais l'âme plutôt naïve, 吾輩は猫である。 ";
  const lxhnd handle = nls.handle(".AL32UTF8");
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  // mbrlen decodes by the thread's current locale, which has to be UTF-8 here. The previous one is
  // put back before the new one is freed, as a locale in use must not be freed.
  const locale_t previous = uselocale(utf8);
  table.compare(
      {.name = "lxmfwdx, a byte of UTF-8", .peer = "mbrlen", .goal = 1.0, .operations = text.size()},
      [&] {
        lxmcur cursor = nls.reader(text, handle);
        while (lxmfwdx(&cursor, nls) != 0) keep(cursor.current);
      },
      [&] {
        std::mbstate_t state{};
        // The text holds no NUL, for which mbrlen would return 0 and the walk would stay in place.
        for (size_t at = 0; at < text.size(); keep(at)) at += std::mbrlen(&text[at], text.size() - at, &state);
      });
  uselocale(previous);
  freelocale(utf8);
}

/** Measured on a table of its own, while the published one lets lxlterm free it. */
void report_memory(const Table& table) {
  u64 bytes = 0;
  // allocate adds each size to bytes through its context before it calls malloc, so bytes is the
  // sum of all requests and is not lowered when a block is freed.
  lxldcbk_table callbacks{
      .allocate = [](void* total, u64 size) { return *static_cast<u64*>(total) += size, std::malloc(size); },
      .allocate_context = &bytes};
  lxglo area;
  u32 status = 0;
  lxinitc(&area, lxlinit(lxldini(&callbacks), 0, &status), &callbacks, 0);
  lxhnd handle;
  lxhLaToId("GERMAN_GERMANY.ISO-8859-15", 0, &handle, LX_BUILD_TERMINATED, &area);
  lxlterm(&area);
  // report takes sizes as well as times. With 524288 bytes it prints 512.0 KB beside 1024.0 KB and
  // a ratio of 0.50, so a goal of 1.0 means at most 1 MB.
  table.report({.name = "objects of a single-byte handle", .peer = "1 MB", .goal = 1.0},
               static_cast<double>(bytes) / 1024, 1024, "KB");
}

}  // namespace

VORNIK_BENCHMARKS(nls) {
  test::Nls nls;
  compare_handles(table, nls, "AMERICAN_AMERICA.US7ASCII", "en_US");
  compare_handles(table, nls, "GERMAN_GERMANY.AL32UTF8", "de_DE");
  compare_handles(table, nls, "FRENCH", "fr_FR");
  compare_handles(table, nls, "JAPANESE_JAPAN.SHIFT-JIS", "ja_JP");
  compare_walks(table, nls);
  report_memory(table);
}

}  // namespace vornik::bench
