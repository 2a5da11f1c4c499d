// The annex of an object table and its chains of derived blocks.

#include "nls/env/derived.h"

#include <algorithm>
#include <atomic>
#include <span>
#include <utility>

#include "nls/env/objects.h"
#include "src/support/published.h"
#include "ssmem.h"

namespace vornik::nls {
namespace {

// Keeps the derived blocks of each object slot in an annex that starts right after the table's
// last slot. lxdgetblk shows the usual path: look for a block, and if there is none take a place,
// build the block and publish it, or give the place back. Blocks that were published stay
// allocated until free_derived, even when retired, so a pointer that a caller got earlier remains
// valid until then.
SlotAnnex* first_annex(lxobjtab* table) { return reinterpret_cast<SlotAnnex*>(table + boot_of(table).table_slots()); }

}  // namespace

void begin_annex(lxobjtab* table) {
  auto& boot = *static_cast<lxboot*>(table[0]);
  std::fill_n(first_annex(table), boot.table_slots(), SlotAnnex{});
  // The mark is set after the annex is cleared, because annex_of and free_derived go by it before
  // they touch the annex.
  boot.origin |= kBootAnnexed;
}

void free_derived(lxobjtab* table) {
  const lxboot& boot = boot_of(table);
  if ((boot.origin & kBootAnnexed) == 0) return;
  const auto discard_all = [](DerivedBlock*& chain) {
    // The exchange moves on to the next block before the current one is freed, so no link is read
    // from freed memory.
    for (DerivedBlock* block = chain; block != nullptr;) discard_derived(std::exchange(block, block->next));
    chain = nullptr;
  };
  for (SlotAnnex& annex : std::span(first_annex(table), boot.table_slots())) {
    for (DerivedBlock*& chain : annex.derived) discard_all(chain);
    discard_all(annex.retired);
  }
}

void retire_derived(SlotAnnex& annex) {
  for (DerivedBlock*& chain : annex.derived) {
    // The whole chain is detached in one step, so a block published at the same moment ends up
    // either in the detached list or in the emptied chain, and is not lost.
    for (DerivedBlock* block = std::atomic_ref(chain).exchange(nullptr, std::memory_order_acquire); block != nullptr;) {
      DerivedBlock* next = block->next;
      // Giving the place back lets blocks of the slot's new object use the full bound; retired
      // blocks do not count towards it.
      give_back_place(annex, block->kind);
      block->next = annex.retired;
      annex.retired = std::exchange(block, next);
    }
  }
}

DerivedBlock* new_derived(DerivedKind kind, u32 key, u64 size) {
  // A size smaller than the head is raised to it, so the writes below stay inside the block.
  auto* block = static_cast<DerivedBlock*>(ssMemCalloc(1, std::max<u64>(size, sizeof(DerivedBlock))));
  if (block == nullptr) return nullptr;
  block->kind = kind;
  block->key = key;
  return block;
}

void discard_derived(DerivedBlock* block) { ssMemFree(block); }

bool take_place(SlotAnnex& annex, DerivedKind kind) {
  const size_t row = bound_row(kind);
  if (row == kDerivedBounds.size()) return true;
  std::atomic_ref placed(annex.placed[row]);
  u32 seen = placed.load(std::memory_order_relaxed);
  // A failed exchange reloads `seen`, and the bound is checked again. With a bound of 8 and two
  // threads that both saw 7, one reaches 8 and the other then returns false.
  do {
    if (seen >= kDerivedBounds[row].most) return false;
  } while (!placed.compare_exchange_weak(seen, seen + 1, std::memory_order_relaxed));
  return true;
}

void give_back_place(SlotAnnex& annex, DerivedKind kind) {
  const size_t row = bound_row(kind);
  if (row != kDerivedBounds.size()) std::atomic_ref(annex.placed[row]).fetch_sub(1, std::memory_order_relaxed);
}

const DerivedBlock* publish_derived(SlotAnnex& annex, DerivedBlock* block) {
  std::atomic_ref chain(annex.derived[chain_of(block->kind, block->key)]);
  DerivedBlock* seen = chain.load(std::memory_order_acquire);
  for (;;) {
    // The link must be set before the exchange, whose release order lets readers that acquire the
    // chain see a complete block. After a failure, `block->next` still holds the head seen
    // earlier, so the search below covers only the blocks added since, or runs to the end if the
    // chain was emptied meanwhile.
    block->next = seen;
    if (chain.compare_exchange_weak(seen, block, std::memory_order_release, std::memory_order_acquire)) return block;
    // Another block came first: it may be the same one, built by another thread.
    for (const DerivedBlock* other = seen; other != block->next && other != nullptr; other = other->next) {
      if (other->kind != block->kind || other->key != block->key) continue;
      give_back_place(annex, block->kind);
      discard_derived(block);
      return other;
    }
  }
}

}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" const lxdblk* lxdgetblk(lxglo* area, u16 index, u32 kind, u32 key, lxdblkbuild build, void* context) {
  SlotAnnex* annex = annex_of(*area->table_ref, index);
  if (annex == nullptr) return nullptr;
  const auto asked = static_cast<DerivedKind>(kind);
  if (const DerivedBlock* found = find_derived(*annex, asked, key)) [[likely]]
    return reinterpret_cast<const lxdblk*>(found);
  // `build` runs without a lock, so two threads may both build the same block. The caller must use
  // the pointer returned here, as its own block may have been freed in favour of the other.
  return reinterpret_cast<const lxdblk*>(keep_derived(*annex, asked, [&]() -> DerivedBlock* {
    auto* made = reinterpret_cast<DerivedBlock*>(build(context));
    // A builder's block of another kind or key would be found where it does not belong.
    if (made != nullptr && (made->kind != asked || made->key != key)) discard_derived(std::exchange(made, nullptr));
    return made;
  }));
}

extern "C" lxdblk* lxdnewblk(u32 kind, u32 key, u64 size) {
  return reinterpret_cast<lxdblk*>(new_derived(static_cast<DerivedKind>(kind), key, size));
}

extern "C" void lxdfreeblk(lxdblk* block) { discard_derived(reinterpret_cast<DerivedBlock*>(block)); }

extern "C" u32 lxdcntblk(lxglo* area, u16 index, u32 kind) {
  const SlotAnnex* annex = annex_of(*area->table_ref, index);
  u32 count = 0;
  if (annex == nullptr) return 0;
  any_derived(*annex, [&](const DerivedBlock* block) {
    count += block->kind == static_cast<DerivedKind>(kind) ? 1 : 0;
    // Returning false keeps the walk going through every chain. Retired blocks and those still
    // being built are not counted.
    return false;
  });
  return count;
}
