// The natives under a host that is no virtual machine: its NLS objects are read-only or missing, and it knows no class.

#include <gtest/gtest.h>
#include <jni.h>

#include <csetjmp>
#include <list>
#include <random>
#include <thread>

#include "java/src/vornik/sql/date_bytes.h"
#include "jhost.h"
#include "ldx.h"
#include "lxcs.h"
#include "lxg.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/nls.h"

extern "C" {
// The names are those by which JNI finds natives. They are called directly here, and C linkage
// does not compare parameters, so each declaration must match its definition by hand.
jbyteArray Java_vornik_sql_LdxLibServer_ldxadm(JNIEnv*, jclass, jbyteArray, jint);
jbyteArray Java_vornik_sql_LdxLibServer_ldxads(JNIEnv*, jclass, jbyteArray, jint, jint);
jbyteArray Java_vornik_sql_LdxLibServer_ldxldd(JNIEnv*, jclass, jbyteArray);
jbyteArray Java_vornik_sql_LdxLibServer_ldxnxd(JNIEnv*, jclass, jbyteArray, jint);
jstring Java_vornik_sql_LdxLibServer_ldxdts(JNIEnv*, jclass, jbyteArray, jstring, jstring);
jstring Java_vornik_sql_LnxLibServer_lnxnfn(JNIEnv*, jclass, jbyteArray, jstring, jstring);
}

namespace vornik::test {
namespace {

// The three objects that a host lends to the natives. They point at one another, so they must be
// set up where they will stay.
struct HostObjects {
  lxhnd handle;
  lxglo area;
  ldxctx context;
};

/** One thread's view of the host. Arrays are std::strings and Java strings are std::u16strings. */
class Host : public JNIEnv {
 public:
  // Fills in just the JNI functions listed here; the other entries stay null, and a native that
  // called one would crash. A Host must not be copied, because `functions` points into the object
  // itself.
  explicit Host(HostObjects* objects, bool marked = true) : objects_(objects) {
    functions = &table_.standard;
    JNINativeInterface_& f = table_.standard;
    f.GetArrayLength = [](JNIEnv*, jarray array) -> jsize { return reinterpret_cast<std::string*>(array)->size(); };
    f.GetStringLength = [](JNIEnv*, jstring string) -> jsize {
      return reinterpret_cast<std::u16string*>(string)->size();
    };
    f.GetByteArrayElements = [](JNIEnv* env, jbyteArray array, jboolean*) {
      return hold<jbyte, std::string>(env, array);
    };
    f.GetStringChars = [](JNIEnv* env, jstring string, jboolean*) {
      return hold<const jchar, std::u16string>(env, string);
    };
    f.GetByteArrayRegion = [](JNIEnv*, jbyteArray array, jsize start, jsize count, jbyte* out) {
      reinterpret_cast<std::string*>(array)->copy(reinterpret_cast<char*>(out), count, start);
    };
    f.GetStringRegion = [](JNIEnv*, jstring string, jsize start, jsize count, jchar* out) {
      reinterpret_cast<std::u16string*>(string)->copy(reinterpret_cast<char16_t*>(out), count, start);
    };
    f.ReleaseByteArrayElements = [](JNIEnv* env, jbyteArray, jbyte*, jint) { --of(env).held_; };
    f.ReleaseStringChars = [](JNIEnv* env, jstring, const jchar*) { --of(env).held_; };
    // The new string lives in result_, so a host holds one string at a time and a second one
    // replaces the first.
    f.NewString = [](JNIEnv* env, const jchar* units, jsize count) { return of(env).make({units, units + count}); };
    // The characters are dropped: whatever a native passes here, the test sees an empty string.
    f.NewStringUTF = [](JNIEnv* env, const char*) { return of(env).make(u""); };
    f.NewByteArray = [](JNIEnv* env, jsize length) {
      return reinterpret_cast<jbyteArray>(&(of(env).bytes_ = std::string(length, '\0')));
    };
    f.SetByteArrayRegion = [](JNIEnv*, jbyteArray array, jsize start, jsize count, const jbyte* bytes) {
      reinterpret_cast<std::string*>(array)->replace(start, count, reinterpret_cast<const char*>(bytes), count);
    };
    // No class is ever found, and as in a virtual machine the failed search leaves an exception
    // pending. Searching again before it is cleared fails the test.
    f.FindClass = [](JNIEnv* env, const char*) -> jclass {
      EXPECT_FALSE(std::exchange(of(env).pending_, true));
      return nullptr;
    };
    // Any pointer that is not null will do as the exception, so the environment serves.
    f.ExceptionOccurred = [](JNIEnv* env) { return of(env).pending_ ? reinterpret_cast<jthrowable>(env) : nullptr; };
    f.ExceptionDescribe = [](JNIEnv*) {};
    f.ExceptionClear = [](JNIEnv* env) { of(env).pending_ = false; };
    // Written through the other member of the union, since this entry lies beyond the standard
    // table.
    table_.entries[JHOST_NLS_ENTRY] = get_nls_object;
    // The mark tells the natives that the extra entry exists. Without it they must not read that
    // entry.
    if (marked) f.reserved3 = const_cast<char*>(jhost_mark);
  }

