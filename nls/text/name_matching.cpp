// Finding which of a language's names a text starts with.

#include <array>
#include <bit>
#include <cstring>
#include <optional>

#include "lxcmp.h"
#include "lxh.h"
#include "lxo.h"
#include "nls/charset/name_prefix.h"
#include "nls/collation/collation_id.h"
#include "nls/collation/first_weight.h"
#include "nls/env/conversion_trace.h"
#include "nls/env/derived.h"
#include "nls/text/encoding.h"

namespace vornik::nls::text {
namespace {

constexpr size_t kLongestName = 99;
constexpr size_t kFoldedCharacters = 32;  // names of more characters are compared by lxipfx

/** The text of an item in the handle's character set, with its terminator. */
class Name {
 public:
  Name(const lxhnd* handle, u32 item, lxglo* glo) {
    const u32 unit = terminator_size(handle);
    lxhlinfo(handle, item, bytes_.data(), kLongestName + unit, glo);
    length_ = length_before_nul(bytes_.data(), kLongestName, unit);
  }

  [[nodiscard]] const u8* bytes() const { return bytes_.data(); }
  [[nodiscard]] u64 length() const { return length_; }

 private:
  std::array<u8, kLongestName + kUtf16UnitBytes> bytes_;
  u64 length_;
};

/** Whether two areas differ at most in lxhci2h's cache of sets, which changes no answer. */
bool same_answers(lxglo a, const lxglo& b) {
  std::copy_n(b.cached_ids, 2, a.cached_ids);
  std::copy_n(b.cached_indexes, 2, a.cached_indexes);
  a.cache_toggle = b.cache_toggle;
  return std::memcmp(&a, &b, sizeof b) == 0;
}

/** What reading a name leaves in the area besides its text, so that a kept name can leave the same. */
struct AreaTrace {
  ConversionTrace conversion;
  u64 written;

