// The operating-system block of the package manager: the descriptor table and the register of instances.
#include <algorithm>
#include <span>
#include <utility>

#include "lpm.h"
#include "lsf.h"
#include "lst.h"
#include "src/corehl/packages/core_locks.h"
#include "src/corehl/packages/package_call.h"
#include "src/coreos/package_table.h"
#include "src/support/locks.h"
#include "ssmem.h"

namespace vornik::core {
namespace {

const lpmpkgdesc* find_row(const slpmblock& table, const char* name, u64 length) {
  for (const lpmpkgdesc& row : std::span{table.descriptors, table.descriptor_count}) {
    if (length != 0 && row.name_length == length && lstmclo(row.name, name, length) == 0) return &row;
  }
  return nullptr;
}

/** Appends a row whose three texts are terminated copies in one block, the name first. */
bool append_row(slpmblock& table, lpmpkgdesc row) {
  auto* texts = static_cast<char*>(ssMemMalloc(row.name_length + row.library_length + row.symbol_length + 3));
  if (texts == nullptr) return false;
  const auto keep = [&texts](const char*& text, u64 length) {
    char* end = std::copy_n(text, length, texts);
    *end = '\0';
    text = std::exchange(texts, end + 1);
  };
  keep(row.name, row.name_length);
  keep(row.library, row.library_length);
  keep(row.symbol, row.symbol_length);
  table.descriptors[table.descriptor_count++] = row;
  return true;
}

void truncate(slpmblock& table, u32 count) {
  while (table.descriptor_count > count) {
    lpmpkgdesc& row = table.descriptors[--table.descriptor_count];
    ssMemFree(const_cast<char*>(row.name));
    row = {};
  }
}

i32 append_rows(slpmblock& table, const lpmpkgdesc* rows, u32 count, u32* bad_index, bool check_duplicates) {
  for (u32 index = 0; count != 0 ? index < count : (rows[index].flags & LPM_DESC_END) == 0; ++index) {
    const lpmpkgdesc& row = rows[index];
    if (check_duplicates && find_row(table, row.name, row.name_length) != nullptr) {
      *bad_index = index;
      return LPM_DESC_DUPLICATE;
    }
    if (table.descriptor_count == LPM_MAX_DESCRIPTORS) return LPM_DESC_TABLE_FULL;
    if (!append_row(table, row)) return -1;
  }
  return 0;
}

}  // namespace

std::optional<lpmpkgdesc> find_descriptor(slpmblock& table, const char* name, u64 length) {
  const LockGuard guard{table.registrations.mutex};
  const lpmpkgdesc* row = find_row(table, name, length);
  return row != nullptr ? std::optional{*row} : std::nullopt;
}

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" {
constexpr lpmpkgdesc slpmgprodstabcore[] = {
    {"lsf", 3, "", 0, "", 0, lsfmai, LPM_DESC_STATIC},
    {"", 0, "", 0, "", 0, nullptr, LPM_DESC_END},
};
constexpr const lpmpkgdesc* slpmgpr = slpmgprodstabcore;
}

extern "C" const lpmpkgdesc* const* slpmggpt() { return &slpmgpr; }

extern "C" const lpmpkgdesc* slpmgpt() { return slpmgpr; }

extern "C" i32 slpmadp(lpmctx* ctx, slpmblock* table, const lpmpkgdesc* descriptors, u32 count, u32* bad_index,
                       u64 /*unused*/, i8 check_duplicates, i8 add) {
  if (ctx == nullptr || table == nullptr) return -1;
  const LockGuard guard{table->registrations.mutex};
  if (add == 0) {
    truncate(*table, 0);
    return 0;
  }
  if (descriptors == nullptr || (check_duplicates != 0 && bad_index == nullptr)) return -1;
  const u32 count_before = table->descriptor_count;
  const i32 result = append_rows(*table, descriptors, count, bad_index, check_duplicates != 0);
  if (result != 0) truncate(*table, count_before);
  return result;
}

extern "C" i32 slpmini(lpmctx* ctx, slpmblock* block, lpmholder* holder, i32 mode) {
  if (mode == LPM_SERVICE_STOP) {
    slpmadp(ctx, block, nullptr, 0, nullptr, 0, 0, 0);
    return sltsmxd(manager_of(ctx).threads, &block->registrations.mutex) == 0 ? 0 : -1;
  }
  u8 errflag = 0;
  if (mode != LPM_SERVICE_START || lpmllil(ctx, &block->registrations, &errflag) != 0) return -1;
  block->source = slpmgpt();
  block->meta = ctx;
  block->holder = holder;
  block->descriptor_count = 0;
  if (slpmadp(ctx, block, block->source, 0, nullptr, 0, 0, 1) == 0) return 0;
  sltsmxd(manager_of(ctx).threads, &block->registrations.mutex);
  return -1;
}

extern "C" i32 slpmali(lpmctx* ctx, slpmnode* node, lpminst* instance, u8* errflag) {
  if (node == nullptr || instance == nullptr)
    return PackageCall{ctx, errflag}.fail(LPM_ERROR_BAD_ARGUMENT, "slpmali()");
  *node = {{}, &manager_of(ctx).os, instance};
  const LockGuard guard{node->block->registrations.mutex};
  return lpmllae(ctx, &node->block->registrations, &node->link, errflag);
}

extern "C" i32 slpmfin(lpmctx* ctx, slpmnode* node, u8* errflag) {
  const PackageCall call{ctx, errflag};
  if (node == nullptr) return call.fail(LPM_ERROR_BAD_ARGUMENT, "slpmfin()");
  lpmlist& registrations = manager_of(ctx).os.registrations;
  const LoaderLock guard{registrations.mutex};
  return lpmllre(ctx, &registrations, &node->link, errflag) == 0 ? 0 : call.fail(LPM_ERROR_STEP_FAILED, "slpmfin()");
}

extern "C" i32 slpmapb(lpmctx* ctx, slpmpkg* package, u8* /*errflag*/) {
  *package = {&manager_of(ctx).os, nullptr};
  return 0;
}
