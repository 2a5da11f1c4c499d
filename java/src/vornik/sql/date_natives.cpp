// The natives of vornik.sql.LdxLibServer.

#include <limits>

#include "java/src/vornik/sql/date_bytes.h"
#include "java/src/vornik/sql/language.h"
#include "ldx.h"
#include "leh.h"
#include "lxe.h"

namespace vornik::bridge {
namespace {

constexpr const char* kDateException = "ldx";
constexpr jint kDaysPerWeek = 7;

using DateText = LibraryText<Language::kLongestText>;

/** A DATE is the first seven bytes of an array of any length beyond. */
struct DateArgument : ByteArgument<sizeof(ldxextdate)> {
  DateArgument(const NativeCall& call, jbyteArray array)
      : ByteArgument(call, array, sizeof(ldxextdate), std::numeric_limits<jsize>::max()) {}
};

/**
 * A call with its own copy of the host's date context. A native is a chain of the steps below, each of which either
 * succeeds or has reported its failure; the first step of every chain is begin().
 */
class DateCall : public NativeCall {
 public:
  DateCall(JNIEnv* env, const char* method) : NativeCall(env, "DATE", method) {}
  ~DateCall() {
    if (has_exceptions_) LehTerminate(&exceptions_);
  }

  /**
   * What the call's date operations do with the NLS area: NLS writes into the area that it is given, and so does
   * bringing NLS up, where the host's table is not.
   */
  enum class NlsUse {
    Writes,
    WritesByUserCalendar,  // only under a user calendar
    Reads,                 // reads the table alone
  };

  /** How much of the host's template a call takes. */
  enum class Template {
    Whole,
    // Of a context the moving operations read only the handle, besides what begin() sets.
    HandleOnly,
  };

  /**
   * A call whose operations write nothing into the NLS area reads the host's in place. Every other call, and one
   * whose host objects are missing, takes its language from the host's objects.
   */
  [[gnu::always_inline]] bool begin(NlsUse use = NlsUse::Writes, Template taken = Template::Whole) {
    if (!has_host(env())) return report(kNoHost);
    const auto* host = host_object<ldxctx>(env(), JHOST_DATE_CONTEXT);
    if (host == nullptr) return report();
    const lxhnd* handle = host->handle;
    lxglo* area = host->area;
    const bool has_objects = handle != nullptr && area != nullptr && area->table_ref != nullptr;
    const bool reaches_nls = use == NlsUse::Writes || (has_objects && *area->table_ref == nullptr) ||
                             (use == NlsUse::WritesByUserCalendar && has_objects && handle->calendar != LXE_GREGORIAN);
    if (!has_objects || (reaches_nls && taken == Template::Whole)) {
      if (!language.adopt(handle, area, Language::kInPlace)) return false;
      area = language.area();
    } else if (reaches_nls) {
      own_area_ = *area;  // a moving call converts no text, so it needs no more of a language
      area = &own_area_;
    }
    if (taken == Template::Whole) {
      ctx_ = *host;
    } else {
      ctx_.handle = host->handle;
    }
    ctx_.callback = jldx_err;
    ctx_.callback_argument = &exceptions_;
    ctx_.area = area;
    ctx_.table = *area->table_ref;
    return true;
  }

  bool speak(jstring name) { return name == nullptr || (language.select(name) && run(ldxsen, language.handle())); }

  /** A DATE whose bytes are no date, as checkValidity finds them, is refused: the operations trust their input. */
  [[gnu::always_inline]] bool read(jbyteArray array, ldxdate& date) {
    const DateArgument bytes{*this, array};
    if (!bytes || (!is_plain_date(bytes.data()) && !is_valid(bytes.data()))) return report();
    ldxeti(&ctx_, reinterpret_cast<const ldxextdate*>(bytes.data()), &date);
    return true;
  }

