#include "nls/collation/uca/neighbours.h"

#include <algorithm>
#include <array>
#include <bitset>

#include "nls/collation/uca/input.h"
#include "nls/collation/uca/tables.h"
#include "nls/collation/unicode/normalise.h"

namespace vornik::nls::uca {
namespace {

using unicode::CombiningClasses;

constexpr u32 kLongestComposedSegment = 20;

constexpr u16 kVoicedSoundMark = 0x3099;
constexpr u16 kSemiVoicedSoundMark = 0x309A;
constexpr u16 kHiraganaIterationMark = 0x309D;  // each is followed in Unicode by its voiced form
constexpr u16 kKatakanaIterationMark = 0x30FD;

bool composes(const lxucactx& ctx, const u16* first, const u16* end) {
  u16 composed[kLongestComposedSegment];
  const auto units = std::min<u32>(static_cast<u32>(end - first), kLongestComposedSegment);
  return unicode::compose(unicode_data(ctx), {first, units}, composed) < units;
}

/** A contraction, and where in the text the units lie that it takes from beyond other marks. */
struct Match {
  const UcaContraction* entry;
  u32 adjacent_units;
  std::array<u16, kLongestContraction> places;  // of the entry's units from `adjacent_units` on
};

/** Where the marks of text[at, end) start that no earlier one of their class blocks. */
class UnblockedMarks {
 public:
  UnblockedMarks(CombiningClasses& classes, const u16* text, u32 at, u32 end) {
    std::bitset<kClasses> seen;
    while (at < end) {
      const u32 mark = utf16::character_at(text, at, end);
      if (const u8 mark_class = classes(mark); !seen[mark_class]) {
        seen[mark_class] = true;
        starts_[count_++] = static_cast<u16>(at);
      }
      at += utf16::units_of(mark);
    }
  }

  [[nodiscard]] std::span<const u16> starts() const { return {starts_.data(), count_}; }

