// The indexes that tagged values carry are checked where they are followed: one that leads nowhere finds nothing.

#include "nls/collation/multilingual/keys.h"

#include <algorithm>
#include <cstring>

#include "lxu.h"
#include "nls/collation/unicode/hangul.h"
#include "nls/collation/unicode/utf16.h"
#include "nls/collation/unicode_sets.h"
#include "src/support/bytes.h"

namespace vornik::nls {
namespace {

// A key with just a tertiary weight, so neither is_base_key nor is_mark_key holds for it.
constexpr u32 kNulKey = 1;
constexpr u32 kUnmappedKey = 0xFFFF0000;
constexpr u32 kLowestWeights = 0x0101;
// In bytes. A unit takes two, so the history holds at most 23 units, which is 46 bytes.
constexpr u64 kMaxHistory = 47;

// The strict comparison leaves a slot for the zero that closes the list.
static_assert(2 * kMaxExpansionKeys < kKeyRoom, "a pre-vowel and its consonant are keyed together");

constexpr u32 bare_primary(u16 unit) { return u32{unit} << 16; }

constexpr bool is_thai_or_lao(u16 unit) { return unit >> 8 == 0x0E; }

// Clearing bit 0x80 folds the Lao vowels onto the Thai ones: 0x0EC1 becomes 0x0E41, which is in
// the range.
constexpr bool is_pre_vowel(u16 unit) {
  const u16 as_thai = unit & ~0x80;
  return as_thai >= 0x0E40 && as_thai <= 0x0E44;
}

/** A quick test that all jamo pass, and many other units too. */
constexpr bool may_be_jamo(u16 unit) { return (unit & hangul::kFirstLeading) != 0; }

/** Appends keys to a list that it keeps closed by a zero. */
class KeyList {
 public:
  // Holds a reference to the caller's count, so a list made over keys that are already counted
  // goes on after them.
  KeyList(u32* keys, u64& count) : keys_(keys), count_(count) {}

  void add(u32 key) {
    keys_[count_++] = key;
    keys_[count_] = 0;
  }

  // Unknown units share their first key and are told apart by the second: 0x1234 gives 0xFFFF0000,
  // then 0x12340000.
  void add_unmapped(u16 unit) {
    add(kUnmappedKey);
    add(bare_primary(unit));
  }

  /** Adds what a table value other than 0 stands for. When it takes more to tell, returns why and adds nothing. */
  u64 add_value(const lxlingobj& sort, u32 value) {
    if (value < kFirstTaggedKey) {
      add(value);
    } else if (value >= kFirstImplicitKey) {
      // One value yields two base keys, one from each part, both with secondary 1 and tertiary 1.
      add(bare_primary(primary_of(value)) + kLowestWeights);
      add(bare_primary(index_of(value)) + kLowestWeights);
    } else if (tag_of(value) == SortTag::Expansion && sort.has(MultilingualOption::Expansions)) {
      add_expansion(sort, index_of(value));
    } else {
      return meaning_of(sort, tag_of(value));
    }
    return LX_KEYS_READY;
  }

  // A value of 0 means that the table has no key for the unit. The jamo test is a coarse one, so a
  // unit that passes it without being a jamo is sorted out later, in KeyProducer::jamo.
  u64 add_unit(const lxlingobj& sort, u16 unit, u32 value) {
    if (value != 0) return add_value(sort, value);
    if (sort.has(MultilingualOption::ComposeJamo) && may_be_jamo(unit)) return LX_KEYS_JAMO;
    unit == 0 ? add(kNulKey) : add_unmapped(unit);
    return LX_KEYS_READY;
  }

 private:
  static u64 meaning_of(const lxlingobj& sort, SortTag tag) {
    switch (tag) {
      case SortTag::Contraction:
        return sort.has(MultilingualOption::Contractions) ? LX_KEYS_CONTRACTION : LX_KEYS_DISABLED_TAG;
      case SortTag::Context: return sort.has(MultilingualOption::ContextKeys) ? LX_KEYS_CONTEXT : LX_KEYS_DISABLED_TAG;
      // An expansion gets here just when the sort lacks the option, since add_value has handled
      // the other case.
      case SortTag::Expansion: return LX_KEYS_DISABLED_TAG;
      case SortTag::HighSurrogate: return LX_KEYS_SURROGATE;
      default: return LX_KEYS_UNKNOWN_TAG;
    }
  }

