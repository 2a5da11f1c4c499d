// Number models and numerals. The texts: a model, a numeral, a NUMBER, then the handle's separators and currencies.

#include "lnx.h"
#include "tests/fuzz/harnesses.h"

namespace vornik::fuzz {
namespace {

// Room for one NUMBER that the library writes. A length of 0 means that nothing was written, and
// is not valid.
struct Result {
  Buffer bytes{LNX_BUFFER_SIZE};
  u64 length = 0;

  bool is_valid() const { return length != 0 && lnxchk(bytes, length) != 0; }
};

// A reader under a model takes the whole text and gives a valid NUMBER, or takes nothing.
void read_under(const lnxfmt& format, const Buffer& text, const lxhnd& handle, lxglo* area) {
  Result n;
  const u64 consumed = lnxfcng(text, text.size(), &format, n.bytes, &n.length, &handle, area);
  LAW(consumed == 0 || (consumed == text.size() && n.is_valid()));
}

// Compiles the model, prints the NUMBER under it, and reads both that output and the input's own
// numeral back under the same format. The NUMBER read back is not compared, since a model may drop
// digits.
void use_model(const Buffer& model, const Buffer& text, const Buffer& n, const lxhnd& handle, lxglo* area) {
  lnxfmt format;
  lnxpflg(model, model.size(), &format, &handle, area);
  LAW(format.width <= LNX_FORMAT_MAX_WIDTH);
  // Exactly the room that the format claims: a width of 10 gives 10 bytes, or 20 in a set of
  // two-byte units.
  const Buffer out(unit_of(handle) * format.width);
  const Buffer written(out.first(lnxnftg(n, n.size(), &format, out, &handle, area)));
  read_under(format, written, handle, area);
  read_under(format, text, handle, area);
  // This call gets no compiled format and no length for the model, so the model needs a terminator
  // and the output the largest width.
  const Buffer widest(unit_of(handle) * LNX_FORMAT_MAX_WIDTH);
  widest.first(lnxnfng(n, n.size(), Buffer(terminated(model.all(), handle)), widest, &handle, area));
}

void read_plain(const Buffer& text, Input& input, const lxhnd& handle, lxglo* area) {
  if (text.size() == 0) return;
  // The choices are drawn in declarations because the order in which arguments are evaluated is
  // not fixed.
  const bool has_precision = input.flag(), has_scale = input.flag();
  const i32 precision = input.integer(), scale = input.integer();
  Result n;
  u64 consumed = 0;
  lnxcpng(text, text.size(), n.bytes, &n.length, has_precision, precision, has_scale, scale, &consumed, &handle, area);
  LAW(consumed <= text.size() && (consumed == 0 || n.is_valid()));
}

void write_plain(const Buffer& n, Input& input, const lxhnd& handle, lxglo* area) {
  const Buffer out(input.below(300));
  // The size goes in with either sign: a buffer of 40 bytes is passed as 40 or as -40.
  const i32 size = (input.flag() ? -1 : 1) * static_cast<i32>(out.size());
  u32 written = 0;
  lnxnucoptg(n, n.size(), out, size, &handle, &written, input.flag(), area);
  out.first(written);
}

// Writing a valid NUMBER below infinity and reading it back without precision or scale must give
// the same bytes.
void expect_round_trip(const Buffer& n, const lxhnd& handle, lxglo* area) {
  if (lnxchk(n, n.size()) == 0 || lnxint(n, n.size()) >= LNX_POSITIVE_INFINITY) return;
  const Buffer out(unit_of(handle) * LNX_FORMAT_MAX_WIDTH);
  u32 written = 0;
  lnxnucoptg(n, n.size(), out, -static_cast<i32>(out.size()), &handle, &written, 0, area);
  Result back;
  lnxcpng(Buffer(out.first(written)), written, back.bytes, &back.length, 0, 0, 0, 0, nullptr, &handle, area);
  LAW(back.bytes.first(back.length) == n.all());
}

void use_hexadecimal(const Buffer& text, const Buffer& n, Input& input) {
  Result read;
  // Unlike the other readers, this one must leave a valid NUMBER for any text.
  lnxqh2n(text, text.size(), read.bytes, &read.length, lnxqasc_chars);
  LAW(read.is_valid());
  const Buffer out(input.below(128));
  out.first(lnxqn2h(n, n.size(), out, out.size(), input.flag(), lnxqasc_chars));
}

}  // namespace

void number_texts(Input& input, const Locales& locales) {
  std::optional<lxhnd> handle = locales.handle(input);
  if (!handle) return;
  // In a set of one-byte units the model is the field as it stands, and no choice is spent on its
  // form.
  const Buffer model(unit_of(*handle) == 1 ? std::string(input.field()) : locales.text(input, *handle));
  const Buffer text(locales.text(input, *handle));
  const Buffer n(number_from(input));
  // Runs before the offers below, so that only the separators of the handle's own territory are in
  // force.
  if (locales.is_sound()) expect_round_trip(n, *handle, locales.area());
  for (const u32 item : {LX_ITEM_NUMERIC_CHARS, LX_ITEM_CURRENCY, LX_ITEM_UNION_CURRENCY})
    locales.offer(*handle, item, input);
  use_model(model, text, n, *handle, locales.area());
  read_plain(text, input, *handle, locales.area());
  write_plain(n, input, *handle, locales.area());
  use_hexadecimal(text, n, input);
}

}  // namespace vornik::fuzz
