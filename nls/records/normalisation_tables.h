// The Unicode normalisation data: two sub-tables of the AL16UTF16 character set.
#pragma once

#include <span>

#include "vortypes.h"

namespace vornik::nls {

// A node of the composition trie, a double array over the big-endian bytes of a starter and what follows it. From a
// state s, byte b leads through node s + b if that node is not all zero and its check is s. A base below the table's
// threshold is the next state; any other is the index of a result.
//
// A result holds the composite in `base` and, in `check`, the state in which it may take further marks, or 0. The low
// half of a supplementary composite is the base of the node after the result, or of the node after that state.
struct CompositionNode {
  u16 base;
  u16 check;
};

// The nodes follow this word and fill the rest of the sub-table.
struct CompositionTable {
  u16 threshold;

  [[nodiscard]] const CompositionNode* nodes() const { return reinterpret_cast<const CompositionNode*>(this + 1); }
};

// The start of the normalisation sub-table. The nodes, the pool of decompositions and the CompositionTable follow.
//
// A character is looked up byte by byte: its first byte gives a page of nodes, and each node before its last byte the
// next page. The last node is kNoEntry or leads into the pool, whose strings are a count and so many units:
//   below `split`      a compatibility decomposition
//   from `split` on    a decomposition that is both canonical and the compatibility one
//   below kNoEntry     two: the compatibility decomposition at -node, the canonical one at split - node
struct NormalisationTable {
  static constexpr i16 kNoEntry = -1;
  static constexpr u32 kPageSize = 256;

  u16 composition_offset;  // in words
  i16 pages[kPageSize];
  i16 node_count;
  u16 split;

  [[nodiscard]] const i16* nodes() const { return reinterpret_cast<const i16*>(this + 1); }
  [[nodiscard]] const u16* pool() const { return reinterpret_cast<const u16*>(nodes() + node_count); }
  [[nodiscard]] const CompositionTable& composition() const {
    return *reinterpret_cast<const CompositionTable*>(reinterpret_cast<const u16*>(this) + composition_offset);
  }
};

static_assert(sizeof(CompositionNode) == 4 && sizeof(CompositionTable) == 2 && sizeof(NormalisationTable) == 518);

}  // namespace vornik::nls
