// How a harness reads the fuzzer's bytes, hands them to the library and reports a broken law.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "vortypes.h"

#define LAW(condition) ((condition) ? void() : vornik::fuzz::broken(#condition, __FILE__, __LINE__))

namespace vornik::fuzz {

[[noreturn]] inline void broken(const char* law, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: broken law: %s\n", file, line, law);
  std::abort();
}

inline int sign(i64 value) { return (value > 0) - (value < 0); }

/**
 * Fields separated by "||". The bytes of the first make the harness's choices, the others are its texts. What is
 * missing is zero or empty, so that "||9G999||1,234" is a whole input.
 */
class Input {
 public:
  explicit Input(std::string_view bytes) : rest_(bytes), choices_(field()) {}

  std::string_view field() {
    constexpr std::string_view kSeparator = "||";
    const std::string_view text = rest_.substr(0, rest_.find(kSeparator));
    rest_.remove_prefix(std::min(rest_.size(), text.size() + kSeparator.size()));
    return text;
  }

  template <class Value>
  Value any() {
    Value value{};
    choices_.remove_prefix(choices_.copy(reinterpret_cast<char*>(&value), sizeof value));
    return value;
  }

  u32 below(size_t limit) { return (limit <= 0x100 ? any<u8>() : limit <= 0x10000 ? any<u16>() : any<u32>()) % limit; }
  bool flag() { return below(2) != 0; }

  /** Mostly near zero, else anything. */
  i32 integer() { return below(4) == 3 ? any<i32>() : any<i8>(); }

  template <class Range>
  const auto& one_of(const Range& range) {
    return range[below(std::size(range))];
  }

 private:
  std::string_view rest_;
  std::string_view choices_;
};

/** A heap block of exactly its size, so that AddressSanitizer sees the first byte beyond it. */
class Buffer {
 public:
  explicit Buffer(size_t size) : size_(size), block_(new u8[size == 0 ? kEmptyBlock : size]()) {}
  explicit Buffer(std::string_view bytes) : Buffer(bytes.size()) { std::copy(bytes.begin(), bytes.end(), data()); }

  u8* data() const { return block_.get() + (size_ == 0 ? kEmptyBlock : 0); }
  operator u8*() const { return data(); }
  u16* units() const { return reinterpret_cast<u16*>(data()); }
  size_t size() const { return size_; }

  /** What a call says that it wrote. */
  std::string_view first(u64 written) const {
    LAW(written <= size_);
    return {reinterpret_cast<const char*>(data()), written};
  }
  std::string_view all() const { return first(size_); }

 private:
  /** The allocator has no blocks of size 0, so an empty buffer is the end of a small one. */
  static constexpr size_t kEmptyBlock = 8;

  size_t size_;
  std::unique_ptr<u8[]> block_;
};

}  // namespace vornik::fuzz
