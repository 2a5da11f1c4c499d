#pragma once

// Loads and stores at any alignment.

#include <cstring>
#include <type_traits>

#include "vortypes.h"

namespace vornik {

template <class T>
T load(const void* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

template <class T>
void store(void* at, std::type_identity_t<T> value) {
  std::memcpy(at, &value, sizeof value);
}

constexpr u16 swap_bytes(u16 value) { return __builtin_bswap16(value); }
constexpr u32 swap_bytes(u32 value) { return __builtin_bswap32(value); }
constexpr u64 swap_bytes(u64 value) { return __builtin_bswap64(value); }

template <class T>
T load_big_endian(const void* at) {
  return swap_bytes(load<T>(at));
}

template <class T>
void store_big_endian(void* at, std::type_identity_t<T> value) {
  store<T>(at, swap_bytes(value));
}

/** The word whose bytes in memory spell a tag of four letters. */
constexpr u32 tag_word(const char (&letters)[5]) {
  return u32{u8(letters[0])} | u32{u8(letters[1])} << 8 | u32{u8(letters[2])} << 16 | u32{u8(letters[3])} << 24;
}

}  // namespace vornik
