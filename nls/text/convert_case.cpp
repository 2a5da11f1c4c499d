// Case conversion between cursors: which mapping applies, and how the text ends.

#include "lxo.h"
#include "nls/collation/collation_id.h"
#include "nls/records/sort_object.h"
#include "nls/text/special_casing.h"

namespace vornik::nls::text {
namespace {

/** The sort whose casing data apply; null for none. */
const lxlingobj* sort_for(u32 flags, lxcollid collation, lxglo* glo) {
  const u16 index = sort_index(collation);
  // A binary conversion has no sort, and one that `holds` denies counts as none, so the plain case
  // tables serve in both cases unless the flags call for a mapping object.
  return (flags & LXS_BINARY) == 0 && boot_of(glo).holds(LX_OBJECT_SORT, index) ? sort_at(index, glo) : nullptr;
}

/** The mapping object that the flags call for instead of case tables; 0 for none. */
u32 mapping_object_id(u32 flags, const lxlingobj* sort) {
  const bool sort_has_base_letters = sort != nullptr && sort->count(SortTable::BaseLetters) != 0;
  // Base letters come first: both flags together give the base letter object, unless the sort has
  // its own table of them; then the folding object is chosen.
  if ((flags & LXS_BASE_LETTER) != 0 && !sort_has_base_letters) return LX_ID_BASE_LETTERS;
  return (flags & LXS_CASE_FOLD) != 0 ? LX_ID_CASE_FOLDING : 0;
}

/** Of several kinds, single-byte text takes initial capitals last and multibyte text second. */
CaseKind kind_of(u32 flags, const Encoding& encoding) {
  // The order of the tests settles conflicts. Lower case together with initial capitals gives
  // Lower in single-byte text and Initcap elsewhere; no flag at all gives Lower.
  if ((flags & LXS_UPPER) != 0) return CaseKind::Upper;
  if ((flags & LXS_INITCAP) != 0 && !encoding.is(Scheme::SingleByte)) return CaseKind::Initcap;
  if ((flags & LXS_LOWER) != 0) return CaseKind::Lower;
  if ((flags & LXS_BASE_LETTER) != 0) return CaseKind::BaseLetter;
  return (flags & LXS_INITCAP) != 0 ? CaseKind::Initcap : CaseKind::Lower;
}

bool has_list_for(CaseKind kind, const lxlingobj& sort) {
  if (kind == CaseKind::BaseLetter) return sort.has(SortFeature::SpecialBaseLetters);
  // Initial capitals are served by either list, while upper and lower case each need their own.
  return (kind != CaseKind::Lower && sort.has(SortFeature::SpecialUpper)) ||
         (kind != CaseKind::Upper && sort.has(SortFeature::SpecialLower));
}

bool has_every_list_for(u32 flags, const lxlingobj& sort) {
  const auto serves = [&](u32 flag, CaseKind kind) { return (flags & flag) == 0 || has_list_for(kind, sort); };
  return serves(LXS_UPPER, CaseKind::Upper) && serves(LXS_LOWER, CaseKind::Lower) &&
         serves(LXS_INITCAP, CaseKind::Initcap) && serves(LXS_BASE_LETTER, CaseKind::BaseLetter);
}

/** Multibyte sets outside Unicode know special base letters, but no special case. */
bool uses_special_casing(const SimpleCasing& casing, u32 flags) {
  if (casing.sort() == nullptr) return false;
  const Encoding& encoding = casing.encoding();
  // Single-byte text asks only for the kind that was picked, Unicode text for each flag that is
  // set. With upper and lower together and a sort that has only the upper list, the first gets
  // special casing and the second does not.
  if (encoding.is(Scheme::SingleByte)) return has_list_for(casing.kind(), *casing.sort());
  if (encoding.is(Scheme::Shifting))
    return casing.kind() == CaseKind::BaseLetter && has_list_for(casing.kind(), *casing.sort());
  return (encoding.is_unicode() || (flags & LXS_BASE_LETTER) != 0) && has_every_list_for(flags, *casing.sort());
}

/** Single-byte text without special casing always has its NUL copied, and lacks room without it. */
template <class Source>
void end_plain_single_bytes(Source& in, Writer& out) {
  if (!copy_terminator(in, out) && lacks_room(in, out)) out.mark_cut();
}

/** Elsewhere only a text declared as terminated has it copied, and there it may be left out. */
template <class Source>
void end_text(Source& in, Writer& out, u32 flags, Character nul) {
  if ((flags & LXS_NUL_TERMINATED) != 0 && in.at_nul()) {
    // A NUL that does not fit stays in the source, uncounted and without a cut being marked here.
    if (out.fits(nul) && out.put(nul)) in.pass(nul.width(), 1);
  } else if (lacks_room(in, out)) {
    out.mark_cut();
  }
}

u64 convert_by_tables(Writer& out, lxmcur* dst, lxmcur* src, u64 srclen, u32 flags, u16 sort_index,
                      const lxlingobj* sort, lxglo* glo) {
  const Encoding encoding{src->handle, glo};
  const bool is_single_byte = encoding.is(Scheme::SingleByte);
  // With no kind named, kind_of answers Lower; single-byte text is then given a length of 0, while
  // multibyte text goes on to be lowered.
  if (is_single_byte && (flags & (LXS_CASE_MASK | LXS_BASE_LETTER)) == 0) srclen = 0;
  // With room 1 and 4 bytes of UTF-16 not one unit fits, and the cut is marked before the walk.
  // This has to follow the change of `srclen` above, since a length set to 0 must not count as
  // cut.
  if (out.room() < encoding.unit() && srclen >= encoding.unit()) out.mark_cut();
  SimpleCasing casing{encoding, kind_of(flags, encoding), is_single_byte ? Letters::Any : Letters::Cased, sort};
  const bool is_special = uses_special_casing(casing, flags);
  const Nul nul = encoding.is(Scheme::Shifting) ? nul_if_terminated(flags) : nul_unless_exact(flags);
  const CasingRuns* runs = is_special ? casing_runs(encoding, sort_index, glo) : nullptr;

  // The source is handed over by value, so `src` stays where it was until finish_conversion moves
  // both cursors.
  return encoding.read<PairWalker>(Text::with_slack_at(src, srclen, nul), [&](auto in) {
    is_special ? convert_text(in, out, SpecialCasing{casing, runs}) : convert_text(in, out, casing);
    // This way out leaves the counter of the destination alone; the other one sets it afresh
    // below.
    if (is_single_byte && !is_special) {
      end_plain_single_bytes(in, out);
      return finish_conversion(out, dst, in, src, glo);
    }
    end_text(in, out, flags, encoding.nul());
    const u64 written = finish_conversion(out, dst, in, src, glo);
    dst->counter = static_cast<u16>(glo->chars_written);
    return written;
  });
}

}  // namespace
}  // namespace vornik::nls::text

