#pragma once

#include "java/src/vornik/sql/native_call.h"
#include "jhost.h"
#include "lx.h"

namespace vornik::bridge {

/** Whether the thread's JNI function table is a host's. A standard one ends before the host's entry. */
inline bool has_host(JNIEnv* env) {
  return reinterpret_cast<const void* const*>(env->functions)[JHOST_MARK_ENTRY] == jhost_mark;
}

/** What a native that needs the host reports without one; the Java side gives the same hint. */
inline constexpr const char* kNoHost =
    "Vornik needs its agent: start java with -agentpath:<VORNIK_HOME>/lib/libvornikhost.so";

/** Asks the host for one of its NLS objects, through its extension of the JNI function table. */
template <class T>
const T* host_object(JNIEnv* env, i32 request) {
  if (!has_host(env)) return nullptr;
  const GetNlsObject get = reinterpret_cast<const GetNlsObject*>(env->functions)[JHOST_NLS_ENTRY];
  return get != nullptr ? static_cast<const T*>(get(env, request)) : nullptr;
}

/** Text in a handle's character set, of at most kRoom bytes. Two zeros follow it, enough to end a 16-bit text. */
template <size_t kRoom>
struct LibraryText {
  u8 bytes[kRoom + 2];
  u32 length = 0;
};

/**
 * The language of one call. NLS writes into the area and the handle that it is given, and the host's are shared by all
 * threads, so the call works on copies. Every step that fails has reported it.
 */
class Language {
 public:
  explicit Language(const NativeCall& call) : call_(call) {}
  Language(const Language&) = delete;
  Language& operator=(const Language&) = delete;

  /**
   * How a call uses the host's handle. The date code reads a handle only, through the area it is given; the NUMBER
   * text code reaches the area through the handle, so it needs a copy that leads to the call's own area.
   */
  enum HostHandle { kInPlace, kCopied, kReplaced };

  /** Starts from the host's objects. With kReplaced the handle is only checked: a named one takes its place. */
  bool adopt(const lxhnd* handle, const lxglo* area, HostHandle use);

  /** Changes to the language of that name; a null name changes nothing. */
  bool select(jstring name);

  lxhnd* handle() { return handle_; }
  lxglo* area() { return &area_; }

  /** Fails for a null string, and for one of which more than blanks would be cut off. */
  template <size_t kRoom>
  bool encode(jstring string, LibraryText<kRoom>& text) {
    const Encoding encoding = encode_text(string, text);
    return encoding == Encoding::Whole || (encoding == Encoding::Cut && call_.report());
  }

  /** The same, but a string that does not fit is not reported: false. */
  template <size_t kRoom>
  bool encode_if_it_fits(jstring string, LibraryText<kRoom>& text, bool& fits) {
    const Encoding encoding = encode_text(string, text);
    fits = encoding == Encoding::Whole;
    return encoding != Encoding::Failed;
  }

  /** The Java string of a text of at most kLongestText bytes. */
  jstring decode(std::span<const u8> text);
  static constexpr size_t kLongestText = 255;

 private:
  /** Failed has been reported. */
  enum class Encoding { Whole, Cut, Failed };
  Encoding encode(jstring string, std::span<u8> room, u32& length);
  Encoding convert(std::span<const jchar> units, std::span<u8> room, u32& length);

  template <size_t kRoom>
  Encoding encode_text(jstring string, LibraryText<kRoom>& text) {
    const Encoding encoding = encode(string, {text.bytes, kRoom}, text.length);
    text.bytes[text.length] = text.bytes[text.length + 1] = 0;
    return encoding;
  }
  const lxcsobj* charset();
  /** Whether text of the handle's set may be taken for ASCII wherever it is ASCII (see ascii_as_is). */
  bool keeps_ascii();

  const NativeCall& call_;
  lxglo area_;
  lxhnd adopted_;
  lxhnd named_;
  lxhnd* handle_ = nullptr;
  enum class Ascii : u8 { Unknown, AsIs, Converted } ascii_ = Ascii::Unknown;  // of the handle's set
};

}  // namespace vornik::bridge
