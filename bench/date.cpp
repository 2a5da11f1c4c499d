// DATE beside the C library's calendar functions.
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "ldxx.h"
#include "tests/support/nls.h"

namespace {

using vornik::bench::keep;
using vornik::bench::Table;

constexpr size_t kCount = 1024;
constexpr i32 kEpochDay = 2440588;
constexpr i32 kSecondsPerDay = 86400;

/** One moment in the forms of both sides. */
struct Sample {
  // The day number and the second within that day, for the same moment as seconds.
  ldxjday moment;
  time_t seconds;
  ldxdate date;
  tm fields;
  // Empty until compare_text writes it, and written anew for each format.
  std::string text;
};

std::vector<Sample> random_samples(ldxctx* ctx) {
  std::mt19937 random{1};
  std::vector<Sample> samples(kCount);
  for (Sample& sample : samples) {
    // The generator gives 32 bits, so the moments run from 1970 to 2106 and are never negative,
    // and plain division and remainder can split them. 100000 seconds become day 2440589 and
    // second 13600.
    sample.seconds = static_cast<time_t>(random());
    sample.moment = {static_cast<i32>(kEpochDay + sample.seconds / kSecondsPerDay),
                     static_cast<i32>(sample.seconds % kSecondsPerDay)};
    ldxdfd(ctx, &sample.moment, &sample.date);
    gmtime_r(&sample.seconds, &sample.fields);
  }
  return samples;
}

// Holds the samples by reference and the operation by value. The samples must outlive the returned
// closure, and a change to their texts shows through it.
template <class Operation>
auto on_each(const std::vector<Sample>& samples, Operation operation) {
  return [&samples, operation] {
    for (const Sample& sample : samples) operation(sample);
  };
}

// model is for our side and pattern for the C library. They must describe the same text, since
// strptime reads with pattern what ldxdts wrote with the model.
struct TextFormat {
  std::string label;
  std::string model;
  const char* pattern;
  bool has_goals;
};

void compare_text(const Table& table, ldxctx* ctx, std::vector<Sample>& samples, const TextFormat& format) {
  ldxfmt compiled[LDX_FORMAT_MAX];
  // Compiled once here, so the rows that use compiled time the conversion alone.
  ldxsti(ctx, format.model.data(), format.model.size(), compiled, sizeof compiled);
  // One cache and one road serve all the ldxstd1 calls, so what a call leaves there is seen by the
  // next. The cache is ended only after the last row.
  ldxx_parse_context* cache = ldxx_parse_context_init(ctx);
  char text[64];
  ldxdate date;
  tm fields{};
  u8 road = 0;
  // The parsers' input comes from our own formatter. ldxdts returns the length, and it fills text
  // before assign reads it.
  for (Sample& sample : samples) sample.text.assign(text, ldxdts(ctx, text, sizeof text, &sample.date, compiled));

  // A goal of 0 leaves the row without a verdict.
  const auto row = [&](const char* ours, const char* peer, double goal) {
    return vornik::bench::Row{ours + format.label, peer, format.has_goals ? goal : 0, kCount};
  };
  // Made once, as two rows have the same peer. strptime needs a terminated string, hence c_str,
  // while our parsers take a length.
  const auto by_strptime =
      on_each(samples, [&](const Sample& s) { keep(strptime(s.text.c_str(), format.pattern, &fields)); });
  table.compare(
      row("ldxdts", "strftime", 1.0),
      on_each(samples, [&](const Sample& s) { ldxdts(ctx, text, sizeof text, &s.date, compiled); }),
      on_each(samples, [&](const Sample& s) { keep(strftime(text, sizeof text, format.pattern, &s.fields)); }));
  // strftime reads its pattern at every call, as a caller that compiles the model each time does.
  ldxfmt each_time[LDX_FORMAT_MAX];
  table.compare(
      row("ldxsto and ldxdts", "strftime", 0),
      on_each(samples,
              [&](const Sample& s) {
                ldxsto(ctx, format.model.data(), format.model.size(), each_time, sizeof each_time);
                ldxdts(ctx, text, sizeof text, &s.date, each_time);
              }),
      on_each(samples, [&](const Sample& s) { keep(strftime(text, sizeof text, format.pattern, &s.fields)); }));
  table.compare(
      row("ldxstd", "strptime", 2.0),
      on_each(samples, [&](const Sample& s) { ldxstd(ctx, &date, &s.date, s.text.data(), s.text.size(), compiled); }),
      by_strptime);
  table.compare(row("ldxstd1", "strptime", 1.0),
                on_each(samples,
                        [&](const Sample& s) {
                          ldxstd1(ctx, cache, &date, &s.date, s.text.data(), s.text.size(), compiled, &road);
                        }),
                by_strptime);
  ldxx_parse_context_term(&cache);
}

/** A language beside the C library's locale of the same language. */
struct Language {
  const char* label;
  const char* specification;
  const char* locale;
};

constexpr Language kLanguages[] = {{"French", "FRENCH_FRANCE.AL32UTF8", "fr_FR.UTF-8"},
                                   {"German", "GERMAN_GERMANY.AL32UTF8", "de_DE.UTF-8"},
                                   {"Japanese", "JAPANESE_JAPAN.AL32UTF8", "ja_JP.UTF-8"}};

/** Day and month names as strftime writes them, padded to the longest name or not. */
void compare_names(const Table& table, vornik::test::Nls& nls, const Language& language) {
  // Only the time category is asked for, and strftime_l takes the locale as an argument, so the
  // locale of the process stays as it is.
  locale_t peer_locale = newlocale(LC_TIME_MASK, language.locale, nullptr);
  if (peer_locale == nullptr) return;  // without the locale there is no fair peer
  lxhnd handle = nls.handle(language.specification);
  ldxctx ctx;
  // The callback aborts, so an error reported through it ends the run instead of giving a time for
  // failed work.
  ldxnbeg(
      &ctx, &handle, [](ldxctx*, i32) { std::abort(); }, nullptr, nls->table, nls);
  const std::vector<Sample> samples = random_samples(&ctx);
  char text[128];
  // The peer has the same pattern for both models, so in the padded row only our side does the
  // padding.
  for (const char* model : {"FMDay, DD Month YYYY", "Day, DD Month YYYY"}) {
    ldxfmt compiled[LDX_FORMAT_MAX];
    // The length is cast to 8 bits, so a model must stay under 256 bytes; these have 20 and 18.
    ldxsto(&ctx, model, static_cast<u8>(std::strlen(model)), compiled, sizeof compiled);
    table.compare({std::string{"ldxdts, "} + model + ", " + language.label, "strftime", 1.5, kCount},
                  on_each(samples, [&](const Sample& s) { ldxdts(&ctx, text, sizeof text, &s.date, compiled); }),
                  on_each(samples, [&](const Sample& s) {
                    keep(strftime_l(text, sizeof text, "%A, %d %B %Y", &s.fields, peer_locale));
                  }));
    table.compare({std::string{"ldxsto and ldxdts, "} + model + ", " + language.label, "strftime", 0, kCount},
                  on_each(samples,
                          [&](const Sample& s) {
                            ldxsto(&ctx, model, static_cast<u8>(std::strlen(model)), compiled, sizeof compiled);
                            ldxdts(&ctx, text, sizeof text, &s.date, compiled);
                          }),
                  on_each(samples, [&](const Sample& s) {
                    keep(strftime_l(text, sizeof text, "%A, %d %B %Y", &s.fields, peer_locale));
                  }));
  }
  // The timed lambdas use the context and the locale, so both go only after the last compare.
  ldxend(&ctx);
  freelocale(peer_locale);
}

}  // namespace

VORNIK_BENCHMARKS(date) {
  vornik::test::Nls nls;
  lxhnd handle = nls.handle("AMERICAN_AMERICA.US7ASCII");
  ldxctx ctx;
  ldxnbeg(
      &ctx, &handle, [](ldxctx*, i32) { std::abort(); }, nullptr, nls->table, nls);
  // Not const, because compare_text stores each format's texts in the samples.
  std::vector<Sample> samples = random_samples(&ctx);

  ldxdate date;
  tm fields;
  table.compare({.name = "ldxdfd", .peer = "gmtime_r", .goal = 1.0, .operations = kCount},
                on_each(samples, [&](const Sample& s) { ldxdfd(&ctx, &s.moment, &date); }),
                on_each(samples, [&](const Sample& s) { keep(gmtime_r(&s.seconds, &fields)); }));
  compare_text(table, &ctx, samples, {", digits", "YYYY-MM-DD HH24:MI:SS", "%Y-%m-%d %H:%M:%S", true});
  compare_text(table, &ctx, samples, {", names", "Dy, DD Mon YYYY", "%a, %d %b %Y", false});
  for (const Language& language : kLanguages) compare_names(table, nls, language);
}