  static AreaTrace of(const lxglo* glo) { return {ConversionTrace::of(*glo), glo->written}; }
  /** Whether replaying this after `before` gives the area that reading the name gave, `after`. */
  bool explains(const lxglo& before, const lxglo& after) const {
    lxglo replayed = before;
    replay(&replayed);
    return after.status == LX_STATUS_OK && same_answers(replayed, after);
  }
  void replay(lxglo* glo) const {
    conversion.give(glo);
    glo->status = LX_STATUS_OK;
    glo->written = written;
  }
};

/**
 * Whether lxipfx may be answered from characters lowered beforehand: a set of several bytes a character without shift
 * bytes, its own tables, and in UTF-8 one byte to each ASCII character, where lxipfx compares equal bytes as they are.
 */
bool folds_characters(const lxhnd* handle, const u16* classes) {
  if (has(handle, LX_HANDLE_SINGLE_BYTE | LX_HANDLE_SHIFT_SENSITIVE) || handle->class_offset == 0 ||
      is_set_by_number(handle->charset)) {
    return false;
  }
  if (!has(handle, LX_HANDLE_UTF8_FAMILY)) return true;
  for (u32 byte = 0; byte < 0x80; ++byte)
    if (class_length(classes[byte]) != 1) return false;
  return true;
}

/**
 * A date language's names in one character set, as Name reads them, with the lowered first letter that rules a name
 * out, and each character lowered as lxipfx lowers it. Built by the same calls, once for each language and set; a name
 * that read with a status, or was cut, is not kept and is read again each time.
 */
struct KeptNames : DerivedBlock {
  static constexpr DerivedKind kKind = DerivedKind::MatchNames;
  struct Entry {
    std::array<u8, kLongestName + kUtf16UnitBytes> bytes;
    u8 length;
    bool kept;
    bool has_initial;       // the name's first letter can rule it out
    bool initial_is_lossy;  // finding that letter marks the area lossy: the set lacks it
    u32 lowered_initial;
    AreaTrace trace;
    bool is_folded;  // `folded` holds the name's characters
    u8 characters;   // of `folded`
    std::array<u32, kFoldedCharacters> folded;
  };
  bool folds;        // the set's names are compared through their folded characters
  u64 folded_items;  // bit n: entry n is_folded
  u64 kept_items;    // bit n: entry n is kept
  std::array<Entry, LX_ITEM_BC + 1> entries;
};

/** Under one sort, the first major weights of the kept names of a language and set, and the weight of each byte. */
struct KeptWeights : DerivedBlock {
  static constexpr DerivedKind kKind = DerivedKind::MatchWeights;
  std::array<u8, LX_ITEM_BC + 1> weights;  // of the kept entries
  std::array<u8, 256> byte_majors;         // the major weight of each byte, lowered, as the comparison takes it
  std::array<u64, 256> items_by_weight;    // bit n: kept entry n has that first major weight
};

/** What the weights of a name's bytes and of the text's prove of their comparison. */
enum class Verdict : u8 { Equal, Differs, Unknown };

/** Lowers the characters of a kept name as lxipfx walks them; false when they are too many or pass its end. */
bool fold_name(KeptNames::Entry& entry, const lxhnd* handle, const u16* classes, lxglo* glo) {
  lxmcur name;
  lxmcpen(entry.bytes.data(), kUnlimited, &name, handle, glo);
  u32 count = 0;
  for (; bytes_passed(&name) < entry.length; ++count) {
    if (count == kFoldedCharacters || at_terminator(name)) return false;
    entry.folded[count] = lxoCnvCh2Wide(&name, LXS_LOWER, glo);
    advance_character(name, classes);
  }
  entry.characters = static_cast<u8>(count);
  return bytes_passed(&name) == entry.length && at_terminator(name);
}

/** The first letter of a date name, lowered in the handle's set; nothing when it cannot rule a name out. */
std::optional<u32> lowered_initial(const lxlangobj& language, const Encoding& encoding, u32 item) {
  const std::span<const u16> name = language_item(language, item);
  if (name.empty() || utf16::is_surrogate(name[0])) return {};
  const Character first = encoding.encode(name[0], LXCS_REPLACE_BY_VALUE);
  if (!first) return {};
  return code_case(encoding.charset(), LetterCase::Lower, first.code());
}

KeptNames* build_kept_names(const lxhnd* handle, const lxlangobj& language, const Encoding& encoding, lxglo* glo) {
  auto* names = new_derived<KeptNames>(handle->charset);
  if (names == nullptr) return nullptr;
  const lxglo saved = *glo;
  const u16* classes = class_table(handle, glo);
  names->folds = folds_characters(handle, classes);
  for (u32 item = 0; item < names->entries.size(); ++item) {
    if (item == LX_ITEM_YES || item == LX_ITEM_NO) continue;  // these come from the handle's other language
    KeptNames::Entry& entry = names->entries[item];
    const lxglo before = *glo;
    const Name name{handle, item, glo};
    entry.trace = AreaTrace::of(glo);
    entry.kept = entry.trace.explains(before, *glo) && name.length() < kLongestName;
    entry.length = static_cast<u8>(name.length());
    std::copy_n(name.bytes(), entry.bytes.size(), entry.bytes.begin());
    // Finding the first letter may only mark the area lossy, and that is replayed; anything else it does keeps the
    // name out of the block.
    glo->lossy = LX_LOSSY;
    const lxglo marked = *glo;
    const std::optional<u32> initial = lowered_initial(language, encoding, item);
    entry.kept = entry.kept && same_answers(marked, *glo);
    glo->lossy = 0;
    const lxglo unmarked = *glo;
    lowered_initial(language, encoding, item);
    entry.initial_is_lossy = glo->lossy != 0;
    glo->lossy = 0;
    entry.kept = entry.kept && same_answers(unmarked, *glo);
    entry.has_initial = initial.has_value();
    entry.lowered_initial = initial.value_or(0);
    entry.is_folded = names->folds && entry.kept && fold_name(entry, handle, classes, glo);
    if (entry.is_folded) names->folded_items |= u64{1} << item;
    if (entry.kept) names->kept_items |= u64{1} << item;
  }
  *glo = saved;
  return names;
}

/**
 * The characters of a text lowered as lxipfx lowers them, each read once for all the names of a search. lxipfx walks a
 * text alike whatever the name, so a name starts the text when its folded characters begin the text's.
 */
class FoldedText {
 public:
  FoldedText(const lxmcur& text, const lxcsobj& charset, lxglo* glo)
      : rest_{text},
        start_{text.current},
        charset_{charset},
        classes_{class_table(text.handle, glo)},
        bytes_are_ascii_{has(text.handle, LX_HANDLE_UTF8_FAMILY)},
        glo_{glo} {}