  void add_expansion(const lxlingobj& sort, size_t head) {
    // Closes the list first: an expansion that leads nowhere or is empty then adds no key, and the
    // raw table value that look_up put in this slot does not stay behind as one.
    keys_[count_] = 0;
    const std::span words = sort.entries<u32>(SortTable::KeyExpansions);
    if (head >= words.size()) return;
    // The head word gives the count and the keys follow it. A head at 5 in a table of 8 words can
    // have at most 8 - 5 - 1 = 2 keys, whatever its count says.
    const size_t count = std::min<size_t>({index_of(words[head]), words.size() - head - 1, kMaxExpansionKeys});
    // The words are added as they stand, not looked up again, so an expansion cannot lead to
    // another.
    for (const u32 key : words.subspan(head + 1, count)) add(key);
  }

  u32* keys_;
  u64& count_;
};

u32 table_value(const lxlingobj& sort, u16 unit) { return (*sort.start<UnitTrie>(SortTable::Keys))[unit]; }

/** The entries of a table from the one that a unit's value points to; none when the value has another tag. */
template <class Entry>
std::span<const Entry> entries_of(const lxlingobj& sort, u16 unit, SortTag tag, SortTable table) {
  const u32 value = table_value(sort, unit);
  const std::span entries = sort.entries<Entry>(table);
  // The index is clamped because subspan must not start beyond the end: of 10 entries, index 7
  // gives the last 3 and index 12 gives none. The result runs to the end of the table, so the
  // caller has to find where its own group stops.
  return entries.subspan(tag_of(value) == tag ? std::min<size_t>(index_of(value), entries.size()) : entries.size());
}

std::span<const KeyContraction> contractions_of(const lxlingobj& sort, u16 unit) {
  return entries_of<KeyContraction>(sort, unit, SortTag::Contraction, SortTable::KeyContractions);
}

// The length is in bytes. It is cut to the size of the array, and an odd byte at the end is
// dropped.
u64 units_of(const KeyContraction& entry) { return std::min<u64>(entry.length, sizeof entry.text) / sizeof(u16); }

bool begins_with(std::span<const u16> text, const KeyContraction& entry) {
  const u64 units = units_of(entry);
  // An entry without text must not match, or it would be taken as a contraction of no units and
  // the buffer would not advance.
  if (units == 0 || units > text.size()) return false;
  for (u64 at = 0; at < units; ++at) {
    if (text[at] != load_big_endian<u16>(entry.text + at * sizeof(u16))) return false;
  }
  return true;
}

/** The table value of a surrogate pair whose high half has this tag; 0 when there is none. */
u32 supplementary_value(const lxlingobj& sort, u32 tag, u16 high, u16 low) {
  // The table opens with a word per plane, the byte offset of that plane's values or 0 for none.
  // An offset of 64 is word 16; with a tag index of 1024 and a low half of 0xDC05 the value is
  // word 16 + 1024 + 5 = 1045.
  const std::span words = sort.entries<u32>(SortTable::SupplementaryKeys);
  const u32 plane = utf16::code_point(high, low) >> 16;
  if (words.size() < kSupplementaryPlanes || words[plane - 1] == 0) return 0;
  const size_t index = words[plane - 1] / sizeof(u32) + index_of(tag) + (low & 0x3FF);
  return index < words.size() ? words[index] : 0;
}

u64 look_up(const lxlingobj& sort, u16 unit, u32* keys, u64& count) {
  count = 0;
  KeyList list{keys, count};
  const bool is_latin1 = unit <= 0xFF && sort.has(MultilingualOption::Latin1Keys);
  const Latin1Key entry =
      is_latin1 ? sort.start<Latin1Key>(SortTable::Latin1Keys)[unit] : Latin1Key{table_value(sort, unit), 0};
  // The raw value stays here when the code is not LX_KEYS_READY; produce hands it to supplementary
  // as the tag of the high half.
  keys[0] = entry.first;
  keys[1] = 0;
  // Tested before any key is added, because pre_vowel may have to put the consonant's keys first.
  if (is_pre_vowel(unit) && sort.has(MultilingualOption::PreVowels)) return LX_KEYS_PRE_VOWEL;
  const u64 code = list.add_unit(sort, unit, entry.first);
  // A second key goes with a plain first one; a first value that is 0 or tagged has already been
  // turned into its own keys, or into a code.
  if (entry.second != 0 && entry.first != 0 && entry.first < kFirstTaggedKey) list.add(entry.second);
  return code;
}

}  // namespace

bool composes_marks(const lxlingobj& sort, const lxhnd* handle, lxglo* area) {
  return sort.composes == 1 && has_unicode_text(handle, area);
}

// Surrogates are ruled out before the lookup, as even one that could be keyed depends on its other
// half. A result of 0 does not mean that `keys` was left untouched.
u64 keys_alone(const lxlingobj& sort, u16 unit, u32* keys) {
  u64 count = 0;
  return !utf16::is_surrogate(unit) && look_up(sort, unit, keys, count) == LX_KEYS_READY ? count : 0;
}

std::span<const KeyContraction> contraction_chain(const lxlingobj& sort, u16 unit) {
  const std::span entries = contractions_of(sort, unit);
  size_t length = 0;
  // The increment counts an entry before its `more` is tested, so the last one is included: `more`
  // of 1, 1, 0 gives a length of 3.
  while (length < entries.size() && entries[length++].more != 0) {
  }
  return entries.first(length);
}

u32 first_key_alone(const lxlingobj& sort, u16 unit) {
  u32 keys[kKeyRoom];
  return keys_alone(sort, unit, keys) != 0 ? keys[0] : 0;
}

u64 KeyProducer::produce() {
  state_.key_count = 0;
  if (state_.held == 0) return LX_KEYS_READY;
  switch (look_up(sort_, units_[0], keys_, state_.key_count)) {
    case LX_KEYS_READY:
      // Comes before consume, which moves the next unit into units_[0].
      remember(units_[0], keys_[0]);
      consume(1);
      return LX_KEYS_READY;
    case LX_KEYS_CONTRACTION: return contraction();
    case LX_KEYS_CONTEXT: return context_key();
    case LX_KEYS_PRE_VOWEL: return pre_vowel();
    case LX_KEYS_SURROGATE: return supplementary(keys_[0]);
    case LX_KEYS_JAMO: return jamo();
    default: keys_[0] = 0; return LX_KEYS_READY;
  }
}

void KeyProducer::take_unmapped(u64 units) {
  KeyList list{keys_, state_.key_count};
  for (const u16 unit : std::span{units_, units}) list.add_unmapped(unit);
  state_.history_length = 0;
  consume(units);
}

// Starts from the fallback, one unit with its bare primary. The first entry that matches wins, so
// longer contractions must stand before shorter ones in the table. `more` is tested after the
// match, so that the last entry is tried too.
u64 KeyProducer::take_contraction() {
  u64 units = 1;
  keys_[0] = bare_primary(units_[0]);
  keys_[1] = 0;
  for (const KeyContraction& entry : contractions_of(sort_, units_[0])) {
    if (begins_with({units_, state_.held}, entry)) {
      keys_[0] = entry.key;
      units = units_of(entry);
      break;
    }
    if (entry.more == 0) break;
  }
  ++state_.key_count;
  consume(units);
  return units;
}

u64 KeyProducer::contraction() {
  const std::span chain = contractions_of(sort_, units_[0]);
  // The front entry is the longest, so its length is enough to decide among all of them. With 2
  // units held and a front entry of 3, one more is asked for, unless the text has ended.
  if (!chain.empty() && must_wait_for(units_of(chain.front()))) return LX_KEYS_CONTRACTION;
  restart_history(units_[0]);
  // A true contraction clears the history, so that no later context sees just its first unit.
  if (take_contraction() > 1) state_.history_length = 0;
  return LX_KEYS_READY;
}

// Matches the start of the history, a letter and the marks after it, padded with zeros. The code
// it returns does not mean waiting, as it does in contraction: the key is made and the unit
// consumed.
u64 KeyProducer::context_key() {
  u8 context[sizeof(KeyContext::context)] = {};
  std::memcpy(context, state_.history, std::min<u64>(state_.history_length, sizeof context));
  u8 character[sizeof(u16)];
  store_big_endian<u16>(character, units_[0]);
  if (lxucCsKey(&sort_, context, character, keys_) != 0) keys_[0] = bare_primary(units_[0]);
  state_.key_count = 1;
  remember(units_[0], keys_[0]);
  consume(1);
  return LX_KEYS_CONTEXT;
}

// Thai and Lao write these vowels before the consonant that they follow in sorting, so 0x0E40
// 0x0E01 gives the keys of 0x0E01 and then those of 0x0E40.
u64 KeyProducer::pre_vowel() {
  if (must_wait_for(2)) return LX_KEYS_PRE_VOWEL;
  KeyList list{keys_, state_.key_count};
  const auto add_alone = [&](u16 unit) {
    return list.add_unit(sort_, unit, table_value(sort_, unit)) == LX_KEYS_READY;
  };
  const u16 vowel = units_[0];
  const bool has_next = state_.held > 1;
  const u16 next = has_next ? units_[1] : 0;

  // A unit that needs its own neighbours is left for the next call.
  const bool swapped = is_thai_or_lao(next) && add_alone(next);
  if (!add_alone(vowel)) list.add_unmapped(vowel);
  const u64 vowel_end = state_.key_count;
  // A next unit from another script keeps its place after the vowel. `has_next` is needed because
  // the 0 that stands for no unit would be keyed as a NUL.
  const bool followed = has_next && !is_thai_or_lao(next) && add_alone(next);

  if (followed) {
    // The key at vowel_end is the first of the next unit, and tells whether that is a mark or
    // starts a new history.
    remember(next, keys_[vowel_end]);
  } else if (has_next) {
    restart_history(vowel);
  } else {
    append_to_history(vowel);
  }
  consume(swapped || followed ? 2 : 1);
  return LX_KEYS_READY;
}

u64 KeyProducer::supplementary(u32 tag) {
  if (must_wait_for(2)) return LX_KEYS_SURROGATE;
  const bool is_pair = utf16::starts_with_pair(units_, state_.held);
  const u32 value = is_pair ? supplementary_value(sort_, tag, units_[0], units_[1]) : 0;
  if (value == 0) {
    // Half a pair gives two keys, a whole pair without a value four.
    take_unmapped(is_pair ? 2 : 1);
    return LX_KEYS_READY;
  }
  if (KeyList{keys_, state_.key_count}.add_value(sort_, value) != LX_KEYS_READY) {
    keys_[0] = value;
    return LX_KEYS_DISABLED_TAG;
  }
  // Of the characters with keys only an ideograph ends the history: another may be a mark of the letter before it.
  if (value >= kFirstImplicitKey) state_.history_length = 0;
  consume(2);
  return LX_KEYS_READY;
}

// Adds keys just for a unit that does not combine with the next. Otherwise it composes the jamo in
// the buffer and leaves the result to be keyed by the next call; the code is the same in each
// case.
u64 KeyProducer::jamo() {
  if (must_wait_for(hangul::kMostJamo)) return LX_KEYS_JAMO;
  if (state_.held == 1 || hangul::combine(units_[0], units_[1]) == 0) {
    take_unmapped(1);
    return LX_KEYS_JAMO;
  }
  u32 composed = 0;
  u32 taken = 0;
  u32 stop = 0;
  lxujmc(units_, &composed, units_, &stop, &taken, static_cast<u32>(state_.held));
  // Moves the composed units up against the rest of the text, so that consume can drop the gap
  // before them. With 3 taken and 1 composed, the syllable goes to index 2 and 2 units are
  // dropped.
  std::copy_backward(units_, units_ + composed, units_ + taken);
  consume(taken - composed);
  return LX_KEYS_JAMO;
}

// Once the text has ended nothing waits, and what is held is keyed as it is.
bool KeyProducer::must_wait_for(u64 units) {
  if (state_.held >= units || state_.ended != 0) return false;
  state_.wanted = units - state_.held;
  state_.pending = state_.held;
  return true;
}

// `units` must not exceed `held`, which is unsigned. The buffer needs room for a zero after the
// units held.
void KeyProducer::consume(u64 units) {
  state_.held -= units;
  std::memmove(units_, units_ + units, state_.held * sizeof(u16));
  units_[state_.held] = 0;
  state_.wanted = state_.held == 0 ? 1 : 0;
  if (state_.held == 0) state_.pending = 0;
}

void KeyProducer::remember(u16 unit, u32 key) { is_mark_key(key) ? append_to_history(unit) : restart_history(unit); }

void KeyProducer::restart_history(u16 unit) {
  state_.history_length = 0;
  append_to_history(unit);
}

void KeyProducer::append_to_history(u16 unit) {
  if (!keeps_history_) return;
  // When 46 bytes are stored, another unit would make 48, so the history begins again with that
  // unit.
  if (state_.history_length + sizeof unit > kMaxHistory) state_.history_length = 0;
  store_big_endian<u16>(state_.history + state_.history_length, unit);
  state_.history_length += sizeof unit;
}

}  // namespace vornik::nls

