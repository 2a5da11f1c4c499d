// Any bytes, flags and rooms: nothing is read or written outside the buffers, which end at unmapped pages.

#include <random>

#include "tests/nls/text/texts.h"
#include "tests/support/guarded_buffer.h"

namespace vornik::test {
namespace {

// Draws each round's text, room and flags from a generator with a fixed seed, so a failing round
// comes up again when the same build is rerun. run() sets the fields that the other private
// methods share. The handle and area belong to the Locale, which must outlive this object.
class Exerciser {
 public:
  explicit Exerciser(Locale& locale)
      : handle_{locale.handle()},
        area_{locale.area()},
        sample_{locale.encode(std::string{kSample} + " ß iæ\u0301\u1100\u1161 xiv-12,3 ⅻ may"s)} {}

  /** Runs every operation on a damaged piece of the sample. */
  void run() {
    // The piece has 0 to 15 bytes and may begin or end inside a character.
    std::string text = sample_.substr(pick(sample_.size()), pick(16));
    for (char& byte : text) {
      // About one byte in eight is changed, half of them to an entry of the short list and half to
      // any value. The list is indexed as an array, so its leading NUL does not cut it short.
      if (pick(8) == 0) byte = pick(2) == 0 ? "\0\x0E\x0F\x30\xD8\xDC\xED\xF0"[pick(8)] : static_cast<char>(pick(256));
    }
    src_ = source_.place(text);
    length_ = text.size();
    room_ = pick(20);
    dst_ = destination_.room(room_);
    // A cursor of unknown length relies on the lengths that the call gives.
    knows_ends_ = pick(2) == 0;
    // Combining two draws with AND leaves each bit set one time in four. The other form sets one
    // low bit beside any mix of bits 28 and 29: draws of 3 and 5 give 0x30000020.
    flags_ = pick(2) == 0 ? random_() & random_() & ~LXS_UNCHECKED : (pick(4) << 28) | (1U << pick(16));
    run_buffer_operations();
    run_cursor_operations();
    // The padding leaves a whole, aligned terminator at the end. With two-byte units, 5 bytes of
    // text get 2 + 1 zeros, making 8 bytes whose last unit is zero.
    run_unbounded_operations(text + "\0\0\0"s.substr(0, unit() + text.size() % unit()));
  }

 private:
  // Gives 0 to limit - 1; a limit of zero would divide by zero.
  u32 pick(size_t limit) { return random_() % limit; }
  u32 unit() const { return nls::terminator_size(handle_); }

  lxmcur* in() {
    lxmopen(src_, knows_ends_ ? length_ : kAll, &in_, handle_, area_, LX_CURSOR_WRITE);
    // Only a set with shift states can start shifted, since the mask is zero for the others.
    in_.shift_state = in_.shift_sensitive & pick(2);
    return &in_;
  }

  lxmcur* out() {
    lxmopen(dst_, knows_ends_ ? room_ : kAll, &out_, handle_, area_, LX_CURSOR_WRITE);
    out_.shift_state = out_.shift_sensitive & pick(2);
    return &out_;
  }

  // The area holds the figures of the latest call, so the call is written as the argument, to be
  // judged before another one overwrites them.
  void check(u64 written) const {
    EXPECT_LE(written, room_);
    EXPECT_LE(area_->consumed, length_);
  }

  void run_buffer_operations() {
    check(lxsCpStr(dst_, room_, src_, length_, flags_ & (kExact | kTerminated), handle_, area_));
    check(lxsCnvCase(dst_, room_, src_, length_, flags_, handle_, area_));
    check(lxsCnvIntToNumStr(dst_, room_, random_() >> pick(32), pick(24), flags_ & ~LXS_NUM_RESERVE_BYTE, handle_,
                            area_));
    lxsCnvNumStrToInt(src_, length_, flags_, handle_, area_);
    EXPECT_LE(lxsCntChar(src_, length_, flags_, handle_, area_), length_);
    EXPECT_LE(lxsCntDisp(src_, length_, flags_, handle_, area_), 2 * length_);
    EXPECT_LE(lxsCntExc(src_, length_, flags_, handle_, area_), length_);
    lxdprl(src_, length_, destination_.room(128), pick(12), nullptr, pick(2), handle_, area_);
  }