  /** Calls a native that prints a value under a model, and checks that it leaves nothing behind. */
  std::u16string print(decltype(Java_vornik_sql_LdxLibServer_ldxdts)* native, std::string value, std::u16string model,
                       std::u16string* language = nullptr) {
    // The by-value parameters are themselves the Java objects here, so they live just as long as
    // the call. A null language arrives as a null jstring.
    native(this, nullptr, reinterpret_cast<jbyteArray>(&value), reinterpret_cast<jstring>(&model),
           reinterpret_cast<jstring>(language));
    // Each array or string that was taken must have been released, on failing paths too.
    EXPECT_EQ(held_, 0);
    EXPECT_FALSE(pending_);
    // Leaves a text that no native gives, so that a later call which makes no string cannot pass
    // off this result as its own.
    return std::exchange(result_, u"no result");
  }

  /** Calls a native that moves a date, and checks that it leaves nothing behind. */
  template <class Native, class... Settings>
  std::string move(Native native, std::string value, Settings... settings) {
    native(this, nullptr, reinterpret_cast<jbyteArray>(&value), settings...);
    EXPECT_EQ(held_, 0);
    EXPECT_FALSE(pending_);
    return std::exchange(bytes_, "no result");
  }

 private:
  // The pointer was made from a JNIEnv*, so it is cast back to that first and only then to the
  // derived class.
  static Host& of(void* env) { return *static_cast<Host*>(static_cast<JNIEnv*>(env)); }

  template <class Element, class Object>
  static Element* hold(JNIEnv* env, jobject object) {
    // Hands out the string's own storage and not a copy, and counts it until the matching release.
    ++of(env).held_;
    return reinterpret_cast<Element*>(reinterpret_cast<Object*>(object)->data());
  }

  static void* get_nls_object(void* env, i32 request) {
    // Counts the request before looking for objects, so that a test sees it even when the answer
    // is null.
    ++of(env).requests_;
    HostObjects* objects = of(env).objects_;
    if (objects == nullptr) return nullptr;
    void* const answers[] = {&objects->handle, &objects->area, &objects->context};
    // Requests count from 1: 1 is the handle, 2 the area and 3 the context.
    return answers[request - 1];
  }

  jstring make(std::u16string text) { return reinterpret_cast<jstring>(&(result_ = std::move(text))); }

  // Gives the table enough room for the entry at JHOST_NLS_ENTRY, which the standard structure
  // does not reach. The initializer on `entries` sets all of them to null.
  union {
    JNINativeInterface_ standard;
    GetNlsObject entries[JHOST_NLS_ENTRY + 1] = {};
  } table_;
  HostObjects* objects_;
  std::u16string result_;
  std::string bytes_;
  int held_ = 0;
  bool pending_ = false;

