// Copying text without splitting a character.

#include "nls/text/copy.h"

#include "lxo.h"
#include "nls/env/quick_cut.h"
#include "nls/text/encoding.h"

namespace vornik::nls::text {
namespace {

/** Ends a buffer with a NUL where there is room; an empty one with as much of a NUL as fits. */
void terminate(Writer& out, const Encoding& encoding) {
  // A two-byte NUL does not fit a buffer of 1 byte, so one zero byte is written instead. In a
  // buffer of 3 bytes, one unit copied leaves 1, and the text stays unterminated.
  if (!out.put(encoding.nul()) && out.written() == 0) out.put(Character::nul(1));
}

u64 copy_exactly(Writer& out, const u8* src, u64 srclen, const Encoding& encoding) {
  const u64 limit = std::min(srclen, out.room());
  if (encoding.is_utf8()) {
    out.append(src, static_cast<u64>(lxptmutf8(src, src + limit) - src), 0);
  } else {
    encoding.read({src, limit, Nul::IsData}, [&](auto in) { copy_characters(in, out); });
  }
  // Bytes are copied unchanged, so the count written is also the count consumed, which is what the
  // caller stores.
  return out.written();
}

u64 copy_terminated(Writer& out, const u8* src, u64 srclen, const Encoding& encoding) {
  return encoding.read({src, srclen, Nul::EndsText}, [&](auto in) {
    copy_characters(in, out);
    if (!copy_terminator(in, out)) {
      // Either the NUL found no room or the text ended by its length. In the first case the NUL is
      // still taken from the source; in the second `terminate` adds one, so 3 bytes without a NUL,
      // copied into 4, consume 3 and write 4.
      in.take_nul();
      terminate(out, encoding);
    }
    return in.consumed();
  });
}

/** A shift-sensitive buffer is copied with its own shift bytes, always keeping a byte for the closing shift-in. */
class ShiftedCopy {
 public:
  ShiftedCopy(u8* dst, u64 size, const u8* src, u64 srclen, u32 mode, const lxhnd* handle)
      : dst_{dst}, size_{size}, src_{src}, srclen_{srclen}, mode_{mode}, walker_{handle, false} {}

  u64 run(lxglo* glo) {
    while (length_ < std::min(size_, srclen_) && !ends_here()) {
      const u32 step = next_step();
      if (step == 0) break;
      walker_.shift(src_[length_]);
      length_ += step;
    }
    // What was consumed and whether to terminate are read from source bytes, so both must come
    // before the move, which may overwrite them where the buffers overlap.
    glo->consumed = length_ + (consumes_next_byte() ? 1 : 0);
    const bool terminates = mode_ == LXS_NUL_TERMINATED && (walker_.shifted_out || !ends_in_zero());

    std::memmove(dst_, src_, length_);
    u64 written = length_;
    // No test for room is needed: next_step keeps a byte free for as long as a run is open.
    if (walker_.shifted_out) dst_[written++] = walker_.shift_in;
    if (terminates && written < size_) dst_[written++] = 0;
    return written;
  }

 private:
  [[nodiscard]] bool ends_in_zero() const { return length_ != 0 && src_[length_ - 1] == 0; }

  /** A shift-out byte or the terminator that follows the copy counts as consumed. */
  [[nodiscard]] bool consumes_next_byte() const {
    if (length_ == srclen_) return false;
    return src_[length_] == walker_.shift_out || (src_[length_] == 0 && mode_ != LXS_EXACT_LENGTH && !ends_in_zero());
  }

  /** The default mode takes a NUL at the very start as data. */
  [[nodiscard]] bool ends_here() const {
    return src_[length_] == 0 && mode_ != LXS_EXACT_LENGTH && (length_ != 0 || mode_ == LXS_NUL_TERMINATED);
  }

  /** The bytes of the next shift byte or character; 0 when it is not to be taken. */
  [[nodiscard]] u32 next_step() const {
    const u8* next = src_ + length_;
    const u64 room = size_ - length_;
    const u64 left = srclen_ - length_;
    if (*next == walker_.shift_in) return 1;
    if (*next == walker_.shift_out) {
      if (room <= walker_.wide || left <= walker_.wide) return 0;
      const bool is_empty_run = next[1] == walker_.shift_in && (left == 2 || next[2] != walker_.shift_out);
      // With wide characters of 2 bytes, a shift-out, a character and the shift-in need 4. With
      // just 3 left only an empty run may start, a shift-out with its shift-in straight behind it,
      // which needs 2.
      return room > walker_.wide + 1U || is_empty_run ? 1 : 0;
    }
    const u32 width = walker_.width(next, left);
    if (!walker_.shifted_out) return width;
    // The width is compared first, so that the last byte is read only when the text has it. Unless
    // the length is exact, a zero there marks the end, and the character is not taken.
    const bool is_whole = width <= left && (mode_ == LXS_EXACT_LENGTH || next[width - 1] != 0);
    // Strictly less: a 2-byte character needs 3 bytes of room, the third for the shift-in.
    return is_whole && width < room ? width : 0;
  }

