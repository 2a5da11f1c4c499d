// Formatter instances: their life, their lock, their language and their UTF-16 mode.
#include <cstring>

#include "lem.h"
#include "lsf.h"
#include "lxg.h"
#include "lxs.h"
#include "lxu.h"
#include "src/corehl/errors/owner_lock.h"
#include "src/corehl/errors/recorder.h"
#include "src/corehl/language.h"

namespace vornik::core {
namespace {

constexpr i32 kLsfSecondError = 501;

bool is_usable(const lsfhnd* formatter) { return formatter != nullptr && formatter->state != nullptr; }

bool is_locking(const lsfhnd* formatter) { return is_usable(formatter) && formatter->state->locking != 0; }

// A null language means the one lxhLangEnv finds for state.area, so the area has to be set first.
// Either way the handle lives inside the state, and the caller's own is only read.
void set_language(lsfstate& state, const lxhnd* language) {
  if (language != nullptr) {
    state.language = *language;
  } else {
    lxhLangEnv(&state.language, 0, state.area);
  }
}

/** How texts travel between UTF-16 and an instance's character set. */
struct Conversion {
  const lxcsobj* charset;
  u64 ratio;
};

// In UTF-16 mode the pair kept by enter_utf16_mode is returned. Otherwise it is worked out from
// the present language at each call, so a change through lsfsli takes effect in the next
// conversion.
Conversion conversion_of(const lsfstate& state) {
  if (state.utf16 != 0) return {state.charset, state.ratio};
  const auto* charset = static_cast<const lxcsobj*>((*state.area->table_ref)[state.language.charset]);
  return {charset, lxgratio(charset, lxhci2h(LXCS_ID_NATIVE_UTF16, state.area), state.area)};
}

void enter_utf16_mode(lsfstate& state) {
  constexpr char kCharset[] = "UTF8";
  state.unicode_language = lxuCvtToCtx(&state.language, state.area);
  lxhlmod(&state.language, kCharset, sizeof kCharset - 1, LX_ITEM_CHARSET, 0, 0, state.area);
  const auto [charset, ratio] = conversion_of(state);
  state.charset = charset;
  state.ratio = ratio;
  state.unit_size = sizeof(u16);
  // Must follow the call of conversion_of: with utf16 already 1, that call would hand back the
  // charset and ratio fields before they hold anything.
  state.utf16 = 1;
}

/** Returns the error that stopped it, or 0. */
u32 fill_state(lsfstate& state, const lxhnd* language, lxglo* area, i32 mode) {
  // Without a caller's area the state starts its own. If that fails, state.area is still null,
  // which keeps end_own_area from terminating an area that did not start.
  if (area == nullptr) {
    state.table = start_nls(state.own_area);
    if (state.table == nullptr) return LSF_ERROR_NO_NLS;
  }
  state.area = area != nullptr ? area : &state.own_area;
  set_language(state, language);
  if ((mode & LSF_MODE_UTF16) != 0) enter_utf16_mode(state);
  // The mode bit turns locking off, so mode 0 locks. The mutex and owner are created in both
  // cases; locking decides whether lsfcal and lsfcrl use them.
  state.locking = (mode & LSF_MODE_NO_LOCK) == 0 ? 1 : 0;
  state.threads = sltsini();
  if (state.threads == nullptr || !create_owner_lock(state.threads, state.mutex, state.owner)) return LSF_ERROR_THREADS;
  return 0;
}

/** A block from the meta context's memory; a shortage is recorded. */
u8* allocate_text(lsfhnd* formatter, u64 size) {
  // The formatter keeps no record of this block, so lsfcln does not free it; it passes to the
  // caller of the conversion.
  auto* text = static_cast<u8*>(lmlalloc((*formatter->state->meta)->memory, size));
  if (text == nullptr) {
    lsforec(formatter, LSF_ERROR_NO_MEMORY, 0, nullptr, LSFTXTP, "lsfpd() failed to allocate memory", LSFEND);
  }
  return text;
}

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 lsfmai(lpmctx* package, void* private_block, i32 mode, u64 /*reserved1*/, u64 /*reserved2*/) {
  if (mode != LPM_ENTRY_START) return mode == LPM_ENTRY_FINISH ? 0 : -1;
  package->started = 1;
  if (private_block == nullptr) private_block = lpmmkpri(package, sizeof(lsfpackage));
  lpmpkgfns* functions = private_block != nullptr ? lpmarrfuncs(package, private_block, 0, nullptr) : nullptr;
  if (functions == nullptr) return -1;
  *static_cast<lsfpackage*>(private_block) = {package, functions};
  return 0;
}

extern "C" lsfhnd* lsfiniu(void* owner, const lxhnd* language, lxglo* area, i32 mode) {
  // The state keeps meta_cell, not the meta itself, so later calls follow the pointers afresh.
  lpmmeta** meta_cell = *static_cast<lpmmeta***>(owner);
  const lpmmeta& meta = **meta_cell;
  const u32 depth = lwemged(meta.errors);
  lwemfac* facility = lwemfaa(meta.errors, 0, kCoreProduct, "LSF", LSF_ERROR_INTERNAL, kLsfSecondError);
  if (facility == nullptr) return nullptr;
  auto* formatter = static_cast<lsfhnd*>(lmlcalloc(meta.memory, sizeof(lsfhnd)));
  auto* state = static_cast<lsfstate*>(lmlcalloc(meta.memory, sizeof(lsfstate)));
  if (formatter == nullptr || state == nullptr) {
    lmlfree(meta.memory, state);
    lmlfree(meta.memory, formatter);
    lwemfaf(meta.errors, facility);
    return nullptr;
  }
  *formatter = {owner, state, 0};
  state->meta = meta_cell;
  state->facility = facility;
  state->recording = static_cast<u32>(mode & LSF_MODE_RECORD);

  const u32 error = fill_state(*state, language, area, mode);
  if (error == 0) return formatter;
  // lsforec and lsfocdtm still take the formatter, so lsfcln, which frees it together with its
  // state, comes last.
  lsforec(formatter, error, 0, nullptr, LSFEND);
  lsfocdtm(formatter, depth);
  lsfcln(formatter);
  return nullptr;
}

// thread_safe is inverted on its way into the mode: 0 with record 1 becomes LSF_MODE_NO_LOCK |
// LSF_MODE_RECORD, while 1 with record 0 becomes plain 0, as in lsfini.
extern "C" lsfhnd* lsfxtsi(void* owner, const lxhnd* language, i32 thread_safe, i32 record) {
  return lsfiniu(owner, language, nullptr,
                 (thread_safe != 0 ? 0 : LSF_MODE_NO_LOCK) | (record != 0 ? LSF_MODE_RECORD : 0));
}

extern "C" lsfhnd* lsfini(void* owner, const lxhnd* language) { return lsfiniu(owner, language, nullptr, 0); }

extern "C" void lsfcln(lsfhnd* formatter) { lsfcln2(formatter, 1); }

extern "C" void lsfcln2(lsfhnd* formatter, i32 end_nls) {
  if (!is_usable(formatter)) return;
  lsfstate* state = formatter->state;
  const lpmmeta& meta = **state->meta;
  lwemfaf(meta.errors, state->facility);
  // The lock goes before the threads context it was made with, and the state is freed after
  // everything that is reached through it.
  destroy_owner_lock(state->threads, state->mutex, state->owner);
  if (state->threads != nullptr) sltster(state->threads);
  if (end_nls != 0) end_own_area(*state);
  lmlfree(meta.memory, state);
  lmlfree(meta.memory, formatter);
}

extern "C" void lsfsli(lsfhnd* formatter, const lxhnd* language) {
  if (!is_usable(formatter)) return;
  lsfcal(formatter);
  set_language(*formatter->state, language);
  lsfcrl(formatter);
}

extern "C" void lsfcal(lsfhnd* formatter) {
  if (!is_locking(formatter)) return;
  lsfstate& state = *formatter->state;
  lwemmxa(state.threads, &state.mutex, &state.owner);
  ++state.lock_depth;
}

extern "C" void lsfcrl(lsfhnd* formatter) {
  if (!is_locking(formatter) || sltstcu(&formatter->state->owner) == 0) return;
  lsfstate& state = *formatter->state;
  // The last argument is 1 only for the outermost release: after two lsfcal calls the first lsfcrl
  // takes the depth to 1 and passes 0, the second takes it to 0 and passes 1.
  lwemmxr(state.threads, &state.mutex, &state.owner, --state.lock_depth == 0 ? 1 : 0);
}

extern "C" i32 lsfu16to8(lsfhnd* formatter, const u16* text, u8** converted, u64* length) {
  const lsfstate& state = *formatter->state;
  const u32 units = lxuStrLen(state.unicode_language, text);
  const auto [charset, ratio] = conversion_of(state);
  // One byte is added for the closing zero: 10 units at ratio 2 give 10 * 2 * 2 + 1 = 41 bytes, of
  // which lxgu2t may fill 40. The limit below is needed because that size is passed as a u32.
  const u64 room = units * sizeof(u16) * ratio + 1;
  u8* buffer = room <= UINT32_MAX ? allocate_text(formatter, room) : nullptr;
  if (buffer == nullptr) return -1;
  *length = lxgu2t(buffer, charset, static_cast<u32>(room - 1), text, units, 0, state.area);
  buffer[*length] = 0;
  *converted = buffer;
  return 0;
}

extern "C" i32 lsfu8to16(lsfhnd* formatter, const char* text, void** allocation, u16** buffer, u64* units) {
  const lsfstate& state = *formatter->state;
  const u64 length = (state.language.flags & LX_HANDLE_WIDE_TABLES) != 0 ? lxsulen(text) : std::strlen(text);
  if (length >= UINT32_MAX) return -1;
  // A buffer from the caller needs room for length + 1 units. Otherwise one is allocated here: a
  // length of 5 gives (5 + 1) * 2 + 1 = 13 bytes. *allocation then holds the address to free,
  // since *buffer may lie one byte further on.
  if (*buffer == nullptr) {
    // A host's allocator may return an odd address, so there is one byte to spare.
    u8* block = allocate_text(formatter, (length + 1) * sizeof(u16) + 1);
    if (block == nullptr) return -1;
    *allocation = block;
    *buffer = reinterpret_cast<u16*>(block + reinterpret_cast<uintptr_t>(block) % alignof(u16));
  }
  const auto count = static_cast<u32>(length);
  *units =
      lxgt2u(*buffer, count, reinterpret_cast<const u8*>(text), conversion_of(state).charset, count, 0, state.area);
  (*buffer)[*units] = 0;
  return 0;
}
