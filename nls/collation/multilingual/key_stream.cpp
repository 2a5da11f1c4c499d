/*
 * Turns a string into keys on demand: when peek() runs out, refill() has read_cluster() add units
 * to a buffer from which KeyProducer makes keys. They work through state_: held counts the units
 * in the buffer, wanted asks for another cluster, and ended says that none will come. ahead_ keeps
 * one mapped character, so that one which proves not to be a mark waits for the next cluster.
 */
#include "nls/collation/multilingual/key_stream.h"

#include "lxh.h"
#include "lxu.h"
#include "src/support/bytes.h"

namespace vornik::nls {

KeyStream::KeyStream(const lxlingobj& sort, const CharacterReader& reader, u32 flags, lxcollid id)
    : sort_(sort),
      reader_(reader),
      flags_(flags),
      id_(id),
      composes_(composes_marks(sort, reader.cursor().handle, reader.area())),
      last_read_(reader.passed()) {
  // Without this the first refill() would find nothing held and report the end at once.
  state_.wanted = 1;
}

bool KeyStream::refill() {
  KeyProducer producer{sort_, state_, units_, keys_, sort_.has(MultilingualOption::ContextKeys)};
  next_key_ = 0;
  state_.key_count = 0;
  while (state_.key_count == 0) {
    if (state_.wanted != 0 && !read_cluster()) state_.ended = 1;
    const u64 held = state_.held;
    if (held == 0) return false;
    state_.wanted = 0;
    producer.produce();
    const bool stuck_at_unknown_tag = state_.held == held && state_.wanted == 0;
    // A round that uses no unit and asks for none would repeat forever, so one unit is passed as
    // unmapped.
    if (stuck_at_unknown_tag) producer.take_unmapped(1);
  }
  return true;
}

/** Reads one character into the producer's buffer, composed with its marks where the sort asks for that. */
bool KeyStream::read_cluster() {
  if (!look_ahead()) return false;
  last_read_ = reader_.passed();
  u16* cluster = units_ + state_.held;
  const u32 base_units = take_ahead(cluster);
  u32 units = base_units;
  while (composes_ && units < kMaxCluster && mark_is_ahead()) units += take_ahead(cluster + units);
  // A character with no marks after it keeps its units as mapped and skips compose().
  state_.held += units == base_units ? units : compose(cluster, units);
  return true;
}

/** Finds the next character that its mapping does not delete. */
bool KeyStream::look_ahead() {
  while (ahead_count_ == 0 && !reader_.ended()) {
    ahead_count_ = current_units(reader_, flags_, id_, ahead_);
    if (ahead_count_ == 0) reader_.advance();
  }
  return ahead_count_ != 0;
}

bool KeyStream::mark_is_ahead() {
  constexpr u16 kFirstCombiningMark = 0x300;
  return look_ahead() && ahead_[0] >= kFirstCombiningMark && is_mark_key(first_key_alone(sort_, ahead_[0]));
}

u32 KeyStream::take_ahead(u16* out) {
  const u32 units = ahead_count_;
  std::copy_n(ahead_, units, out);
  ahead_count_ = 0;
  reader_.advance();
  return units;
}

u32 KeyStream::compose(u16* cluster, u32 units) const {
  const lxcsobj* unicode = lxhci2h(LXCS_ID_AL16UTF16, reader_.area());
  if (unicode == nullptr) return units;
  u8 text[sizeof units_];
  u8 composed[sizeof units_];
  for (u32 at = 0; at < units; ++at) store_big_endian<u16>(text + at * sizeof(u16), cluster[at]);
  const u32 count = lxcsCompose(unicode, composed, text, units * sizeof(u16), reader_.area()) / sizeof(u16);
  // Only a shorter result replaces the cluster; otherwise its units stay as they were read.
  if (count >= units) return units;
  for (u32 at = 0; at < count; ++at) cluster[at] = load_big_endian<u16>(composed + at * sizeof(u16));
  return count;
}

}  // namespace vornik::nls