  u8* dst_;
  u64 size_;
  const u8* src_;
  u64 srclen_;
  u32 mode_;
  ShiftWalker walker_;
  u64 length_ = 0;
};

/** Clears what a copy between cursors reports; false when there is nothing to copy. */
bool begin_copy(const Writer& out, u64 srclen, lxglo* glo) {
  glo->status = LX_STATUS_OK;
  glo->consumed = 0;
  report_characters(glo, 0, 0);
  return out.room() != 0 && srclen != 0;
}

u64 end_copy(const Writer& out, lxmcur* dst, u64 characters_consumed, lxglo* glo) {
  report_characters(glo, characters_consumed, out.characters());
  dst->counter += out.characters();
  return out.commit(dst);
}

/** Ends an exact copy of multibyte text, which has no characters to report when its end was found without a walk. */
u64 copy_up_to(const u8* end, u64 characters, const u8* src, Writer& out, lxmcur* dst, lxglo* glo) {
  out.append(src, static_cast<u64>(end - src), characters);
  // The number of characters is not known here, so the running counter cannot go on and restarts
  // at 0.
  if (characters == 0) dst->counter = 0;
  glo->consumed = out.written();
  return end_copy(out, dst, characters, glo);
}

/** The end of the last whole character within the limit, where the last three bytes show it; else null. */
const u8* quick_end(const Encoding& encoding, const u8* text, u64 limit) {
  // quick_cut is given only the end and looks backwards from it, so a shorter text must be walked,
  // or bytes in front of its start would be read.
  if (!encoding.is(Scheme::ClassTable) || limit < kQuickCutBytes) return nullptr;
  const u8* end = text + limit;
  return encoding.is_utf8() ? lxptmutf8(text, end)
                            : quick_cut(end, encoding.charset().width, encoding.charset().classes);
}

/** A shift-sensitive buffer whose length, unlike that of a Source, need not count its bytes. */
class ShiftedBuffer {
 public:
  ShiftedBuffer(const u8* src, u64 length, u32 flags, const lxhnd* handle)
      : start_{src},
        next_{src},
        length_{length},
        walker_{handle, false},
        is_exact_{(flags & LXS_EXACT_LENGTH) != 0},
        counts_shift_bytes_{(flags & (LXS_EXACT_LENGTH | LXS_NUL_TERMINATED)) != 0},
        counts_characters_{(flags & LXS_IN_CHARACTERS) != 0} {}

  [[nodiscard]] u64 consumed() const { return static_cast<u64>(next_ - start_); }

  /** Returns the characters consumed. */
  u64 copy_to(Writer& out) {
    while (length_ != 0) {
      if (take_shift_byte()) continue;
      if (!is_exact_ && *next_ == 0) {
        ++next_;
        // The NUL counts as a character consumed, though nothing is written for it: A, B, NUL
        // gives 3 consumed and 2 written.
        return out.characters() + 1;
      }
      if (!copy_character(out)) return out.characters();
    }
    // The length is used up by the last character, so a shift-in right behind it would be left
    // over without this step.
    if (counts_characters_) take_shift_byte();
    return out.characters();
  }

 private:
  bool take_shift_byte() {
    if (!walker_.shift(*next_)) return false;
    ++next_;
    if (counts_shift_bytes_) charge(1);
    return true;
  }

  bool copy_character(Writer& out) {
    const u32 width = walker_.width(next_, length_);
    // A NUL of the same width serves to set the shift before the character is read, so the shift
    // byte goes out even if the character then finds no room.
    if (is_exact_) out.shift_for(Character::nul(width));
    // Where the length counts characters it cannot bound the bytes: 1 left may be a character of 2
    // bytes.
    const Text rest{next_, counts_shift_bytes_ ? length_ : kUnlimited, is_exact_ ? Nul::IsData : Nul::EndsText};
    const Character character = Source{rest, walker_}.peek();
    if (!character || !out.put(character)) return false;
    next_ += width;
    charge(counts_characters_ ? 1 : width);
    return true;
  }

  // Stops at 0: a character of 2 bytes charged against a length of 1 must not wrap round, as
  // `copy_to` runs until the length is 0.
  void charge(u64 cost) { length_ -= std::min(length_, cost); }

