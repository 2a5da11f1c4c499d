// The comparers that make a key of each string and compare the keys: Thai, kana and Canadian French.

#include "lst.h"
#include "lxo.h"
#include "nls/collation/characters.h"
#include "src/support/heap.h"

namespace vornik::nls {
namespace {

using ScratchCallback = void (*)(void* context, void* scratch);

// What `compare` needs to know of a sort. The callback templates take it as a parameter by
// reference, so the sort is fixed when they are instantiated and the context carries only the job.
struct KeyedSort {
  lxsfkeymaker* make_key;
  u64 room_per_byte;
  u64 extra_room;
  bool pads_keys;  // the shorter key is followed by zeros; otherwise the lengths of the strings break ties
  ScratchCallback compare_keys;
  ScratchCallback compare_lower_cases;

  u64 room_for(u64 length) const { return room_per_byte * length + extra_room; }
};

// Declared ahead because kCanadianFrench holds pointers to the instances made for itself.
template <const KeyedSort& kSort>
void compare_keys(void* context, void* scratch);
template <const KeyedSort& kSort>
void compare_lower_cases(void* context, void* scratch);

// The two Thai sorts differ only in their callbacks, which do the same work, so they order strings
// alike.
constexpr KeyedSort kThaiDictionary{lxsmdth, 2, 1, false, lxscdtc, lxscdtl};
constexpr KeyedSort kThaiTelephone{lxsmdth, 2, 1, false, lxscttc, lxscttl};
// The four extra bytes are all needed for a single one-byte character: its primary, a zero and
// four planes of one byte each make 6 = 2 * 1 + 4.
constexpr KeyedSort kKana{lxsmdja, 2, 4, false, lxscdjc, lxscdjl};
constexpr KeyedSort kCanadianFrench{
    lxsmdcf, 3, 1, true, compare_keys<kCanadianFrench>, compare_lower_cases<kCanadianFrench>};

/** A key maker starts shifted in, so text that is shifted out is given a shift byte of its own. */
Text key_of(const KeyedSort& sort, const lxmcur* cursor, u64 length, u8* key, u64 room, lxglo* area) {
  if (length == 0) return {};
  if (!is_shifted_out(cursor)) return {key, sort.make_key(key, room, cursor->current, length, cursor->handle, area)};
  const Scratch<u8, 256> text{length + 1};
  if (!text) return fail<Text>(area, LX_STATUS_NO_ROOM);
  text[0] = cursor->handle->shift_out;
  std::memcpy(text.data() + 1, cursor->current, length);
  return {key, sort.make_key(key, room, text.data(), length + 1, cursor->handle, area)};
}

// Beyond the common length at most one key has bytes left, so the result there is -1, 0 or 1: {65,
// 0} equals {65}, while {65, 0, 3} follows it.
i32 zero_padded_order(Text a, Text b) {
  if (const i32 order = first_difference(a, b); order != 0) return order;
  const auto has_weight_beyond = [common = std::min(a.size(), b.size())](Text key) {
    return std::ranges::any_of(key.subspan(common), [](u8 byte) { return byte != 0; });
  };
  return has_weight_beyond(a) - has_weight_beyond(b);
}

template <const KeyedSort& kSort>
void compare_keys(void* context, void* scratch) {
  auto& job = *static_cast<lxsfctx*>(context);
  auto* keys = static_cast<u8*>(scratch);
  if (keys == nullptr) {
    job.result = fail<i32>(job.glo, LX_STATUS_NO_ROOM);
    return;
  }
  // The two keys share the scratch room: the second starts after the whole room of the first,
  // however short that key turns out.
  const Text a = key_of(kSort, job.a, job.alen, keys, job.aroom, job.glo);
  const u32 a_status = job.glo->status;
  const Text b = key_of(kSort, job.b, job.blen, keys + job.aroom, job.broom, job.glo);
  // The second key maker may overwrite the status of the first. When the first gave no key and the
  // second reports success, the earlier status is put back, so that a failure still reaches the
  // caller.
  if (a.empty() && job.glo->status == LX_STATUS_OK) job.glo->status = a_status;
  job.result = kSort.pads_keys ? zero_padded_order(a, b) : first_difference(a, b);
}

lxsfctx job_for(const KeyedSort& sort, lxmcur* a, u64 alen, lxmcur* b, u64 blen, lxglo* area) {
  // Counts the shift byte that key_of puts before shifted-out text: 10 such bytes in the kana sort
  // get 2 * 11 + 4 = 26.
  const auto room = [&](const lxmcur* cursor, u64 length) { return sort.room_for(length + is_shifted_out(cursor)); };
  return {alen, room(a, alen), blen, room(b, blen), a, b, area, 0};
}

/** The lower case of a string: in room of the string's own length, or on the heap when it is longer than that. */
class LowerCase {
 public:
  LowerCase(const lxmcur* source, u64 length, u8* room, lxglo* area) {
    // If part of the source is left unread for want of room, the conversion starts again from the
    // beginning on the heap.
    if (room != nullptr && convert(source, length, room, length, area)) return;
    const u64 enough = 2 * length + 2;
    longer_ = HeapBlock<u8>{enough};
    if (longer_) {
      convert(source, length, longer_.data(), enough, area);
    } else {
      failed_ = true;
    }
  }

