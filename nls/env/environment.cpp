// The handle of the process's environment, which is built once and then copied.

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "lxh.h"
#include "nls/env/objects.h"
#include "nls/sosd/built_in.h"
#include "nls/sosd/data_files.h"
#include "nls/sosd/lock.h"
#include "src/support/exported_table.h"
#include "src/support/run_mode.h"
#include "src/support/thread_block.h"

constinit lxhnd slxphdlp{};
constinit u32 slxphsavep = 0;
constinit char slxpenvp[LX_ENV_VALUE_SIZE]{};
constinit i32 slxpelenp = 0;
constinit u32 slxpnotsetp = 0;
constinit u32 slxpvalidp = 0;
constinit u32 slxperrp = 0;

namespace vornik::nls {
namespace {

struct Variable {
  std::array<char, LX_ENV_NAME_SIZE> name;
  u32 item;
};

/** In the order of application: a date format overrides the calendar's own. */
constexpr std::array<Variable, LX_ENV_VARIABLES> kVariables{{
    {{"NLS_LANG"}, LX_ITEM_NONE},
    {{"NLS_CURRENCY"}, LX_ITEM_CURRENCY},
    {{"NLS_ISO_CURRENCY"}, LX_ITEM_ISO_TERRITORY},
    {{"NLS_CALENDAR"}, LX_ITEM_CALENDAR},
    {{"NLS_DATE_FORMAT"}, LX_ITEM_DATE_FORMAT},
    {{"NLS_DATE_LANGUAGE"}, LX_ITEM_DATE_LANGUAGE},
    {{"NLS_NUMERIC_CHARACTERS"}, LX_ITEM_NUMERIC_CHARS},
    {{"NLS_MONETARY_CHARACTERS"}, LX_ITEM_MONETARY_CHARS},
    {{"NLS_LIST_SEPARATOR"}, LX_ITEM_LIST_SEPARATOR},
    {{"NLS_DEBIT"}, LX_ITEM_DEBIT},
    {{"NLS_CREDIT"}, LX_ITEM_CREDIT},
    {{"NLS_SORT"}, LX_ITEM_SORT},
    {{"NLS_STORAGE_ORDER"}, LX_ITEM_STORAGE_ORDER},
    {{"NLS_COMP"}, LX_ITEM_COMPARISON},
    {{"NLS_LENGTH_SEMANTICS"}, LX_ITEM_LENGTH_SEMANTICS},
    {{"NCHAR_CONV_EXCP"}, LX_ITEM_NCHAR_CONV_EXCP},
    {{"NCHAR_IMP_CONV"}, LX_ITEM_NCHAR_IMP_CONV},
    {{"NLS_UNION_CURRENCY"}, LX_ITEM_UNION_CURRENCY},
    {{"NLS_TIME_FORMAT"}, LX_ITEM_TIME_FORMAT},
    {{"NLS_TIMESTAMP_FORMAT"}, LX_ITEM_TIMESTAMP_FORMAT},
    {{"NLS_TIME_TZ_FORMAT"}, LX_ITEM_TIME_TZ_FORMAT},
    {{"NLS_TIMESTAMP_TZ_FORMAT"}, LX_ITEM_TIMESTAMP_TZ_FORMAT},
    {{"NLS_DUAL_CURRENCY"}, LX_ITEM_UNION_CURRENCY},
    {{"NLS_DISPLAY"}, LX_ITEM_NONE},
}};

/** A longer value counts as unset, except in the strict check of NLS_LANG. */
constexpr size_t kLongestValue = 255;

enum Verdict : u32 { kUnchecked, kValid, kInvalid };

struct Cache {
  lxhnd& handle;
  u32& is_saved;
  std::span<char> language;
  i32& language_size;
  u32& is_unset;
  u32& verdict;
  u32& failure;

  /** Reads NLS_LANG unless that has been done. False when this call finds it unset. */
  bool read_language(size_t longest) const {
    if (language_size != 0) return true;
    const i32 length = read_variable(kVariables.front().name.data(), language.first(longest));
    is_unset = length < 0;
    language_size = std::max(length, 0) + 1;
    return length >= 0;
  }

