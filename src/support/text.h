#pragma once

// Slices of text. string_view's own substr() and copy() can throw, so the library cannot link them.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "src/support/ascii.h"

namespace vornik {

/** The first `count` bytes, or all of a shorter text. */
constexpr std::string_view head(std::string_view text, size_t count) {
  return {text.data(), std::min(count, text.size())};
}

/** What follows the first `count` bytes; nothing of a shorter text. */
constexpr std::string_view after(std::string_view text, size_t count) {
  text.remove_prefix(std::min(count, text.size()));
  return text;
}

template <class Predicate>
constexpr std::string_view trim_front(std::string_view text, Predicate unwanted) {
  while (!text.empty() && unwanted(text.front())) text.remove_prefix(1);
  return text;
}

template <class Predicate>
constexpr std::string_view trim_back(std::string_view text, Predicate unwanted) {
  while (!text.empty() && unwanted(text.back())) text.remove_suffix(1);
  return text;
}

constexpr std::string_view trim_spaces(std::string_view text) {
  return trim_back(trim_front(text, ascii::is_space), ascii::is_space);
}

/** Copies as much of a text as fits `size` bytes with a terminator, and returns the length copied. */
inline size_t copy_terminated(char* buffer, size_t size, std::string_view text) {
  if (size == 0) return 0;
  const size_t length = std::min(text.size(), size - 1);
  std::copy_n(text.data(), length, buffer);
  buffer[length] = '\0';
  return length;
}

/** A terminated text of at most kLongest bytes, held in place. A longer one is cut. */
template <size_t kLongest>
class FixedText {
 public:
  constexpr FixedText() = default;
  explicit FixedText(std::string_view text) { append(text); }

  FixedText& append(std::string_view text) {
    length_ += copy_terminated(bytes_ + length_, sizeof bytes_ - length_, text);
    return *this;
  }

  bool empty() const { return length_ == 0; }
  const char* c_str() const { return bytes_; }
  std::string_view view() const { return {bytes_, length_}; }

 private:
  char bytes_[kLongest + 1] = {};
  size_t length_ = 0;
};

}  // namespace vornik
