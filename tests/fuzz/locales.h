// The languages, territories, character sets, sorts and calendars among which an input chooses.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "lxh.h"
#include "tests/fuzz/input.h"

namespace vornik::fuzz {

class Locales {
 public:
  /** All that is shipped, with the build folder as the home. */
  static Locales& shipped();

  /** The same names over an area whose data may be damaged, under which only the laws of room hold. */
  Locales damaged(lxglo* area) const;

  /** Makes one name the only choice for an item. */
  void insist_on(u32 item, const std::string& name) { names_[item] = {name}; }

  lxglo* area() const { return area_; }
  bool is_sound() const { return is_sound_; }

  /** A language, a territory and a set; nothing where these make no handle. */
  std::optional<lxhnd> handle(Input& input) const;

  /** Gives the handle a sort or a calendar, if it takes it. */
  void choose(lxhnd& handle, u32 item, Input& input, std::string_view suffix = {}) const;

  /** Offers the handle the next text as the value of an item. */
  void offer(lxhnd& handle, u32 item, Input& input) const;

  /** Any set, the built-in ones without a name too; null when it does not load. */
  const lxcsobj* charset(Input& input) const;

  /** UTF-8 text in a set. */
  std::string encoded(std::string_view text, const lxcsobj* charset) const;

  /** The next text: converted from UTF-8, converted and then spoilt, or as it is. */
  std::string text(Input& input, const lxcsobj* charset) const;
  std::string text(Input& input, const lxhnd& handle) const;

 private:
  Locales();

  lxglo* area_;
  bool is_sound_ = true;
  std::map<u32, std::vector<std::string>> names_;
};

/** The bytes of a terminator, and of an ASCII character. */
inline size_t unit_of(const lxhnd& handle) { return (handle.flags & LX_HANDLE_WIDE_TABLES) != 0 ? 2 : 1; }

inline std::string terminated(std::string_view text, const lxhnd& handle) {
  return std::string(text).append(unit_of(handle) + text.size() % unit_of(handle), '\0');
}

}  // namespace vornik::fuzz