  [[gnu::always_inline]] bool read(jbyteArray array, ldxjday& day) {
    ldxdate date;
    return read(array, date) && run(ldxdtd, &date, &day);
  }

  bool compile(decltype(ldxsto)* compiler, jstring model, ldxfmt (&format)[LDX_FORMAT_MAX]) {
    DateText text;
    if (!language.encode(model, text)) return false;
    return completes([&] { compiler(&ctx_, text.bytes, text.length, format, LDX_FORMAT_MAX); }) ||
           report_code("BADFORMATORLD");
  }

  /** Runs operation(context, arguments...). */
  template <class Operation, class... Arguments>
  bool run(Operation operation, Arguments... arguments) {
    return completes([&] { operation(&ctx_, arguments...); }) || report();
  }

  /**
   * Runs operation(context, arguments...) of an operation that returns after its error callback does, leaving its
   * output as it is then; the moving operations do. No exception frame is needed: the callback only notes the error.
   * While NLS is not up, bringing it up could fail, after which nothing may run on; then the operation is run as any.
   */
  template <class Operation, class... Arguments>
  bool run_returning(Operation operation, Arguments... arguments) {
    if (ctx_.table == nullptr) return run(operation, arguments...);
    i32 error = 0;
    ctx_.callback = note_error;
    ctx_.callback_argument = &error;
    operation(&ctx_, arguments...);
    return error == 0 || report();
  }

  /** The same, keeping what the operation returns. */
  template <class Value, class Operation, class... Arguments>
  bool get(Value& value, Operation operation, Arguments... arguments) {
    return completes([&] { value = operation(&ctx_, arguments...); }) || report();
  }

  /** Stores a pair in the first elements of two arrays, or in neither. */
  bool store(ldxjday pair, jintArray days, jintArray seconds) const {
    const auto has_room = [this](jintArray array) { return array != nullptr && env()->GetArrayLength(array) > 0; };
    if (!has_room(days) || !has_room(seconds)) return report();
    env()->SetIntArrayRegion(days, 0, 1, &pair.day);
    env()->SetIntArrayRegion(seconds, 0, 1, &pair.seconds);
    return true;
  }

  jbyteArray result(bool succeeded, const ldxdate& date) {
    if (!succeeded) return error_array();
    ldxextdate external;
    ldxite(&ctx_, &date, &external);
    return new_array({reinterpret_cast<const u8*>(&external), sizeof external});
  }

  jbyteArray result(bool succeeded, const NumberResult& number) const {
    return succeeded ? new_array(number.view()) : error_array();
  }

  Language language{*this};

 private:
  /** Whether the work ends without a date error. An error leaves it by longjmp, so it may hold no destructor. */
  template <class Work>
  bool completes(const Work& work) {
    if (!has_exceptions_) {
      LehInitialize(&exceptions_, nullptr, nullptr, nullptr);
      has_exceptions_ = true;
    }
    lehframe frame;
    lehpinf(&exceptions_, &frame);
    if (setjmp(frame.jump) == 0) {
      work();
    } else if (lehpcmp(&exceptions_, frame.id, kDateException) == 0) {
      frame.pending = 0;
    }
    lehptrf(&exceptions_, &frame);
    return frame.handling == 0;
  }

  /** ldxchk on a DATE that is not plainly valid, kept out of the way of the plain ones. */
  [[gnu::noinline]] bool is_valid(const u8* bytes) { return ldxchk(&ctx_, bytes, LDX_KIND_EXTERNAL) == 0; }

  /** The first error only: an operation stops at its first. */
  static void note_error(ldxctx* ctx, i32 error) {
    auto* noted = static_cast<i32*>(ctx->callback_argument);
    if (*noted == 0) *noted = error;
  }