  bool failed() const { return failed_; }
  lxmcur* cursor() { return &cursor_; }
  u64 length() const { return bytes_left(&cursor_); }

 private:
  bool convert(const lxmcur* source, u64 length, u8* out, u64 room, lxglo* area) {
    // A copy, so that the source stays where it is and a second attempt reads the same text.
    lxmcur from = *source;
    lxmopen(out, room, &cursor_, source->handle, area, LX_CURSOR_WRITE);
    const u64 written = lxpoCnvCase(&cursor_, room, &from, length, LXS_LOWER | LXS_BINARY | LXS_EXACT_LENGTH, 0, area);
    const bool whole = static_cast<u64>(from.current - source->current) >= length;
    // Opens the cursor again at the start of the text just written and with its length, which
    // length() and the key maker then read from it.
    lxmcpen(out, written, &cursor_, source->handle, area);
    return whole;
  }

  lxmcur cursor_{};
  HeapBlock<u8> longer_;
  bool failed_ = false;
};

template <const KeyedSort& kSort>
void compare_lower_cases(void* context, void* scratch) {
  auto& job = *static_cast<lxsfctx*>(context);
  auto* room = static_cast<u8*>(scratch);
  LowerCase a{job.a, job.alen, room, job.glo};
  // Missing scratch room is no failure here, since LowerCase then takes its own from the heap.
  LowerCase b{job.b, job.blen, room != nullptr ? room + job.alen : nullptr, job.glo};
  if (a.failed() || b.failed()) {
    job.result = fail<i32>(job.glo, LX_STATUS_NO_ROOM);
    return;
  }
  // Case conversion can change the length of a string, so the key rooms are worked out anew.
  lxsfctx lowered = job_for(kSort, a.cursor(), a.length(), b.cursor(), b.length(), job.glo);
  slmaacb(kSort.compare_keys, &lowered, lowered.aroom + lowered.broom);
  // Handed back because `compare` breaks ties by length, and here that means the lengths of the
  // lowered strings.
  job.alen = lowered.alen;
  job.blen = lowered.blen;
  job.result = lowered.result;
}

i32 compare(const KeyedSort& sort, lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 ignore_case, u32 nul_terminated,
            lxglo* area) {
  // Done first, because these lengths size the scratch room as well as the text to be weighed.
  if (nul_terminated != 0) {
    alen = length_before_nul(a, alen);
    blen = length_before_nul(b, blen);
  }
  lxsfctx job = job_for(sort, a, alen, b, blen, area);
  if (ignore_case != 0) {
    slmaacb(sort.compare_lower_cases, &job, job.alen + job.blen);
  } else {
    slmaacb(sort.compare_keys, &job, job.aroom + job.broom);
  }
  // Different strings can have equal keys: the kana sort gives a space no weight, so "a" and "a "
  // tie there and their lengths, 1 and 2, decide.
  return job.result != 0 || sort.pads_keys ? job.result : sign_of_order(job.alen, job.blen);
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" void lxscdtc(void* context, void* scratch) { compare_keys<kThaiDictionary>(context, scratch); }
extern "C" void lxscttc(void* context, void* scratch) { compare_keys<kThaiTelephone>(context, scratch); }
extern "C" void lxscdjc(void* context, void* scratch) { compare_keys<kKana>(context, scratch); }

extern "C" void lxscdtl(void* context, void* scratch) { compare_lower_cases<kThaiDictionary>(context, scratch); }
extern "C" void lxscttl(void* context, void* scratch) { compare_lower_cases<kThaiTelephone>(context, scratch); }
extern "C" void lxscdjl(void* context, void* scratch) { compare_lower_cases<kKana>(context, scratch); }

extern "C" i32 lxscdth(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 ignore_case, u32 nul_terminated, lxglo* glo) {
  return compare(kThaiDictionary, a, alen, b, blen, ignore_case, nul_terminated, glo);
}

extern "C" i32 lxsctth(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 ignore_case, u32 nul_terminated, lxglo* glo) {
  return compare(kThaiTelephone, a, alen, b, blen, ignore_case, nul_terminated, glo);
}

extern "C" i32 lxscdja(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 ignore_case, u32 nul_terminated, lxglo* glo) {
  return compare(kKana, a, alen, b, blen, ignore_case, nul_terminated, glo);
}

extern "C" i32 lxscdcf(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 ignore_case, u32 nul_terminated, lxglo* glo) {
  // This sort pads its keys, so strings whose keys match compare as equal whatever their lengths.
  return compare(kCanadianFrench, a, alen, b, blen, ignore_case, nul_terminated, glo);
}
