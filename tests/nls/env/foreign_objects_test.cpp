// Objects of big-endian and EBCDIC machines: each is written twice, and fixing the foreign copy must give the native
// one.

#include <unicode/ucnv.h>

#include <functional>

#include "lxcs.h"
#include "tests/nls/env/installation.h"

namespace vornik::test {
namespace {

struct Machine {
  bool big_endian;
  bool ebcdic;
};

constexpr Machine kNative{false, false};
// NameTablesAreSortedAfterTranslation drops the first entry to get the two EBCDIC machines, so the
// order matters.
constexpr Machine kForeignMachines[] = {{true, false}, {false, true}, {true, true}};

std::string to_ebcdic(std::string text) {
  UErrorCode error = U_ZERO_ERROR;
  // The converter must not read and write the same memory, hence the copy. Both sets use one byte
  // for a character, so the length stays the same.
  const std::string ascii = text;
  ucnv_convert("ibm-1047", "US-ASCII", text.data(), text.size(), ascii.data(), ascii.size(), &error);
  return text;
}

// Lays out the same fields as a chosen machine would. Running one sequence of calls for two
// machines gives images that differ in byte order and character code but not in length or offsets.
class Writer {
 public:
  explicit Writer(Machine machine) : machine_(machine) {}

  Writer& number(size_t size, u64 value) {
    // For number(2, 0x1234) a big-endian machine shifts by 8 and then 0, giving 12 34; a
    // little-endian one gives 34 12.
    for (size_t i = 0; i < size; ++i) bytes += static_cast<char>(value >> 8 * (machine_.big_endian ? size - 1 - i : i));
    return *this;
  }

  /** Records with fields of these sizes, no two bytes of a field being alike. */
  Writer& records(std::initializer_list<size_t> sizes, size_t count = 1) {
    // The value depends on the position, so a field swapped with the wrong width or at the wrong
    // place shows up. At position 10 a two-byte field holds 0x0C0B. The largest byte is 8 + 63 =
    // 71, so no carry disturbs the pattern.
    while (count-- != 0)
      for (const size_t size : sizes) number(size, 0x0807060504030201 + bytes.size() % 64 * 0x0101010101010101);
    return *this;
  }

  Writer& text(std::string ascii, size_t size) {
    // Short text is padded with zero bytes, which stay zero in EBCDIC, and long text is cut.
    ascii.resize(size);
    bytes += machine_.ebcdic ? to_ebcdic(ascii) : ascii;
    return *this;
  }

  // The offset must not lie before the current end, because the unsigned difference would wrap to
  // a huge size.
  Writer& zeros_to(size_t offset) { return text("", offset - bytes.size()); }
  Writer& table(u16 count, u8 a, u8 b) { return number(2, count).number(1, a).number(1, b); }

  std::string bytes;

