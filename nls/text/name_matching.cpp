// Finding which of a language's names a text starts with.

#include <array>

#include "lxcmp.h"
#include "lxh.h"
#include "lxo.h"
#include "nls/collation/collation_id.h"
#include "nls/text/encoding.h"

namespace vornik::nls::text {
namespace {

/** The text of an item in the handle's character set, with its terminator. */
class Name {
 public:
  Name(const lxhnd* handle, u32 item, lxglo* glo) {
    const u32 unit = terminator_size(handle);
    lxhlinfo(handle, item, bytes_.data(), kLongest + unit, glo);
    length_ = length_before_nul(bytes_.data(), kLongest, unit);
  }

  [[nodiscard]] const u8* bytes() const { return bytes_.data(); }
  [[nodiscard]] u64 length() const { return length_; }

 private:
  static constexpr size_t kLongest = 99;

  std::array<u8, kLongest + kUtf16UnitBytes> bytes_;
  u64 length_;
};

struct Match {
  u32 item = LXO_NO_MATCH;
  u64 characters = 0;
  bool by_initial = false;
  bool is_final = false;  // a search for the first good match ends with it
};

class Matcher {
 public:
  Matcher(const lxmcur* cursor, u64 length, lxglo* glo) : text_{*cursor}, encoding_{cursor->handle, glo}, glo_{glo} {
    text_.length = bytes_passed(cursor) + std::min(length, bytes_left(cursor));
    // Only a collation can make names equal that start with different letters, and only single-byte text uses one.
    const lxcollid collation = collation_of(text_.handle);
    if (text_.single_byte == 0 || (sort_index(collation) == 0 && strength_of(collation) != LX_COLLATION_PRIMARY)) {
      date_language_ = language_at(text_.handle->date_language, glo);
      initial_ = lxoCnvCh2Wide(&text_, LXS_LOWER, glo);
    }
  }

  /** How the text starts with an item; no characters when it does not. */
  Match match(u32 item, bool takes_initial) {
    const bool is_answer = item == LX_ITEM_YES || item == LX_ITEM_NO;
    if (!is_answer && starts_otherwise(item)) return {};
    const Name name{text_.handle, item, glo_};
    lxmcur reader;
    const u64 length = name.length() - lxmcpen(name.bytes(), kUnlimited, &reader, text_.handle, glo_);
    if (length == 0 || length > bytes_left(&text_)) return {};
    if (takes_initial && is_answer && has_initial_of(&reader)) return {item, 1, true, true};
    if (text_.single_byte == 0)
      return {item, lxipfx(&text_, &reader, class_table(text_.handle, glo_), glo_), false, true};
    constexpr u32 kCaseBlind = LXS_NUL_TERMINATED | LXS_IGNORE_CASE | LXS_LINGUISTIC;
    if (lxCmpStr(text_.current, name.bytes(), length, length, kCaseBlind, text_.handle, glo_) != 0) return {};
    return {item, length, false, length == bytes_left(&text_)};
  }

 private:
  /** Rules most names out by their first letter, which saves converting them. */
  [[nodiscard]] bool starts_otherwise(u32 item) const {
    if (date_language_ == nullptr) return false;
    const std::span<const u16> name = language_item(*date_language_, item);
    if (name.empty() || utf16::is_surrogate(name[0])) return false;
    const Character first = encoding_.encode(name[0], LXCS_REPLACE_BY_VALUE);
    return first && code_case(encoding_.charset(), LetterCase::Lower, first.code()) != initial_;
  }

  bool has_initial_of(lxmcur* name) {
    if (text_.single_byte != 0) return lxoCnvCh2Wide(&text_, LXS_LOWER, glo_) == lxoCnvCh2Wide(name, LXS_LOWER, glo_);
    return lxwcicx(lxmc2wx(&text_, glo_), lxmc2wx(name, glo_), text_.handle, glo_) == 0;
  }

  lxmcur text_;
  Encoding encoding_;
  lxglo* glo_;
  const lxlangobj* date_language_ = nullptr;  // null when first letters rule nothing out
  u32 initial_ = 0;
};

Match search(Matcher matcher, u32 first, i32 last, bool wants_longest) {
  Match best;
  for (i64 item = first; item <= last; ++item) {
    if (item > LX_ITEM_BC) return {};
    const Match match = matcher.match(static_cast<u32>(item), !wants_longest || best.characters == 0);
    if (match.characters != 0 && match.is_final && !wants_longest) return match;
    if (match.characters > best.characters) best = match;
  }
  return best;
}

}  // namespace
}  // namespace vornik::nls::text

using namespace vornik::nls;
using namespace vornik::nls::text;

extern "C" u64 lxlMatch(lxmcur* cursor, i32 length, u32 first, i32 last, u32 flags, lxglo* glo) {
  const bool wants_longest = flags != LXO_MATCH_FIRST;
  const u64 available = cursor->handle != nullptr ? std::max(length, 0) : 0;
  const Match match = available != 0 ? search({cursor, available, glo}, first, last, wants_longest) : Match{};
  glo->consumed = 0;
  if (match.characters == 0) return LXO_NO_MATCH;

  Encoding{cursor->handle, glo}.read(Text::with_slack_at(cursor, available, Nul::IsData), [&](auto in) {
    in.skip(match.characters);
    in.commit(cursor);
    const bool reports_offset = cursor->single_byte == 0 && (wants_longest || !match.by_initial);
    glo->consumed = reports_offset ? bytes_passed(cursor) : in.consumed();
  });
  return match.item;
}
