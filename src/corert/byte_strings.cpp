/*
 * Compares, lower-cases, pads and formats byte strings, and lends a temporary buffer to a
 * callback. Case folding uses std::tolower and so follows the current C locale.
 */
#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "lst.h"
#include "src/support/heap.h"

namespace {

int folded(u8 byte) { return std::tolower(byte); }

}  // namespace

extern "C" i32 lstmclo(const void* a, const void* b, u64 n) {
  const auto* left = static_cast<const u8*>(a);
  const auto* right = static_cast<const u8*>(b);
  for (u64 i = 0; i < n; ++i) {
    // Equal bytes skip the folding, and the sign of the result follows the folded values.
    if (left[i] != right[i] && folded(left[i]) != folded(right[i])) return folded(left[i]) - folded(right[i]);
  }
  return 0;
}

// The terminator of a shorter `b` differs from the byte of `a` beside it, so nothing is read beyond either.
extern "C" i32 lstclo(const char* a, const char* b) { return lstmclo(a, b, std::strlen(a) + 1); }

extern "C" char* lstlo(char* target, const char* source) {
  std::transform(source, source + std::strlen(source) + 1, target, folded);
  return target;
}

// The result is the one-based position of the first difference, negative when `a` is smaller. "ab"
// against "abc" differs only in length, at position 3, and gives -3.
extern "C" i32 lmebucp(const u8* a, u64 a_length, const u8* b, u64 b_length) {
  const u64 common = std::min(a_length, b_length);
  const u64 index = std::mismatch(a, a + common, b).first - a;
  if (index == common && a_length == b_length) return 0;
  const bool a_is_smaller = index < common ? a[index] < b[index] : a_length < b_length;
  // Capped so that a difference far into long input still fits the result.
  const auto position = static_cast<i32>(std::min<u64>(index + 1, INT32_MAX));
  return a_is_smaller ? -position : position;
}

extern "C" char* lstrj(char* target, const char* source, u64 width, i32 fill) {
  const u64 length = strnlen(source, width);
  // The text is moved before the fill is written, so source and target may overlap. "ab" in width
  // 5 becomes three fill characters and "ab"; longer text keeps its first `width` characters. The
  // target needs width + 1 bytes.
  std::memmove(target + width - length, source, length);
  std::memset(target, fill, width - length);
  target[width] = '\0';
  return target;
}

extern "C" i32 lstprintf(char* buffer, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsprintf(buffer, format, arguments);
  va_end(arguments);
  return length;
}

// The buffer lasts only until work returns, so work must not keep the pointer.
extern "C" void slmaacb(void (*work)(void*, void*), void* argument, u64 size) {
  const vornik::Scratch<u8, 1024> buffer{size};
  work(argument, buffer.data());
}

extern "C" void smxaacb(void (*work)(void*, void*), void* argument, u64 size) { slmaacb(work, argument, size); }