  /** What lxoCnvCh2Wide lowers an ASCII byte to, where it is a whole character. */
  static u32 lowered_ascii(const lxcsobj& charset, u8 byte) { return code_case(charset, LetterCase::Lower, byte); }

  /** The bytes of the first `characters` characters, which starts_with has read. */
  [[nodiscard]] u64 bytes_of(u32 characters) const { return characters == 0 ? 0 : ends_[characters - 1]; }

  [[nodiscard]] bool starts_with(const KeptNames::Entry& name) {
    for (u32 i = 0; i < name.characters; ++i)
      if ((i == read_ && !read_next()) || lowered_[i] != name.folded[i]) return false;
    return true;
  }

 private:
  bool read_next() {
    if (ended_ || bytes_left(&rest_) < terminator_size(rest_.handle) || at_terminator(rest_)) return end();
    if (bytes_are_ascii_ && *rest_.current < 0x80) {  // a whole character of one byte: see folds_characters
      lowered_[read_] = lowered_ascii(charset_, *rest_.current++);
      ends_[read_++] = static_cast<u16>(rest_.current - start_);
      return true;
    }
    const u32 lowered = lxoCnvCh2Wide(&rest_, LXS_LOWER, glo_);
    if (!advance_character(rest_, classes_)) return end();
    lowered_[read_] = lowered;
    ends_[read_++] = static_cast<u16>(rest_.current - start_);
    return true;
  }

  bool end() {
    ended_ = true;
    return false;
  }

  lxmcur rest_;
  const u8* start_;
  const lxcsobj& charset_;
  const u16* classes_;
  bool bytes_are_ascii_;  // bytes below 0x80 are ASCII characters of one byte
  lxglo* glo_;
  u32 read_ = 0;
  bool ended_ = false;
  std::array<u32, kFoldedCharacters> lowered_;
  std::array<u16, kFoldedCharacters> ends_;  // the offset after each character read
};

struct Match {
  u32 item = LXO_NO_MATCH;
  u64 characters = 0;
  bool by_initial = false;
  bool is_final = false;  // a search for the first good match ends with it
  u64 bytes = 0;          // the text's bytes that match, when they are known without walking the text again
};

class Matcher {
 public:
  Matcher(const lxmcur* cursor, u64 length, lxglo* glo) : text_{*cursor}, encoding_{cursor->handle, glo}, glo_{glo} {
    text_.length = bytes_passed(cursor) + std::min(length, bytes_left(cursor));
    const lxlangobj* language = language_at(text_.handle->date_language, glo);
    if (language != nullptr) {
      const auto build = [&] { return build_kept_names(text_.handle, *language, encoding_, glo); };
      kept_ = derived<KeptNames>(glo, text_.handle->date_language, text_.handle->charset, build);
    }
    // Only a collation can make names equal that start with different letters, and only single-byte text uses one.
    const lxcollid collation = collation_of(text_.handle);
    if (text_.single_byte == 0 || (sort_index(collation) == 0 && strength_of(collation) != LX_COLLATION_PRIMARY)) {
      date_language_ = language;
      initial_ = folds() && has(text_.handle, LX_HANDLE_UTF8_FAMILY) && bytes_left(&text_) != 0 && *text_.current < 0x80
                     ? FoldedText::lowered_ascii(encoding_.charset(), *text_.current)
                     : lxoCnvCh2Wide(&text_, LXS_LOWER, glo);
    }
  }

