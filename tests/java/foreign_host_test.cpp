// The natives under a host that is no virtual machine: its NLS objects are read-only or missing, and it knows no class.

#include <gtest/gtest.h>
#include <jni.h>

#include <list>
#include <thread>

#include "jhost.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/nls.h"

extern "C" {
jstring Java_vornik_sql_LdxLibServer_ldxdts(JNIEnv*, jclass, jbyteArray, jstring, jstring);
jstring Java_vornik_sql_LnxLibServer_lnxnfn(JNIEnv*, jclass, jbyteArray, jstring, jstring);
}

namespace vornik::test {
namespace {

struct HostObjects {
  lxhnd handle;
  lxglo area;
  ldxctx context;
};

/** One thread's view of the host. Arrays are std::strings and Java strings are std::u16strings. */
class Host : public JNIEnv {
 public:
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
    f.NewString = [](JNIEnv* env, const jchar* units, jsize count) { return of(env).make({units, units + count}); };
    f.NewStringUTF = [](JNIEnv* env, const char*) { return of(env).make(u""); };
    f.FindClass = [](JNIEnv* env, const char*) -> jclass {
      EXPECT_FALSE(std::exchange(of(env).pending_, true));
      return nullptr;
    };
    f.ExceptionOccurred = [](JNIEnv* env) { return of(env).pending_ ? reinterpret_cast<jthrowable>(env) : nullptr; };
    f.ExceptionDescribe = [](JNIEnv*) {};
    f.ExceptionClear = [](JNIEnv* env) { of(env).pending_ = false; };
    table_.entries[JHOST_NLS_ENTRY] = get_nls_object;
    if (marked) f.reserved3 = const_cast<char*>(jhost_mark);
  }

  /** Calls a native that prints a value under a model, and checks that it leaves nothing behind. */
  std::u16string print(decltype(Java_vornik_sql_LdxLibServer_ldxdts)* native, std::string value, std::u16string model) {
    native(this, nullptr, reinterpret_cast<jbyteArray>(&value), reinterpret_cast<jstring>(&model), nullptr);
    EXPECT_EQ(held_, 0);
    EXPECT_FALSE(pending_);
    return std::exchange(result_, u"no result");
  }

 private:
  static Host& of(void* env) { return *static_cast<Host*>(static_cast<JNIEnv*>(env)); }

  template <class Element, class Object>
  static Element* hold(JNIEnv* env, jobject object) {
    ++of(env).held_;
    return reinterpret_cast<Element*>(reinterpret_cast<Object*>(object)->data());
  }

  static void* get_nls_object(void* env, i32 request) {
    ++of(env).requests_;
    HostObjects* objects = of(env).objects_;
    if (objects == nullptr) return nullptr;
    void* const answers[] = {&objects->handle, &objects->area, &objects->context};
    return answers[request - 1];
  }

  jstring make(std::u16string text) { return reinterpret_cast<jstring>(&(result_ = std::move(text))); }

  union {
    JNINativeInterface_ standard;
    GetNlsObject entries[JHOST_NLS_ENTRY + 1] = {};
  } table_;
  HostObjects* objects_;
  std::u16string result_;
  int held_ = 0;
  bool pending_ = false;

 public:
  int requests_ = 0;
};

const std::string kFirstOfMarch{120, 124, 3, 1, 1, 1, 1};
const std::string kOneAndAHalf{'\xC1', 2, 51};

class ForeignHostThreads : public testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Sets, ForeignHostThreads,
                         testing::Values("GERMAN_GERMANY.AL32UTF8", "GERMAN_GERMANY.AL16UTF16"));

TEST_P(ForeignHostThreads, NothingOfTheHostsIsWrittenAndNothingAllocated) {
  Nls nls;
  const GuardedBuffer page;
  auto* objects = new (page.begin()) HostObjects{nls.handle(GetParam())};
  lxinitc(&objects->area, nls->table, nullptr, 0);
  objects->handle.area = &objects->area;
  ldxnbeg(
      &objects->context, &objects->handle, [](ldxctx*, i32) { std::abort(); }, nullptr, nls->table, &objects->area);
  objects->handle.flags |= LX_HANDLE_FORMATS_CHANGED;
  ASSERT_EQ(mprotect(objects, sizeof *objects, PROT_READ), 0);

  const auto call_natives = [objects] {
    Host host{objects};
    for (int i = 0; i < 200; ++i) {
      EXPECT_TRUE(host.print(Java_vornik_sql_LdxLibServer_ldxdts, kFirstOfMarch, u"FMMonth") == u"März");
      EXPECT_TRUE(host.print(Java_vornik_sql_LdxLibServer_ldxdts, kFirstOfMarch, u"ZZ").empty());
      EXPECT_TRUE(host.print(Java_vornik_sql_LnxLibServer_lnxnfn, kOneAndAHalf, u"FM9D9L") == u"1,5€");
    }
  };
  std::list<std::jthread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back(call_natives);
  threads.clear();
  const long allocations = allocation_count();
  call_natives();
  EXPECT_EQ(allocation_count(), allocations);
}

TEST(ForeignHost, WithoutNlsObjectsTheNativesFail) {
  Host host{nullptr};
  EXPECT_TRUE(host.print(Java_vornik_sql_LdxLibServer_ldxdts, kFirstOfMarch, u"DD").empty());
  EXPECT_TRUE(host.print(Java_vornik_sql_LnxLibServer_lnxnfn, kOneAndAHalf, u"9").empty());
}

// A virtual machine that runs no host gives a standard table, in which the host's entry lies past the end.
TEST(ForeignHost, AnUnmarkedTableIsNeverAskedForObjects) {
  Nls nls;
  HostObjects objects{nls.handle("GERMAN_GERMANY.AL32UTF8")};
  Host host{&objects, false};
  EXPECT_TRUE(host.print(Java_vornik_sql_LdxLibServer_ldxdts, kFirstOfMarch, u"DD").empty());
  EXPECT_TRUE(host.print(Java_vornik_sql_LnxLibServer_lnxnfn, kOneAndAHalf, u"9").empty());
  EXPECT_EQ(host.requests_, 0);
}

}  // namespace
}  // namespace vornik::test