 public:
  int requests_ = 0;
};

// Midnight on 1 March 2024. Century and year are stored plus 100, hour, minute and second plus 1:
// 120 and 124 stand for 20 and 24, and each 1 at the end for 0.
const std::string kFirstOfMarch{120, 124, 3, 1, 1, 1, 1};
// The digits are stored plus 1 in base 100, so 2 and 51 are 1 and 50, which makes 1.50.
const std::string kOneAndAHalf{'\xC1', 2, 51};
// 31 December 9999: the byte C7 is 199, which stands for 99. One month more leaves the range of
// dates.
const std::string kLastMonth{'\xC7', '\xC7', 12, 31, 1, 1, 1};

class ForeignHostThreads : public testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Sets, ForeignHostThreads,
                         testing::Values("GERMAN_GERMANY.AL32UTF8", "GERMAN_GERMANY.AL16UTF16"));

// Puts the host's objects on a page of their own and makes it read-only, so that a native that
// writes to them faults at once. Four threads then share the objects, each with its own Host, and
// a last run on this thread must allocate nothing.
TEST_P(ForeignHostThreads, NothingOfTheHostsIsWrittenAndNothingAllocated) {
  Nls nls;
  const GuardedBuffer page;
  // Built in place on the page, because the handle and the context keep pointers to their
  // neighbours.
  auto* objects = new (page.begin()) HostObjects{nls.handle(GetParam())};
  lxinitc(&objects->area, nls->table, nullptr, 0);
  objects->handle.area = &objects->area;
  ldxnbeg(
      &objects->context, &objects->handle, [](ldxctx*, i32) { std::abort(); }, nullptr, nls->table, &objects->area);
  // Set while the page can still be written, and after the context has begun, so that the natives
  // meet the flag on a handle they cannot change.
  objects->handle.flags |= LX_HANDLE_FORMATS_CHANGED;
  // From here on the objects can only be read; all setup has to come before.
  ASSERT_EQ(mprotect(objects, sizeof *objects, PROT_READ), 0);

  const auto call_natives = [objects] {
    Host host{objects};
    for (int i = 0; i < 200; ++i) {
      EXPECT_TRUE(host.print(Java_vornik_sql_LdxLibServer_ldxdts, kFirstOfMarch, u"FMMonth") == u"März");
      // ZZ is no model, and the error must come back as an empty string.
      EXPECT_TRUE(host.print(Java_vornik_sql_LdxLibServer_ldxdts, kFirstOfMarch, u"ZZ").empty());
      // The German territory gives the comma for D and the euro sign for L.
      EXPECT_TRUE(host.print(Java_vornik_sql_LnxLibServer_lnxnfn, kOneAndAHalf, u"FM9D9L") == u"1,5€");
      // The moves read the host's area in place, or copy it where NLS writes into it.
      EXPECT_EQ(host.move(Java_vornik_sql_LdxLibServer_ldxadm, kFirstOfMarch, 1),
                (std::string{120, 124, 4, 1, 1, 1, 1}));
      // One day and 3600 seconds: the day goes from 1 to 2 and the stored hour from 1 to 2, which
      // is one o'clock.
      EXPECT_EQ(host.move(Java_vornik_sql_LdxLibServer_ldxads, kFirstOfMarch, 1, 3600),
                (std::string{120, 124, 3, 2, 2, 1, 1}));
      EXPECT_EQ(host.move(Java_vornik_sql_LdxLibServer_ldxldd, kFirstOfMarch), (std::string{120, 124, 3, 31, 1, 1, 1}));
      // 1 March 2024 is a Friday, and the next day numbered 1 is Monday the 4th.
      EXPECT_EQ(host.move(Java_vornik_sql_LdxLibServer_ldxnxd, kFirstOfMarch, 1),
                (std::string{120, 124, 3, 4, 1, 1, 1}));
      // A move that fails gives a single zero byte instead of seven bytes: here the month after
      // December 9999, below a weekday numbered 300.
      EXPECT_EQ(host.move(Java_vornik_sql_LdxLibServer_ldxadm, kLastMonth, 1), std::string(1, '\0'));
      EXPECT_EQ(host.move(Java_vornik_sql_LdxLibServer_ldxnxd, kLastMonth, 300), std::string(1, '\0'));
    }
  };
  std::list<std::jthread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back(call_natives);
  // Destroying a jthread joins it, so all the threads have finished before the count is taken.
  threads.clear();
  const long allocations = allocation_count();
  call_natives();
  EXPECT_EQ(allocation_count(), allocations);
}

// The table is marked, so the natives do ask, but each answer is null. They must return an empty
// string and leave nothing held or pending.
TEST(ForeignHost, WithoutNlsObjectsTheNativesFail) {
  Host host{nullptr};
  EXPECT_TRUE(host.print(Java_vornik_sql_LdxLibServer_ldxdts, kFirstOfMarch, u"DD").empty());
  EXPECT_TRUE(host.print(Java_vornik_sql_LnxLibServer_lnxnfn, kOneAndAHalf, u"9").empty());
}

// A virtual machine that runs no host gives a standard table, in which the host's entry lies past the end.
TEST(ForeignHost, AnUnmarkedTableIsNeverAskedForObjects) {
  Nls nls;
  // The host has a real handle to give, so it is the missing mark alone that makes the natives
  // fail.
  HostObjects objects{nls.handle("GERMAN_GERMANY.AL32UTF8")};
  Host host{&objects, false};
  EXPECT_TRUE(host.print(Java_vornik_sql_LdxLibServer_ldxdts, kFirstOfMarch, u"DD").empty());
  EXPECT_TRUE(host.print(Java_vornik_sql_LnxLibServer_lnxnfn, kOneAndAHalf, u"9").empty());
  EXPECT_EQ(host.requests_, 0);
}

/** A host over its own copies of NLS objects made for a set. */
struct OwnHost {
  // The area comes first, then the handle's pointer to it, then the context that uses both. The
  // pointers lead into this object, so it must not be copied or moved.
  explicit OwnHost(Nls& nls, const char* specification) : objects{nls.handle(specification)} {
    lxinitc(&objects.area, nls->table, nullptr, 0);
    objects.handle.area = &objects.area;
    ldxnbeg(
        &objects.context, &objects.handle, [](ldxctx*, i32) { std::abort(); }, nullptr, nls->table, &objects.area);
  }