  /** The area of a moving call that reaches NLS. */
  lxglo own_area_;
  /** Begun at the first protected step. */
  lehctx exceptions_;
  bool has_exceptions_ = false;
  ldxctx ctx_;
};

/** The date that operation(context, &result, &date, settings...) makes of a date. */
template <class Operation, class... Settings>
[[gnu::always_inline]] inline jbyteArray moved(JNIEnv* env, const char* method, DateCall::NlsUse use,
                                               Operation operation, jbyteArray array, bool settings_valid,
                                               Settings... settings) {
  DateCall call{env, method};
  ldxdate date;
  ldxdate result;
  const bool done = call.begin(use, DateCall::Template::HandleOnly) && call.read(array, date) &&
                    (settings_valid || call.report()) && call.run_returning(operation, &result, &date, settings...);
  return call.result(done, result);
}

/** A NUMBER whose whole days fit a day number; ldxftd itself reports whether its seconds fit. */
bool is_count_of_days(const NumberArgument& number) {
  i32 days = 0;
  return lnxchk(number.data(), number.size()) != 0 &&
         lnxsni(number.data(), number.size(), &days, sizeof days, LNX_SIGNED) != LNX_OUT_OF_RANGE;
}

jbyteArray to_unit(JNIEnv* env, const char* method, decltype(ldxrnd)* operation, jbyteArray array, jstring unit_name) {
  DateCall call{env, method};
  ldxdate date;
  ldxdate result;
  DateText name;
  u32 unit = 0;
  const bool done = call.begin() && call.read(array, date) && call.language.encode(unit_name, name) &&
                    call.get(unit, ldxgpc, name.bytes, name.length) && call.run(operation, &result, &date, unit);
  return call.result(done, result);
}

}  // namespace
}  // namespace vornik::bridge

using namespace vornik::bridge;

extern "C" const char jhost_mark[] = "Vornik host";

extern "C" void jldx_err(ldxctx* ctx, i32 /*error*/) {
  lehpdt(static_cast<lehctx*>(ctx->callback_argument), kDateException, nullptr, 0, "ldxlibsv", 170);
}

// Months and month ends are a user calendar's own; days and seconds are counted alike in every calendar, and weekdays
// after the territory's first day of the week, which the date library keeps with the territory.
DATE_NATIVE(jbyteArray, ldxadm, jbyteArray date, jint months) {
  return moved(env, "addMonths", DateCall::NlsUse::WritesByUserCalendar, ldxadm, date, true, months);
}

DATE_NATIVE(jbyteArray, ldxldd, jbyteArray date) {
  return moved(env, "lastDayOfMonth", DateCall::NlsUse::WritesByUserCalendar, ldxldd, date, true);
}

DATE_NATIVE(jbyteArray, ldxads, jbyteArray date, jint days, jint seconds) {
  const ldxjday distance{days, seconds};
  return moved(env, "addJulianDays", DateCall::NlsUse::Reads, ldxads, date, true, &distance);
}

// A weekday is counted from 1 to 7; any other int is refused whole, never cut to a byte.
DATE_NATIVE(jbyteArray, ldxnxd, jbyteArray date, jint weekday) {
  const bool is_weekday = weekday >= 1 && weekday <= kDaysPerWeek;
  return moved(env, "setDayOfWeek", DateCall::NlsUse::Reads, ldxnxd, date, is_weekday, static_cast<i8>(weekday));
}

DATE_NATIVE(jbyteArray, ldxrnd, jbyteArray date, jstring unit) { return to_unit(env, "round", ldxrnd, date, unit); }
DATE_NATIVE(jbyteArray, ldxtrn, jbyteArray date, jstring unit) { return to_unit(env, "truncate", ldxtrn, date, unit); }

DATE_NATIVE(jint, ldxchk, jbyteArray array) {
  DateCall call{env, "checkValidity"};
  const DateArgument date{call, array};
  u32 faults = 0;
  const bool checked =
      call.begin() && (date || call.report()) && call.get(faults, ldxchk, date.data(), LDX_KIND_EXTERNAL);
  return static_cast<jint>(checked ? faults : u32{LDX_FAULT_KIND});
}

