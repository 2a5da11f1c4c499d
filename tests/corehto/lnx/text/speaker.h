#pragma once

#include <optional>
#include <string>

#include "lxg.h"
#include "tests/corehto/lnx/numbers.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/nls.h"

namespace vornik::test {

/** Converts NUMBERs in one language. Tests speak UTF-8 to it; the library gets the language's set, between guard pages.
 */
class Speaker {
 public:
  explicit Speaker(const std::string& language)
      : handle(nls.handle(language)),
        unit((handle.flags & LX_HANDLE_AL16UTF16) != 0 ? 2 : 1),
        own_(lxhci2h(lxhcsn(&handle, nls), nls)) {}

  std::string encode(const std::string& text) { return convert(text, nls.charset("AL32UTF8"), own_); }
  std::string decode(const u8* text, size_t length) {
    return convert({text, text + length}, own_, nls.charset("AL32UTF8"));
  }

  /** A model in the language's own set. */
  lnxfmt compile(const std::string& model) {
    const std::string bytes = encode(model);
    lnxfmt format{};
    lnxpfl(input_.place(bytes), bytes.size(), &format, &handle);
    return format;
  }

  std::string format(const NumberBytes& n, const std::string& model) {
    const lnxfmt format = compile(model);
    u8* out = output_.room(unit * format.width);
    return decode(out, lnxnftg(input_.place(n), n.size(), &format, out, &handle, nls));
  }

  std::optional<NumberBytes> parse(const std::string& text, const std::string& model) {
    const lnxfmt format = compile(model);
    const std::string bytes = encode(text);
    u64 consumed = 0;
    const NumberBytes n = result_of([&](u8* out, u64* outlen) {
      consumed = lnxfcn(input_.place(bytes), bytes.size(), &format, out, outlen, &handle);
    });
    if (consumed != (n.empty() ? 0 : bytes.size())) throw std::logic_error("consumed a part of " + text);
    return n.empty() ? std::nullopt : std::optional{n};
  }

  std::string print(const NumberBytes& n, i32 characters, bool pad = true) {
    u8* out = output_.room(unit * std::abs(characters));
    u32 length = 0;
    lnxnucopt(input_.place(n), n.size(), out, unit * characters, &handle, &length, pad);
    return decode(out, length);
  }

  /** The value, and the characters consumed. */
  std::pair<NumberBytes, u64> read(const std::string& text, std::optional<i32> precision = {},
                                   std::optional<i32> scale = {}) {
    const std::string bytes = encode(text);
    u64 consumed = 0;
    const NumberBytes n = result_of([&](u8* out, u64* outlen) {
      lnxcpn(input_.place(bytes), bytes.size(), out, outlen, precision.has_value(), precision.value_or(0),
             scale.has_value(), scale.value_or(0), &consumed, &handle);
    });
    return {n, consumed / unit};
  }

  Nls nls;
  lxhnd handle;
  i32 unit;

 private:
  std::string convert(const std::string& text, const lxcsobj* from, const lxcsobj* to) {
    std::string converted(4 * text.size() + 4, '\0');
    converted.resize(lxgcnv(converted.data(), to, converted.size(), text.data(), from, text.size(), nls));
    return converted;
  }

  const lxcsobj* own_;
  GuardedBuffer input_;
  GuardedBuffer output_;
};

/** One set of each kind. */
inline const std::string kSets[] = {".US7ASCII", ".AL32UTF8", ".AL16UTF16",   ".CP037",       ".CP930",
                                    ".UTFE",     ".GB18030",  ".ISO-2022-JP", ".ISO-2022-KR", ".HZ-GB-2312"};

}  // namespace vornik::test