  HostObjects objects;
};

/** The error that `call` raises through a context whose callback jumps to `landing`, or 0. */
template <class Call>
[[gnu::noinline]] i32 error_of(std::jmp_buf& landing, Call call) {
  // The first return gives 0 and runs the call; a jump returns here a second time with the error.
  // A jump with 0 would arrive as 1, so an error never looks like success. The jump skips
  // destructors, so nothing in `call` may own anything when the error is raised.
  const i32 error = setjmp(landing);
  if (error == 0) call();
  return error;
}

/** The text that toText gives when each of its texts is converted by lxgu2t or lxgt2u, as it once always was. */
std::u16string print_converted(const HostObjects& host, const std::string& value, const std::u16string& model,
                               const std::u16string* language) {
  // A copy, since the conversions leave their status and the count of consumed units in the area.
  lxglo area = host.area;
  lxhnd named;
  const lxhnd* handle = &host.handle;
  if (language != nullptr) {
    // Narrows each unit to a char, which suits the ASCII names that the test uses.
    const std::string name(language->begin(), language->end());
    handle = lxhLaToId(name.c_str(), 0, &named, LX_BUILD_TERMINATED, &area);
  }
  const auto* set = static_cast<const lxcsobj*>((*area.table_ref)[handle->charset]);
  std::jmp_buf landing;
  // The context is copied too, so that its area and callback can be replaced while the host's
  // stays as it was.
  ldxctx ctx = host.context;
  ctx.area = &area;
  ctx.callback = [](ldxctx* context, i32 error) {
    std::longjmp(*static_cast<std::jmp_buf*>(context->callback_argument), error);
  };
  ctx.callback_argument = &landing;
  if (language != nullptr && error_of(landing, [&] { ldxsen(&ctx, &named); }) != 0) return u"";
  u8 text[258] = {};
  // At most 255 bytes are written, so that the length fits the u8 passed to ldxsto.
  const u32 length = lxgu2t(text, set, 255, reinterpret_cast<const u16*>(model.data()), model.size(), 0, &area);
  // A model that does not fit is refused only if something other than blanks was left over. With
  // 255 units consumed out of 260, five blanks at the end do no harm, but a single D among them
  // does.
  const bool cut = area.status == LX_STATUS_NO_ROOM && model.find_first_not_of(u' ', area.consumed) != model.npos;
  if (cut || area.status == LX_STATUS_NO_CHARSET) return u"";
  if (ldxchk(&ctx, value.data(), LDX_KIND_EXTERNAL) != 0) return u"";
  ldxdate date;
  ldxeti(&ctx, reinterpret_cast<const ldxextdate*>(value.data()), &date);
  ldxfmt format[LDX_FORMAT_MAX];
  u8 out[258] = {};
  i32 written = 0;
  // Compiling and printing can each raise an error, so each runs under its own setjmp; the earlier
  // landing is dead once error_of has returned.
  if (error_of(landing, [&] { ldxsto(&ctx, text, static_cast<u8>(length), format, LDX_FORMAT_MAX); }) != 0 ||
      error_of(landing, [&] { written = ldxdts(&ctx, out, 255, &date, format); }) != 0) {
    return u"";
  }
  u16 units[255];
  return {units, units + lxgt2u(units, 255, out, set, static_cast<u32>(written), 0, &area)};
}

// The native copies texts that are ASCII in a set that keeps ASCII as it is, and converts the others; either way it
// gives what converting every text gives. Some models are longer than the room, with or without blanks at the end.
TEST(ForeignHost, TextsComeAndGoAsTheSetsConvertThem) {
  // Compares the native with print_converted on random models, dates and languages, in sets that
  // keep ASCII as it is and in sets that do not.
  Nls nls;
  // The pieces mix plain models with quoted characters that some of the sets lack, a lone
  // surrogate, a model that is no model and a zero unit. The last needs its length of 3, as the
  // literal would otherwise end at the zero.
  const std::u16string pieces[] = {u"YYYY",  u"-MM-",       u"DD",         u" HH24:MI:SS", u"\"at\"",
                                   u"Month", u"FMDay",      u"   ",        u"\"é\"",       u"\"年\"",
                                   u"\"€\"", u"\"\u0100\"", u"\"\u8041\"", u"\"\xD800\"",  u"\"\u0080\"",
                                   u"ZZ",    {u"\"\0\"", 3}};
  std::u16string french = u"FRENCH";
  std::u16string japanese = u"JAPANESE_JAPAN.CP930";
  std::u16string german = u"GERMAN_GERMANY.AL32UTF8";
  std::u16string* const languages[] = {nullptr, &french, &japanese, &german};
  // A fixed seed repeats the same cases on each run, so the set and round printed on failure lead
  // back to the case.
  std::mt19937 random{108};
  for (const char* specification :
       {"AMERICAN_AMERICA.US7ASCII", "FRENCH_FRANCE.ISO-8859-15", "GERMAN_GERMANY.AL32UTF8", "AMERICAN_AMERICA.CP037",
        "JAPANESE_JAPAN.SHIFT-JIS", "JAPANESE_JAPAN.CP930", "GERMAN_GERMANY.AL16UTF16"}) {
    OwnHost own{nls, specification};
    Host host{&own.objects};
    for (int round = 0; round < 400; ++round) {
      std::u16string model;
      for (u32 count = 1 + random() % 6; count > 0; --count) model += pieces[random() % std::size(pieces)];
      // Puts 248 to 257 dashes in front, so that the model's length falls on either side of the
      // 255 bytes of room.
      if (random() % 8 == 0) model.insert(0, 248 + random() % 10, u'-');
      if (random() % 8 == 0) model.append(random() % 10, u' ');
      // Days stop at 28 so that each exists in every month. The braces also fix the order of the
      // draws, from left to right.
      const std::string value{static_cast<char>(100 + random() % 100), static_cast<char>(100 + random() % 100),
                              static_cast<char>(1 + random() % 12),    static_cast<char>(1 + random() % 28),
                              static_cast<char>(1 + random() % 24),    static_cast<char>(1 + random() % 60),
                              static_cast<char>(1 + random() % 60)};
      std::u16string* language = languages[random() % std::size(languages)];
      ASSERT_TRUE(host.print(Java_vornik_sql_LdxLibServer_ldxdts, value, model, language) ==
                  print_converted(own.objects, value, model, language))
          << specification << ' ' << (language != nullptr ? "named" : "the host's") << ' ' << round;
    }
  }
}

// The natives test most dates at once, in front of ldxchk: each byte at its edges, and anything now and then.
TEST(ForeignHost, TheNativesTakeTheDatesThatCheckValidityTakes) {
  using bridge::kPlainDate;
  Nls nls;
  OwnHost own{nls, "AMERICAN_AMERICA.AL32UTF8"};
  Host host{&own.objects};
  std::mt19937 random{28};
  for (int round = 0; round < 200000; ++round) {
    std::string value(sizeof(ldxextdate), '\0');
    bool in_ranges = true;
    for (size_t at = 0; at < value.size(); ++at) {
      const i32 lowest = kPlainDate[at].lowest;
      const i32 end = lowest + kPlainDate[at].count;
      // The last values on both sides of each end: a lowest of 1 and a count of 12 give 0, 1, 12
      // and 13.
      const i32 edges[] = {lowest - 1, lowest, end - 1, end};
      // Of eight picks five fall in the range, two on an edge and one anywhere, so that many dates
      // have all seven bytes in range and still enough do not.
      const u32 pick = random() % 8;
      const i32 byte = pick < 5   ? lowest + static_cast<i32>(random() % kPlainDate[at].count)
                       : pick < 7 ? edges[random() % 4]
                                  : static_cast<i32>(random() % 256);
      value[at] = static_cast<char>(byte);
      in_ranges = in_ranges && byte >= lowest && byte < end;
    }
    const bool valid = ldxchk(nullptr, value.data(), LDX_KIND_EXTERNAL) == 0;
    const bool plain = bridge::is_plain_date(reinterpret_cast<const u8*>(value.data()));
    ASSERT_EQ(plain, in_ranges) << testing::PrintToString(value);
    // This holds one way only: a plain date must be valid, while a valid date need not be plain.
    ASSERT_TRUE(valid || !plain) << testing::PrintToString(value);
    // One round in eight also calls a native, whose answer of a single byte means that it refused
    // the date.
    if (round % 8 == 0) {
      ASSERT_EQ(host.move(Java_vornik_sql_LdxLibServer_ldxldd, value).size() == 1, !valid)
          << testing::PrintToString(value);
    }
  }
}

}  // namespace
}  // namespace vornik::test