  /**
   * The search over kept names that are all compared through their folded characters, as `match` would compare them
   * one by one; nothing when some name in the range is not.
   */
  std::optional<Match> search_folded(u32 first, i32 last, bool wants_longest) {
    if (!folds() || first > LX_ITEM_BC || last > i32{LX_ITEM_BC} || static_cast<i64>(first) > last) return {};
    const u64 range = (u64{2} << last) - (u64{1} << first);
    if ((range & ~kept_->folded_items) != 0) return {};
    FoldedText text{text_, encoding_.charset(), glo_};
    Match best;
    for (u32 item = first; item <= static_cast<u32>(last); ++item) {
      const KeptNames::Entry& name = kept_->entries[item];
      if (name.initial_is_lossy) glo_->lossy = LX_LOSSY;
      if (name.has_initial && name.lowered_initial != initial_) continue;
      name.trace.replay(glo_);
      if (name.length == 0 || name.length > bytes_left(&text_) || !text.starts_with(name)) continue;
      // In UTF-8 lxlMatch would move over these bytes: each of the characters is whole, and as long as its class says.
      const u64 bytes = has(text_.handle, LX_HANDLE_UTF8_FAMILY) ? text.bytes_of(name.characters) : 0;
      const Match match{item, name.characters, false, true, bytes};
      if (!wants_longest) return match;
      if (match.characters > best.characters) best = match;
    }
    return best;
  }

  /**
   * The search over kept day and month names of single-byte text that a sort compares by its weights, as `match` would
   * compare them one by one; nothing when some name in the range is not kept. Most names are decided by their weights
   * without a comparison, and reading a name leaves the same in the area whatever the name, so only the last one that
   * `match` would read, the last of the range unless a match ends the search, leaves its trace.
   */
  std::optional<Match> search_weighed(u32 first, i32 last, bool wants_longest) {
    if (kept_ == nullptr || text_.single_byte == 0 || text_.shift_sensitive != 0 || date_language_ != nullptr ||
        first > LX_ITEM_BC || last > i32{LX_ITEM_BC} || static_cast<i64>(first) > last) {
      return {};
    }
    const u64 range = (u64{2} << last) - (u64{1} << first);
    constexpr u64 kAnswers = u64{1} << LX_ITEM_YES | u64{1} << LX_ITEM_NO;
    if ((range & (~kept_->kept_items | kAnswers)) != 0 || !knows_weights() || weights_ == nullptr) return {};
    // When the text's first byte has a major weight, the names with another first weight differ from it at once.
    const u64 candidates = text_major_.at == 0 ? range & weights_->items_by_weight[text_major_.weight] : range;
    const u64 left = bytes_left(&text_);
    Match best;
    u32 compared = kNotKept;  // the last name compared, after its trace was left
    for (u64 rest = candidates; rest != 0; rest &= rest - 1) {
      const auto item = static_cast<u32>(std::countr_zero(rest));
      const KeptNames::Entry& name = kept_->entries[item];
      if (name.length == 0 || name.length > left) continue;
      const Verdict verdict = weigh(name.bytes.data(), name.length, item);
      if (verdict == Verdict::Differs) continue;
      if (verdict == Verdict::Unknown) {
        name.trace.replay(glo_);
        compared = item;
        if (!compares_equal(name.bytes.data(), name.length)) continue;
      }
      const Match match{item, name.length, false, name.length == left, name.length};
      if (match.is_final && !wants_longest) {
        if (compared != item) name.trace.replay(glo_);
        return match;
      }
      if (match.characters > best.characters) best = match;
    }
    if (compared != static_cast<u32>(last)) kept_->entries[last].trace.replay(glo_);
    return best;
  }

  /** How the text starts with an item; no characters when it does not. */
  Match match(u32 item, bool takes_initial) {
    const bool is_answer = item == LX_ITEM_YES || item == LX_ITEM_NO;
    const KeptNames::Entry* kept = kept_ != nullptr && !is_answer ? &kept_->entries[item] : nullptr;
    if (kept != nullptr && kept->kept) {
      if (date_language_ != nullptr) {
        if (kept->initial_is_lossy) glo_->lossy = LX_LOSSY;
        if (kept->has_initial && kept->lowered_initial != initial_) return {};
      }
      kept->trace.replay(glo_);
      return match_name(item, takes_initial, kept->bytes.data(), kept->length, kept);
    }
    if (!is_answer && starts_otherwise(item)) return {};
    const Name name{text_.handle, item, glo_};
    return match_name(item, takes_initial, name.bytes(), name.length());
  }

