// Reading typed arguments into descriptors.
#include <bit>
#include <cstring>
#include <limits>
#include <optional>

#include "lsf.h"
#include "lwsfd.h"
#include "lxm.h"
#include "lxo.h"
#include "lxs.h"
#include "src/corehl/arguments/list_memory.h"
#include "src/corehl/arguments/types.h"

namespace vornik::core {
namespace {

// Turns a variable argument list of type codes and values into descriptors. lwsfdsev sets one
// Capture over the list and calls read once for each descriptor; read takes a code, finds its row
// in the type table and either keeps the value that follows or copies the text behind it into list
// memory. The copies belong to the descriptors, so a refused read makes lwsfdsev release the ones
// captured before it.
constexpr u64 kUnbounded = std::numeric_limits<u64>::max();
/** Beyond any memory, yet far from wrapping when multiplied by a character's width. */
constexpr u64 kImpossibleLength = u64{1} << 56;
/** The two zero bytes of a 16-bit set, or a shift-in byte and a zero. */
constexpr u64 kLongestTerminator = 2;

/** The status of a capture that failed; nothing for success. */
using Refusal = std::optional<u32>;

class Capture {
 public:
  Capture(lpmmeta* meta, const lwsfdenv& env, va_list arguments) : meta_(meta), env_(env) {
    // The copy has a position of its own, which next() advances; the destructor must end it, hence
    // the deleted copying.
    va_copy(arguments_, arguments);
  }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  ~Capture() { va_end(arguments_); }

  Refusal read(lwsfddesc& out) {
    const u32 code = next<u32>();
    const ArgumentType type = argument_type(code);
    out = {type.stored_as != 0 ? type.stored_as : code, {}, 0};
    switch (type.passing) {
      case Passing::Unknown:
      // Nothing tells how much follows an unknown code, so the reading cannot go on past it. Codes
      // such as LSFFLT occur only as stored types.
      case Passing::OnlyStored: return LWSFD_STATUS_UNKNOWN_TYPE;
      case Passing::End: break;
      case Passing::Integer: out.value = next<u64>(); break;
      case Passing::Double: out.value = std::bit_cast<u64>(next<double>()); break;
      case Passing::Pointer: out.pointer = next<void*>(); break;
      case Passing::ViaPointer:
        // Only the type's own bytes are copied into the zeroed value, then widened. A byte 0xFF
        // becomes 255 for LSFUB1 and a 64-bit -1 for LSFSB1.
        std::memcpy(&out.value, next<const void*>(), type.size);
        out.value = type.widen(out.value);
        break;
      case Passing::Number:
        out.pointer = next<void*>();
        out.length = next<u64>();
        break;
      case Passing::TerminatedText: return terminated_text(out, next<const char*>());
      default: return counted(out, type);
    }
    return {};
  }

 private:
  template <typename T>
  T next() {
    return va_arg(arguments_, T);
  }

  Refusal copy(lwsfddesc& out, const char* source, u64 length, bool terminate) const {
    // The limit is tested before the terminator is added, since the largest u64 plus one would
    // wrap to an allocation of zero bytes.
    char* bytes = length < kImpossibleLength ? allocate_for_list<char>(meta_, length + (terminate ? 1 : 0)) : nullptr;
    if (bytes == nullptr) return LWSFD_STATUS_NO_MEMORY;
    std::memcpy(bytes, source, length);
    if (terminate) bytes[length] = '\0';
    out.pointer = bytes;
    out.length = length;
    return {};
  }

  Refusal terminated_text(lwsfddesc& out, const char* text) const {
    if (text == nullptr) return {};
    if (env_.utf16 != 0) {
      u8* converted = nullptr;
      if (lsfu16to8(env_.formatter, reinterpret_cast<const u16*>(text), &converted, &out.length) != 0) {
        return LWSFD_STATUS_NO_MEMORY;
      }
      out.pointer = converted;
      ++out.length;
      return {};
    }
    const bool wide = env_.language != nullptr && (env_.language->flags & LX_HANDLE_WIDE_TABLES) != 0;
    return copy(out, text, wide ? lxsulen(text) + sizeof(u16) : std::strlen(text) + 1, false);
  }

  Refusal counted(lwsfddesc& out, const ArgumentType& type) {
    const char* source = next<const char*>();
    u64 length = *next<const u64*>();
    if (type.sign == Sign::Signed && static_cast<i64>(length) < 0) return LWSFD_STATUS_NEGATIVE_LENGTH;
    if (length == 0) return {};
    if (type.passing == Passing::Columns) return columns(out, source, length);
    // Text ends at its first zero byte, while bytes keep theirs: a length of 5 over "ab", a zero
    // and "cd" gives 2 for LSFTXTLN and 5 for LSFBUFLN.
    if (type.passing != Passing::Bytes) length = strnlen(source, length);
    const bool terminate = type.passing != Passing::UnterminatedText;
    return length != 0 || terminate ? copy(out, source, length, terminate) : Refusal{};
  }

  Refusal columns(lwsfddesc& out, const char* text, u64 count) const {
    if (count >= kImpossibleLength / UINT8_MAX) return LWSFD_STATUS_NO_MEMORY;
    const lxhnd& language = *env_.language;
    // Each character may come between two shift bytes. Characters without a width can fill all of the room.
    const u64 room = count * (language.width + 2U) + 1;
    u8* buffer = allocate_for_list<u8>(meta_, room + kLongestTerminator);
    if (buffer == nullptr) return LWSFD_STATUS_NO_MEMORY;
    lxmcur source{};
    lxmcur target{};
    lxmcpen(text, kUnbounded, &source, &language, env_.area);
    lxmopen(buffer, room, &target, &language, env_.area, LX_CURSOR_WRITE);
    lxoCpDisp(&target, room, &source, kUnbounded, count, LXS_NUL_TERMINATED, env_.area);
    std::memset(target.current, 0, kLongestTerminator);
    // A text that ends shifted out gets its shift-in byte in place of the first zero; the second
    // zero still ends it.
    if (target.shift_sensitive != 0 && target.shift_state == LX_SHIFTED_OUT) *target.current = language.shift_in;
    out.pointer = buffer;
    // The length is the number of columns asked for, not the bytes written.
    out.length = count;
    return {};
  }

  lpmmeta* meta_;
  const lwsfdenv& env_;
  va_list arguments_;
};

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

// Stops after LSFEND or after max descriptors, and count leaves LSFEND out. With max 1 and an
// LSFSB4 argument, count is 1 and the result is LSFSB4; with LSFEND at once, count is 0.
extern "C" u32 lwsfdsev(lpmmeta* meta, const lwsfdenv* env, lwsfddesc* descriptors, u32* status, u32 max, u32* count,
                        va_list arguments) {
  Capture capture{meta, *env, arguments};
  u32 last_type = LSFEND;
  for (*count = 0; *count < max; ++*count) {
    if (const Refusal refusal = capture.read(descriptors[*count])) {
      release_copies(meta, {descriptors, *count});
      *status = *refusal;
      return LSFFAILED;
    }
    last_type = descriptors[*count].type;
    if (last_type == LSFEND) break;
  }
  return last_type;
}
