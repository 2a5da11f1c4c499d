// Date models and texts under any language, set and calendar. The texts: a model, a date, the default model, a NUMBER.

#include <csetjmp>

#include "ldxfmt.h"
#include "ldxx.h"
#include "lnx.h"
#include "tests/fuzz/harnesses.h"

namespace vornik::fuzz {
namespace {

// A leap day, so that adding months or changing the year can meet a month without that day. Being
// fixed, it keeps runs repeatable.
constexpr ldxdate kToday = {2024, 2, 29, 13, 14, 15};

// Holds one date context and turns its error callback into a false result from `succeeds`. `begin`
// must have returned true before the model or arithmetic methods are used, since they need both
// the context and `names_`.
class Dates {
 public:
  Dates(Input& input, const Locales& locales) : input_(input), locales_(locales) {}
  ~Dates() { ldxx_parse_context_term(&names_); }

  bool begin(lxhnd& handle) {
    lxglo* area = locales_.area();
    // Setting up the context may itself report an error, so the callback and its jump point are
    // handed over inside `succeeds`.
    if (!succeeds([&] { ldxnbeg(&ctx_, &handle, jump_back, &point_, area->table, area); })) return false;
    ctx_.fixed_date = kToday;
    return succeeds([&] { names_ = ldxx_parse_context_init(&ctx_); });
  }

  void use_model(const Buffer& model, const Buffer& text) {
    const std::optional<Buffer> for_output = compiled(ldxsto, model);
    const std::optional<Buffer> for_input = compiled(ldxsti, model);
    // A model that does not compile for output leaves an empty text, which is still read under the
    // input form. Otherwise the written date is read back through the same model.
    const Buffer written(for_output ? write(*for_output) : "");
    if (for_input) read(written, *for_input), read(text, *for_input);
    read(Buffer(write(nullptr)), nullptr);
    read(text, nullptr);
  }

  void calculate(const Buffer& unit, const Buffer& days) {
    const ldxdate date = some_date(), other = some_date();
    const i32 months = input_.integer();
    const i8 weekday = static_cast<i8>(1 + input_.below(7));
    ldxjday distance;
    ldxftd(&ctx_, days, days.size(), &distance);
    const auto expect_date = [&](auto operation) {
      ldxdate out{};
      // The result is judged only if the operation finished and its starting date was valid;
      // nothing is promised for a date made of arbitrary bytes.
      if (succeeds([&] { operation(&out); }) && is_valid(date)) check(out);
    };
    expect_date([&](ldxdate* out) { ldxadm(&ctx_, out, &date, months); });
    expect_date([&](ldxdate* out) { ldxads(&ctx_, out, &date, &distance); });
    expect_date([&](ldxdate* out) { ldxldd(&ctx_, out, &date); });
    expect_date([&](ldxdate* out) { ldxnxd(&ctx_, out, &date, weekday); });
    // Truncation and rounding take the same arguments, and the model's text serves as their unit.
    for (const auto operation : {ldxtrn, ldxrnd})
      expect_date([&](ldxdate* out) { operation(&ctx_, out, &date, ldxgpc(&ctx_, unit, unit.size())); });
    const Buffer between(LNX_BUFFER_SIZE);
    succeeds([&] { LAW(lnxchk(between, ldxsbm(&ctx_, between, &date, &other)) != 0); });
  }

 private:
  static void jump_back(ldxctx* ctx, i32 /*error*/) {
    std::longjmp(*static_cast<std::jmp_buf*>(ctx->callback_argument), 1);
  }

  /** An error jumps out of the operation, which must therefore own nothing. */
  [[gnu::noinline]] bool succeeds(auto operation) {
    // setjmp gives 0 when first called and 1 after `jump_back`. The jump is valid only while this
    // frame lives, so operations must not nest: an inner call would overwrite `point_` and leave
    // it naming a frame that has returned.
    if (setjmp(point_) != 0) return false;
    operation();
    return true;
  }

