// A date context whose errors come back as values, and dates and texts in a form that reads well in a table.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ldxfmt.h"
#include "ldxx.h"
#include "lxg.h"
#include "nls/records/boot_file.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/nls.h"

namespace vornik::test {

/** From "2024-03-15" or "-44-03-15 10:20:30". */
inline ldxdate date(const std::string& text) {
  ldxdate value{};
  std::sscanf(text.c_str(), "%hd-%hhu-%hhu %hhu:%hhu:%hhu", &value.year, &value.month, &value.day, &value.hour,
              &value.minute, &value.second);
  return value;
}

/** The reverse of date(); midnight is left out. */
inline std::string show(const ldxdate& value) {
  char text[40];
  const bool midnight = value.hour == 0 && value.minute == 0 && value.second == 0;
  std::snprintf(text, sizeof text, midnight ? "%d-%02d-%02d" : "%d-%02d-%02d %02d:%02d:%02d", value.year, value.month,
                value.day, value.hour, value.minute, value.second);
  return text;
}

/** How an error stands in the place of a result. */
inline std::string show_error(i32 error) { return "error " + std::to_string(error); }

using Format = std::array<ldxfmt, LDX_FORMAT_MAX>;

inline constexpr const char* kAmerican = "AMERICAN_AMERICA.US7ASCII";

/** Texts go in and come out as UTF-8. The library gets them in its own set, and right before an unmapped page. */
class Dates {
 public:
  explicit Dates(std::string_view specification = kAmerican, std::string_view calendar = {})
      : handle{nls.handle(specification)} {
    if (!calendar.empty()) nls.set(handle, LX_ITEM_CALENDAR, calendar);
    EXPECT_EQ(error_of([&] { ldxnbeg(ctx, &handle, jump_back, &landing, nls->table, nls); }), 0) << specification;
  }
  ~Dates() { ldxx_parse_context_term(&cache_); }

  static void jump_back(ldxctx* context, i32 error) {
    std::longjmp(*static_cast<std::jmp_buf*>(context->callback_argument), error);
  }

  /** The error that `call` raises, or 0. It may hold nothing that needs a destructor. */
  template <class Call>
  [[gnu::noinline]] i32 error_of(Call call) {
    const i32 error = setjmp(landing);
    if (error == 0) call();
    return error;
  }

  /** The date that `call(out)` writes, or its error. */
  template <class Call>
  std::string result_of(Call call) {
    ldxdate out{};
    const i32 error = error_of([&] { call(&out); });
    return error != 0 ? show_error(error) : show(out);
  }

  std::string encode(std::string_view utf8) { return convert(utf8, nls.charset("AL32UTF8"), own_set()); }
  std::string decode(std::string_view text) { return convert(text, own_set(), nls.charset("AL32UTF8")); }

  /** `text` in the handle's set. */
  std::span<const u8> place(std::string_view text) {
    const std::string encoded = encode(text);
    return {input_.place(encoded), encoded.size()};
  }

  /** Leaves the compiled model in `format` and its size in `format_size`. */
  i32 compile(decltype(ldxsto) compiler, std::string_view model, u8 capacity = LDX_FORMAT_MAX) {
    const auto text = place(model);
    u8* out = output_.room(capacity);
    const i32 error = error_of([&] { format_size = compiler(ctx, text.data(), text.size(), out, capacity); });
    std::copy_n(out, capacity, format.begin());
    return error;
  }

  /** An empty model stands for the default format. */
  std::string print(const ldxdate& value, std::string_view model, u32 room = 255) {
    if (const i32 error = compile(ldxsto, model)) return show_error(error);
    char* out = reinterpret_cast<char*>(output_.room(room));
    i32 length = 0;
    const i32 error =
        error_of([&] { length = ldxdts(ctx, out, room, &value, model.empty() ? nullptr : format.data()); });
    EXPECT_EQ(ctx->handle, &handle);
    return error != 0 ? show_error(error) : decode({out, static_cast<size_t>(length)});
  }

  std::string parse(std::string_view model, std::string_view text) {
    return read(model, text, [&](ldxdate* out, std::span<const u8> bytes, const ldxfmt* compiled) {
      ldxstd(ctx, out, &reference, bytes.data(), bytes.size(), compiled);
    });
  }

  /** Leaves the road that it took in `road`. */
  std::string parse_fast(std::string_view model, std::string_view text) {
    return read(model, text, [&](ldxdate* out, std::span<const u8> bytes, const ldxfmt* compiled) {
      ldxstd1(ctx, cache(), out, &reference, bytes.data(), bytes.size(), compiled, &road);
    });
  }

  template <class Parser>
  std::string read(std::string_view model, std::string_view text, Parser parser) {
    if (const i32 error = compile(ldxsti, model)) return "format " + show_error(error);
    const auto bytes = place(text);
    std::string result = result_of([&](ldxdate* out) { parser(out, bytes, model.empty() ? nullptr : format.data()); });
    EXPECT_EQ(ctx->handle, &handle);
    return result;
  }

  ldxx_parse_context* cache() { return cache_ != nullptr ? cache_ : cache_ = ldxx_parse_context_init(ctx); }

  Nls nls;
  lxhnd handle;
  ldxctx ctx[1]{};
  std::jmp_buf landing{};
  ldxdate reference = date("2024-03-15 10:20:30");
  Format format{};
  i32 format_size = 0;
  u8 road = 0;

 private:
  const lxcsobj* own_set() { return lxhci2h(lxhcsn(&handle, nls), nls); }

  std::string convert(std::string_view text, const lxcsobj* from, const lxcsobj* to) {
    std::string out(4 * text.size() + 4, '\0');
    out.resize(lxgcnv(out.data(), to, out.size(), text.data(), from, text.size(), nls));
    return out;
  }

  GuardedBuffer input_;
  GuardedBuffer output_;
  ldxx_parse_context* cache_ = nullptr;
};

/** One set of every kind: single-byte, EBCDIC, multibyte, shift-sensitive and UTF-16. */
inline constexpr const char* kEverySortOfSet[] = {kAmerican,  ".CP037", ".AL32UTF8", ".UTFE",
                                                  ".GB18030", ".CP930", ".AL16UTF16"};

/** The specification of every shipped language with its own territory, without a character set. */
inline std::vector<std::string> shipped_languages() {
  Nls nls;
  const auto& boot = *static_cast<const lxboot*>(nls->table[0]);
  std::vector<std::string> names;
  for (u32 index = boot.first(LX_OBJECT_LANGUAGE); index < boot.end(LX_OBJECT_LANGUAGE); ++index) {
    names.emplace_back(boot.entry(index).name());
  }
  return names;
}

}  // namespace vornik::test
