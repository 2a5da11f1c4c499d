#include "java/src/vornik/sql/native_call.h"

#include "src/support/text.h"

namespace vornik::bridge {

constexpr const char* kSqlException = "java/sql/SQLException";
constexpr const char* kCoreException = "vornik/core/lmx/CoreException";

bool NativeCall::report() const {
  return report(FixedText<80>{"Error encountered in vornik.sql."}.append(type_).append(".").append(method_).c_str());
}

bool NativeCall::report(const char* message) const {
  if (jclass exception = env_->FindClass(kSqlException)) env_->ThrowNew(exception, message);
  return dismiss_exception();
}

bool NativeCall::report_code(const char* field) const {
  throw_coded(field);
  return dismiss_exception();
}

// A step that fails leaves its own exception pending, which is then described in place of ours.
void NativeCall::throw_coded(const char* field) const {
  jclass codes = env_->FindClass(kCoreException);
  jclass exception = codes != nullptr ? env_->FindClass(kSqlException) : nullptr;
  jfieldID code_field = exception != nullptr ? env_->GetStaticFieldID(codes, field, "B") : nullptr;
  if (code_field == nullptr) return;
  const jint code = env_->GetStaticByteField(codes, code_field);  // NOLINT(bugprone-signed-char-misuse): Java's sign

  jmethodID get_message = env_->GetStaticMethodID(codes, "getMessage", "(B)Ljava/lang/String;");
  if (get_message == nullptr) return;
  auto* message = static_cast<jstring>(env_->CallStaticObjectMethod(codes, get_message, code));
  if (env_->ExceptionOccurred() != nullptr || message == nullptr) return;

  const char* text = env_->GetStringUTFChars(message, nullptr);
  if (text == nullptr) return;
  env_->ThrowNew(exception, text);
  env_->ReleaseStringUTFChars(message, text);
}

bool NativeCall::dismiss_exception() const {
  if (env_->ExceptionOccurred() != nullptr) {
    env_->ExceptionDescribe();
    env_->ExceptionClear();
  }
  return false;
}

}  // namespace vornik::bridge
