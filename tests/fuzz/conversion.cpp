// Conversion of one text between any two sets: whole, in pieces, and within counts.

#include "lxcs.h"
#include "lxg.h"
#include "lxs.h"
#include "lxu.h"
#include "tests/fuzz/harnesses.h"

namespace vornik::fuzz {
namespace {

/** Such a set has one spelling for each text. */
bool is_stateless(const lxcsobj* charset) {
  return charset->id < LXCS_ID_ISO2022JP_FULLKANA && (charset->flags & LXCS_FLAG_SHIFT_SENSITIVE) == 0;
}

// Runs one source text through the conversion calls between two fixed sets. The methods draw their
// sizes and flags from the shared input as they go, so reordering them, or the draws within them,
// changes what a saved input tests.
class Conversion {
 public:
  Conversion(Input& input, const Locales& locales, const lxcsobj* from, const lxcsobj* to)
      : input_(input), locales_(locales), from_(from), to_(to), text_(locales.text(input, from)) {}

  void whole() {
    const std::string all = convert(ample());
    const std::string part = convert(room());
    // A smaller room must only cut the output short. Sets with shift states are exempt, since a
    // shortened text may need bytes there that the longer one has elsewhere.
    if (locales_.is_sound() && is_stateless(to_)) LAW(all.starts_with(part));
  }

  void through_units() {
    const Buffer units(2 * room()), out(room());
    const u32 flags = input_.any<u16>() & ~LXG_FLAG_CHECKED;
    // The call returns a count of two-byte units, which is doubled because the buffer is measured
    // in bytes.
    units.first(2 * lxgt2u(units.units(), units.size() / 2, text_, from_, text_.size(), flags, fresh_area()));
    // Here the raw text is taken as units, whatever its bytes are; an odd last byte is left out.
    out.first(lxgu2t(out, to_, out.size(), text_.units(), text_.size() / 2, flags, fresh_area()));
    lxgt2u(nullptr, 0, text_, from_, text_.size(), 0, fresh_area());
    lxgu2t(nullptr, to_, 0, text_.units(), text_.size() / 2, 0, fresh_area());
  }

  void counted() {
    const Buffer out(room());
    // Both variables go in as limits and come back as the amounts written and consumed, which is
    // what the law below compares.
    u64 size = out.size(), length = text_.size();
    u64 characters = room(), wanted = room();
    const bool is_bounded = input_.flag();
    out.first(lxgcnvc(out, to_, &size, is_bounded ? &characters : nullptr, text_, from_, &length,
                      is_bounded ? &wanted : nullptr, 0, 0, fresh_area()));
    LAW(size <= out.size() && length <= text_.size());
  }

  void counted_through_units() {
    const Buffer units(2 * room()), out(room());
    u32 size = units.size() / 2, length = text_.size(), characters = room(), wanted = room();
    units.first(2 * lxgt2uc(units.units(), &size, &characters, text_, from_, &length, &wanted, 0, fresh_area()));
    // The first call received pointers to all four, so each is set again; the length now counts
    // units instead of bytes.
    size = out.size(), length = text_.size() / 2, characters = room(), wanted = room();
    const u32 family = input_.flag() ? LXG_FAMILY_MORE_FOLLOWS : 0;
    out.first(lxgu2tc(out, to_, &size, &characters, text_.units(), &length, &wanted, family, fresh_area()));
  }

  /** Any pieces into any rooms, ended in any way. */
  void in_pieces() {
    // The area is set up once, not per piece, because it carries the conversion's state from one
    // call to the next.
    fresh_area();
    std::string_view rest = text_.all();
    // Pieces and rooms may be 0 bytes long, so a call can make no progress; the fixed number of
    // calls ensures an end.
    for (int calls = 0; calls < 40; ++calls) {
      const Buffer piece(rest.substr(0, room() - 1));
      const Buffer out(room() - 1);
      const u8* source = piece;
      u32 left = piece.size();
      const i64 written = lxgcvp(out, to_, out.size(), &source, from_, &left, input_.below(3), &area_);
      if (written != -1) out.first(written);
      LAW(left <= piece.size() && source + left == piece + piece.size());
      // Bytes that were not consumed are offered again at the head of the next piece, even after a
      // call that returned -1.
      rest.remove_prefix(piece.size() - left);
    }
  }

