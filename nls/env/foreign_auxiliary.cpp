// Reversing and translating the tables of the named auxiliary objects.

#include <array>
#include <cstdlib>
#include <utility>

#include "lst.h"
#include "lxl.h"
#include "nls/env/foreign_objects.h"
#include "nls/records/mapping_object.h"

namespace vornik::nls {
namespace {

using Slots = std::initializer_list<size_t>;

/** Most slots hold such a table: this header, then `count` records made of a key and a value. */
struct Table {
  u16 count;
  u8 key_size;
  u8 value_size;

  size_t record_size() const { return size_t{key_size} + value_size; }
};

constexpr size_t kNumberedNameSize = 8;  // six bytes of text and a number
constexpr size_t kCodeSize = 4;          // a text of a list without a header

constexpr size_t padded(size_t size) { return (size + 3) / 4 * 4; }

void for_tables(const Directory& directory, Slots slots, const auto& visit) {
  for (const size_t slot : slots)
    if (const Region bytes = directory.slot(slot); !bytes.empty())
      visit(bytes.read<Table>(), bytes.from(sizeof(Table)));
}

void reverse_counts(const Directory& directory, Slots slots) {
  for (const size_t slot : slots)
    if (!directory.slot(slot).empty()) directory.slot(slot).reverse("2");
}

void reverse_tables(const Directory& directory, Slots slots, Layout layout) {
  reverse_counts(directory, slots);
  for_tables(directory, slots, [&](Table table, Region records) { records.reverse(layout, table.count); });
}

void reverse_name_mapping(const Directory& directory) {
  reverse_counts(directory, {1, 2, 7, 8});
  for_tables(directory, {1, 2}, [](Table table, Region records) {
    records.for_each(table.count, sizeof(u16) + table.value_size, [](Region record) { record.reverse("2"); });
  });
  reverse_tables(directory, {3, 5, 11}, "......2");
}

void reverse_supersets(const Directory& directory) { reverse_tables(directory, {1}, "22"); }

void reverse_email_charsets(const Directory& directory) {
  reverse_counts(directory, {1, 2, 3, 4});
  for_tables(directory, {1, 2, 3, 4}, [](Table table, Region records) {
    records.reverse("2", table.count * ((table.record_size() + 2) / 2 * 2));
  });
}

void reverse_text_table(const Directory& directory) { reverse_counts(directory, {1}); }

void reverse_base_letters(const Directory& directory) {
  constexpr size_t kWordsBeforeGap = kMappingPages + kMappingPageEntries;
  constexpr size_t kGap = mapping_page_base(LX_ID_BASE_LETTERS) - kMappingPageBytes;
  directory.slots(0, kNameSlot).reverse("4", kWordsBeforeGap).from(kGap).reverse_all("4");
}

void reverse_case_folding(const Directory& directory) { directory.slots(0, kNameSlot).reverse_all("4"); }

void reverse_support_levels(const Directory& directory) {
  for (const Region table : {directory.slot(1), directory.slot(2), directory.slot(3), directory.slots(4, kNameSlot)})
    if (!table.empty()) table.reverse("4").reverse_all("44");
}

/** Translates the texts that begin at `offsets` in each record of some tables. */
void translate_records(const Directory& directory, Slots slots, const auto& stride, Slots offsets) {
  for_tables(directory, slots, [&](Table table, Region records) {
    records.for_each(table.count, stride(table), [&](Region record) {
      // Each text ends before the next begins, whether or not it fills its room.
      for (const size_t* offset = offsets.begin(); offset != offsets.end(); ++offset)
        translate_text(record.between(*offset, offset + 1 == offsets.end() ? record.size() : offset[1]));
    });
  });
}

void translate_name_mapping(const Directory& directory) {
  const auto as_declared = [](Table table) { return table.record_size(); };
  const auto fixed = [](Table) { return kNumberedNameSize; };
  translate_records(directory, {1, 2}, as_declared, {sizeof(u16)});
  translate_records(directory, {3, 5, 11}, fixed, {0});
  translate_records(directory, {7}, as_declared, {0, 2 * kCodeSize});
  translate_records(directory, {8}, fixed, {0, kCodeSize});
  for (const Region codes : {directory.slot(4), directory.slot(6), directory.slot(12)})
    codes.for_each(codes.size() / kCodeSize, kCodeSize, translate_text);

  for_tables(directory, {1}, [](Table table, Region records) {
    bool comparable = table.record_size() > sizeof(u16) && table.count * table.record_size() <= records.size();
    records.for_each(table.count, table.record_size(),
                     [&](Region record) { comparable = comparable && record.from(sizeof(u16)).holds_terminator(); });
    if (table.count != 0 && records.require(comparable))
      std::qsort(records.data(), table.count, table.record_size(), lxdnip_name_cmp);
  });
}

void translate_keys(Table table, Region records, size_t stride) {
  records.for_each(table.count, stride, [&](Region record) { slste2a(record.data(), record.data(), table.key_size); });
}

void translate_time_zones(const Directory& directory) {
  for_tables(directory, {1},
             [](Table table, Region records) { translate_keys(table, records, padded(table.key_size)); });
}

void translate_currencies(const Directory& directory) {
  translate_records(directory, {1}, [](Table table) { return padded(table.record_size()); }, {0});
}

void translate_entities(const Directory& directory) {
  for_tables(directory, {1}, [](Table table, Region records) {
    const size_t stride = padded(table.record_size());
    translate_keys(table, records, stride);
    if (table.count * stride <= records.size()) lxlfrdQsort(records.data(), stride, table.key_size, 0, table.count - 1);
  });
}

struct NamedObject {
  std::string_view name;
  void (*reverse)(const Directory&);
  void (*translate)(const Directory&) = nullptr;
};

constexpr auto kNamedObjects = std::to_array<NamedObject>({
    {"ISO_VORNIK_NAME_MAPPING", reverse_name_mapping, translate_name_mapping},
    {"CHAR_SUPERSET_MAPPING", reverse_supersets},
    {"EMAIL_CHARSET_MAPPING", reverse_email_charsets},
    {"TIMEZONES", reverse_text_table, translate_time_zones},
    {"CURRENCIES", reverse_text_table, translate_currencies},
    {"CHAR_ENTITIES", reverse_text_table, translate_entities},
    {"BINARY_AI", reverse_base_letters},
    {"CASE_FOLDING", reverse_case_folding},
    {"SUPPORT_LEVEL", reverse_support_levels},
});

void apply(const Directory& directory, void (*NamedObject::*step)(const Directory&)) {
  for (const NamedObject& object : kNamedObjects)
    if (directory.name().text().starts_with(object.name) && object.*step != nullptr) (object.*step)(directory);
}

}  // namespace

void reverse_auxiliary_slots(const Directory& directory) { apply(directory, &NamedObject::reverse); }
void translate_auxiliary_slots(const Directory& directory) { apply(directory, &NamedObject::translate); }

}  // namespace vornik::nls

extern "C" i32 lxdnip_name_cmp(const void* a, const void* b) {
  return lstclo(static_cast<const char*>(a) + sizeof(u16), static_cast<const char*>(b) + sizeof(u16));
}

extern "C" void lxlfrdQsort(void* records, u64 record_size, u64 key_length, i32 first, i32 last) {
  const auto record = [&](i32 index) { return static_cast<u8*>(records) + static_cast<u64>(index) * record_size; };
  while (first < last) {
    i32 pivot = first + (last - first) / 2;
    i32 low = first;
    i32 high = last;
    while (low <= high) {
      while (std::memcmp(record(low), record(pivot), key_length) < 0) ++low;
      while (std::memcmp(record(high), record(pivot), key_length) > 0) --high;
      if (low > high) break;
      std::swap_ranges(record(low), record(low + 1), record(high));
      pivot = pivot == low ? high : pivot == high ? low : pivot;
      ++low;
      --high;
    }
    // Only the smaller part is sorted by recursion, which keeps the stack shallow.
    if (high - first < last - low) {
      lxlfrdQsort(records, record_size, key_length, std::exchange(first, low), high);
    } else {
      lxlfrdQsort(records, record_size, key_length, low, std::exchange(last, high));
    }
  }
}