 private:
  Machine machine_;
};

using Part = std::function<void(Writer&)>;

// A recipe for an object file: fixed fields, a table of offsets, more fixed fields, then the data
// of the slots. A slot without a part still gets an offset, equal to that of whatever follows it.
// The parts run once for every image, so they must write the same fields each time.
struct Object {
  u16 kind;
  std::string name;
  Part before_offsets;
  size_t offset_size;
  size_t offset_count;
  Part after_offsets;
  std::map<size_t, Part> slots;
  // Added to every offset: zero when offsets count from the start of the data, otherwise the
  // distance from the start of the object to the data.
  size_t first_offset = 0;
};

/** In memory as the loader passes it on: with the header in this machine's order. */
std::string image_of(const Object& object, Machine machine) {
  // Offsets and data grow side by side in two writers, so that an offset can be taken from the
  // data length before its slot is written.
  Writer fixed(machine);
  Writer data(machine);
  object.before_offsets(fixed.zeros_to(sizeof(lxobjhdr)));
  for (size_t slot = 0; slot < object.offset_count; ++slot) {
    fixed.number(object.offset_size, object.first_offset + data.bytes.size());
    if (object.slots.contains(slot)) object.slots.at(slot)(data);
    // The name goes in the last slot but one, which leaves the last offset pointing at the end of
    // the data. A language has 96 offsets: 94 slots of data, the name in slot 94 and the end in
    // slot 95.
    if (slot == object.offset_count - 2) data.text(object.name, object.name.size() + 1);
  }
  object.after_offsets(fixed);
  std::string image = fixed.bytes + data.bytes;
  // The header replaces the zeros reserved at the front. It comes last because it needs the final
  // sizes.
  auto& header = record_in<lxobjhdr>(image) =
      nls::file_header(static_cast<lxobjtype>(object.kind), image.size(), object.first_offset + data.bytes.size());
  header.flags = (machine.big_endian ? nls::kFileBigEndian : 0) | (machine.ebcdic ? 0 : nls::kFileAscii);
  return image;
}

// Builds the native image, checks that it is valid as it stands, then fixes a foreign image in
// place for each machine and compares the two. The headers are skipped because their flags differ.
// On failure the reported number is the offset of the first differing byte.
void expect_fixed(const Object& foreign, const Object& native, std::span<const Machine> machines = kForeignMachines) {
  const std::string expected = image_of(native, kNative);
  ASSERT_EQ(lxlchkobj(expected.data()), 1U) << native.name;
  for (const Machine machine : machines) {
    std::string image = image_of(foreign, machine);
    EXPECT_EQ(lxladjobj(image.data()), 1U) << native.name;
    const auto difference =
        std::mismatch(image.begin() + sizeof(lxobjhdr), image.end(), expected.begin() + sizeof(lxobjhdr));
    EXPECT_EQ(difference.first - image.begin(), std::ssize(image))
        << native.name << machine.big_endian << machine.ebcdic;
  }
}

void expect_fixed(const Object& object) { expect_fixed(object, object); }

Part records(std::initializer_list<size_t> sizes, size_t count = 1) {
  // The sizes are copied into a vector because the array behind an initializer list does not
  // outlive the call. With no sizes the loop does not run, so the remainder by zero is never
  // computed.
  return [fields = std::vector(sizes), count](Writer& out) {
    for (size_t i = 0; i < count * fields.size(); ++i) out.records({fields[i % fields.size()]});
  };
}

Object language() {
  Object object{0, "SAMPLE", records({4, 2, 2, 2, 2, 2}), 2, 96, records({2}, 13)};
  // Slots hold one, two or three units in turn, so the offsets run 0, 2, 6, 12 and a slot taken
  // for its neighbour would not match.
  for (size_t entry = 0; entry < 94; ++entry) object.slots[entry] = records({2}, 1 + entry % 3);
  return object;
}

TEST(ForeignObjects, LanguagesTerritoriesAndWordTables) {
  expect_fixed(language());
  Object territory{1, "LAND", [](Writer& out) { out.records({4}).records({2}, 18); }, 2, 48, records({}, 0)};
  for (size_t entry = 0; entry < 46; ++entry) territory.slots[entry] = records({2}, 2);
  expect_fixed(territory);
  expect_fixed({8, "WORDS", records({4}), 4, 16, records({2, 2}), {{0, records({4}, 3)}, {13, records({4})}}});
}

// The id, flags and counts are given as real values because they tell how the slots are laid out;
// the rest is pattern. AL16UTF16 has 256 two-byte entries where other sets have 512 single bytes.
// Both take 512 bytes, so what follows keeps its place, but one needs swapping and the other must
// be left alone.
Object charset(u16 id, u32 flags, std::map<size_t, u16> counts, std::map<size_t, Part> slots) {
  const auto fixed = [=](Writer& out) {
    out.number(2, id).records({2}).number(4, flags).records({2, 2, 2, 2, 1, 1, 1});
    out.number(1, 0x42).number(1, 0x41).records({1}, 9).records({2, 4, 4, 4, 4}).records({2}, 256);
    (id == LXCS_ID_AL16UTF16 ? out.records({2}, 256) : out.records({1}, 512)).records({2}, 512);
    for (size_t slot = 0; slot < 48; ++slot) out.number(2, counts.contains(slot) ? counts.at(slot) : 0);
  };
  return {2, "SET", fixed, 4, 48, records({}, 0), std::move(slots)};
}

TEST(ForeignObjects, CharacterSets) {
  // Two nodes of eight bytes and six two-byte values. The count for slot 12 is the number of
  // nodes, 2, while slots 3, 13 and 18 give the length of the nodes in bytes, 16.
  const Part trie = [](Writer& out) { out.records({4, 1, 1, 1, 1}, 2).records({2}, 6); };
  const Part pairs = records({4, 4}, 2);
  expect_fixed(charset(LXCS_ID_AL16UTF16, LXCS_FLAG_DECODE_TRIE, {{3, 16}, {12, 2}, {13, 16}, {18, 16}},
                       {{0, records({2}, 256)},
                        {1, records({1}, 4)},
                        {3, trie},
                        {4, records({4}, 3)},
                        {5, pairs},
                        {6, pairs},
                        {8, pairs},
                        {9, pairs},
                        {10, pairs},
                        {11, pairs},
                        {12, trie},
                        {13, trie},
                        {14, records({4, 1, 1, 2}, 256)},
                        {15, records({2}, 4)},
                        {16, pairs},
                        {17, records({4, 1, 1, 1, 1, 8}, 2)},
                        {18, trie},
                        {19, records({4, 4, 2, 1, 1}, 2)}}));
  // Without the decode flag slot 12 holds plain two-byte values instead of nodes.
  expect_fixed(charset(77, 0, {}, {{12, records({2}, 8)}}));
}

// Swapping the same bytes twice restores the foreign order, so a walk that follows every pointer
// would undo its own work wherever two pointers meet. Both the trie and the planes here have such
// meeting points.
TEST(ForeignObjects, SharedNodesLeavesAndPlanesAreReversedOnce) {
  const auto node = [](Writer& out, u32 offset, u8 leaf, u8 wide) {
    out.number(4, offset).number(1, leaf).number(1, wide).number(2, 0);
  };
  const Part trie = [&](Writer& out) {
    // The first two nodes share the block at 2048, which is 256 nodes of eight bytes further on.
    for (const u32 offset : {2048, 2048}) node(out, offset, 0, 0);
    // A leaf offset is lowered by the first index used, 0x41, times the entry width. Index 0x41 of
    // this two-byte leaf thus lands on 4096 and 0x42 on 4098; the four-byte leaf below starts at
    // 4100. The node at 2048 points to the same narrow leaf.
    node(out, 4096 - 2 * 0x41, 1, 0);
    node(out.zeros_to(2048), 4096 - 2 * 0x41, 1, 0);
    node(out, 4100 - 4 * 0x41, 1, 1);
    out.zeros_to(4096).records({2, 2, 4, 4});
  };
  const Part planes = [](Writer& out) {
    // Planes 0 and 1 share one block of records, which begins four bytes after the table of 256
    // offsets. The other planes have none.
    for (u32 plane = 0; plane < 256; ++plane) out.number(4, plane < 2 ? 4 : 0xFFFFFFFF);
    out.records({1}, 4).records({4, 1, 1, 2}, 256);
  };
  // The 512 nodes of eight bytes fill 4096 bytes, exactly up to the first leaf.
  expect_fixed(charset(77, LXCS_FLAG_SUPPLEMENTARY, {{12, 512}}, {{12, trie}, {14, planes}}));
}

TEST(ForeignObjects, Sorts) {
  const Part fixed = [](Writer& out) {
    out.records({2}, 5).number(2, 0x1F).records({2, 2});
    for (int table = 0; table < 8; ++table) out.number(2, 1);
    out.records({2}, 11).records({1, 1, 4, 4});
  };
  // The same three four-byte numbers follow in both uses, but slot 8 states their size as 12 bytes
  // and slot 15 as 3 numbers.
  const auto trie = [](u32 size) {
    return [=](Writer& out) { out.records({2}, 256).number(4, size).records({4}, 3); };
  };
  const Part pair = records({2, 2, 1, 1, 1, 1});
  const Part casing = records({2, 2, 2, 2, 2, 1, 1});
  const Part weights = [](Writer& out) { out.records({1, 1, 2}).records({1}, 256); };
  const Part words = records({4}, 2);
  expect_fixed({3,
                "ORDER",
                fixed,
                4,
                48,
                records({1}, 4),
                {{0, pair},
                 {1, pair},
                 {2, casing},
                 {3, casing},
                 {4, casing},
                 {5, weights},
                 {6, weights},
                 {7,
                  [](Writer& out) {
                    // The head is the same as in slots 5 and 6, but two-byte values follow here,
                    // where those slots have single bytes that must not be swapped.
                    out.records({1, 1, 2}).records({2}, 512);
                  }},
                 {8, trie(12)},
                 {9, [](Writer& out) { out.records({4}).records({1}, 16); }},
                 {10, words},
                 {11, records({1, 1, 1, 1, 4, 1, 1, 1, 1})},
                 {12, words},
                 {13, records({1}, 4)},
                 {14, words},
                 {15, trie(3)},
                 {16, words},
                 {17, records({2}, 6)},
                 {18, records({2}, 2)},
                 {19, words},
                 {20, records({4, 4, 4, 4, 2, 2, 2, 2, 1, 1, 1, 1})},
                 {21, records({4, 4, 2, 2, 1, 1, 1, 1})}}});
}

// Objects with an id other than 1 count offsets from the start of the object: a header of 92
// bytes, 4 bytes, 48 offsets of 4 bytes and a last 4 bytes make 292.
Object auxiliary(const char* name, std::map<size_t, Part> slots, u16 id = 1) {
  const Part after = [id](Writer& out) { out.number(2, id).records({2}); };
  return {4, name, records({4}), 4, 48, after, std::move(slots), id == 1 ? 0U : 292U};
}

// These objects share one kind, and the ones with id 1 can be told apart by name alone. The name
// decides the layout: slot 4 holds texts in the first object, numbers behind a table head in the
// third, and bare four-byte numbers in SUPPORT_LEVEL.
TEST(ForeignObjects, AuxiliaryObjects) {
  const Part numbered = [](Writer& out) { out.table(1, 6, 2).text("en-US", 6).records({2}); };
  const Part codes = [](Writer& out) { out.text("abc", 4).text("DE", 4); };
  expect_fixed(
      auxiliary("ISO_VORNIK_NAME_MAPPING", {{2, [](Writer& out) { out.table(1, 2, 6).records({2}).text("Name", 6); }},
                                            {3, numbered},
                                            {4, codes},
                                            {5, numbered},
                                            {6, codes},
                                            {7, [](Writer& out) { out.table(1, 8, 4).text("Long", 8).text("s", 4); }},
                                            {8, [&](Writer& out) { codes(out.table(1, 4, 4)); }},
                                            {11, numbered},
                                            {12, codes}}));
  expect_fixed(auxiliary("CHAR_SUPERSET_MAPPING", {{1, [](Writer& out) { out.table(3, 2, 2).records({2}, 6); }}}));
  expect_fixed(auxiliary("EMAIL_CHARSET_MAPPING", {{4, [](Writer& out) { out.table(2, 1, 2).records({2}, 8); }}}));
  expect_fixed(auxiliary("TIMEZONES",
                         {{1, [](Writer& out) { out.table(2, 3, 0).text("UTC", 3).records({1}).text("CET", 4); }}}));
  expect_fixed(auxiliary("CURRENCIES",
                         {{1, [](Writer& out) { out.table(2, 4, 2).text("EUR", 4).records({1}, 4).text("USD", 8); }}}));
  expect_fixed(auxiliary("SUPPORT_LEVEL", {{1, records({4}, 3)}, {4, records({4}, 5)}}));
  expect_fixed(auxiliary("CASE_FOLDING", {{0, records({4})}, {3, records({4}, 300)}}, LX_ID_CASE_FOLDING));
  expect_fixed(auxiliary("BINARY_AI",
                         {{0, [](Writer& out) { out.records({4}, 259).records({1}, 256).records({4}, 5); }}},
                         LX_ID_BASE_LETTERS));
}

// EBCDIC puts small letters before capitals and digits last, ASCII the reverse, so a translated
// table is no longer in order. The name mapping is sorted without regard to case, giving 1 a B Y
// z; the entities go by byte value, giving 1 B Y a z. The number beside each name is the ASCII
// code of its letter and shows that whole rows move.
TEST(ForeignObjects, NameTablesAreSortedAfterTranslation) {
  using Names = std::vector<std::string>;
  const auto mapping = [](const Names& names) {
    return auxiliary("ISO_VORNIK_NAME_MAPPING", {{1, [=](Writer& out) {
                                                    out.table(names.size(), 2, 4);
                                                    for (const auto& name : names) out.number(2, name[0]).text(name, 4);
                                                  }}});
  };
  const auto entities = [](const Names& names) {
    return auxiliary("CHAR_ENTITIES", {{1, [=](Writer& out) {
                                          out.table(names.size(), 3, 2);
                                          for (const auto& name : names)
                                            out.text(name, 3).number(1, name[0]).number(4, 0);
                                        }}});
  };
  // The big-endian ASCII machine is left out because its names need no translation and so keep
  // their order.
  const auto in_ebcdic = std::span(kForeignMachines).subspan(1);
  expect_fixed(mapping({"a", "z", "B", "Y", "1"}), mapping({"1", "a", "B", "Y", "z"}), in_ebcdic);
  expect_fixed(entities({"a", "z", "B", "Y", "1"}), entities({"1", "B", "Y", "a", "z"}), in_ebcdic);
}

TEST(ForeignObjects, WhatLeadsOutsideItsSlotIsRefused) {
  std::string unterminated = image_of(language(), {false, true});
  // The last byte of the image is the terminator of the name, so the name now runs up to the very
  // end.
  unterminated.back() = 'x';
  EXPECT_EQ(lxladjobj(unterminated.data()), 0U);
  // The first set claims 16 bytes of nodes in a slot of 8, the second has 8 bytes where a table of
  // 256 plane offsets belongs, and the last table claims nine rows but has none.
  for (const Object& object :
       {charset(77, 0, {{3, 16}}, {{3, records({4}, 2)}}), charset(77, 0, {}, {{14, records({4}, 2)}}),
        auxiliary("CHAR_SUPERSET_MAPPING", {{1, [](Writer& out) { out.table(9, 2, 2); }}})})
    EXPECT_EQ(lxladjobj(image_of(object, {true, false}).data()), 0U);
}

TEST(ForeignObjects, TheLoaderReadsForeignBootAndObjectFiles) {
  const DataDirectory directory;
  std::string boot = read_file(kShippedData / kBootFile);
  // The entries are swapped before the boot header, since finding them needs the header's numbers
  // in native order.
  for (lxbootent& entry : record_in<lxboot>(boot).entries()) {
    std::ranges::copy(to_ebcdic(std::string(entry.name())), entry.name_text);
    lxpswap(&entry, 1, 3, 4, 2, 2);
  }
  // Assigning the flag alone also clears the ASCII flag, which matches the names translated above.
  // The language file below keeps its ASCII flag and is foreign in byte order only.
  record_in<lxboot>(boot).flags = nls::kFileBigEndian;
  // Five four-byte numbers fill the first 20 bytes of the header, and twelve two-byte numbers
  // follow from there.
  lxpswap(boot.data(), 5, 1, 4);
  lxpswap(&boot[20], 12, 1, 2);
  directory.replace(kBootFile, boot);

  std::string language = read_file(kShippedData / "lx00003.nlb");
  record_in<lxobjhdr>(language).flags |= nls::kFileBigEndian;
  // The pair 0, 68 skips 68 bytes. The fields before it take 24 bytes, so the last four-byte field
  // begins at 24 + 68 = 92, directly after the object header.
  lxpswap(language.data(), 1, 9, 4, 4, 4, 4, 4, 2, 2, 0, 68, 4);
  // The two-byte values start at 96, and the last eight bytes of the file are left as they are.
  lxpswap(&language[96], (language.size() - 96 - 8) / 2, 1, 2);
  directory.replace("lx00003.nlb", language);

  Nls nls;
  EXPECT_EQ(nls.item(nls.handle("GERMAN_GERMANY.AL32UTF8"), LX_ITEM_MONTH + 2), "märz");
}

}  // namespace
}  // namespace vornik::test
