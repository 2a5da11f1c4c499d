#include "java/src/vornik/sql/language.h"

#include <algorithm>

#include "lxcs.h"
#include "lxg.h"
#include "lxh.h"

namespace vornik::bridge {

constexpr const char* kInvalidLanguage = "invalid language id";

bool Language::adopt(const lxhnd* handle, const lxglo* area, HostHandle use) {
  if (handle == nullptr || area == nullptr || area->table_ref == nullptr) return call_.report(kInvalidLanguage);
  area_ = *area;
  if (use == kCopied) {
    adopted_ = *handle;
    adopted_.area = &area_;
    handle_ = &adopted_;
  } else {
    handle_ = const_cast<lxhnd*>(handle);  // read only, or replaced before it is used
  }
  return true;
}

namespace {

/**
 * The modified UTF-8 of Java's GetStringUTFChars, with its terminator: a zero unit takes two bytes, and each half of a
 * surrogate pair three. `out` has room for three bytes a unit and one more.
 */
void to_modified_utf8(std::span<const jchar> units, char* out) {
  constexpr unsigned kSixBits = 0x3F;
  for (const jchar unit : units) {
    if (unit != 0 && unit < 0x80) {
      *out++ = static_cast<char>(unit);
    } else if (unit < 0x800) {
      *out++ = static_cast<char>(0xC0U | unit >> 6U);
      *out++ = static_cast<char>(0x80U | (unit & kSixBits));
    } else {
      *out++ = static_cast<char>(0xE0U | unit >> 12U);
      *out++ = static_cast<char>(0x80U | (unit >> 6U & kSixBits));
      *out++ = static_cast<char>(0x80U | (unit & kSixBits));
    }
  }
  *out = 0;
}

}  // namespace

// A short name is copied onto the stack, a long one is held.
bool Language::select(jstring name) {
  if (name == nullptr) return true;
  JNIEnv* env = call_.env();
  constexpr jsize kShortName = 64;
  const jsize count = env->GetStringLength(name);
  if (count <= kShortName) {
    jchar units[kShortName];
    char text[3 * kShortName + 1];
    env->GetStringRegion(name, 0, count, units);
    to_modified_utf8({units, static_cast<size_t>(count)}, text);
    handle_ = lxhLaToId(text, 0, &named_, LX_BUILD_TERMINATED, &area_);
  } else {
    const char* text = call_.checked(env->GetStringUTFChars(name, nullptr));
    if (text == nullptr) return false;
    handle_ = lxhLaToId(text, 0, &named_, LX_BUILD_TERMINATED, &area_);
    env->ReleaseStringUTFChars(name, text);
  }
  return handle_ != nullptr || call_.report(kInvalidLanguage);
}

// A set that was chosen by number has its id in the place of an index, and no object in the table.
const lxcsobj* Language::charset() {
  const u16 index = handle_->charset;
  if (index == LXCS_ID_NATIVE_UTF16 || index == LXCS_ID_AL16UTF16LE) return nullptr;
  return static_cast<const lxcsobj*>((*area_.table_ref)[index]);
}

// A short string is copied onto the stack, a long one is held; neither is written back.
Language::Encoding Language::encode(jstring string, std::span<u8> room, u32& length) {
  if (string == nullptr) {
    call_.report();
    return Encoding::Failed;
  }
  JNIEnv* env = call_.env();
  constexpr jsize kShortString = 256;
  const jsize count = env->GetStringLength(string);
  if (count <= kShortString) {
    jchar units[kShortString];
    env->GetStringRegion(string, 0, count, units);
    return convert({units, static_cast<size_t>(count)}, room, length);
  }
  const jchar* units = call_.checked(env->GetStringChars(string, nullptr));
  if (units == nullptr) return Encoding::Failed;
  const Encoding encoding = convert({units, static_cast<size_t>(count)}, room, length);
  env->ReleaseStringChars(string, units);
  return encoding;
}

/** Whether the text fits, or no more than blanks were cut off. */
Language::Encoding Language::convert(std::span<const jchar> units, std::span<u8> room, u32& length) {
  length = lxgu2t(room.data(), charset(), room.size(), units.data(), units.size(), 0, &area_);
  const auto is_blank = [](jchar unit) { return unit == ' '; };
  const bool whole = area_.status == LX_STATUS_NO_ROOM
                         ? std::all_of(units.begin() + area_.consumed, units.end(), is_blank)
                         : area_.status != LX_STATUS_NO_CHARSET;
  return whole ? Encoding::Whole : Encoding::Cut;
}

jstring Language::decode(std::span<const u8> text) {
  u16 units[kLongestText];
  return call_.new_string({units, lxgt2u(units, kLongestText, text.data(), charset(), text.size(), 0, &area_)});
}

}  // namespace vornik::bridge