using namespace vornik;
using namespace vornik::nls;

extern "C" u64 lxucUC2key(const lxlingobj* sort, const u16* unit, u32* keys, u64* count) {
  return look_up(*sort, *unit, keys, *count);
}

extern "C" u64 lxucGetKeys(const lxlingobj* sort, lxucstate* state, u16* units, u32* keys, const lxhnd* hnd,
                           lxglo* glo) {
  // Without either use of it the history is not written at all.
  const bool keeps_history = sort->has(MultilingualOption::ContextKeys) || composes_marks(*sort, hnd, glo);
  return KeyProducer{*sort, *state, units, keys, keeps_history}.produce();
}

// Keys a contraction from what is held, without waiting for more, and leaves the history alone.
extern "C" void lxucConKey(const lxlingobj* sort, lxucstate* state, u32* keys, u16* units, u64* consumed) {
  *consumed = 0;
  if (state == nullptr || state->held == 0) return;
  *consumed = KeyProducer{*sort, *state, units, keys, false}.take_contraction();
  state->pending = 0;
}

extern "C" u64 lxucCsKey(const lxlingobj* sort, u8* context, const u8* character, u32* keys) {
  const u16 unit = load_big_endian<u16>(character);
  std::span group = entries_of<KeyContext>(*sort, unit, SortTag::Context, SortTable::KeyContexts);
  // The first entry must be for this unit; a result of 1 tells the caller that `keys` was not
  // written.
  if (group.empty() || load_big_endian<u16>(group.front().character) != unit) return 1;
  // `span` counts the entries after the first, so a group of 3 has a span of 2.
  group = group.first(std::min<size_t>(group.front().span + 1, group.size()));

  const auto context_of = [](const KeyContext& entry) { return load_big_endian<u32>(entry.context); };
  const u32 wanted = load_big_endian<u32>(context);
  // The search needs the group in ascending order of context, read as a big-endian number.
  const auto found = std::ranges::lower_bound(group, wanted, {}, context_of);
  if (found != group.end() && context_of(*found) == wanted) {
    keys[0] = found->key;
  } else {
    // The caller's context is cleared to show that it was not found. The default is the entry with
    // context 0, which the order puts first; without one the unit gets its bare primary.
    store<u32>(context, 0);
    keys[0] = context_of(group.front()) == 0 ? group.front().key : bare_primary(unit);
  }
  keys[1] = 0;
  return 0;
}
