// A caller's four counts: bounds on entry, and on return what was consumed and written. A null one bounds nothing.
#pragma once

#include "nls/charset/conversion/buffers.h"

namespace vornik::nls {

// Holds the caller's own pointers, not values: bounds are read when input() or output() is called,
// and a report overwrites them. Make both sides before reporting.
template <class Count>
struct Counts {
  Count* destination_bytes;
  Count* destination_characters;
  Count* source_bytes;
  Count* source_characters;

  bool bounds_source() const { return source_bytes != nullptr || source_characters != nullptr; }

  Input input(const void* src) const { return {src, bound_of(source_bytes), bound_of(source_characters)}; }
  Output output(void* dst) const { return {dst, bound_of(destination_bytes), bound_of(destination_characters)}; }

  // Zero offers as little as null. Zero bytes with 20 characters still give a bounded output,
  // without room; both zero or null give one that counts.
  Output output_or_count(void* dst) const {
    const auto offers = [](const Count* count) { return count != nullptr && *count != 0; };
    return offers(destination_bytes) || offers(destination_characters) ? output(dst) : Output::counting();
  }

  void report_source(u64 bytes, u64 characters) const {
    report_count(source_bytes, bytes);
    report_count(source_characters, characters);
  }

  void report_destination(const Output& output) const {
    report_count(destination_bytes, output.written());
    report_count(destination_characters, output.characters());
  }

  void report(const Input& input, const Output& output) const {
    report_source(input.taken(), input.characters());
    report_destination(output);
  }

  // An empty input and output have taken and written nothing, so every count that is not null
  // becomes zero.
  void report_nothing() const { report({nullptr, 0}, {nullptr, 0}); }
};

}  // namespace vornik::nls