  const u8* start_;
  const u8* next_;
  u64 length_;
  ShiftWalker walker_;
  bool is_exact_;
  bool counts_shift_bytes_;
  bool counts_characters_;
};

}  // namespace
}  // namespace vornik::nls::text

using namespace vornik::nls;
using namespace vornik::nls::text;

extern "C" u64 lxsCpStr(u8* dst, u64 dstsize, const u8* src, u64 srclen, u32 flags, const lxhnd* handle, lxglo* glo) {
  glo->status = LX_STATUS_OK;
  glo->consumed = 0;
  const Encoding encoding{handle, glo};
  Writer out{dst, dstsize, handle};
  if (srclen == 0 || dstsize == 0) {
    if (flags == LXS_NUL_TERMINATED) terminate(out, encoding);
  } else if (encoding.is(Scheme::Shifting)) {
    return ShiftedCopy{dst, dstsize, src, srclen, flags, handle}.run(glo);
  } else {
    glo->consumed = (flags == LXS_EXACT_LENGTH ? copy_exactly : copy_terminated)(out, src, srclen, encoding);
  }
  return out.written();
}

extern "C" void lxscop(u8* dst, const u8* src, const lxhnd* handle, lxglo* glo) {
  const u32 unit = terminator_size(handle);
  // Neither length is known here: `src` must hold a NUL, and `dst` needs room for everything up to
  // and including it.
  glo->consumed = length_before_nul(src, kUnlimited, unit) + unit;
  std::memmove(dst, src, glo->consumed);
}

extern "C" u64 lxoCpStr(lxmcur* dst, u64 room, lxmcur* src, u64 srclen, u32 flags, lxglo* glo) {
  Writer out{dst, room};
  if (!begin_copy(out, srclen, glo)) return 0;
  const Encoding encoding{src->handle, glo};
  const bool is_fixed = encoding.is(Scheme::SingleByte) || encoding.is(Scheme::Utf16);
  const Text text = Text::at(src, srclen, is_fixed ? nul_if_terminated(flags) : nul_unless_exact(flags));
  // The quick end looks at the last bytes alone and would run past a NUL, so it serves only where
  // a NUL is data.
  if (text.nul == Nul::IsData) {
    if (const u8* end = quick_end(encoding, text.bytes, std::min(text.length, out.room()))) {
      // copy_up_to commits the destination only, so the source is moved here.
      src->current += end - text.bytes;
      return copy_up_to(end, 0, text.bytes, out, dst, glo);
    }
  }
  return encoding.read(text, [&](auto in) {
    copy_characters(in, out);
    if (!copy_terminator(in, out) && !encoding.is(Scheme::Utf16)) in.take_nul();
    commit(out, dst, in, src, glo);
    return end_copy(out, dst, is_fixed ? in.characters() : out.characters(), glo);
  });
}

extern "C" u64 lxoCpToOp(lxmcur* dst, u64 room, const u8* src, u64 srclen, u32 flags, lxglo* glo) {
  Writer out{dst, room};
  if (!begin_copy(out, srclen, glo)) return 0;
  const Encoding encoding{dst->handle, glo};
  if (encoding.is(Scheme::Shifting)) {
    ShiftedBuffer buffer{src, srclen, flags, dst->handle};
    const u64 characters = buffer.copy_to(out);
    glo->consumed = buffer.consumed();
    return end_copy(out, dst, characters, glo);
  }
  if ((flags & LXS_EXACT_LENGTH) != 0 && encoding.is(Scheme::ClassTable)) {
    const u64 limit = std::min(srclen, out.room());
    const u8* end = encoding.is_utf8() ? lxptmutf8(src, src + limit) : lxptmult(src, limit, dst->handle, glo);
    // For UTF-8 the count is still the 0 that begin_copy left, which makes copy_up_to restart the
    // counter.
    return copy_up_to(end, glo->chars_written, src, out, dst, glo);
  }
  const bool counts_bytes = (flags & (LXS_EXACT_LENGTH | LXS_NUL_TERMINATED)) != 0;
  // Without either flag `srclen` is a number of characters, so it limits the count and leaves the
  // bytes unbounded.
  const u64 count = counts_bytes ? kUnlimited : srclen;
  return encoding.read({src, counts_bytes ? srclen : kUnlimited, nul_unless_exact(flags)}, [&](auto in) {
    copy_characters(in, out, count);
    // The text A, B, C, NUL with a count of 5 copies 3 characters and then takes the NUL. Once the
    // count is reached, a NUL behind it stays in the source.
    if (in.characters() < count) in.take_nul();
    glo->consumed = in.consumed();
    return end_copy(out, dst, in.characters(), glo);
  });
}
