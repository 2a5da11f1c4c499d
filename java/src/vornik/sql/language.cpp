#include "java/src/vornik/sql/language.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "lxcs.h"
#include "lxg.h"
#include "lxh.h"
#include "lxl.h"

namespace vornik::bridge {

constexpr const char* kInvalidLanguage = "invalid language id";

bool Language::adopt(const lxhnd* handle, const lxglo* area, HostHandle use) {
  if (handle == nullptr || area == nullptr || area->table_ref == nullptr) return call_.report(kInvalidLanguage);
  area_ = *area;
  ascii_ = Ascii::Unknown;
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
  ascii_ = Ascii::Unknown;
  return handle_ != nullptr || call_.report(kInvalidLanguage);
}

namespace {

constexpr u32 kAsciiEnd = 0x80;

/** Kept with a character set: whether lxgu2t and lxgt2u convert its ASCII characters to and from their own values. */
struct AsciiAsIs : lxdblk {
  bool holds;
};

/**
 * Converts every ASCII character both ways, in one run. A set with shifts or escapes fails, since some of these bytes
 * are its shifts; so does one whose characters are not bytes.
 */
lxdblk* test_ascii(const lxcsobj* charset, const lxglo& area) {
  auto* block = static_cast<AsciiAsIs*>(lxdnewblk(LXD_BLOCK_ASCII_AS_IS, 0, sizeof(AsciiAsIs)));
  if (block == nullptr) return nullptr;
  lxglo scratch = area;
  u16 units[kAsciiEnd];
  u8 bytes[kAsciiEnd];
  u16 back[kAsciiEnd];
  for (u32 value = 0; value < kAsciiEnd; ++value) units[value] = static_cast<u16>(value);
  const u32 written = lxgu2t(bytes, charset, kAsciiEnd, units, kAsciiEnd, 0, &scratch);
  bool holds = written == kAsciiEnd && scratch.status == LX_STATUS_OK && scratch.lossy == 0;
  for (u32 value = 0; holds && value < kAsciiEnd; ++value) holds = bytes[value] == value;
  const u32 read = holds ? lxgt2u(back, kAsciiEnd, bytes, charset, kAsciiEnd, 0, &scratch) : 0;
  holds = holds && read == kAsciiEnd && scratch.status == LX_STATUS_OK && scratch.lossy == 0 &&
          std::memcmp(back, units, sizeof units) == 0;
  block->holds = holds;
  return block;
}

/**
 * Eight units as eight bytes when they are all below 0x80. Packing saturates units from 0x100 to 0x7FFF to 0xFF, and
 * the units from 0x8000 on show their top bit: either way a bit of the mask.
 */
bool narrow_eight(const jchar* units, u8* bytes) {
  const __m128i wide = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
  const __m128i narrow = _mm_packus_epi16(wide, wide);
  if ((_mm_movemask_epi8(wide) | _mm_movemask_epi8(narrow)) != 0) return false;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes), narrow);
  return true;
}

/** Eight bytes below 0x80 as eight units. */
bool widen_eight(const u8* bytes, u16* units) {
  const __m128i narrow = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
  if (_mm_movemask_epi8(narrow) != 0) return false;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(units), _mm_unpacklo_epi8(narrow, _mm_setzero_si128()));
  return true;
}

/**
 * Copies the characters of a text that is all ASCII, eight at a time, the last eight again where the length is no
 * multiple of eight; false at the first other character, with some copied.
 */
template <class From, class To, class CopyEight>
bool copy_ascii(std::span<const From> text, To* out, CopyEight copy_eight) {
  constexpr size_t kEight = 8;
  if (text.size() < kEight) {
    for (size_t at = 0; at < text.size(); ++at) {
      if (text[at] >= kAsciiEnd) return false;
      out[at] = static_cast<To>(text[at]);
    }
    return true;
  }
  for (size_t at = 0; at + kEight < text.size(); at += kEight) {
    if (!copy_eight(text.data() + at, out + at)) return false;
  }
  const size_t last = text.size() - kEight;
  return copy_eight(text.data() + last, out + last);
}

bool narrow_ascii(std::span<const jchar> units, u8* bytes) { return copy_ascii(units, bytes, narrow_eight); }
bool widen_ascii(std::span<const u8> bytes, u16* units) { return copy_ascii(bytes, units, widen_eight); }

}  // namespace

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

// The conversions themselves copy the ASCII of a set that is flagged for it; of the others the answer is kept with
// the set. Either way it holds for the rest of the call.
bool Language::keeps_ascii() {
  if (ascii_ == Ascii::Unknown) {
    const lxcsobj* set = charset();
    if (set != nullptr && (set->flags & LXCS_FLAG_ASCII_COMPATIBLE) != 0) {
      ascii_ = Ascii::AsIs;
      return true;
    }
    // A set that switches by escapes may pass the test, since a lone escape byte converts as itself.
    if (set == nullptr || (set->flags & LXCS_FLAG_COMPOSITE) != 0) {
      ascii_ = Ascii::Converted;
      return false;
    }
    const auto test = [](void* language) {
      auto* self = static_cast<Language*>(language);
      return test_ascii(self->charset(), self->area_);
    };
    const auto* kept =
        static_cast<const AsciiAsIs*>(lxdgetblk(&area_, handle_->charset, LXD_BLOCK_ASCII_AS_IS, 0, test, this));
    ascii_ = kept != nullptr && kept->holds ? Ascii::AsIs : Ascii::Converted;
  }
  return ascii_ == Ascii::AsIs;
}

/**
 * Whether the text fits, or no more than blanks were cut off. ASCII that fits is copied, and the area left as lxgu2t
 * would leave it.
 */
Language::Encoding Language::convert(std::span<const jchar> units, std::span<u8> room, u32& length) {
  if (units.size() <= room.size() && keeps_ascii() && narrow_ascii(units, room.data())) {
    area_.status = LX_STATUS_OK;
    area_.lossy = 0;
    area_.consumed = area_.chars_written = length = static_cast<u32>(units.size());
    area_.chars_consumed = 0;
    return Encoding::Whole;
  }
  length = lxgu2t(room.data(), charset(), room.size(), units.data(), units.size(), 0, &area_);
  const auto is_blank = [](jchar unit) { return unit == ' '; };
  const bool whole = area_.status == LX_STATUS_NO_ROOM
                         ? std::all_of(units.begin() + area_.consumed, units.end(), is_blank)
                         : area_.status != LX_STATUS_NO_CHARSET;
  return whole ? Encoding::Whole : Encoding::Cut;
}

jstring Language::decode(std::span<const u8> text) {
  u16 units[kLongestText];
  if (text.size() <= kLongestText && keeps_ascii() && widen_ascii(text, units)) {
    area_.status = LX_STATUS_OK;
    area_.lossy = 0;
    area_.consumed = text.size();
    return call_.new_string({units, text.size()});
  }
  return call_.new_string({units, lxgt2u(units, kLongestText, text.data(), charset(), text.size(), 0, &area_)});
}

}  // namespace vornik::bridge
