// Comparison in any set under any sort. The texts: a shared beginning, and the two ends that follow it.

#include "lxs.h"
#include "lxuca.h"
#include "nls/collation/collation_id.h"
#include "nls/env/objects.h"
#include "nls/records/sort_object.h"
#include "tests/fuzz/harnesses.h"

namespace vornik::fuzz {
namespace {

constexpr std::string_view kSuffixes[] = {"", "_CI", "_AI", "_S3_VN", "_S4_VS", "_VB", "_BY", "_S2_BY_VN", "_S4_HY"};

void use_uca_forms(const Buffer& a, const Buffer& b, u32 flags, const lxhnd& handle, lxglo* area) {
  const lxcollid id = nls::collation_of(&handle);
  lxmcur first, second;
  lxmcpen(a, a.size(), &first, &handle, area);
  lxmcpen(b, b.size(), &second, &handle, area);
  const u64 alen = a + a.size() - first.current, blen = b + b.size() - second.current;
  u64 aconsumed = 0, bconsumed = 0;
  lxoCmpStrUCA(&first, alen, &second, blen, flags, &aconsumed, &bconsumed, id, area);
  LAW(aconsumed <= alen && bconsumed <= blen);
  const u8 *lead_end = nullptr, *trail_start = nullptr;
  lxucaFindTrimPosition(&lead_end, &trail_start, a, a.size(), flags, &handle, id, area);
  LAW(a <= lead_end && trail_start <= a + a.size());
}

/** The buffer front end may take a quicker way, but must give what the comparison of cursors gives, status and all. */
void check_against_cursors(const Buffer& a, const Buffer& b, u32 flags, const lxhnd& handle, lxglo* area) {
  area->status = LX_STATUS_OK;
  const i32 quick = lxsCmpStr(a, a.size(), b, b.size(), flags, &handle, area);
  const u32 quick_status = area->status;
  lxmcur first, second;
  const u64 ashift = lxmcpen(a, a.size(), &first, &handle, area);
  const u64 bshift = lxmcpen(b, b.size(), &second, &handle, area);
  area->status = LX_STATUS_OK;
  const u64 alen = a.size() == 0 ? 0 : a.size() - ashift, blen = b.size() == 0 ? 0 : b.size() - bshift;
  const i32 full = alen == 0 || blen == 0 ? quick : lxoCmpStr(&first, alen, &second, blen, flags, area);
  if (quick != full || area->status != quick_status)
    std::fprintf(stderr, "buffers give %d with status %u, cursors %d with status %u\n", quick, quick_status, full,
                 area->status);
  LAW(quick == full && area->status == quick_status);
}

/**
 * Where lxCmpStr compares by the comparison of cursors, it answers what lxsCmpStr does: under any sort but the binary
 * one, except for single-byte text under a monolingual sort with accents, which it weighs byte by byte, and for empty
 * texts.
 */
void check_byte_strings(const Buffer& a, const Buffer& b, u32 flags, const lxhnd& handle, lxglo* area) {
  const lxcollid id = nls::collation_of(&handle);
  if (nls::sort_index(id) == 0) return;
  const lxlingobj* sort = nls::sort_at(nls::sort_index(id), area);
  if (sort == nullptr) return;
  const bool monolingual =
      !sort->is(nls::SortKind::Multilingual) && !sort->is(nls::SortKind::Uca) && !sort->has(nls::SortFeature::Coded);
  if (monolingual && (handle.flags & LX_HANDLE_SINGLE_BYTE) != 0 && (flags & LXS_IGNORE_ACCENTS) == 0 &&
      !nls::ignores_case(id)) {
    return;
  }
  // A text of nothing but shift bytes is empty, which lxsCmpStr answers by its own rule before any comparison.
  lxmcur cursor;
  if (a.size() == lxmcpen(a, a.size(), &cursor, &handle, area) ||
      b.size() == lxmcpen(b, b.size(), &cursor, &handle, area))
    return;
  const u32 ending = flags | LXS_NUL_TERMINATED;
  const i32 cursors = lxsCmpStr(a, a.size(), b, b.size(), ending, &handle, area);
  const i32 byte_strings = lxCmpStr(a, b, a.size(), b.size(), ending | LXS_LINGUISTIC, &handle, area);
  if (cursors != byte_strings) {
    std::fprintf(stderr, "under sort %u in set %u, flags %x: lxsCmpStr gives %d, lxCmpStr %d\n", handle.sort,
                 handle.charset, ending, cursors, byte_strings);
    for (const Buffer* text : {&a, &b}) {
      for (size_t at = 0; at < text->size(); ++at) std::fprintf(stderr, "%02x ", (*text)[at]);
      std::fprintf(stderr, "\n");
    }
  }
  LAW(cursors == byte_strings);
}

void make_key(const Buffer& text, const Buffer& key, const lxhnd& handle, lxglo* area) {
  key.first(lxsftb[handle.key_maker].key_maker(key, key.size(), text, text.size(), &handle, area));
}

}  // namespace

void comparison(Input& input, const Locales& locales) {
  std::optional<lxhnd> handle = locales.handle(input);
  if (!handle) return;
  locales.choose(*handle, LX_ITEM_SORT, input, input.one_of(kSuffixes));
  // Repeating the beginning takes a short input past the buffers in which the sorts stage their text.
  const std::string piece = locales.text(input, *handle);
  std::string beginning = piece;
  for (u32 more = input.below(8) == 7 ? input.any<u8>() : 0; more > 0 && beginning.size() < 4096; --more)
    beginning += piece;
  const Buffer a(beginning + locales.text(input, *handle));
  const Buffer b(beginning + locales.text(input, *handle));

  lxglo* area = locales.area();
  const u32 any_flags = input.any<u32>() & INT32_MAX;
  const u32 flags = any_flags & (LXS_IGNORE_CASE | LXS_IGNORE_ACCENTS | LXS_NUL_TERMINATED);
  const auto order = [&](const Buffer& x, const Buffer& y, u32 with) {
    return sign(lxsCmpStr(x, x.size(), y, y.size(), with, &*handle, area));
  };
  const int forward = order(a, b, flags), backward = order(b, a, flags), itself = order(a, Buffer(a.all()), flags);
  if (locales.is_sound()) LAW(forward == -backward && itself == 0);
  order(a, b, any_flags);
  if (locales.is_sound()) {
    check_against_cursors(a, b, flags, *handle, area);
    check_against_cursors(a, b, any_flags, *handle, area);
    if (a.size() != 0 && b.size() != 0) check_byte_strings(a, b, flags, *handle, area);
  }
  lxCmpStr(a, b, a.size(), b.size(), any_flags | LXS_NUL_TERMINATED, &*handle, area);
  lxsCmpStr2(a, a.size(), b, b.size(), flags, &*handle, input.any<u32>(), area);
  if ((handle->flags & LX_HANDLE_UCA_SORT) != 0) use_uca_forms(a, b, any_flags, *handle, area);
  if (handle->key_maker != 0) make_key(a, Buffer(input.below(1024)), *handle, area);
}

}  // namespace vornik::fuzz