 private:
  Match match_name(u32 item, bool takes_initial, const u8* bytes, u64 size, const KeptNames::Entry* kept = nullptr) {
    const bool is_answer = item == LX_ITEM_YES || item == LX_ITEM_NO;
    lxmcur reader;
    // Without shift bytes a name starts at its first byte, and a single-byte day or month name needs no cursor.
    const bool reads_name = is_answer || text_.single_byte == 0 || has(text_.handle, LX_HANDLE_SHIFT_SENSITIVE);
    const u64 length = size - (reads_name ? lxmcpen(bytes, kUnlimited, &reader, text_.handle, glo_) : 0);
    if (length == 0 || length > bytes_left(&text_)) return {};
    if (takes_initial && is_answer && has_initial_of(&reader)) return {item, 1, true, true};
    if (text_.single_byte == 0) return {item, prefix_characters(reader, kept), false, true};
    const bool weighs = kept_ != nullptr && knows_weights();
    const Verdict verdict = weighs ? weigh(bytes, length, kept != nullptr ? item : kNotKept) : Verdict::Unknown;
    if (verdict == Verdict::Differs) return {};
    if (verdict == Verdict::Unknown && !compares_equal(bytes, length)) return {};
    return {item, length, false, length == bytes_left(&text_)};
  }

  /** Whether the kept names' folded characters stand for lxipfx in this text: see folds_characters. */
  [[nodiscard]] bool folds() const {
    return kept_ != nullptr && kept_->folds && text_.single_byte == 0 && text_.shift_sensitive == 0 &&
           text_.handle->class_offset != 0;
  }

  /** What lxipfx gives for a name at `reader`. */
  u64 prefix_characters(lxmcur& reader, const KeptNames::Entry* kept) {
    if (kept == nullptr || !kept->is_folded || !folds())
      return lxipfx(&text_, &reader, class_table(text_.handle, glo_), glo_);
    if (!folded_text_) folded_text_.emplace(text_, encoding_.charset(), glo_);
    return folded_text_->starts_with(*kept) ? kept->characters : 0;
  }

  /** Rules most names out by their first letter, which saves converting them. */
  [[nodiscard]] bool starts_otherwise(u32 item) const {
    if (date_language_ == nullptr) return false;
    const std::optional<u32> initial = lowered_initial(*date_language_, encoding_, item);
    return initial && *initial != initial_;
  }

  static constexpr u32 kCaseBlind = LXS_NUL_TERMINATED | LXS_IGNORE_CASE | LXS_LINGUISTIC;

  static constexpr u32 kNotKept = ~u32{0};

  /** Whether the text at the cursor starts with a name of single-byte text, in lxlMatch's way. */
  bool compares_equal(const u8* name, u64 length) {
    return lxCmpStr(text_.current, name, length, length, kCaseBlind, text_.handle, glo_) == 0;
  }

  /** Whether a sort compares single-byte text by its weights; sets up what weighs the names. */
  bool knows_weights() {
    if (!weighing_known_) {
      weighing_known_ = true;
      sort_ = weighing_sort(kCaseBlind, text_.handle, collation_of(text_.handle), glo_);
      if (sort_ != nullptr) {
        charset_ = tables_of(text_.handle, glo_);
        text_major_ = first_major({text_.current, bytes_left(&text_)}, *sort_, *charset_, true);
        weights_ = kept_weights();
      }
    }
    return sort_ != nullptr;
  }

