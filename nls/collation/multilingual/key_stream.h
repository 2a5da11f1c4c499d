// A string as the sequence of its multilingual keys.
#pragma once

#include "nls/collation/characters.h"
#include "nls/collation/multilingual/keys.h"

namespace vornik::nls {

/** Reads no further than the keys that are asked for need. */
class KeyStream {
 public:
  KeyStream(const lxlingobj& sort, const CharacterReader& reader, u32 flags, lxcollid id);
  KeyStream(const KeyStream&) = delete;
  KeyStream& operator=(const KeyStream&) = delete;

  /** The current key; 0 at the end of the string. */
  u32 peek() {
    for (; next_key_ < state_.key_count || refill(); ++next_key_) {
      if (keys_[next_key_] != 0) return keys_[next_key_];
    }
    return 0;
  }

  void pop() { ++next_key_; }

  bool composes() const { return composes_; }
  bool has_pending() const { return next_key_ < state_.key_count || state_.held != 0; }
  bool all_read() const { return reader_.ended(); }
  u64 bytes_read() const { return reader_.passed(); }
  u64 bytes_before_last_read() const { return last_read_; }

 private:
  // A run of marks that outgrows a cluster goes on in the next.
  static constexpr size_t kMaxCluster = 24;
  static constexpr size_t kMaxLookahead = sizeof(KeyContraction::text) / sizeof(u16);

  bool refill();
  bool read_cluster();
  bool look_ahead();
  bool mark_is_ahead();
  u32 take_ahead(u16* out);
  u32 compose(u16* cluster, u32 units) const;

  const lxlingobj& sort_;
  CharacterReader reader_;
  u32 flags_;
  lxcollid id_;
  bool composes_;
  lxucstate state_{};
  u64 next_key_ = 0;
  u64 last_read_;
  u32 ahead_count_ = 0;
  u16 ahead_[kMaxCharacterUnits];  // the reader's current character, once it has been looked at
  u16 units_[kMaxLookahead + kMaxCluster + kMaxCharacterUnits];
  u32 keys_[kKeyRoom];
};

}  // namespace vornik::nls
