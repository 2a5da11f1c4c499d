// Builds the tries of a character-set object: nodes by the leading bytes of a character, then leaves by its last one.
#pragma once

#include <vector>

#include "tools/nlsdata/bytes.h"
#include "tools/nlsdata/charsets/repertoire.h"

namespace vornik::nlsdata {

struct TrieEntry {
  Mapping character;  // of two bytes or more; those with one first byte have one length
  u32 value;          // one beyond 16 bits makes its leaf a wide one
};

struct TrieShape {
  ByteRange last_bytes{0x00, 0xFF};  // what a leaf covers
  u32 hole = 0;
  bool shares_equal_parts = true;
};

struct Trie {
  Bytes bytes;  // empty without entries
  size_t node_bytes = 0;
};

Trie build_trie(std::vector<TrieEntry> entries, const TrieShape& shape = {});

}  // namespace vornik::nlsdata