using namespace vornik::nls;
using namespace vornik::nls::text;

extern "C" u64 lxpoCnvCase(lxmcur* dst, u64 room, lxmcur* src, u64 srclen, u32 flags, u32 collation, lxglo* glo) {
  glo->status = LX_STATUS_OK;
  Writer out{dst, room};
  srclen = std::min(srclen, bytes_left(src));
  if (out.room() == 0 || srclen == 0) {
    glo->consumed = glo->written = 0;
    report_characters(glo, 0, 0);
    // Empty text is a success even without room; only text that finds no room fails.
    return srclen == 0 ? 0 : fail(glo, LX_STATUS_NO_ROOM);
  }
  const lxlingobj* sort = sort_for(flags, collation, glo);
  const u32 map_id = mapping_object_id(flags, sort);
  if (map_id == 0) return convert_by_tables(out, dst, src, srclen, flags, sort_index(collation), sort, glo);

  const auto* map = object_by_id<lxauxmap>(map_id, LX_OBJECT_AUXILIARY, glo);
  if (map == nullptr) return fail(glo, LX_STATUS_NO_MAPPING);
  // Both functions take the cursors themselves. `out` has written nothing by now and is not
  // committed, so `dst` still stands where the caller left it.
  const auto apply = map_id == LX_ID_BASE_LETTERS ? lxlibbletter : lxpCaseFold;
  return static_cast<u64>(apply(map, dst, room, src, srclen, flags, glo));
}

extern "C" u64 lxoCnvCase(lxmcur* dst, u64 room, lxmcur* src, u64 srclen, u32 flags, lxglo* glo) {
  return lxpoCnvCase(dst, room, src, srclen, flags, collation_of(src->handle), glo);
}

extern "C" u64 lxoCnvCase2(lxmcur* dst, u64 room, lxmcur* src, u64 srclen, u32 flags, i32 collation, lxglo* glo) {
  const lxcollid id = resolve_collation(src->handle, static_cast<u32>(collation), glo);
  return id == LX_COLLATION_ERROR ? 0 : lxpoCnvCase(dst, room, src, srclen, flags, id, glo);
}
