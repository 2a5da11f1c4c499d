#pragma once

#include <jni.h>

#include <algorithm>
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

/**
 * The first bytes of a byte array, read onto the stack: the array is never written back, so a native cannot undo what
 * another thread stores in it meanwhile. It holds nothing when the array is null or of a length not accepted.
 */
template <size_t kRoom>
class ByteArgument {
 public:
  ByteArgument(const NativeCall& call, jbyteArray array, jsize shortest, jsize longest)
      : length_(array != nullptr ? call.env()->GetArrayLength(array) : 0) {
    valid_ = array != nullptr && length_ >= shortest && length_ <= longest;
    if (valid_) call.env()->GetByteArrayRegion(array, 0, std::min<jsize>(length_, kRoom), bytes_);
  }
  ByteArgument(const ByteArgument&) = delete;
  ByteArgument& operator=(const ByteArgument&) = delete;

  explicit operator bool() const { return valid_; }
  const u8* data() const { return reinterpret_cast<const u8*>(bytes_); }
  /** The array's length, which may exceed what was read. */
  u64 size() const { return static_cast<u64>(length_); }

 protected:
  void refuse() { valid_ = false; }

 private:
  jsize length_;
  bool valid_;
  jbyte bytes_[kRoom];
};

/** A NUMBER, which may have zeros after it; it holds nothing when its bytes are no NUMBER. */
struct NumberArgument : ByteArgument<LNX_MAX_LENGTH> {
  NumberArgument(const NativeCall& call, jbyteArray array) : ByteArgument(call, array, 1, LNX_MAX_LENGTH) {
    if (*this && lnxqchk(data(), size(), LNX_CHECK_ALLOW_PADDING) == 0) refuse();
  }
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
