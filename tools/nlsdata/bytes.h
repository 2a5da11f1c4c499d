// A growing run of bytes in the machine's order, from which tables and objects are put together.
#pragma once

#include <cstring>
#include <ranges>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "vortypes.h"

namespace vornik::nlsdata {

/** Stops the tool when the data break a rule of their format. */
inline void require(bool condition, const std::string& complaint) {
  if (!condition) throw std::runtime_error(complaint);
}

/** The value in a narrower field, which must hold it. */
template <class Field, class Value>
Field narrow(Value value) {
  if (!std::in_range<Field>(value)) throw std::range_error(std::to_string(value) + " does not fit its field");
  return static_cast<Field>(value);
}

/** A number or a record whose every byte has a value, so that the files are the same on every run. */
template <class T>
concept Unpadded = std::has_unique_object_representations_v<T>;

class Bytes {
 public:
  Bytes() = default;

  /** The bytes of a range of numbers or records. */
  template <std::ranges::range Range>
  static Bytes of(const Range& values) {
    Bytes bytes;
    bytes.append_all(values);
    return bytes;
  }

  /** Each of the appending functions returns the offset at which its bytes begin. */
  template <Unpadded T>
  size_t append(const T& value) {
    const size_t offset = append_zeros(sizeof value);
    store(offset, value);
    return offset;
  }

  template <std::ranges::range Range>
  size_t append_all(const Range& values) {
    const size_t offset = size();
    for (const auto& value : values) append(value);
    return offset;
  }

  size_t append_zeros(size_t count) {
    bytes_.resize(size() + count);
    return size() - count;
  }

  /** Appends zeros up to a multiple of `alignment`. */
  void align(size_t alignment) { append_zeros((alignment - size() % alignment) % alignment); }

  /** Overwrites bytes that were appended before. */
  template <Unpadded T>
  void store(size_t offset, const T& value) {
    if (offset + sizeof value > size()) throw std::out_of_range("a store beyond the end of a table");
    std::memcpy(bytes_.data() + offset, &value, sizeof value);
  }

  size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  const u8* data() const { return bytes_.data(); }
  auto begin() const { return bytes_.begin(); }
  auto end() const { return bytes_.end(); }
  bool operator==(const Bytes&) const = default;

 private:
  std::vector<u8> bytes_;
};

}  // namespace vornik::nlsdata
