// The source and the destination of a conversion. Both count down, so that a size of all ones is safe.
#pragma once

#include <algorithm>
#include <cstring>

#include "lx.h"

namespace vornik::nls {

inline constexpr u64 kUnbounded = ~u64{0};

/** A caller's optional count. */
template <class Count>
u64 bound_of(const Count* count) {
  return count != nullptr ? *count : kUnbounded;
}

template <class Count>
void report_count(Count* count, u64 value) {
  if (count != nullptr) *count = static_cast<Count>(value);
}

class Input {
 public:
  Input(const void* bytes, u64 size, u64 character_budget = kUnbounded)
      : start_(static_cast<const u8*>(bytes)), size_(size), budget_(character_budget) {}

  const u8* at() const { return start_ + taken_; }
  u64 left() const { return size_ - taken_; }
  u64 taken() const { return taken_; }
  u64 characters() const { return characters_; }
  u64 allowance() const { return budget_ - characters_; }

  /** Whether the caller wanted more converted than was. */
  bool is_unfinished() const { return left() > 0 && allowance() > 0; }

  void take(u64 bytes, u64 characters = 0) {
    taken_ += bytes;
    characters_ += characters;
  }

  /** Leaves only the next `bytes` to be read. */
  void shorten(u64 bytes) { size_ = taken_ + bytes; }

  /** Of a text in two-byte characters. */
  void drop_odd_byte() { size_ -= left() % 2; }

 private:
  const u8* start_;
  u64 size_;
  u64 budget_;
  u64 taken_ = 0;
  u64 characters_ = 0;
};

/** What becomes of a character that does not fit. */
enum class Overflow : u8 {
  Stop,   // it stays in the source
  Split,  // its first bytes fill the room, and the rest waits in the area
  Lose,   // it is consumed and not written
};

/** What a writer did with a character. */
enum class Fit : u8 { Written, Refused, Overflowed };

class Output {
 public:
  Output(void* bytes, u64 room, u64 character_budget = kUnbounded)
      : start_(static_cast<u8*>(bytes)), size_(room), budget_(character_budget) {}

  /** An output that keeps nothing and only measures. */
  static Output counting() {
    Output output(nullptr, kUnbounded);
    output.counts_ = true;
    return output;
  }

  bool is_counting() const { return counts_; }
  u8* at() const { return start_ + written_; }
  u64 room() const { return size_ - written_; }
  u64 written() const { return written_; }
  u64 characters() const { return characters_; }
  u64 allowance() const { return budget_ - characters_; }

  /** Accounts for what was stored at at(). */
  void advance(u64 bytes, u64 characters = 0) {
    written_ += bytes;
    characters_ += characters;
  }

  /** The few bytes of a character or a sequence, which must fit. */
  void write(const u8* bytes, u32 length, u32 characters = 0) {
    if (!counts_) {
      u8* out = at();
      for (u32 index = 0; index < length; ++index) out[index] = bytes[index];
    }
    advance(length, characters);
  }

  bool write_if_fits(const u8* bytes, u32 length, u32 characters = 0) {
    if (length > room()) return false;
    write(bytes, length, characters);
    return true;
  }

  Overflow overflow() const { return overflow_; }
  void on_overflow(Overflow overflow, lxglo* area) {
    overflow_ = overflow;
    area_ = area;
  }

  /** Writes what fits of the first `most` bytes and leaves the others in the area. False when those are too many. */
  bool split(const u8* bytes, u32 length, u32 most) {
    const u32 head = static_cast<u32>(std::min<u64>(most, room()));
    if (length - head > LX_PENDING_MAX) return false;
    write(bytes, head);
    std::memmove(area_->pending_output, bytes + head, length - head);
    area_->pending_output_count = static_cast<u8>(length - head);
    return true;
  }

  /** Deals with a character that does not fit as a whole. */
  Fit spill(const u8* bytes, u32 length, u32 most) {
    if (overflow_ == Overflow::Lose || (overflow_ == Overflow::Split && split(bytes, length, most))) {
      return Fit::Overflowed;
    }
    return Fit::Refused;
  }

  /** Whether a replacement stands in the output for something else. */
  bool lossy = false;

 private:
  bool counts_ = false;
  Overflow overflow_ = Overflow::Stop;
  u8* start_;
  u64 size_;
  u64 budget_;
  u64 written_ = 0;
  u64 characters_ = 0;
  lxglo* area_ = nullptr;
};

/** How every conversion begins. */
inline void clear_verdict(lxglo* glo) {
  glo->status = LX_STATUS_OK;
  glo->lossy = 0;
}

inline void report_loss(const Output& output, lxglo* glo) {
  if (output.lossy) glo->lossy = LX_LOSSY;
}

}  // namespace vornik::nls