 private:
  static constexpr u32 kClasses = 256;
  std::array<u16, kClasses> starts_;
  u32 count_ = 0;
};

/** Tries the list with the matched text followed by the first of `marks`, then by the first two, and so on. */
Match extend(const Match& adjacent, const UcaContraction* list, std::span<const u16> text, std::span<const u16> marks) {
  Match match = adjacent;
  std::array<u16, kLongestContraction> trial{};
  u32 length = adjacent.adjacent_units;
  std::copy_n(text.begin(), length, trial.begin());
  for (const u16 start : marks) {
    const u32 units = utf16::units_of(utf16::character_at(text.data(), start, static_cast<u32>(text.size())));
    if (length + units > kLongestContraction) break;
    for (u32 place = start; place < start + units; ++place, ++length) {
      trial[length] = text[place];
      match.places[length] = static_cast<u16>(place);
    }
    const UcaContraction* entry = match_contraction(list, {trial.data(), length});
    if (entry == nullptr || entry->length <= adjacent.adjacent_units) break;
    match.entry = entry;
  }
  return match;
}

/** The longest contraction at the context's position that does not tear a letter from its accent. */
Match find_contraction(const lxucactx& ctx, const UcaContraction* list) {
  const std::span<const u16> text = available_text(ctx);
  for (u32 limit = ctx.available;;) {
    const UcaContraction* entry = match_contraction(list, text.first(limit));
    if (entry == nullptr) return {};
    const Match adjacent{entry, entry->length, {}};
    if (entry->length == text.size() || text[entry->length] < unicode::kFirstMark) return adjacent;

    CombiningClasses classes{unicode_data(ctx)};
    const u32 marks_end = classes.next_starter(text.data(), entry->length, ctx.available);
    if (marks_end == entry->length) return adjacent;
    const UnblockedMarks marks{classes, text.data(), entry->length, marks_end};
    for (std::span<const u16> rest = marks.starts(); !rest.empty(); rest = rest.subspan(1)) {
      if (const Match longer = extend(adjacent, list, text, rest); longer.entry != entry) return longer;
    }

    const u32 last = utf16::character_before(text.data(), entry->length);
    limit = entry->length - utf16::units_of(last);
    if (limit == 0 || classes(last) != 0 || !composes(ctx, &text[limit], text.data() + marks_end)) return adjacent;
  }
}

/** Takes the units that a match found beyond other marks out of the text. */
void remove_distant_units(lxucactx& ctx, const Match& match) {
  end_look_ahead(ctx, match.places[match.entry->length - 1] + 1U);
  for (u32 index = match.entry->length; index > match.adjacent_units; --index) {
    u16* unit = ctx.unit + match.places[index - 1];
    std::copy(unit + 1, ctx.unit + ctx.available, unit);
    --ctx.available;
  }
}

/** The letter before the current character; 0 when there is none. */
struct Predecessor {
  u16 letter = 0;
  u16 sound_mark = 0;  // which the letter was put together with
};

Predecessor predecessor(const lxucactx& ctx) {
  if (history_units(ctx) == 0) return {};
  const u16 before = ctx.unit[-1];
  if (before != kVoicedSoundMark && before != kSemiVoicedSoundMark) return {before};
  u16 composed[2];
  if (history_units(ctx) < 2 || unicode::compose(unicode_data(ctx), {ctx.unit - 2, 2}, composed) != 1) return {};
  return {composed[0], before};
}

Elements elements_after(const lxlingobj& sort, u32 value, u16 letter, u16 character) {
  const UcaContext* list = contexts_at(sort, value);
  const UcaContext* entry = find_entry(
      list, [&](const UcaContext& e) { return e.length == 2 && e.context[0] == letter && e.context[1] == character; });
  if (entry == nullptr) {
    entry = find_entry(list, [&](const UcaContext& e) { return e.length == 1 && e.context[0] == character; });
  }
  return entry == nullptr ? Elements{} : Elements{entry->elements, entry->count};
}

}  // namespace

Reading read_contraction(lxucactx& ctx, u32 value, u32 character_units) {
  ctx.trie_value = value;
  look_ahead(ctx, kLongestContraction);
  ctx.trie_value = 0;
  const Match match = find_contraction(ctx, contractions_at(*ctx.sort, value));
  if (match.entry == nullptr) return {{}, character_units, ctx.unit[0]};
  if (match.entry->length > match.adjacent_units) remove_distant_units(ctx, match);
  return {{match.entry->elements, match.entry->count}, match.adjacent_units, ctx.unit[0]};
}

Reading read_in_context(lxucactx& ctx, u32 value, u32 character_units) {
  u16 character = ctx.unit[0];
  const Predecessor before = predecessor(ctx);
  Reading reading{{}, character_units, before.letter};
  if (character == kHiraganaIterationMark || character == kKatakanaIterationMark) {
    look_ahead(ctx, 2);
    if (ctx.available >= 2 && ctx.unit[1] == kVoicedSoundMark) {
      value = trie_of(*ctx.sort)[++character];
      reading.units = 2;
    }
  }
  reading.elements = tag_of(value) == SortTag::Context ? elements_after(*ctx.sort, value, before.letter, character)
                                                       : listed_elements(*ctx.sort, value, ctx.own_elements);
  if (before.sound_mark != 0) {
    // What is repeated has the sound mark too: it takes the character's place and is weighed next.
    end_look_ahead(ctx, reading.units);
    ctx.unit[--reading.units] = before.sound_mark;
  }
  return reading;
}

}  // namespace vornik::nls::uca

using namespace vornik::nls;
using namespace vornik::nls::uca;

extern "C" u32 lxucaIsComposible(const lxucactx* ctx) {
  const u32 history = history_units(*ctx);
  if (history == 0 || (history == 1 && utf16::is_low(ctx->unit[-1]))) return 0;
  const u16* first = ctx->unit - utf16::units_of(utf16::character_before(ctx->decomposed, history));
  const u32 starter = CombiningClasses{unicode_data(*ctx)}.last_starter(ctx->unit, ctx->available);
  return composes(*ctx, first, ctx->unit + (starter == 0 ? ctx->available : starter)) ? 1 : 0;
}
