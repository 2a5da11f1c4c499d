// Reading boot files and object files. Nothing in a file is believed before it has been checked.

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>

#include "lst.h"
#include "lxe.h"
#include "lxl.h"
#include "nls/env/callbacks.h"
#include "nls/env/object_check.h"
#include "nls/env/objects.h"
#include "nls/records/era_file.h"
#include "nls/records/file_names.h"
#include "nls/sosd/data_files.h"
#include "src/support/scope_exit.h"
#include "src/support/text.h"

namespace vornik::nls {
namespace {

/** Only the files of calendars have shorter names. */
constexpr size_t kShortestObjectName = 3;

// A profile takes precedence: with both flags set, the older release is not considered.
DataDirectory directory_for(bool profile, bool older_release) {
  return profile ? DataDirectory::Profile : older_release ? DataDirectory::OlderRelease : DataDirectory::Current;
}

bool read_boot_header(slxcfhnd* file, lxboot& header) {
  if (!read_exactly(file, &header, sizeof header)) return false;
  if (is_foreign(header.flags)) reverse_fields(header, "44444222222222222");
  header.origin &= ~kBootAnnexed;  // only a table that lxlinit made has an annex
  // All entries must lie within the declared size, since that size decides how much is allocated
  // and read before `fix_entries` walks them.
  return header.is_loadable() && sizeof header + header.count() * sizeof(lxbootent) <= header.size;
}

/** A territory's variants must all lie in its section, since lookups step through them. */
bool variants_fit(const lxboot& boot, u32 index) {
  // An entry at index 12 with position 2 and 3 further variants belongs to a run from 10 to 13,
  // and both ends must be territories.
  const lxbootent& entry = boot.entry(index);
  const u32 first = index - entry.variant_position();
  return entry.variant_position() <= entry.further_variants() && boot.holds(LX_OBJECT_TERRITORY, first) &&
         boot.holds(LX_OBJECT_TERRITORY, first + entry.further_variants());
}

bool fix_entries(lxboot& boot) {
  for (u32 index = 0; index < boot.count(); ++index) {
    lxbootent& entry = boot.entries()[index];
    const size_t length = strnlen(entry.name_text, sizeof entry.name_text);
    // A length equal to the field's size means that there is no terminating zero, and such a name
    // could not be used as a C string.
    if (length == sizeof entry.name_text || entry.name_size > sizeof entry.name_text) return false;
    if (boot.holds(LX_OBJECT_TERRITORY, index) && !variants_fit(boot, index)) return false;
    if (is_foreign(boot.flags)) reverse_fields(entry, "422");
    if (is_ebcdic(boot.flags)) slste2a(entry.name_text, entry.name_text, length);
  }
  return true;
}

/** Object sizes are compared in steps of 8 bytes. */
constexpr u64 rounded(u64 bytes) {
  // The result is a number of steps, not of bytes: 57 to 64 bytes all give 8, and 65 gives 9.
  constexpr u64 kSizeStep = 8;
  return (bytes + kSizeStep - 1) / kSizeStep;
}

// With a size of 64, a header that declares 57 to 64 bytes passes. It may declare less than the
// buffer holds but never more, which keeps the read of the body inside the buffer.
bool read_object_header(slxcfhnd* file, lxobjhdr& header, u64 size) {
  if (size <= sizeof header || !read_exactly(file, &header, sizeof header)) return false;
  if (is_foreign(header.flags)) reverse_fields(header, "4444422");
  return header.magic == kObjectMagic && header.version >= kFileVersion && rounded(header.size) == rounded(size) &&
         header.size >= sizeof header && header.size <= size;
}

/** An era file may be replaced between being measured and being read. */
bool is_whole_era_object(const void* object, u32 size) {
  return static_cast<const lxecalfile*>(object)->size() <= size;
}

/**
 * Whether a file can hold an object of the size that the boot directory, or an era file's own header, declares. A
 * damaged size is refused here, before a block of that size is asked for.
 */
bool may_hold(slxcfhnd* file, u32 declared, bool is_raw) {
  // An object with a header may come from a file a few bytes short of the declared size, as 61 and
  // 64 round to the same step; `lxlfrd` then reads the size in the object's own header. A raw file
  // is read at exactly the declared size and must have all of it.
  const u64 bytes = size_of(file);
  return is_raw ? declared <= bytes : rounded(declared) <= rounded(bytes);
}

// Finds the size, opens the file, allocates, reads and only then enters the object in the table.
// On failure the block is released and the table entry is left alone.
void* load_object(const lxldcbk_table& callbacks, const char* name, lxobjtab* table, u16 index, bool older_release) {
  const u32 size = lxlgsz(&callbacks, name, table);
  if (size == 0) return nullptr;
  // Indexes past the boot directory belong to files without an object header, which get none of
  // the header checks.
  const bool is_raw = index >= boot_of(table).count();
  slxcfhnd* file = lxlfOpen(&callbacks, name, 0, older_release);
  void* object = file != nullptr && may_hold(file, size, is_raw) ? allocate(callbacks, size) : nullptr;
  if (object == nullptr) {
    // The file is closed here because `lxlfrd`, which otherwise closes it, is not reached.
    slxcfct(file);
    return nullptr;
  }
  const bool is_era_object = is_raw && std::strlen(name) < kShortestObjectName;
  if (lxlfrd(&callbacks, file, object, table, index, size) == 0 ||
      (is_era_object && !is_whole_era_object(object, size))) {
    release(callbacks, object);
    return nullptr;
  }
  // Release order makes the object's contents visible to a thread that loads this pointer with
  // acquire order, so the store must come after all reading and checking.
  std::atomic_ref(table[index]).store(object, std::memory_order_release);
  return object;
}

// Digits that cannot be parsed give 0, as `value` is then left unchanged.
u32 hexadecimal(std::string_view digits) {
  u32 value = 0;
  std::from_chars(digits.begin(), digits.end(), value, 16);
  return value;
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik;
using namespace vornik::nls;

// Copies the terminating zero too. No size is passed, so the caller must provide room for the
// whole name.
extern "C" void lxfgnb(u16 number, char* buffer) {
  const FileName name = boot_file_name(number);
  std::memcpy(buffer, name.data(), std::strlen(name.data()) + 1);
}

extern "C" slxcfhnd* lxlfOpen(const lxldcbk_table* /*callbacks*/, const char* name, u32 profile, u32 older_release) {
  // For these short names neither the profile nor the release has any influence.
  if (std::strlen(name) < kShortestObjectName) return slxefop(name, "r", kDataFileExtension);
  return open_data_file(directory_for(profile != 0, older_release != 0), name);
}

extern "C" slxcfhnd* lxlfopn(const lxldcbk_table* callbacks, const char* name, u32 profile) {
  return lxlfOpen(callbacks, name, profile, 0);
}

// The header is read and checked against the file's real size before a block of the declared size
// is allocated. The block comes from the callbacks and passes to the caller on success; the file
// is closed on every way out.
extern "C" void* lxldLoadBoot(void* callbacks, const char* name, u32 mode, u32 older_release) {
  const auto& table = *static_cast<const lxldcbk_table*>(callbacks);
  slxcfhnd* file = open_data_file(directory_for(mode == LX_BOOT_PROFILE, older_release != 0), name);
  const ScopeExit close([&] { slxcfct(file); });
  lxboot header{};
  if (file == nullptr || !read_boot_header(file, header) || header.size > size_of(file)) return nullptr;

  auto* boot = static_cast<lxboot*>(allocate(table, header.size));
  if (boot == nullptr) return nullptr;
  *boot = header;
  // The entries are fixed only once the rest has been read in full, and a failure of either step
  // releases the block.
  if (read_exactly(file, boot + 1, header.size - sizeof header) && fix_entries(*boot)) return boot;
  release(table, boot);
  return nullptr;
}

extern "C" void* lxldlbb(void* callbacks, const char* name, u32 mode) { return lxldLoadBoot(callbacks, name, mode, 0); }
extern "C" void* lxldlbb7q(void* callbacks, const char* name, u32 mode) {
  return lxldLoadBoot(callbacks, name, mode, 1);
}

// Skips two characters of the name, then reads one digit of type, four of id and, for a territory,
// one of variant, all hexadecimal: 1002b gives type 1 and id 0x2b. A result of 0 means that there
// is no such object.
extern "C" u32 lxlgsz(const lxldcbk_table* /*callbacks*/, const char* name, const lxobjtab* table) {
  constexpr size_t kIdDigits = 4;
  const std::string_view digits = after(name, kShortestObjectName - 1);
  // Names that do not go on with one of these digits, including those of one or two characters,
  // are not in the boot directory's scheme and are measured by `lxelgsz`.
  if (digits.empty() || std::string_view("01234568").find(digits.front()) == std::string_view::npos)
    return lxelgsz(name);
  const u32 type = hexadecimal(head(digits, 1));
  const u32 id = hexadecimal(head(after(digits, 1), kIdDigits));
  const u32 variant = type == LX_OBJECT_TERRITORY ? hexadecimal(head(after(digits, 1 + kIdDigits), 1)) : 0;

  const lxboot& boot = boot_of(table);
  const auto section = boot.entries().subspan(boot.first(type), boot.end(type) - boot.first(type));
  const auto first = std::ranges::find(section, id, &lxbootent::id);
  // Covers an id that was not found, where the distance is 0, as well as a variant that would lie
  // beyond the section.
  if (section.end() - first <= variant) return 0;
  // The entry that many places on may belong to another territory, so its own position must
  // confirm the variant.
  return variant == 0 || first[variant].variant_position() == variant ? first[variant].size : 0;
}

// Takes over the file and closes it whether or not the read succeeds. The buffer must hold `size`
// bytes.
extern "C" u32 lxlfrd(const lxldcbk_table* /*callbacks*/, slxcfhnd* file, void* buffer, const lxobjtab* table,
                      u32 index, u64 size) {
  if (file == nullptr) return 0;
  const ScopeExit close([&] { slxcfct(file); });
  const lxboot& boot = boot_of(table);
  if (index >= boot.count()) return read_exactly(file, buffer, size);

  auto* header = static_cast<lxobjhdr*>(buffer);
  // The order matters: the kind is range-checked before it selects a section, the body is read
  // before it is adjusted, and the adjusted object is checked last, against the id in its
  // directory entry.
  return read_object_header(file, *header, size) && header->kind < LX_OBJECT_SECTIONS &&
         boot.holds(header->kind, index) && read_exactly(file, header + 1, header->size - sizeof *header) &&
         lxladjobj(header) != 0 && lxlchkobj(header) != 0 && is_usable(*header, boot.entry(index).id());
}

extern "C" void* lxldlod(void* callbacks, const char* name, lxobjtab* table, u16 index) {
  return load_object(*static_cast<const lxldcbk_table*>(callbacks), name, table, index, false);
}

extern "C" void* lxldlod7q(void* callbacks, const char* name, lxobjtab* table, u16 index) {
  return load_object(*static_cast<const lxldcbk_table*>(callbacks), name, table, index, true);
}
