#include "nls/env/object_check.h"

#include <array>

#include "lxl.h"
#include "nls/collation/sort_check.h"
#include "nls/collation/unicode/table_check.h"
#include "nls/records/charset_object.h"
#include "nls/records/locale_objects.h"
#include "nls/records/mapping_object.h"
#include "nls/records/sort_object.h"
#include "nls/text/mapping_check.h"

namespace vornik::nls {
namespace {

struct WordTablesObject {
  lxobjhdr header;
  u32 reserved;
  u32 offsets[16];
  u16 spare[2];
};

template <class Record>
constexpr Directory::Shape shape_of(lxobjtype kind) {
  constexpr size_t kOffsetSize = sizeof(Record::offsets[0]);
  return {static_cast<u16>(kind), sizeof(Record), offsetof(Record, offsets), kOffsetSize,
          sizeof(Record::offsets) / kOffsetSize};
}

constexpr std::array kShapes{
    shape_of<lxlangobj>(LX_OBJECT_LANGUAGE), shape_of<lxterrobj>(LX_OBJECT_TERRITORY),
    shape_of<lxcsobj>(LX_OBJECT_CHARSET),    shape_of<lxlingobj>(LX_OBJECT_SORT),
    shape_of<lxauxmap>(LX_OBJECT_AUXILIARY), shape_of<WordTablesObject>(LX_OBJECT_WORD_TABLES),
};

constexpr bool is_mapping(u16 auxiliary_id) {
  return auxiliary_id == LX_ID_BASE_LETTERS || auxiliary_id == LX_ID_CASE_FOLDING;
}

constexpr bool holds_texts(u16 kind) { return kind == LX_OBJECT_LANGUAGE || kind == LX_OBJECT_TERRITORY; }

template <class Record>
const Record& as(const lxobjhdr& object) {
  return reinterpret_cast<const Record&>(object);
}

bool has_room_for_trie_nodes(const lxcsobj& charset) {
  return std::ranges::all_of(std::array{kTypeTrieSlot, kPropertyTrieSlot, kSpareTrieSlot}, [&](size_t slot) {
    const size_t size = slot_bytes(charset, slot).size();
    return size == 0 || size >= charset.counts[slot];
  });
}

bool has_consistent_fields(const lxlingobj& sort) {
  const auto is_routine = [](u16 slot) { return slot >= 1 && slot < lxsftb_size; };
  const u32 base_letters = sort.bytes(SortTable::BaseLetters);
  return (!sort.has(SortFeature::Coded) || (is_routine(sort.comparer) && is_routine(sort.key_maker))) &&
         (base_letters == 0 || base_letters >= kBaseLetterPageRoom * sort.count(SortTable::BaseLetters));
}

/** Every text is whole units and ends with a zero one; the name ends inside its slot, if it has one. */
void check_texts(Region object) {
  const std::optional<Directory> directory = Directory::of(object);
  if (!directory) return;
  object.require(directory->name().empty() || directory->name().holds_terminator());
  if (!holds_texts(object.read<lxobjhdr>().kind)) return;
  for (size_t entry = 0; entry < directory->name_slot(); ++entry) {
    const Region text = directory->slot(entry);
    object.require(directory->offset(entry) % sizeof(u16) == 0 && text.size() % sizeof(u16) == 0);
    object.require(text.size() == sizeof(u16) || text.read<u16>(text.size() - sizeof(u16)) == 0);
  }
}

}  // namespace

std::optional<Directory> Directory::of(Region object) {
  const auto* shape = std::ranges::find(kShapes, object.read<u16>(offsetof(lxobjhdr, kind)), &Shape::kind);
  if (shape == kShapes.end() || !object.require(object.size() >= shape->record_size)) return std::nullopt;
  return Directory(object, *shape);
}

size_t Directory::offset(size_t entry) const {
  const size_t at = shape_.offsets_at + entry * shape_.offset_size;
  return shape_.offset_size == sizeof(u16) ? object_.read<u16>(at) : object_.read<u32>(at);
}

size_t Directory::base() const {
  const bool from_start = shape_.kind == LX_OBJECT_AUXILIARY && is_mapping(object_.read<u16>(offsetof(lxauxmap, id)));
  return from_start ? 0 : shape_.record_size;
}

template <class Offset>
bool Directory::has_ordered_offsets(size_t least_slot) const {
  // The record, which holds the offsets, lies inside the object.
  const u8* offsets = object_.data() + shape_.offsets_at;
  size_t previous = load<Offset>(offsets);
  bool ordered = true;
  for (size_t entry = 1; entry <= name_slot() + 1; ++entry) {
    const size_t next = load<Offset>(offsets + entry * sizeof(Offset));
    ordered &= previous + least_slot <= next;
    previous = next;
  }
  return ordered && base() + previous <= object_.size() &&
         previous == object_.read<u32>(offsetof(lxobjhdr, data_length));
}

void Directory::check() const {
  const size_t least_slot = holds_texts(shape_.kind) ? 1 : 0;
  object_.require(shape_.offset_size == sizeof(u16) ? has_ordered_offsets<u16>(least_slot)
                                                    : has_ordered_offsets<u32>(least_slot));
}

bool is_usable(const lxobjhdr& object, u16 boot_id) {
  if (!walk_object(object, check_texts)) return false;
  switch (object.kind) {
    case LX_OBJECT_CHARSET:
      return walk_object(object, [](Region bytes) { check_charset(bytes, *Directory::of(bytes)); }) &&
             unicode::has_sound_normalisation(as<lxcsobj>(object));
    case LX_OBJECT_SORT: return is_sound(as<lxlingobj>(object));
    case LX_OBJECT_AUXILIARY: return !is_mapping(boot_id) || is_sound(as<lxauxmap>(object), boot_id);
    default: return true;
  }
}

}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" u32 lxlchkobj(const void* object) {
  const auto& header = *static_cast<const lxobjhdr*>(object);
  const bool in_order = walk_object(header, [](Region bytes) {
    if (const std::optional<Directory> directory = Directory::of(bytes)) directory->check();
  });
  if (!in_order) return 0;
  if (header.kind == LX_OBJECT_CHARSET) return has_room_for_trie_nodes(as<lxcsobj>(header));
  return header.kind != LX_OBJECT_SORT || has_consistent_fields(as<lxlingobj>(header));
}