  bool is_valid(const ldxdate& date) { return ldxchk(&ctx_, &date, LDX_KIND_INTERNAL) == 0; }
  // With damaged locale data any date is accepted; only sound data must give valid ones.
  void check(const ldxdate& date) { LAW(!locales_.is_sound() || is_valid(date)); }

  /** Nearly always a date that exists, else whatever seven bytes make. */
  ldxdate some_date() {
    ldxdate date = kToday;
    if (input_.below(8) == 7) {
      const auto external = input_.any<ldxextdate>();
      ldxeti(&ctx_, &external, &date);
    } else if (input_.flag()) {
      // Days run from 1 to LDX_LAST_DAY and seconds from 0 to 86399. Braces evaluate left to
      // right, so the day is drawn first.
      const ldxjday day{1 + static_cast<i32>(input_.below(LDX_LAST_DAY)), static_cast<i32>(input_.below(86400))};
      ldxdfd(&ctx_, &day, &date);
    }
    return date;
  }

  std::optional<Buffer> compiled(decltype(ldxsto) compile, const Buffer& model) {
    // The room runs from 0 to LDX_FORMAT_MAX, and a draw of 0 gives the full size, so formats that
    // do not fit are tried as well.
    const Buffer out(LDX_FORMAT_MAX - input_.below(LDX_FORMAT_MAX + 1));
    const Buffer text(model.all().substr(0, UINT8_MAX));
    i32 size = 0;
    if (!succeeds([&] { size = compile(&ctx_, text, text.size(), out, out.size()); })) return {};
    return Buffer(out.first(size));
  }

  std::string write(const ldxfmt* format) {
    constexpr size_t kAmple = 600;
    const ldxdate date = some_date();
    const Buffer out(kAmple - input_.below(kAmple + 1));
    i32 written = 0;
    // An error jumps out before the assignment, so `written` stays 0 and the result is an empty
    // text.
    succeeds([&] { written = ldxdts(&ctx_, out, out.size(), &date, format); });
    return std::string(out.first(written));
  }

  void read(const Buffer& text, const ldxfmt* format) {
    ldxdate full{}, fast{};
    u8 road = 0;
    // Both parsers get the same text and format. Either may fail alone without breaking a law, but
    // when both succeed they must agree byte for byte.
    const bool by_full = succeeds([&] { ldxstd(&ctx_, &full, nullptr, text, text.size(), format); });
    const bool by_fast = succeeds([&] { ldxstd1(&ctx_, names_, &fast, &kToday, text, text.size(), format, &road); });
    if (by_full) check(full);
    if (by_fast) check(fast);
    // In a set that lacks a language's letters, several names can be the same row of replacement characters.
    const bool names_differ = locales_.is_sound() && names_->american != 0;
    if (names_differ && by_full && by_fast) LAW(std::memcmp(&full, &fast, sizeof full) == 0);
  }

  Input& input_;
  const Locales& locales_;
  ldxctx ctx_{};
  ldxx_parse_context* names_ = nullptr;
  std::jmp_buf point_;
};

}  // namespace

void dates(Input& input, const Locales& locales) {
  std::optional<lxhnd> handle = locales.handle(input);
  if (!handle) return;
  locales.choose(*handle, LX_ITEM_CALENDAR, input);
  const Buffer model(locales.text(input, *handle));
  const Buffer text(locales.text(input, *handle));
  locales.offer(*handle, LX_ITEM_DATE_FORMAT, input);
  // Declared after the handle and so destroyed before it, since the context was given the handle's
  // address.
  Dates dates(input, locales);
  if (!dates.begin(*handle)) return;
  dates.use_model(model, text);
  // The model is used again as the rounding unit, and the NUMBER is drawn only now, after the
  // default model.
  dates.calculate(model, Buffer(number_from(input)));
}

}  // namespace vornik::fuzz
