// What the conversions under a format model need of NLS.
#pragma once

#include <optional>
#include <span>

#include "src/corehto/lnx/text/alphabet.h"

namespace vornik::number {

constexpr bool has(const lnxfmt& format, u32 any_flag) { return (format.flags & any_flag) != 0; }

constexpr u32 kAnyCurrency = LNX_FORMAT_CURRENCY_BEFORE | LNX_FORMAT_CURRENCY_AFTER | LNX_FORMAT_CURRENCY_BETWEEN;

/** The entries of a model's separator list, without the zero that ends them. */
inline std::span<const u8> separators(const lnxfmt& format) {
  size_t count = 0;
  while (count < sizeof format.groups && format.groups[count] != 0) ++count;
  return {format.groups, count};
}

/** The set of a handle in the area's table; null when it is not loaded, or was chosen by number. */
const lxcsobj* charset_of(const lxhnd& handle, const lxglo& area);

/** An area over the objects of a handle's own, which all users of that handle share and none may write. */
class PrivateArea {
 public:
  explicit PrivateArea(const lxhnd* handle)
      : area_(handle != nullptr && handle->area != nullptr ? lxGetGloPtr(handle, &room_) : nullptr) {}
  PrivateArea(const PrivateArea&) = delete;
  PrivateArea& operator=(const PrivateArea&) = delete;

  /** Null without a handle, or when it has no area. */
  lxglo* get() const { return area_; }

 private:
  lxglo room_{};
  lxglo* area_;
};

/** NLS, brought up for the length of a call. */
class TemporaryNls {
 public:
  TemporaryNls() {
    lxobjtab* table = nullptr;
    u32 status = LX_STATUS_OK;
    area_ = slnxGetGloPtr(&table, nullptr, &room_, &status);
  }
  TemporaryNls(const TemporaryNls&) = delete;
  TemporaryNls& operator=(const TemporaryNls&) = delete;
  ~TemporaryNls() {
    if (area_ != nullptr) lxlterm(area_);
  }

  /** Null when NLS cannot be brought up. */
  lxglo* area() const { return area_; }

 private:
  lxglo room_{};
  lxglo* area_;
};

/** A currency symbol, with zeros after it. */
struct Currency {
  u8 bytes[32] = {};
  size_t length = 0;

  std::span<const u8> text() const { return {bytes, length}; }
};

/**
 * The language of one conversion. AL16UTF16 text is worked on as UTF8, under a twin of the handle, and converted at the
 * edges; without a handle the default language serves.
 */
class TextContext {
 public:
  TextContext(const lxhnd* handle, lxglo* area);
  TextContext(const TextContext&) = delete;
  TextContext& operator=(const TextContext&) = delete;

  /** Whether there is a language to work in. Only the next two may be asked when there is none. */
  bool is_usable() const { return working_ != nullptr; }
  const Alphabet& alphabet() const { return Alphabet::of(outer_); }
  bool is_two_byte() const { return number::is_two_byte(outer_); }

  /** The handle of the caller's text, and the one of the text that is worked on. */
  const lxhnd& outer_handle() const { return *outer_; }
  const lxhnd* handle() const { return working_; }
  lxglo* area() const { return area_; }

  u8 decimal_character() const { return working_->numeric_chars[0]; }
  u8 group_character() const { return working_->numeric_chars[1]; }

  /** The symbol that a model names, empty when it names none; nothing when its territory cannot be loaded. */
  std::optional<Currency> currency(const lnxfmt& format) const;

  /** Copy or convert a text from and to the caller's set. They give its new length; nothing when it does not fit. */
  std::optional<size_t> take_in(std::span<const u8> text, std::span<u8> room) const;
  std::optional<size_t> hand_out(std::span<const u8> text, std::span<u8> room) const;

 private:
  std::optional<size_t> convert(std::span<const u8> text, const lxhnd& from, std::span<u8> room, const lxhnd& to) const;

  const lxhnd* outer_;
  const lxhnd* working_ = nullptr;
  lxglo* area_;
  lxhnd own_;  // the twin, or the default language
};

}  // namespace vornik::number