DATE_NATIVE(jbyteArray, ldxgdt) {
  DateCall call{env, "getCurrentDate"};
  ldxdate now;
  u32 milliseconds = 0;
  return call.result(call.begin() && call.run(sldxgd, &now, &milliseconds), now);
}

DATE_NATIVE(jbyteArray, ldxdfd, jint day, jint seconds) {
  DateCall call{env, "fromJulianDays"};
  const ldxjday pair{day, seconds};
  ldxdate date;
  return call.result(call.begin() && call.run(ldxdfd, &pair, &date), date);
}

DATE_NATIVE(void, ldxdtd, jbyteArray date, jintArray day, jintArray seconds) {
  DateCall call{env, "toJulianDays"};
  ldxjday pair;
  if (call.begin() && call.read(date, pair)) call.store(pair, day, seconds);
}

// Days and seconds are subtracted each on their own, with no borrow between them.
DATE_NATIVE(void, ldxsub, jbyteArray first, jbyteArray second, jintArray days, jintArray seconds) {
  DateCall call{env, "diffInJulianDays"};
  ldxjday a{};
  ldxjday b{};
  if (call.begin() && call.read(first, a) && call.read(second, b)) {
    call.store({a.day - b.day, a.seconds - b.seconds}, days, seconds);
  }
}

DATE_NATIVE(jbyteArray, ldxsbm, jbyteArray first, jbyteArray second) {
  DateCall call{env, "diffInMonths"};
  ldxdate a;
  ldxdate b;
  NumberResult months;
  const bool done = call.begin() && call.read(first, a) && call.read(second, b) &&
                    call.get(months.length, ldxsbm, months.bytes, &a, &b);
  return call.result(done, months);
}

DATE_NATIVE(jbyteArray, ldxdyf, jbyteArray date) {
  DateCall call{env, "toNumber"};
  ldxjday pair;
  NumberResult days;
  return call.result(call.begin() && call.read(date, pair) && call.get(days.length, ldxdyf, &pair, days.bytes), days);
}

/**
 * Bytes that are no NUMBER, and a count whose days or seconds leave 32 bits, give no pair; a fraction of a second is
 * dropped.
 */
DATE_NATIVE(void, ldxftd, jbyteArray number, jintArray day, jintArray seconds) {
  DateCall call{env, "numberToJulianDays"};
  const NumberArgument n{call, number};
  ldxjday pair{};
  i32 status = LNX_OK;
  const auto length = static_cast<i64>(n.size());
  if (call.begin() && ((n && is_count_of_days(n)) || call.report()) &&
      call.get(status, ldxftd, n.data(), length, &pair) && (status != LNX_OUT_OF_RANGE || call.report())) {
    call.store(pair, day, seconds);
  }
}

DATE_NATIVE(jstring, ldxdts, jbyteArray array, jstring model, jstring language) {
  DateCall call{env, "toText"};
  ldxdate date;
  ldxfmt format[LDX_FORMAT_MAX];
  DateText text;
  const bool done = call.begin() && call.speak(language) && call.read(array, date) &&
                    call.compile(ldxsto, model, format) &&
                    call.get(text.length, ldxdts, text.bytes, u32{Language::kLongestText}, &date, format);
  return done ? call.language.decode({text.bytes, text.length}) : call.error_string();
}

DATE_NATIVE(jbyteArray, ldxstd, jstring written, jstring model, jstring language) {
  DateCall call{env, "fromText"};
  ldxfmt format[LDX_FORMAT_MAX];
  DateText text;
  ldxdate now;
  u32 milliseconds = 0;
  ldxdate date;
  const bool done = call.begin() && call.speak(language) && call.compile(ldxsti, model, format) &&
                    call.language.encode(written, text) && call.run(sldxgd, &now, &milliseconds) &&
                    call.run(ldxstd, &date, &now, text.bytes, text.length, format);
  return call.result(done, date);
}
