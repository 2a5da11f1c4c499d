/* The integer types and the linkage that every public header of Vornik uses. */
#pragma once

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

typedef uint8_t u8;
typedef uint16_t u16;
typedef uint32_t u32;
typedef uint64_t u64;
typedef int8_t i8;
typedef int16_t i16;
typedef int32_t i32;
typedef int64_t i64;

/* What is declared between these two has C linkage and is exported. */
#ifdef __cplusplus
#define VORNIK_API_BEGIN _Pragma("GCC visibility push(default)") extern "C" {
#define VORNIK_API_END \
  }                    \
  _Pragma("GCC visibility pop")
#else
#define VORNIK_API_BEGIN _Pragma("GCC visibility push(default)")
#define VORNIK_API_END _Pragma("GCC visibility pop")
#endif

#define VORNIK_NORETURN __attribute__((noreturn))

/* Declares a wrapper under the name that a host may replace and under the library's own. */
#define VORNIK_DECLARE_WRAPPER(result, replaceable, own, parameters) \
  result replaceable parameters;                                     \
  result own parameters;
