// The directory that divides an object into slots, and the checks that an object must pass before it is handed out.
#pragma once

#include <optional>

#include "nls/env/region.h"

namespace vornik::nls {

/** The offsets of an object. They must be in the machine's byte order before they are read. */
class Directory {
 public:
  /** None for the kinds of object that have no directory. */
  static std::optional<Directory> of(Region object);

  /** The object's record, without its header. */
  Region fixed_fields() const { return object_.between(sizeof(lxobjhdr), shape_.record_size); }

  size_t name_slot() const { return shape_.offset_count - 2; }
  size_t offset(size_t entry) const;

  /** The slots from `first` up to `end`. */
  Region slots(size_t first, size_t end) const { return object_.between(base() + offset(first), base() + offset(end)); }
  Region slot(size_t index) const { return slots(index, index + 1); }
  Region name() const { return slot(name_slot()); }

  /** Requires the offsets to be in order and to end where the header says, inside the object. */
  void check() const;

  struct Shape {
    u16 kind;
    size_t record_size;
    size_t offsets_at;
    size_t offset_size;
    size_t offset_count;
  };

 private:
  Directory(Region object, const Shape& shape) : object_(object), shape_(shape) {}
  size_t base() const;

  /** Each slot at least `least_slot` long, the last ending inside the object where the header says. */
  template <class Offset>
  bool has_ordered_offsets(size_t least_slot) const;

  Region object_;
  Shape shape_;
};

/** The part of `is_usable` that walks the tables of a character set. */
void check_charset(Region object, const Directory& directory);

/** True when all that the readers of its type follow lies inside an object that has passed lxlchkobj. */
bool is_usable(const lxobjhdr& object, u16 boot_id);

}  // namespace vornik::nls