  void run_cursor_operations() {
    // Either the cursors or these arguments carry the real limits, so that each way of bounding a
    // call is tried alone.
    const u64 room = knows_ends_ ? kAll : room_;
    const u64 length = knows_ends_ ? kAll : length_;
    for (const auto operation : {lxoCpChar, lxoCvChar, lxoCpStr, lxoCnvCase})
      check(operation(out(), room, in(), length, flags_, area_));
    check(lxoCpDisp(out(), room, in(), length, pick(20), flags_, area_));
    check(lxoCpToOp(out(), room, src_, length_, (flags_ & ~LXS_IN_CHARACTERS) | (pick(2) == 0 ? kExact : kTerminated),
                    area_));
    check(lxoPadStr(out(), in(), length_, '.', room, 0, area_));
    check(lxoCnvIntToNumStr(out(), room, pick(5000), pick(8), flags_ & ~LXS_NUM_RESERVE_BYTE, area_));
    lxlMatch(in(), length_, LX_ITEM_DAY, LX_ITEM_BC, pick(2), area_);
    // lxoSkip takes no length, so only a cursor that knows its end can stop it.
    if (!knows_ends_) return;
    EXPECT_LE(lxoSkip(in(), pick(20), flags_, area_), length_);
    lxoCnvNumStrToInt(in(), length, flags_, area_);
  }

  /** Here only the terminator ends the text, even where it stands in the middle of a character. */
  void run_unbounded_operations(const std::string& text) {
    // This replaces the text and length of the round, which is why run() calls this method last.
    src_ = source_.place(text);
    length_ = text.size();
    const u32 flags = (flags_ & ~kExact) | kTerminated;
    lxsbcpu(destination_.room(128), src_, handle_, area_);
    check(lxsCpStr(dst_, room_, src_, kAll, kTerminated, handle_, area_));
    lxsCntChar(src_, kAll, flags, handle_, area_);
    lxsCntDisp(src_, kAll, flags, handle_, area_);
    lxsCntExc(src_, kAll, flags, handle_, area_);
    for (const auto operation : {lxoCpStr, lxoCnvCase}) {
      // The cursor is passed below as &in_, because another call of in() would reopen it and lose
      // this length.
      in()->length = kAll;
      check(operation(out(), room_, &in_, kAll, flags, area_));
    }
    check(lxoCpToOp(out(), room_, src_, kAll, flags, area_));
  }

  lxhnd* handle_;
  lxglo* area_;
  std::string sample_;
  std::mt19937 random_{7};
  GuardedBuffer source_;
  GuardedBuffer destination_;
  const u8* src_ = nullptr;
  u8* dst_ = nullptr;
  u64 length_ = 0;
  u64 room_ = 0;
  u32 flags_ = 0;
  bool knows_ends_ = false;
  lxmcur in_{};
  lxmcur out_{};
};

TEST(HostileInput, StaysWithinItsBuffersInEverySet) {
  for (const std::string& set : shipped_sets(true)) {
    for (const char* sort : {"BINARY", "GERMAN", "TURKISH"}) {
      Locale locale{set, sort};
      Exerciser exerciser{locale};
      const int rounds = locale.has(LX_HANDLE_SINGLE_BYTE) ? 100 : 1000;
      for (int round = 0; round < rounds; ++round) {
        exerciser.run();
        // The checks inside a round only record failures; this stops at the first bad round and
        // names it.
        ASSERT_FALSE(HasFailure()) << set << " " << sort << ", round " << round;
      }
    }
  }
}

}  // namespace
}  // namespace vornik::test
