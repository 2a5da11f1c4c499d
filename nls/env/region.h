// A bounded walker over the bytes of an object that cannot be trusted yet.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

#include "nls/records/object_header.h"
#include "src/support/bytes.h"

namespace vornik::nls {

/** A record's fields: a digit is a number of so many bytes, a point is a byte that has no byte order. */
using Layout = std::string_view;

constexpr size_t field_size(char field) { return field == '.' ? 1 : static_cast<size_t>(field - '0'); }

constexpr size_t record_size(Layout layout) {
  size_t size = 0;
  for (const char field : layout) size += field_size(field);
  return size;
}

/** Reverses the byte order of the first fields of a record. */
template <class Record>
void reverse_fields(Record& record, Layout layout) {
  auto* at = reinterpret_cast<u8*>(&record);
  for (const char field : layout) {
    std::reverse(at, at + field_size(field));
    at += field_size(field);
  }
}

constexpr bool is_foreign(u8 file_flags) { return (file_flags & kFileBigEndian) != 0; }
constexpr bool is_ebcdic(u8 file_flags) { return (file_flags & kFileAscii) == 0; }

/**
 * Some bytes of an object. A step beyond them touches nothing, yields an empty region or a zero, and clears the verdict
 * that all regions of the object share, so that a walk needs only one test, at its end.
 */
class Region {
 public:
  Region(void* bytes, size_t size, bool& verdict) : bytes_(static_cast<u8*>(bytes)), size_(size), verdict_(&verdict) {}

  u8* data() const { return bytes_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  /** Whether the walk of the object has found no fault so far. */
  bool is_sound() const { return *verdict_; }

  bool require(bool condition) const {
    *verdict_ = *verdict_ && condition;
    return condition;
  }

  Region part(size_t offset, size_t size) const {
    if (!require(offset <= size_ && size <= size_ - offset)) return {bytes_, 0, *verdict_};
    return {bytes_ + offset, size, *verdict_};
  }
  Region from(size_t offset) const { return part(offset, size_ - offset); }
  Region between(size_t begin, size_t end) const { return part(begin, end - begin); }

  template <class T>
  T read(size_t offset = 0) const {
    const Region value = part(offset, sizeof(T));
    return value.empty() ? T{} : load<T>(value.bytes_);
  }

  /** The text at the start, up to a zero byte or the end. */
  std::string_view text() const {
    const auto* chars = reinterpret_cast<const char*>(bytes_);
    return {chars, strnlen(chars, size_)};
  }
  bool holds_terminator() const { return text().size() < size_; }

  /** Visits the first `count` records of `stride` bytes, and returns what follows them. */
  Region for_each(size_t count, size_t stride, const auto& visit) const {
    const Region records = part(0, count * stride);
    for (size_t offset = 0; offset < records.size_; offset += stride) visit(records.part(offset, stride));
    return from(records.size_);
  }

  /** Reverses the byte order of the first `count` records, and returns what follows them. */
  Region reverse(Layout layout, size_t count = 1) const {
    return for_each(count, record_size(layout), [&](Region record) { reverse_fields(*record.bytes_, layout); });
  }

  /** The same for as many whole records as there are. */
  void reverse_all(Layout layout) const { reverse(layout, size_ / std::max<size_t>(1, record_size(layout))); }

 private:
  u8* bytes_;
  size_t size_;
  bool* verdict_;
};

/** Walks an object whose header is in the machine's byte order. True when the walk stayed inside it. */
bool walk_object(const lxobjhdr& object, const auto& walk) {
  bool verdict = true;
  walk(Region(const_cast<lxobjhdr*>(&object), object.size, verdict));
  return verdict;
}

}  // namespace vornik::nls