  /**
   * What lxCmpStr would give for a name and single-byte text that a sort compares by its weights, as far as the weights
   * prove it; needs knows_weights(). `item` is that of a kept name, or kNotKept. The comparison takes each byte
   * lowered, and its first difference in major weights decides; so names whose first major weight is not the text's
   * differ. Where the weights of every byte are kept: the same lowered bytes compare equal, and a difference between
   * the weights of a byte each, after bytes that each had a weight of their own, decides. Anything else is left to the
   * comparison.
   */
  Verdict weigh(const u8* name, u64 length, u32 item) const {
    // The text is compared as far as the name is long.
    const u8 text_weight = text_major_.at < length ? text_major_.weight : 0;
    const bool is_kept = item != kNotKept && weights_ != nullptr;
    const u8 name_weight =
        is_kept ? weights_->weights[item] : first_major({name, length}, *sort_, *charset_, true).weight;
    if (name_weight != text_weight) return Verdict::Differs;
    if (weights_ == nullptr) return Verdict::Unknown;
    const u8* lower = charset_->lower;
    const u8* text = text_.current;
    u64 same = 0;
    while (same < length && text[same] != 0 && lower[text[same]] == lower[name[same]]) ++same;
    if (same == length) return Verdict::Equal;
    bool in_step = true;  // each byte so far had a major weight of its own, on both sides
    for (u64 at = 0; at < length && text[at] != 0; ++at) {  // a NUL ends the text for the comparison
      const u8 ours = weights_->byte_majors[text[at]];
      const u8 theirs = weights_->byte_majors[name[at]];
      if (ours == 0 || theirs == 0) {
        in_step = false;
      } else if (in_step && ours != theirs) {
        return Verdict::Differs;
      }
    }
    return Verdict::Unknown;
  }

  /** The kept names' first major weights under the handle's sort; null where the set's own tables are not used. */
  const KeptWeights* kept_weights() {
    if (text_.handle->class_offset == 0 || is_set_by_number(text_.handle->charset)) return nullptr;
    const u32 key = u32{text_.handle->charset} | u32{sort_index(collation_of(text_.handle))} << 16;
    const auto build = [&]() -> KeptWeights* {
      auto* block = new_derived<KeptWeights>(key);
      if (block == nullptr) return nullptr;
      for (u32 item = 0; item < block->weights.size(); ++item) {
        const KeptNames::Entry& name = kept_->entries[item];
        if (!name.kept) continue;
        block->weights[item] = first_major({name.bytes.data(), name.length}, *sort_, *charset_, true).weight;
        block->items_by_weight[block->weights[item]] |= u64{1} << item;
      }
      for (u32 byte = 0; byte < block->byte_majors.size(); ++byte) {
        const u8 text = static_cast<u8>(byte);
        block->byte_majors[byte] = first_major({&text, 1}, *sort_, *charset_, true).weight;
      }
      return block;
    };
    return derived<KeptWeights>(glo_, text_.handle->date_language, key, build);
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
  const KeptNames* kept_ = nullptr;  // null when the table keeps none
  bool weighing_known_ = false;
  const lxlingobj* sort_ = nullptr;  // of weigh, null when it rules nothing out
  const lxcsobj* charset_ = nullptr;
  FirstMajor text_major_{};
  const KeptWeights* weights_ = nullptr;   // of weigh, null when there are none
  std::optional<FoldedText> folded_text_;  // made for the first name compared through it
};

Match search(Matcher&& matcher, u32 first, i32 last, bool wants_longest) {
  if (const std::optional<Match> folded = matcher.search_folded(first, last, wants_longest)) return *folded;
  if (const std::optional<Match> weighed = matcher.search_weighed(first, last, wants_longest)) return *weighed;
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
  const bool reports_offset = cursor->single_byte == 0 && (wants_longest || !match.by_initial);
  if (match.bytes != 0) {
    cursor->current += match.bytes;
    glo->consumed = reports_offset ? bytes_passed(cursor) : match.bytes;
    return match.item;
  }

  Encoding{cursor->handle, glo}.read(text::Text::with_slack_at(cursor, available, Nul::IsData), [&](auto in) {
    in.skip(match.characters);
    in.commit(cursor);
    glo->consumed = reports_offset ? bytes_passed(cursor) : in.consumed();
  });
  return match.item;
}
