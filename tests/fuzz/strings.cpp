// Case conversion and the other string operations, in any set under any sort. The texts: a subject, and a padding.

#include "lxcs.h"
#include "lxo.h"
#include "tests/fuzz/harnesses.h"

namespace vornik::fuzz {
namespace {

constexpr u64 kUnbounded = ~u64{0};

// Holds one subject text with its flags, output buffer and count, and passes them to each group of
// calls. The members draw their choices in the order of declaration, first the text, then flags,
// room and count; the methods draw more as they run. Moving a member or a call therefore changes
// what an existing input does.
class Strings {
 public:
  Strings(Input& input, const Locales& locales, const lxhnd& handle)
      : input_(input), locales_(locales), handle_(&handle), text_(locales.text(input, handle)) {}

  void on_buffers() {
    check(lxsCpStr(out_, out_.size(), text_, text_.size(), flags_ & kEndings, handle_, area_));
    check(lxsCnvCase(out_, out_.size(), text_, text_.size(), flags_, handle_, area_));
    LAW(lxsCntExc(text_, text_.size(), flags_, handle_, area_) <= text_.size());
    // The laws bound the counts by the bytes: a text of 10 bytes has at most 20 characters and 30
    // display columns.
    LAW(lxsCntChar(text_, text_.size(), flags_, handle_, area_) <= 2 * text_.size());
    LAW(lxsCntDisp(text_, text_.size(), flags_, handle_, area_) <= 3 * text_.size());
    lxsCnvNumStrToInt(text_, text_.size(), flags_, handle_, area_);
  }

  void on_cursors() {
    // Each call opens both cursors anew, so no operation starts where the last one stopped.
    for (const auto operation : {lxoCpChar, lxoCvChar, lxoCpStr, lxoCnvCase})
      check(operation(writer(), kUnbounded, reader(), kUnbounded, flags_, area_));
    check(lxoCpDisp(writer(), kUnbounded, reader(), kUnbounded, count_, flags_, area_));
    check(lxoPadStr(writer(), reader(), text_.size(), '.', count_, 0, area_));
    LAW(lxoSkip(reader(), count_, flags_, area_) <= text_.size());
    lxlMatch(reader(), text_.size(), LX_ITEM_DAY, LX_ITEM_BC, input_.below(2), area_);
    // Opens the cursor again, because the calls above may have moved it. The loop body then runs
    // at least once, even on an empty text.
    reader();
    do {
      lxm2wux(&in_, area_), lxm2wlx(&in_, area_), lxmdssln(&in_, area_), lxmalnx(&in_, area_),
          lxmctex(&in_, '"', area_);
    } while (lxmfwdx(&in_, area_) != 0);
  }

  /** Only the terminator ends the text, even in the middle of a character. */
  void up_to_terminator() {
    const Buffer text(terminated(text_.all(), *handle_));
    // Takes out both ways of ending a text and puts back the terminator alone, since the length
    // passed is unbounded.
    const u32 flags = (flags_ & ~kEndings) | LXS_NUL_TERMINATED;
    out_.first(lxsCpStr(out_, out_.size(), text, kUnbounded, LXS_NUL_TERMINATED, handle_, area_));
    out_.first(lxoCpToOp(writer(), out_.size(), text, kUnbounded, flags, area_));
    lxsCntChar(text, kUnbounded, flags, handle_, area_);
    lxsCntDisp(text, kUnbounded, flags, handle_, area_);
    lxsbcpu(Buffer(4 * text.size()), text, handle_, area_);
  }

  void padding() {
    const Buffer pad(terminated(locales_.text(input_, *handle_), *handle_));
    // Room for the text and for count_ + 1 pads, each with a character to spare. For 10 bytes of
    // text, a count of 3 and a pad of 2 bytes that is 10 + 4 * (2 + LXCS_MAX_CHAR_BYTES).
    const Buffer out(text_.size() + (count_ + 1) * (pad.size() + LXCS_MAX_CHAR_BYTES));
    lxdprl(text_, text_.size(), out, count_, pad, input_.below(2), handle_, area_);
    // Damaged data may make the reported length wrong, so it is held to the room only over sound
    // data.
    if (locales_.is_sound()) out.first(area_->written);
  }

  void numerals_and_items() {
    // A negative integer becomes a large unsigned one: -1 is passed as 4294967295.
    const u32 value = input_.integer();
    out_.first(lxsCnvIntToNumStr(out_, out_.size(), value, count_, flags_ & ~LXS_NUM_RESERVE_BYTE, handle_, area_));
    lxspln(handle_, value, out_, out_.size(), flags_, area_);
    lxsply(handle_, value, out_, out_.size(), area_);
    // Any byte will do, including those that name no item.
    const u32 item = input_.any<u8>();
    lxhlinfo(handle_, item, out_, out_.size(), area_);
    lxlinfo(writer(), out_.size(), item, area_);
    lxhninfo(handle_, item, area_);
  }

  /** The text as a whole specification, and as the value of any item. */
  void as_setting() {
    // The changes go to a copy, as handle_ points to the caller's handle.
    lxhnd handle = *handle_;
    const u32 item = input_.any<u8>(), is_specification = input_.flag();
    lxhlmod(&handle, text_, text_.size(), item, is_specification, input_.flag(), area_);
    lxhlinfo(&handle, item, out_, out_.size(), area_);
    lxhLaToId(text_, text_.size(), &handle, LX_BUILD_STRICT, area_);
  }

 private:
  static constexpr u32 kEndings = LXS_NUL_TERMINATED | LXS_EXACT_LENGTH;

  void check(u64 written) const { LAW(written <= out_.size()); }

  // Both openers return the address of their one cursor, so a second call makes the first result
  // start over.
  lxmcur* reader() { return lxmcpen(text_, text_.size(), &in_, handle_, area_), &in_; }
  lxmcur* writer() { return lxmopen(out_, out_.size(), &to_, handle_, area_, LX_CURSOR_WRITE), &to_; }

  Input& input_;
  const Locales& locales_;
  lxglo* area_ = locales_.area();
  const lxhnd* handle_;
  Buffer text_;
  // The exclusive or makes LXS_UPPER the default for an input without choices. LXS_UNCHECKED is
  // masked out and never reaches the library.
  u32 flags_ = (input_.any<u32>() ^ LXS_UPPER) & ~LXS_UNCHECKED;
  // Counts down from 255, so that an input without choices gets the most room and a byte of 255
  // gets none.
  Buffer out_{UINT8_MAX - size_t{input_.any<u8>()}};
  u64 count_ = input_.any<u8>();
  lxmcur in_{};
  lxmcur to_{};
};

}  // namespace

void strings(Input& input, const Locales& locales) {
  std::optional<lxhnd> handle = locales.handle(input);
  if (!handle) return;
  // The sort must be set before Strings is made, because its constructor already draws from the
  // input.
  locales.choose(*handle, LX_ITEM_SORT, input);
  Strings strings(input, locales, *handle);
  strings.on_buffers();
  strings.on_cursors();
  strings.up_to_terminator();
  strings.padding();
  strings.numerals_and_items();
  strings.as_setting();
}

}  // namespace vornik::fuzz
