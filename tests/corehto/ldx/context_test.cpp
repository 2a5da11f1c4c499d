// The context's life, its default format, and NLS and memory on every way out.
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "lxs.h"
#include "tests/corehto/ldx/dates.h"
#include "tests/support/counting_allocator.h"

namespace vornik::test {
namespace {

TEST(Context, FollowsTheDefaultFormatOfItsHandle) {
  Dates dates;
  const ldxdate value = date("2024-03-15");
  EXPECT_EQ(dates.print(value, ""), "15-MAR-24");
  // No ldxsen follows, so the print itself has to notice that the handle's format changed, compile
  // it again and leave the flag down.
  dates.nls.set(dates.handle, LX_ITEM_DATE_FORMAT, "YYYY/MM");
  EXPECT_EQ(dates.print(value, ""), "2024/03");
  EXPECT_EQ(dates.handle.flags & LX_HANDLE_FORMATS_CHANGED, 0U);

  // WW can be printed but not read. The empty model compiles without complaint, so the error comes
  // from the parse, which has to check the default format for input.
  dates.nls.set(dates.handle, LX_ITEM_DATE_FORMAT, "DD WW");
  EXPECT_EQ(dates.parse("", "15"), "error 1820");
  // With no length and no first byte the handle has no default format, which ldxrdf reports as an
  // internal error instead of compiling an empty model.
  dates.handle.text_lengths[LX_TEXT_DATE_FORMAT] = dates.handle.date_format[0] = 0;
  EXPECT_EQ(dates.error_of([&] { ldxrdf(dates.ctx, dates.nls); }), LDX_ERROR_INTERNAL);
}

TEST(Context, RecompilesOnlyForAHandleThatDiffers) {
  Dates dates;
  ldxsen(dates.ctx, &dates.handle);
  const auto recompiles_for = [&](lxhnd& handle) {
    dates.ctx->handle = &dates.handle;
    // An end item planted at the front serves as the mark: a compile overwrites it with the first
    // item of the format, while a skipped compile leaves it standing. The old handle is put back
    // first so that ldxsen has something to compare with.
    dates.ctx->default_format[0] = LDX_ITEM_END;
    ldxsen(dates.ctx, &handle);
    EXPECT_EQ(dates.ctx->handle, &handle);
    return dates.ctx->default_format[0] != LDX_ITEM_END;
  };
  EXPECT_FALSE(recompiles_for(dates.handle));
  lxhnd other = dates.handle;
  // A difference in this flag, in the area or in built does not count, but one in the currency
  // does, although the date format text is the same.
  other.flags |= LX_HANDLE_ALL_FIXED;
  other.area = nullptr;
  other.built = 0;
  EXPECT_FALSE(recompiles_for(other));
  other.currency[0] = '#';
  EXPECT_TRUE(recompiles_for(other));

  // Begun without a handle, the context holds an empty default format until ldxsen supplies one.
  ldxnbeg(dates.ctx, nullptr, Dates::jump_back, &dates.landing, dates.nls->table, dates.nls);
  EXPECT_EQ(dates.ctx->default_format[0], LDX_ITEM_END);
  ldxsen(dates.ctx, &dates.handle);
  EXPECT_EQ(dates.ctx->default_format[0], LDX_ITEM_DD);
}

// The default format is compiled once for each language, set, territory and text, and kept with the language; what
// a context gets must be what ldxsti makes of the handle's text, whichever handle came first.
TEST(Context, KeptDefaultFormatsAreWhatTheCompilerMakes) {
  // Builds the reference in a second context, whose handle is assigned directly and not through
  // ldxsen, so that nothing but ldxsti has compiled there. It gets the same room as the default
  // format, and the scanner state has to agree as well, since a compile leaves it behind.
  const auto expect_compiled = [](Dates& dates, const std::string& label) {
    u8 text[80] = {};
    lxhlinfo(&dates.handle, LX_ITEM_DATE_FORMAT, text, sizeof text, dates.nls);
    Format compiled{};
    const bool wide = (dates.handle.flags & LX_HANDLE_WIDE_TABLES) != 0;
    // In UTF-16 an ASCII letter begins with a zero byte, where strlen would stop at once.
    const auto length = static_cast<u8>(wide ? lxsulen(text) : std::strlen(reinterpret_cast<char*>(text)));
    ldxctx fresh[1];
    ldxnbeg(fresh, nullptr, Dates::jump_back, &dates.landing, dates.nls->table, dates.nls);
    fresh->handle = &dates.handle;
    const i32 size = ldxsti(fresh, text, length, compiled.data(), sizeof fresh->default_format);
    ASSERT_EQ(std::memcmp(dates.ctx->default_format, compiled.data(), static_cast<size_t>(size)), 0) << label;
    EXPECT_EQ(dates.ctx->scanner_state, fresh->scanner_state) << label;
  };
  const Nls table_kept;  // and with it what was derived from its objects
  for (const std::string& language : shipped_languages()) {
    for (const char* set : {"", ".AL32UTF8", ".CP037", ".GB18030", ".AL16UTF16"}) {
      // The first round may compile the format, the second can take the kept one; both have to
      // match the reference.
      for (int twice = 0; twice < 2; ++twice) {
        Dates dates{language + set};
        expect_compiled(dates, language + set);
      }
    }
  }
  // The same language in other territories, and texts of their own, each get their own format.
  for (const char* model : {"DL", "DS HH24", "fmDD.MM.YYYY", "DL", "TS"}) {
    // The language is the same in all three, so a format kept by language and text alone would
    // give one territory the DL of another. DL comes up again after other texts, to show that they
    // did not displace or spoil it.
    for (const char* specification : {"FRENCH_FRANCE", "FRENCH_CANADA", "FRENCH_GERMANY"}) {
      Dates dates{specification};
      dates.nls.set(dates.handle, LX_ITEM_DATE_FORMAT, model);
      ldxsen(dates.ctx, &dates.handle);
      expect_compiled(dates, std::string{specification} + " " + model);
    }
  }
}

// Whatever a handle holds past its text's length or after a zero byte, ldxsen compiles the text that lxhlinfo gives,
// fails as an empty one fails and leaves the area as lxhlinfo leaves it.
TEST(Context, TheDefaultFormatIsTheTextThatLxhlinfoGives) {
  const std::string padded = "DD-MM-YYYY" + std::string(50, '-');
  // Text and recorded length disagree on purpose: 4 cuts YYYY-MM-DD down to YYYY, 255 claims more
  // than there is, and some texts have a zero byte inside or in front.
  const std::pair<std::string, u8> fields[] = {{"YYYY-MM-DD", 10}, {"YYYY-MM-DD", 4}, {{"DD\0MM", 5}, 5},
                                               {padded, 60},       {padded, 255},     {"", 0},
                                               {{"\0DD", 3}, 3},   {"DD MONTH", 0}};
  for (const char* specification :
       {"FRENCH_FRANCE.ISO-8859-15", "AMERICAN_AMERICA.CP037", "FRENCH.AL32UTF8", "GERMAN_GERMANY.AL16UTF16"}) {
    for (const auto& [text, length] : fields) {
      Dates dates{specification};
      lxhnd handle = dates.handle;
      // Bytes beyond the text are letters that a format could use, so reading too far changes the
      // result instead of meeting a harmless zero. The text is copied without conversion and need
      // not be a readable model in EBCDIC or UTF-16.
      std::memset(handle.date_format, 'Y', sizeof handle.date_format);
      std::memcpy(handle.date_format, text.data(), std::min(text.size(), sizeof handle.date_format));
      handle.text_lengths[LX_TEXT_DATE_FORMAT] = length;
      const std::string label = std::string{specification} + " " + std::to_string(length);

      u8 item[80] = {};
      // lxhlinfo works on a copy of the area, which then records what the call leaves there for
      // the comparison at the end.
      lxglo area = *dates.nls.area();
      lxhlinfo(&handle, LX_ITEM_DATE_FORMAT, item, sizeof item, &area);
      const bool wide = (handle.flags & LX_HANDLE_WIDE_TABLES) != 0;
      const auto item_length = static_cast<u8>(wide ? lxsulen(item) : std::strlen(reinterpret_cast<char*>(item)));
      Format compiled{};
      i32 size = 0;
      ldxctx fresh[1];
      ldxnbeg(fresh, nullptr, Dates::jump_back, &dates.landing, dates.nls->table, dates.nls);
      fresh->handle = &handle;
      // The reference fails into the same landing as the context under test, so both errors come
      // back in the same way. An empty text never reaches ldxsti.
      const i32 expected = item_length == 0 ? LDX_ERROR_INTERNAL : dates.error_of([&] {
        size = ldxsti(fresh, item, item_length, compiled.data(), sizeof fresh->default_format);
      });

      // A stale status, set after the copy was taken, shows whether ldxsen writes the area as
      // lxhlinfo does.
      dates.nls.area()->status = LX_STATUS_NO_ROOM;
      ASSERT_EQ(dates.error_of([&] { ldxsen(dates.ctx, &handle); }), expected) << label;
      if (expected != 0) continue;
      EXPECT_EQ(std::memcmp(dates.ctx->default_format, compiled.data(), static_cast<size_t>(size)), 0) << label;
      EXPECT_EQ(std::memcmp(dates.nls.area(), &area, sizeof area), 0) << label;
    }
  }
}

std::jmp_buf landing;
// Starts out true, so that it can become false only through the callback.
bool nls_was_up_in_callback = true;

void note_and_jump(ldxctx* ctx, i32 error) {
  // Looks at the table before jumping: NLS has to be down by the time the callback runs, because a
  // callback that jumps away never returns to code that could clean up.
  nls_was_up_in_callback = ctx->table != nullptr;
  std::longjmp(landing, error);
}

TEST(Context, WithoutATableBringsNlsUpAndDownEvenOnAnError) {
  // The Nls is a temporary and gone after this line, so the count of live blocks below starts
  // without its tables.
  lxhnd handle = Nls{}.handle("GERMAN_GERMANY.AL16UTF16");
  const long blocks = live_blocks();
  const ldxdate value = date("2024-03-15");
  const ldxfmt month[] = {LDX_ITEM_MONTH, 0, LDX_ITEM_END, 0};
  // Static storage keeps the context's value defined after longjmp, which a changed automatic
  // variable would lose.
  static ldxctx ctx;
  static lxglo callers_area;
  for (lxglo* area : {&ctx.own_area, &callers_area}) {
    ldxnbeg(&ctx, nullptr, note_and_jump, nullptr, nullptr, area);
    ldxsen(&ctx, &handle);
    char text[20];
    ASSERT_EQ(ldxdts(&ctx, text, sizeof text, &value, month), 8);
    // Ten bytes are compared for a result of 8: four letters of two bytes each, then the two-byte
    // terminator that the count leaves out.
    EXPECT_EQ(std::memcmp(text, "\0m\0\xE4\0r\0z\0", 10), 0);
    EXPECT_EQ(live_blocks(), blocks);

    if (setjmp(landing) == 0) {
      // Four bytes cannot hold the 8 of the name, so the print fails after NLS was brought up for
      // it.
      ldxdts(&ctx, text, 4, &value, month);
      ADD_FAILURE() << "no error";
    }
    EXPECT_FALSE(nls_was_up_in_callback);
    EXPECT_EQ(ctx.handle, &handle);
    EXPECT_EQ(live_blocks(), blocks);
  }
  ldxnbeg(&ctx, nullptr, note_and_jump, nullptr, nullptr, &ctx.own_area);
  // The first call returns 1 and the second 0, as NLS is up already; a single ldxend has to
  // release it and clear the callback.
  EXPECT_EQ(ldxlxi(&ctx), 1);
  EXPECT_EQ(ldxlxi(&ctx), 0);
  ldxend(&ctx);
  EXPECT_EQ(live_blocks(), blocks);
  EXPECT_EQ(ctx.callback, nullptr);
}

std::jmp_buf print_landing;
i32 print_error = 0;

void remember_and_jump(ldxctx* /*ctx*/, i32 error) {
  // The jump itself always carries 1, so the code is kept aside for the caller.
  print_error = error;
  std::longjmp(print_landing, 1);
}

/** The name of the month, printed by a context without a table, or "error". */
std::string print_month(lxhnd& handle, const ldxdate& value) {
  static const ldxfmt month[] = {LDX_ITEM_MONTH, 0, LDX_ITEM_END, 0};
  static ldxctx ctx;
  static char text[20];
  // This path skips ldxend, so the failed print has to have released its own memory, which the
  // caller checks by counting blocks.
  if (setjmp(print_landing) != 0) return "error";
  ldxnbeg(&ctx, nullptr, remember_and_jump, nullptr, nullptr, &ctx.own_area);
  ldxsen(&ctx, &handle);
  const i32 length = ldxdts(&ctx, text, sizeof text, &value, month);
  ldxend(&ctx);
  return {text, static_cast<size_t>(length)};
}

TEST(Context, APrintThatBringsNlsUpFailsWholeWithoutMemoryAndWorksOnTheNextCall) {
  lxhnd handle = Nls{}.handle("GERMAN_GERMANY.AL32UTF8");
  const ldxdate value = date("2024-03-15");
  const std::string sound = print_month(handle, value);
  ASSERT_EQ(sound, "märz");
  // Either the name or an error: never a name of the built-in American objects.
  for (long successes = 0;; ++successes) {
    const long blocks = live_blocks();
    fail_allocation_after(successes);
    print_error = 0;
    const std::string printed = print_month(handle, value);
    const bool failed = allocation_failed();
    // Ends the forced failure before the expectations and the second print, which has to succeed
    // with the same context.
    fail_allocation_after(-1);
    EXPECT_EQ(live_blocks(), blocks) << successes;
    if (!failed) break;
    EXPECT_TRUE(printed == sound || (printed == "error" && print_error != 0)) << printed << " after " << successes;
    EXPECT_EQ(print_month(handle, value), sound) << "again after " << successes;
  }
}

TEST(Context, PrintsAndParsesWithoutAllocating) {
  Dates dates;
  const auto exercise = [&] {
    EXPECT_EQ(dates.print(dates.reference, "Dy DD-MON-YYYY"), "Fri 15-MAR-2024");
    EXPECT_EQ(dates.parse("DD-MON-YY", "15-march-2024"), dates.parse_fast("DD-MON-YY", "15-march-2024"));
  };
  // The first run takes care of what is allocated once, such as the parse context that parse_fast
  // creates on first use. After it the count has to stand still.
  exercise();
  const long allocations = allocation_count();
  exercise();
  EXPECT_EQ(allocation_count(), allocations);
}

TEST(Context, ReportsAParseContextThatCannotBeAllocated) {
  Dates dates;
  // This callback returns instead of jumping, so that the null result can be seen; exact_match
  // merely serves as a place to put the error.
  dates.ctx->callback = [](ldxctx* ctx, i32 error) { ctx->exact_match = static_cast<u32>(error); };
  fail_allocation_after(0);
  EXPECT_EQ(ldxx_parse_context_init(dates.ctx), nullptr);
  EXPECT_EQ(static_cast<i32>(dates.ctx->exact_match), LDX_ERROR_NO_MEMORY);
}

TEST(Clock, GivesLocalTimeOrTheFixedDate) {
  // POSIX counts zones westward, so -11 lies 11 hours ahead of UTC.
  setenv("TZ", "EAST-11", 1);
  tzset();
  Dates dates;
  ldxdate now;
  // An impossible value, so a result below 1000 proves that sldxgd wrote it.
  u32 milliseconds = 1000;
  sldxgd(dates.ctx, &now, &milliseconds);
  tm fields{now.second, now.minute, now.hour, now.day, now.month - 1, now.year - 1900};
  // timegm reads the local fields as if they were UTC, so the difference from the present time is
  // the zone's offset, with a minute allowed for the run.
  EXPECT_NEAR(difftime(timegm(&fields), time(nullptr)), 11 * 3600, 60);
  EXPECT_LT(milliseconds, 1000U);

  dates.ctx->fixed_date = date("1999-12-31 23:59:59");
  sldxgd(dates.ctx, &now, &milliseconds);
  EXPECT_EQ(show(now), "1999-12-31 23:59:59");
  EXPECT_EQ(milliseconds, 0U);
  // Without a reference date the missing fields come from the clock, here the fixed date: year and
  // month stay 1999-12 and the day becomes 5. The zeros after DD in the array are its modifier and
  // the end item.
  ldxstd(dates.ctx, &now, nullptr, "5", 1, std::array<ldxfmt, 4>{LDX_ITEM_DD}.data());
  EXPECT_EQ(show(now), "1999-12-05");
}

TEST(Utf16, ConvertsAndTerminatesWhereThereIsRoom) {
  Dates dates{"JAPANESE_JAPAN.AL16UTF16"};
  std::string out(8, '#');
  // Room for 7 bytes holds the 6 of the text but not a two-byte terminator, and half of one must
  // not be written. With 8 it fits.
  EXPECT_EQ(ldxutf8to16(dates.ctx, "abc", 3, out.data(), 7), 6);
  EXPECT_EQ(out, std::string("\0a\0b\0c##", 8));
  EXPECT_EQ(ldxutf8to16(dates.ctx, "abc", 3, out.data(), 8), 6);
  EXPECT_EQ(out, std::string("\0a\0b\0c\0\0", 8));
  out.assign(5, '#');
  EXPECT_EQ(ldxutf16to8(dates.ctx, "\0a\0b\0c", 6, out.data(), 3), 3);
  EXPECT_EQ(out, "abc##");

  dates.nls.set(dates.handle, LX_ITEM_DATE_FORMAT, dates.encode("\"西暦年月日\"Y"));
  // ldxlid16to8 fills a copy of the handle in UTF-8 and makes it the context's handle; the texts
  // stored in the handle have to be converted along with it.
  lxhnd twin;
  EXPECT_EQ(ldxlid16to8(dates.ctx, &twin), &twin);
  EXPECT_EQ(dates.ctx->handle, &twin);
  EXPECT_EQ(lxhcsn(&twin, dates.nls), LXCS_ID_UTF8);
  EXPECT_EQ(dates.nls.item(twin, LX_ITEM_TERRITORY), "JAPAN");
  EXPECT_EQ(dates.nls.item(twin, LX_ITEM_DATE_FORMAT), "\"西暦年月日\"Y");
}

}  // namespace
}  // namespace vornik::test
