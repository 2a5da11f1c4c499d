#pragma once

#include <jni.h>

#include <span>

#include "lnx.h"

namespace vornik::bridge {

/**
 * One call of a native: how it makes its results and reports its failures.
 *
 * A report is an SQLException that is thrown, described and cleared at once. Java never sees it pending, and knows the
 * failure by the native's error result.
 */
class NativeCall {
 public:
  /** `type` and `method` name the Java method in reports, as in "DATE" and "addMonths". */
  NativeCall(JNIEnv* env, const char* type, const char* method) : env_(env), type_(type), method_(method) {}

  JNIEnv* env() const { return env_; }

  // Each report returns false, so that a step can fail with `return call.report()`.

  /** Reports that this method failed. */
  bool report() const;
  bool report(const char* message) const;

  /** Reports the message that CoreException gives for the code in its static field of this name. */
  bool report_code(const char* field) const;

  jbyteArray new_array(std::span<const u8> bytes) const {
    const auto length = static_cast<jsize>(bytes.size());
    jbyteArray array = checked(env_->NewByteArray(length));
    if (array != nullptr) env_->SetByteArrayRegion(array, 0, length, reinterpret_cast<const jbyte*>(bytes.data()));
    return array;
  }
  jbyteArray new_zeroed_array(jsize length) const { return checked(env_->NewByteArray(length)); }
  jstring new_string(std::span<const u16> units) const {
    return checked(env_->NewString(units.data(), static_cast<jsize>(units.size())));
  }

  /** The error results. */
  jbyteArray error_array() const { return new_zeroed_array(1); }
  jstring error_string() const { return checked(env_->NewStringUTF("")); }

  /** Passes on what the virtual machine has made. When it was out of memory, that too is described and cleared. */
  template <class T>
  T* checked(T* made) const {
    if (made == nullptr) dismiss_exception();
    return made;
  }

 private:
  bool dismiss_exception() const;
  void throw_coded(const char* field) const;

  JNIEnv* env_;
  const char* type_;
  const char* method_;
};

/** The elements of a byte array for a scope. It holds nothing when the array is null or of a length not accepted. */
class ByteArgument {
 public:
  ByteArgument(const NativeCall& call, jbyteArray array, jsize shortest, jsize longest)
      : env_(call.env()), array_(array), length_(array != nullptr ? env_->GetArrayLength(array) : 0) {
    if (length_ >= shortest && length_ <= longest) elements_ = call.checked(env_->GetByteArrayElements(array, nullptr));
  }
  ByteArgument(const ByteArgument&) = delete;
  ByteArgument& operator=(const ByteArgument&) = delete;
  ~ByteArgument() {
    if (elements_ != nullptr) env_->ReleaseByteArrayElements(array_, elements_, 0);
  }

  explicit operator bool() const { return elements_ != nullptr; }
  const u8* data() const { return reinterpret_cast<const u8*>(elements_); }
  u64 size() const { return length_; }

 private:
  JNIEnv* env_;
  jbyteArray array_;
  jsize length_;
  jbyte* elements_ = nullptr;
};

struct NumberArgument : ByteArgument {
  NumberArgument(const NativeCall& call, jbyteArray array) : ByteArgument(call, array, 1, LNX_MAX_LENGTH) {}
};

/** Room for the NUMBER that an operation writes. */
struct NumberResult {
  u8 bytes[LNX_BUFFER_SIZE];
  u64 length = 0;

  std::span<const u8> view() const { return {bytes, length}; }
};

}  // namespace vornik::bridge

/** The head of a native of one of the two classes. The receiver is never read. */
#define VORNIK_NATIVE(Result, java_class, name, ...)                                     \
  extern "C" JNIEXPORT Result JNICALL Java_vornik_sql_##java_class##_##name(JNIEnv* env, \
                                                                            jclass __VA_OPT__(, ) __VA_ARGS__)
#define NUMBER_NATIVE(Result, name, ...) VORNIK_NATIVE(Result, LnxLibServer, name, __VA_ARGS__)
#define DATE_NATIVE(Result, name, ...) VORNIK_NATIVE(Result, LdxLibServer, name, __VA_ARGS__)
