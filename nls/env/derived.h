// Data derived from loaded objects (caches of names, compiled formats, direct weight tables), kept with the table.
//
// A table made by lxlinit has, after its object slots, an annex of the same length: a few chains of derived blocks for
// each slot, a block going into the chain that its kind and key hash to, so that finding one does not depend on how
// many others the slot has. A block is built on first use by the calls that it stands in for, published once by a
// compare-and-swap, read without a lock afterwards and freed with the table. A block holds no pointer into its object,
// but it holds what the object said: when a slot that a host emptied is filled again, with the same object or another,
// the slot's blocks are set aside, to be freed with the table, and new ones are built from the new object. Tables that
// a host made itself have no annex: callers then take the path that the block would have saved, which gives the same
// result.
//
// Each block type has a kind of its own, which the type names as its kKind, so that a block found by kind is of the
// type asked for. Kinds whose keys are caller text, and so unbounded, keep at most a fixed number of blocks in a slot:
// the annex counts them, and a place is taken before a block is built, in the step that checks the bound.
#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <utility>

#include "lx.h"
#include "lxl.h"
#include "nls/env/objects.h"
#include "src/support/published.h"

namespace vornik::nls {

/** What a derived block holds. One kind may have several blocks in a slot, told apart by a key of its own. */
enum class DerivedKind : u32 {
  // The date library's, through lxl.h: a language's names in one set (key: the set, the sort << 16, bit 31 for a user
  // calendar), and its compiled default date model (key: a hash of the set, the territory and the text).
  DateNames = LXD_BLOCK_DATE_NAMES,
  DefaultDateFormat = LXD_BLOCK_DEFAULT_DATE_FORMAT,
  MonolingualWeights,  // a monolingual sort's direct weights for one character set: key, the set's field
  NameIndex,           // the boot directory's names, hashed: key 0, in slot 0
  TerritoryTexts,      // a territory's texts converted for a handle: key, the set's field and the area's room option
  MatchNames,          // a date language's names as lxlMatch compares them: key, the set's field
  CasingRuns,          // a sort's special casing of the bytes that no entry applies to: key, the set's field
  ReverseCodes,        // a table set's two-byte codes by Unicode value, a flat page for each high byte: key 0
  BuiltHandle,         // a handle built from a specification: key, a hash of the text, the mode and the area's options
  MatchWeights,        // the first major weights of lxlMatch's names: key, the set's field and the sort's index << 16
  MultilingualKeys,    // a multilingual sort's direct keys for one set: key, the set's field and the mapping << 16
  UcaWeights,          // a UCA sort's direct table for one set: key, the set's field
  CharsetRoads,        // the roads of lxgcnvb between pairs of sets: key 0, in slot 0
  // The date library's again: what each byte of a character set is to a date model (key: the set's family and width),
  // and a model that compiled in one pass (key: a hash of the text, the direction and the kind of set).
  DateFormatBytes = LXD_BLOCK_DATE_FORMAT_BYTES,
  DateModel = LXD_BLOCK_DATE_MODEL,
  // The natives': whether a set's ASCII characters are the bytes of their values in both directions (key 0).
  AsciiAsIs = LXD_BLOCK_ASCII_AS_IS,
  // The date library's: a territory's first day of the week (key 0).
  FirstWeekday = LXD_BLOCK_FIRST_WEEKDAY,
};

/** The head of every derived block; what follows it belongs to its kind. */
struct DerivedBlock {
  DerivedBlock* next;
  DerivedKind kind;
  u32 key;
};

/** A block type of NLS's own, which names its kind. */
template <class Block>
concept DerivedType = std::derived_from<Block, DerivedBlock> && requires {
  { Block::kKind } -> std::convertible_to<DerivedKind>;
};

/** How many blocks of a kind a slot keeps at most. A call that finds its kind full works without a block. */
struct DerivedBound {
  DerivedKind kind;
  u32 most;
};

/** The kinds whose keys are hashes of caller text. The others are bounded by the objects and options they key. */
inline constexpr std::array kDerivedBounds{
    DerivedBound{DerivedKind::BuiltHandle, 16},       // specifications that lxhLaToId built, in the boot slot
    DerivedBound{DerivedKind::DateModel, 64},         // date models compiled in one pass, with a character set
    DerivedBound{DerivedKind::DefaultDateFormat, 8},  // default date formats compiled for input, with a date language
};

/** The row of a kind in kDerivedBounds, or kDerivedBounds.size() for a kind without a bound. */
constexpr size_t bound_row(DerivedKind kind) {
  size_t row = 0;
  while (row < kDerivedBounds.size() && kDerivedBounds[row].kind != kind) ++row;
  return row;
}

/** Bits of SlotAnnex::flags. */
inline constexpr u32 kSlotUnloadable =
    0x1;                                 // its object could not be loaded, for want of neither memory nor descriptors
inline constexpr u32 kSlotLoaded = 0x2;  // the loader has put an object in it

/** The chains of derived blocks of a slot. A sort's weights alone come in a block for each set and mapping. */
inline constexpr u32 kDerivedChains = 16;

/** What the table keeps for each slot beside its object. */
struct SlotAnnex {
  DerivedBlock* derived[kDerivedChains];  // the chains, by chain_of; only ever prepended to
  u32 placed[kDerivedBounds.size()];      // by bound_row: blocks published or being built, never above the bound
  u32 flags;                              // kSlot... bits
  DerivedBlock* retired;                  // blocks of the slot's earlier objects, linked by `next`
};

static_assert(sizeof(SlotAnnex) == 8 * kDerivedChains + 24);

/** The chain of a block of that kind and key. */
constexpr u32 chain_of(DerivedKind kind, u32 key) {
  constexpr u32 kMix = 0x9E3779B1;  // 2^32 over the golden ratio: keys that differ in a few bits land far apart
  return ((key ^ static_cast<u32>(kind) << 27) * kMix) >> (32 - std::bit_width(kDerivedChains - 1));
}

/** The bytes of a new table with `slots` object slots and their annex. */
constexpr u64 table_bytes(u32 slots) { return slots * (sizeof(lxobjtab) + sizeof(SlotAnnex)); }

/** Clears the annex of a table just made by `new_table`, and marks the table as having one. */
void begin_annex(lxobjtab* table);

/** The annex of a slot, or null when the table has none or the index lies outside it. */
inline SlotAnnex* annex_of(lxobjtab* table, u16 index) {
  const lxboot& boot = boot_of(table);
  if ((boot.origin & kBootAnnexed) == 0 || index >= boot.table_slots()) return nullptr;
  return reinterpret_cast<SlotAnnex*>(table + boot.table_slots()) + index;
}

/** Frees every derived block of a table; the caller holds the only reference to it. */
void free_derived(lxobjtab* table);

/**
 * Sets aside the blocks of a slot that is given a new object, so that lookups no longer find them; they are freed with
 * the table. The caller holds the NLS lock.
 */
void retire_derived(SlotAnnex& annex);

/** The published block of that kind and key in a slot, or null. Takes no lock; inline, as comparisons ask per call. */
inline const DerivedBlock* find_derived(const SlotAnnex& annex, DerivedKind kind, u32 key) {
  for (const DerivedBlock* block = acquire(annex.derived[chain_of(kind, key)]); block != nullptr; block = block->next)
    if (block->kind == kind && block->key == key) [[likely]]
      return block;
  return nullptr;
}

template <DerivedType Block>
const Block* find_derived(const SlotAnnex& annex, u32 key) {
  return static_cast<const Block*>(find_derived(annex, Block::kKind, key));
}

/** Calls `visit` with each published block of a slot, in no order, until it returns true. Takes no lock. */
template <class Visit>
requires std::convertible_to < std::invoke_result_t<Visit, const DerivedBlock*>,
bool > bool any_derived(const SlotAnnex& annex, Visit&& visit) {
  for (DerivedBlock* const& chain : annex.derived) {
    for (const DerivedBlock* block = acquire(chain); block != nullptr; block = block->next)
      if (visit(block)) return true;
  }
  return false;
}

/** A zeroed block of `size` bytes, its head included, from the allocation wrappers; null without memory. */
DerivedBlock* new_derived(DerivedKind kind, u32 key, u64 size);

template <DerivedType Block>
Block* new_derived(u32 key, u64 size = sizeof(Block)) {
  return static_cast<Block*>(new_derived(Block::kKind, key, size));
}

/** Frees a block that was never published. */
void discard_derived(DerivedBlock* block);

/**
 * Takes a place for a block of that kind in the slot, in the step that checks the kind's bound; false when the kind is
 * full. Always true for a kind without a bound.
 */
bool take_place(SlotAnnex& annex, DerivedKind kind);

/** Gives back a place taken for a block that is not published after all. */
void give_back_place(SlotAnnex& annex, DerivedKind kind);

/**
 * Publishes a block, for which a place was taken. When another thread published one of the same kind and key first,
 * frees this one and its place, for that one.
 */
const DerivedBlock* publish_derived(SlotAnnex& annex, DerivedBlock* block);

/**
 * Keeps the block that `build` makes, when its kind has room left in the slot: `build` is called only then. `build`
 * returns a block of `new_derived` of that kind and key, fully written, or null. Returns the published block of that
 * kind and key, or null when the kind is full or `build` gave nothing.
 */
template <class Build>
const DerivedBlock* keep_derived(SlotAnnex& annex, DerivedKind kind, Build&& build) {
  if (!take_place(annex, kind)) return nullptr;
  DerivedBlock* made = build();
  if (made == nullptr) {
    give_back_place(annex, kind);
    return nullptr;
  }
  return publish_derived(annex, made);
}

/**
 * The block of that type and key in a slot of the table, built by `build` on first use. `build` returns a block of
 * `new_derived<Block>`, fully written, or null (no memory, or nothing to derive). Returns null when there is no
 * annex, the kind is full or `build` gave nothing: the caller then works without the block.
 */
template <DerivedType Block, class Build>
requires std::convertible_to<std::invoke_result_t<Build>, Block*> const Block* derived(lxobjtab* table, u16 index,
                                                                                       u32 key, Build&& build) {
  SlotAnnex* annex = annex_of(table, index);
  if (annex == nullptr) return nullptr;
  if (const Block* found = find_derived<Block>(*annex, key)) [[likely]]
    return found;
  return static_cast<const Block*>(keep_derived(*annex, Block::kKind, [&]() -> DerivedBlock* { return build(); }));
}

/** The same in the table of an area. */
template <DerivedType Block, class Build>
requires std::convertible_to<std::invoke_result_t<Build>, Block*> const Block* derived(lxglo* area, u16 index, u32 key,
                                                                                       Build&& build) {
  return derived<Block>(*area->table_ref, index, key, std::forward<Build>(build));
}

}  // namespace vornik::nls
