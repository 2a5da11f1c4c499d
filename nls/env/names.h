// Names and keywords: ASCII, compared without regard to case, looked up with a default to fall back on.
#pragma once

#include <string_view>

#include "lxh.h"

namespace vornik::nls {

using Name = std::string_view;

/** A null text is the empty name. */
inline Name name_from(const void* text, u64 length) {
  return text == nullptr ? Name{} : Name{static_cast<const char*>(text), length};
}

inline bool begins_with(Name name, Name prefix) {
  return name.size() >= prefix.size() && lxpmclo(name.data(), prefix.data(), prefix.size()) == 0;
}

inline bool same_name(Name a, Name b) { return a.size() == b.size() && begins_with(a, b); }

/** The part of a language specification that holds an item. */
inline Name specification_part(Name specification, u32 item) {
  u64 length = 0;
  const char* part = lxpname(specification.data(), specification.size(), item, &length);
  return {part, length};
}

/** Such a name is a base name and a type, which options may follow. */
inline bool is_uca_name(Name name) {
  constexpr size_t kShortest = 9;
  return name.size() >= kShortest && begins_with(name, "UCA");
}

/** The two ends of a lookup, whose caller may not care which it was. */
inline u16 found(u16 index, u32* not_found) {
  if (not_found != nullptr) *not_found = 0;
  return index;
}

inline u16 fallen_back(u16 index, u32* not_found) {
  if (not_found != nullptr) *not_found = 1;
  return index;
}

}  // namespace vornik::nls