  /**
   * The questions about one character, asked of every byte string of one to six bytes of the text in the source set,
   * composite sets too: those that take a length read no further, and those that take none no further than its own.
   */
  void characters() {
    for (size_t at = 0; at < text_.size(); ++at) {
      const std::string_view rest = text_.all().substr(at);
      const u32 length = lxcgbgwt(from_, text_ + at, rest.size(), input_.below(2));
      // A character cut off by the end of the text can claim more bytes than remain. The calls
      // below take no length, so they are asked only when the whole character is there.
      if (length <= rest.size()) {
        const Buffer whole(rest.substr(0, length));
        lxcsgmc(from_, whole), lxcsgmw(from_, whole);
      }
      for (u32 size = 1; size <= std::min<size_t>(rest.size(), LXCS_MAX_CHAR_BYTES); ++size) {
        const Buffer character(rest.substr(0, size));
        u8 out[LXCS_MAX_CHAR_BYTES];
        LAW(lxpmmup(from_, out, character, size) <= LXCS_MAX_CHAR_BYTES);
        LAW(lxpmmlo(from_, out, character, size) <= LXCS_MAX_CHAR_BYTES);
        lxcsmup(from_, out, character, size), lxcsmlo(from_, out, character, size);
        lxcgbgmt(from_, character, size), lxcgbgmw(from_, character, size), lxcgbgwt2(from_, character, size);
        lxcsugnv(from_, character, size), lxcsugcm(from_, character, size), lxcsm2s(from_, character, size);
      }
    }
    lxcswup(from_, input_.any<u32>()), lxcswlo(from_, input_.any<u32>());
  }

  void compose() {
    constexpr size_t kLongestReplacement = 4;
    // Allows four output bytes for each source byte; a longer replacement would need a larger
    // constant.
    const Buffer out(kLongestReplacement * text_.size());
    out.first(lxcsCompose(from_, out, text_, text_.size(), fresh_area()));
  }

 private:
  /** At least 1, since for some calls a room of 0 means to count. */
  u32 room() { return 1 + (input_.any<u8>() ^ 0x10); }
  size_t ample() const { return 16 * text_.size() + 16; }

  // All calls share one area, so a result such as `consumed` has to be read before the next call
  // to this method.
  lxglo* fresh_area() {
    lxinitc(&area_, locales_.area()->table, nullptr, 0);
    area_.options = options_;
    return &area_;
  }

  std::string convert(size_t size) {
    const Buffer out(size);
    const u64 written = lxgcnv(out, to_, size, text_, from_, text_.size(), fresh_area());
    LAW(area_.consumed <= text_.size());
    return std::string(out.first(written));
  }

  Input& input_;
  const Locales& locales_;
  const lxcsobj* from_;
  const lxcsobj* to_;
  Buffer text_;
  // Drawn once, after `text_` because members are initialised in order of declaration, and then
  // applied to every fresh area.
  u32 options_ = input_.flag() ? LX_AREA_ROOM_GUARANTEED : 0;
  lxglo area_{};
};

}  // namespace

void conversion(Input& input, const Locales& locales) {
  const lxcsobj* from = locales.charset(input);
  const lxcsobj* to = locales.charset(input);
  if (from == nullptr || to == nullptr) return;
  Conversion conversion(input, locales, from, to);
  conversion.whole();
  conversion.through_units();
  conversion.counted();
  conversion.counted_through_units();
  conversion.compose();
  conversion.characters();
  conversion.in_pieces();
}

}  // namespace vornik::fuzz