  lxhnd* build(lxhnd* out, u32 mode, lxglo* area) const {
    return lxhLaToId(language.data(), static_cast<u64>(language_size - 1), out, mode, area);
  }
};

struct ThreadCache {
  lxhnd slxphdlt_;
  u32 slxphsavet_;
  char slxpenvt_[LX_ENV_VALUE_SIZE];
  i32 slxpelent_;
  u32 slxpnotsett_;
  u32 slxpvalidt_;
  u32 slxperrt_;
};

std::optional<Cache> own_cache(lxglo* area) {
  if (!runs_per_thread()) return Cache{slxphdlp, slxphsavep, slxpenvp, slxpelenp, slxpnotsetp, slxpvalidp, slxperrp};
  ThreadCache* own = ThreadBlock<ThreadCache>::get();
  if (own == nullptr) return fail<std::optional<Cache>>(area, LX_STATUS_NO_MEMORY);
  return Cache{own->slxphdlt_,    own->slxphsavet_, own->slxpenvt_, own->slxpelent_,
               own->slxpnotsett_, own->slxpvalidt_, own->slxperrt_};
}

void apply_variables(lxhnd* handle, lxglo* area) {
  std::array<char, kLongestValue> value;
  for (const Variable& variable : std::span(kVariables).subspan(1)) {
    const i32 length = read_variable(variable.name.data(), value);
    if (length <= 0) continue;
    if (&variable == &kVariables.back()) {
      lxhdisp(value.data(), static_cast<u64>(length), handle, area);
    } else {
      lxhlmod(handle, value.data(), static_cast<u64>(length), variable.item, 0, 0, area);
    }
  }
}

/** The cached handle may have been built over another table, since freed. */
bool fits_table(const lxhnd& handle, lxglo* area) {
  const lxboot& boot = boot_of(area);
  if ((boot.origin & kBootDefaultsOnly) == 0) return lxpdload(&handle, area) != 0;
  return handle.language == boot.first(LX_OBJECT_LANGUAGE) && handle.territory == boot.first(LX_OBJECT_TERRITORY) &&
         handle.charset == boot.first(LX_OBJECT_CHARSET);
}

/** The first check leaves the handle of NLS_LANG in `out`; later ones repeat its outcome. */
bool passes_strict_check(const Cache& cache, lxhnd* out, lxglo* area) {
  if (cache.verdict == kUnchecked) {
    if (!cache.read_language(cache.language.size())) return false;
    const bool built = cache.build(out, LX_BUILD_STRICT, area) != nullptr;
    // A shortage of memory tells nothing of NLS_LANG, which the next call checks again.
    if (!built && area->status == LX_STATUS_NO_MEMORY) return false;
    cache.verdict = built ? kValid : kInvalid;
    cache.failure = area->status;
  }
  area->status = cache.failure;
  return cache.verdict == kValid;
}

lxhnd* environment_handle(const Cache& cache, lxhnd* out, u32 mode, lxglo* area) {
  const bool strict = mode == LX_ENV_STRICT;
  const bool lenient = !strict && mode != LX_ENV_REQUIRED;
  if (strict) area->status = LX_STATUS_OK;
  if ((!lenient && cache.is_unset != 0) || (strict && !passes_strict_check(cache, out, area))) return nullptr;
  if (cache.is_saved == 0)
    return lxhenvquery(out, strict ? LX_QUERY_ON_TOP : lenient ? LX_QUERY_LENIENT : LX_QUERY_REQUIRED, area);

  *out = cache.handle;
  out->area = area;
  if (fits_table(*out, area)) return out;
  return lenient ? lxhenvquery(out, LX_QUERY_LENIENT, area) : nullptr;
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik;
using namespace vornik::nls;

VORNIK_DEFINE_TABLE(lxhenvqnames, tabulate<LX_ENV_VARIABLES>([](u32 row) { return kVariables[row].name; }));
VORNIK_DEFINE_TABLE(lxhenvqlxcmap, tabulate<LX_ENV_VARIABLES>([](u32 row) { return kVariables[row].item; }));

extern "C" lxhnd* lxhLangEnv(lxhnd* out, u32 mode, lxglo* area) {
  const NlsLock lock;
  const std::optional<Cache> cache = own_cache(area);
  lxhnd* result = cache ? environment_handle(*cache, out, mode, area) : nullptr;
  out->built = 1;
  return result;
}

extern "C" lxhnd* lxhenvquery(lxhnd* out, u64 mode, lxglo* area) {
  const std::optional<Cache> cache = own_cache(area);
  if (!cache) return nullptr;
  if (mode != LX_QUERY_ON_TOP) {
    if (!cache->read_language(kLongestValue) && mode == LX_QUERY_REQUIRED) return nullptr;
    if (cache->build(out, LX_BUILD_LENIENT, area) == nullptr) return nullptr;
  }
  apply_variables(out, area);
  out->area = area;
  cache->handle = *out;
  cache->is_saved = 1;
  return out;
}
