#include "java/src/vornik/sql/language.h"

#include <algorithm>

#include "lxcs.h"
#include "lxg.h"
#include "lxh.h"

namespace vornik::bridge {

constexpr const char* kInvalidLanguage = "invalid language id";

bool Language::adopt(const lxhnd* handle, const lxglo* area) {
  if (handle == nullptr || area == nullptr || area->table_ref == nullptr) return call_.report(kInvalidLanguage);
  area_ = *area;
  adopted_ = *handle;
  adopted_.area = &area_;
  handle_ = &adopted_;
  return true;
}

bool Language::select(jstring name) {
  if (name == nullptr) return true;
  const char* text = call_.checked(call_.env()->GetStringUTFChars(name, nullptr));
  if (text == nullptr) return false;
  handle_ = lxhLaToId(text, 0, &named_, LX_BUILD_TERMINATED, &area_);
  call_.env()->ReleaseStringUTFChars(name, text);
  return handle_ != nullptr || call_.report(kInvalidLanguage);
}

// A set that was chosen by number has its id in the place of an index, and no object in the table.
const lxcsobj* Language::charset() {
  const u16 index = handle_->charset;
  if (index == LXCS_ID_NATIVE_UTF16 || index == LXCS_ID_AL16UTF16LE) return nullptr;
  return static_cast<const lxcsobj*>((*area_.table_ref)[index]);
}

Language::Encoding Language::encode(jstring string, std::span<u8> room, u32& length) {
  if (string == nullptr) {
    call_.report();
    return Encoding::Failed;
  }
  JNIEnv* env = call_.env();
  const jsize count = env->GetStringLength(string);
  const jchar* units = call_.checked(env->GetStringChars(string, nullptr));
  if (units == nullptr) return Encoding::Failed;

  length = lxgu2t(room.data(), charset(), room.size(), units, count, 0, &area_);
  const auto is_blank = [](jchar unit) { return unit == ' '; };
  const bool whole = area_.status == LX_STATUS_NO_ROOM ? std::all_of(units + area_.consumed, units + count, is_blank)
                                                       : area_.status != LX_STATUS_NO_CHARSET;
  env->ReleaseStringChars(string, units);
  return whole ? Encoding::Whole : Encoding::Cut;
}

jstring Language::decode(std::span<const u8> text) {
  u16 units[kLongestText];
  return call_.new_string({units, lxgt2u(units, kLongestText, text.data(), charset(), text.size(), 0, &area_)});
}

}  // namespace vornik::bridge
