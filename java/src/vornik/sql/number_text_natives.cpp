// The natives of vornik.sql.LnxLibServer that read and write text, in the host's language or in a named one.

#include <cstdlib>

#include "java/src/vornik/sql/language.h"

namespace vornik::bridge {
namespace {

constexpr size_t kLongestNumeral = 129;
constexpr size_t kLongestModel = 64;
constexpr size_t kLongestFormattedText = 43;
constexpr i64 kWidestPlainText = 45;
constexpr u8 kUncompiledWidth = 10;

struct TextCall : NativeCall {
  TextCall(JNIEnv* env, const char* method) : NativeCall(env, "NUMBER", method) {}

  /** Without a language of the host's, a named one is refused too. */
  bool speaks(jstring name) {
    if (!has_host(env())) return report(kNoHost);
    const auto* area = host_object<lxglo>(env(), JHOST_NLS_AREA);
    const auto use = name == nullptr ? Language::kCopied : Language::kReplaced;
    return language.adopt(host_object<lxhnd>(env(), JHOST_LANGUAGE_HANDLE), area, use) && language.select(name);
  }

  bool compiles(jstring model, lnxfmt& format) {
    LibraryText<kLongestModel> text;
    if (!language.encode(model, text)) return false;
    return lnxpfl(text.bytes, text.length, &format, language.handle()) == 0 || report_code("BADFORMATORLN");
  }

  bool require(bool condition) const { return condition || report(); }

  Language language{*this};
};

}  // namespace
}  // namespace vornik::bridge

using namespace vornik::bridge;

// A text that is no numeral is not reported: it reads as zero. A numeral beyond the precision is reported; the library
// tells it from one that is none only by reading it again without the precision.
NUMBER_NATIVE(jbyteArray, lnxcpn, jstring numeral, jboolean has_precision, jint precision, jboolean has_scale,
              jint scale, jstring language) {
  TextCall call{env, "lnxcpn"};
  LibraryText<kLongestNumeral> text;
  if (!call.speaks(language) || !call.language.encode(numeral, text)) return call.error_array();
  NumberResult result;
  const auto read = [&](bool has_type) {
    u64 consumed = 0;
    lnxcpn(text.bytes, text.length, result.bytes, &result.length, static_cast<i8>(has_type && has_precision), precision,
           static_cast<i8>(has_type && has_scale), scale, &consumed, call.language.handle());
    return consumed;
  };
  const bool has_type = has_precision || has_scale;
  if (read(has_type) == 0 && has_type && read(false) != 0) {
    call.report();
    return call.error_array();
  }
  return call.new_array(result.view());
}

NUMBER_NATIVE(jbyteArray, lnxfcn, jstring formatted, jstring model, jstring language) {
  TextCall call{env, "formattedTextToNumber"};
  lnxfmt format;
  LibraryText<kLongestFormattedText> text;
  NumberResult result;
  const bool read =
      call.speaks(language) && call.compiles(model, format) && call.language.encode(formatted, text) &&
      call.require(lnxfcn(text.bytes, text.length, &format, result.bytes, &result.length, call.language.handle()) != 0);
  return read ? call.new_array(result.view()) : call.error_array();
}

// A model that does not compile is not reported: it prints as ten '#'. So does one that is too long to take in, since
// a part of it could print the number otherwise than the whole. The text comes back whole, however wide the model.
NUMBER_NATIVE(jstring, lnxnfn, jbyteArray number, jstring model, jstring language) {
  TextCall call{env, "lnxnfn"};
  const NumberArgument n{call, number};
  LibraryText<kLongestModel> format;
  bool fits = false;
  if (!call.require(bool{n}) || !call.speaks(language) || !call.language.encode_if_it_fits(model, format, fits))
    return call.error_string();
  u8 text[Language::kLongestText];
  lxhnd* handle = call.language.handle();
  const lnxfmt uncompiled{.width = kUncompiledWidth};
  const i64 length = fits ? lnxnfn(n.data(), n.size(), format.bytes, text, handle)
                          : lnxnftg(n.data(), n.size(), &uncompiled, text, handle, call.language.area());
  return call.language.decode({text, static_cast<size_t>(length)});
}

NUMBER_NATIVE(jstring, lnxnuc, jbyteArray number, jint size, jstring language) {
  TextCall call{env, "lnxnuc"};
  const NumberArgument n{call, number};
  const i64 room = std::abs(i64{size});
  if (!call.require(n && room <= kWidestPlainText) || !call.speaks(language)) return call.error_string();
  u8 text[kWidestPlainText];
  u32 length = 0;
  lnxnucopt(n.data(), n.size(), text, size, call.language.handle(), &length, 1);
  if (length == 0 && room != 0) {
    call.report();
    return call.error_string();
  }
  return call.language.decode({text, length});
}
