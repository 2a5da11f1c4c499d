/*
 * Runs the object loader on shipped, damaged and randomly altered data files, and checks what it
 * hands out, refuses, remembers and keeps. The tests work on a PrivateTable, whose host counts the
 * memory blocks given and taken back, so a leak on a failure path fails the test as well. Damage
 * tests follow one order: copy a shipped file, alter the copy, put it in a DataDirectory, then
 * make a table or load a slot. The boot file is read while a table is constructed, so its
 * replacement must be in place before that, whereas an object's file is read when its slot is
 * first used. Two helpers near the middle, compare_under and exercise, put loaded objects to work
 * to show that accepted data can be used.
 */
#include <atomic>
#include <barrier>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "lxcmp.h"
#include "lxg.h"
#include "lxl.h"
#include "lxs.h"
#include "nls/env/derived.h"
#include "nls/env/objects.h"
#include "nls/records/charset_object.h"
#include "nls/records/sort_object.h"
#include "tests/nls/env/installation.h"

namespace vornik::test {
namespace {

using Damage = std::pair<const char*, std::function<void(std::string&)>>;

// Slot 0 holds the boot object itself, so the walk starts at 1.
TEST(Loader, EveryShippedObjectLoads) {
  PrivateTable table;
  ASSERT_EQ(table.status, LX_STATUS_OK);
  for (u16 index = 1; index < table.boot().count(); ++index)
    EXPECT_NE(table.load(index), nullptr) << table.boot().entry(index).name();
}

TEST(Loader, AnIndexMustBelongToTheRequestedType) {
  PrivateTable table;
  // Index 1 exists but is asked for under two wrong types. 60000 and count() lie beyond the last
  // boot entry, count() being the first index that is out of range.
  for (const auto& [index, type] : {std::pair<u16, u32>{1, LX_OBJECT_TERRITORY},
                                    {1, LX_OBJECT_ERAS},
                                    {60000, LX_OBJECT_SORT},
                                    {table.boot().count(), LX_OBJECT_AUXILIARY}}) {
    // Without the reset, the status left by the case before would satisfy the check below.
    table.area.status = 0;
    EXPECT_EQ(lxdgetobj(index, type, &table.area), nullptr);
    EXPECT_EQ(table.area.status, LX_STATUS_LOAD_FAILED);
  }
  // A request of the wrong type is no failed load, which the table would remember.
  EXPECT_NE(table.load(1), nullptr);
}

TEST(Loader, KeepsManyDerivedBlocksInASlotEachBuiltOnce) {
  PrivateTable table;
  struct Request {
    u32 kind;
    u32 key;
    int builds;
  };
  // The lambda captures nothing, so it can be passed as a plain callback; its request comes back
  // through the context pointer.
  const auto build = [](void* context) {
    auto& request = *static_cast<Request*>(context);
    ++request.builds;
    return lxdnewblk(request.kind, request.key, sizeof(lxdblk));
  };
  constexpr u32 kKinds[] = {LXD_BLOCK_DATE_NAMES, LXD_BLOCK_DATE_FORMAT_BYTES};
  std::vector<Request> requests;
  for (const u32 kind : kKinds) {
    // The factor puts the same number in both halves of the key, so 3 becomes 0x00030003. Both
    // kinds use the same 40 keys, so a lookup that ignored the kind would return the wrong block.
    for (u32 key = 0; key < 40; ++key) requests.push_back({kind, key * 0x10001, 0});
  }
  // All 80 blocks are made before the first is asked for again, so the pointers must stay valid
  // while the slot gains more blocks.
  std::vector<const lxdblk*> made;
  for (Request& request : requests)
    made.push_back(lxdgetblk(&table.area, 1, request.kind, request.key, build, &request));
  for (size_t at = 0; at < requests.size(); ++at) {
    Request& request = requests[at];
    ASSERT_NE(made[at], nullptr);
    EXPECT_EQ(made[at]->kind, request.kind);
    EXPECT_EQ(made[at]->key, request.key);
    // The second request must return the very same block, and the count of builds must stay at 1.
    EXPECT_EQ(lxdgetblk(&table.area, 1, request.kind, request.key, build, &request), made[at]);
    EXPECT_EQ(request.builds, 1);
  }
  for (const u32 kind : kKinds) EXPECT_EQ(lxdcntblk(&table.area, 1, kind), 40u);
}

/** A builder of lxdgetblk that counts its calls and makes the block that it is asked for, or one of another key. */
struct BlockRequest {
  u32 kind;
  u32 key;
  u32 made_key;  // 0 for `key`
  // Atomic because racing threads share one request for each key. This also makes the struct
  // impossible to copy or move.
  std::atomic<int> builds = 0;

  static lxdblk* build(void* context) {
    auto& request = *static_cast<BlockRequest*>(context);
    ++request.builds;
    return lxdnewblk(request.kind, request.made_key != 0 ? request.made_key : request.key, sizeof(lxdblk));
  }
};

// A kind whose keys are hashes of caller text keeps a bounded number of blocks; a full kind builds nothing, and a
// builder's block of another key is not kept where it would not be found.
TEST(Loader, KeepsNoMoreBlocksOfABoundedKindThanItsBound) {
  PrivateTable table;
  for (const auto& [kind, bound] : {std::pair{LXD_BLOCK_DATE_MODEL, 64u}, {LXD_BLOCK_DEFAULT_DATE_FORMAT, 8u}}) {
    // Asks for key 7 but builds a block of key 8. Had that block been kept, it would take up one
    // of the places counted below.
    BlockRequest stray{kind, 7, 8};
    EXPECT_EQ(lxdgetblk(&table.area, 1, kind, stray.key, BlockRequest::build, &stray), nullptr);
    // With a bound of 64, keys 0 to 63 are built and kept, while keys 64 to 68 return null and
    // their builder is not called.
    for (u32 key = 0; key < bound + 5; ++key) {
      BlockRequest request{kind, key, 0};
      const lxdblk* kept = lxdgetblk(&table.area, 1, kind, key, BlockRequest::build, &request);
      EXPECT_EQ(kept != nullptr, key < bound) << kind << " " << key;
      EXPECT_EQ(request.builds, key < bound ? 1 : 0) << kind << " " << key;
    }
    EXPECT_EQ(lxdcntblk(&table.area, 1, kind), bound) << kind;
  }
}

// Threads that race to keep more blocks than a kind may have, through the store and through lxhLaToId, keep exactly
// as many as the bound, each built once for each thread that found it missing.
TEST(DerivedThreads, RacingThreadsKeepExactlyTheBound) {
  constexpr u32 kThreads = 64;
  constexpr u32 kKeys = 200;
  PrivateTable table;
  // The requests are constructed in place and filled in afterwards, since they cannot be copied
  // into the vector.
  std::vector<BlockRequest> requests(kKeys);
  for (u32 key = 0; key < kKeys; ++key) requests[key].kind = LXD_BLOCK_DATE_MODEL, requests[key].key = key;
  const auto specifications = Nls{}.names(LX_OBJECT_LANGUAGE);
  std::barrier together{kThreads};
  {
    // The closing brace of this block joins the threads, so the counts below are read when no
    // thread is still adding blocks.
    std::vector<std::jthread> threads;
    for (u32 thread = 0; thread < kThreads; ++thread) {
      threads.emplace_back([&, thread] {
        std::vector<u32> order(kKeys);
        std::iota(order.begin(), order.end(), 0);
        // The thread's number is the seed, so each thread has its own order of keys, the same in
        // each run. Different orders make the threads compete for the last free places with
        // different keys.
        std::shuffle(order.begin(), order.end(), std::mt19937{thread});
        // Each thread has its own area to receive its status, while the copies lead to the same
        // store, as the counts taken through table.area show.
        lxglo area = table.area;
        together.arrive_and_wait();
        for (const u32 key : order) {
          const lxdblk* kept = lxdgetblk(&area, 1, LXD_BLOCK_DATE_MODEL, key, BlockRequest::build, &requests[key]);
          // Null is a valid answer here, since 200 keys compete for 64 places. A block that is
          // returned must be the one asked for.
          if (kept != nullptr) {
            EXPECT_EQ(std::pair(kept->kind, kept->key), std::pair(u32{LXD_BLOCK_DATE_MODEL}, key));
          }
        }
        // There may be more names than places for built handles, and lxhLaToId must still succeed
        // for a handle that is not kept.
        for (const std::string& language : specifications) {
          lxhnd handle;
          EXPECT_NE(lxhLaToId(language.data(), language.size(), &handle, LX_BUILD_STRICT, &area), nullptr);
        }
      });
    }
  }
  // This 64 is the bound of the kind and only happens to equal the number of threads.
  EXPECT_EQ(lxdcntblk(&table.area, 1, LXD_BLOCK_DATE_MODEL), 64u);
  EXPECT_EQ(lxdcntblk(&table.area, 0, static_cast<u32>(nls::DerivedKind::BuiltHandle)), 16u);
  // Several threads may build the same block before one of them gets it kept. Each thread asks for
  // a key once, so 64 builds is the most there can be.
  for (const BlockRequest& request : requests) EXPECT_LE(request.builds, int{kThreads});
}

TEST(Loader, FindsEntriesByIdAndByFileName) {
  PrivateTable table;
  const u16 canada = table.index_of(LX_OBJECT_TERRITORY, "CANADA");
  const u16 french = table.index_of(LX_OBJECT_LANGUAGE, "CANADIAN FRENCH");
  const u16 id = table.boot().entry(canada).id();
  // An index of 0 does not tell whether the search succeeded: the binary sort yields 0 as found,
  // the unknown sort 15999 yields 0 as not found. An unknown character set yields the first set's
  // index, also marked not found. The last two cases share one id, and the language index decides
  // between CANADA's entry and the variant right after it.
  const struct {
    u32 id, type, language, index, not_found;
  } cases[] = {{LX_ID_BINARY_SORT, LX_OBJECT_SORT, 0, 0, 0},
               {15999, LX_OBJECT_SORT, 0, 0, 1},
               {0, LX_OBJECT_AUXILIARY, 0, 0, 1},
               {4321, LX_OBJECT_CHARSET, 0, table.boot().first(LX_OBJECT_CHARSET), 1},
               {43, LX_OBJECT_LANGUAGE, 0, 43, 0},
               {id, LX_OBJECT_TERRITORY, 1, canada, 0},
               {id, LX_OBJECT_TERRITORY, french, canada + 1U, 0}};
  for (const auto& c : cases) {
    // The start value 9 is neither answer, so the check also shows that the call wrote the result.
    u32 not_found = 9;
    EXPECT_EQ(lxpe2i(c.id, table.area.table, c.type, &not_found, c.language), c.index) << c.id;
    EXPECT_EQ(not_found, c.not_found) << c.id;
  }

  // The first seven characters are the part of the file name shared by an object's variants; the
  // digit after it selects one. lxlgsz takes the name without its extension and answers 0 when
  // there is no such file.
  const std::string base = table.file_of(canada).substr(0, 7);
  EXPECT_EQ(lxlgsz(&lxldcbk, (base + "1").c_str(), table.area.table), file_size(kShippedData / (base + "1.nlb")));
  EXPECT_EQ(lxlgsz(&lxldcbk, (base + "2").c_str(), table.area.table), 0U);
  EXPECT_EQ(lxlgsz(&lxldcbk, "lx21234", table.area.table), 0U);
}

// The reference points into the string's own bytes, so writing through it damages the file image.
// A resize can move those bytes, so fetch the reference again after one.
lxboot& boot_in(std::string& file) { return record_in<lxboot>(file); }
lxbootent& first_entry(std::string& file, lxobjtype type) { return boot_in(file).entries()[boot_in(file).first(type)]; }

TEST(Loader, ADamagedBootFileGivesWayToTheBuiltInObjects) {
  // Each entry breaks one rule of the boot file. For example, the cut to 47 bytes leaves the
  // 48-byte header one byte short, and taking 40 from the size makes it disagree with the file by
  // exactly one entry.
  const Damage damages[] = {
      {"magic", [](auto& file) { boot_in(file).magic = 0; }},
      {"version", [](auto& file) { boot_in(file).version = 0x02000000; }},
      {"cut header", [](auto& file) { file.resize(47); }},
      {"cut entries", [](auto& file) { file.pop_back(); }},
      {"size", [](auto& file) { boot_in(file).size -= 40; }},
      {"order", [](auto& file) { boot_in(file).starts[1] = boot_in(file).starts[2] + 1; }},
      {"default", [](auto& file) { first_entry(file, LX_OBJECT_CHARSET).tagged_id = 2; }},
      {"name size", [](auto& file) { first_entry(file, LX_OBJECT_SORT).name_size = 30; }},
      {"name end", [](auto& file) { std::ranges::fill(first_entry(file, LX_OBJECT_SORT).name_text, 'A'); }},
      {"variant", [](auto& file) { first_entry(file, LX_OBJECT_TERRITORY).variant = 0x11; }},
      {"wrapping count",
       [](auto& file) {
         // The file really has the length its count calls for, 48 + 40 * 65530 = 2621248 bytes, so
         // the size agrees. The count lies just below 65535, the largest u16 index.
         file.resize(48 + 40 * 65530);
         boot_in(file).size = file.size();
         boot_in(file).starts[LX_OBJECT_SECTIONS] = 65530;
       }},
  };
  const DataDirectory directory;
  for (const auto& [name, damage] : damages) {
    std::string file = read_file(kShippedData / kBootFile);
    damage(file);
    directory.replace(kBootFile, file);
    // A new table for each damage, since the boot file is read in the constructor. The expected
    // status says that the built-in objects took over, not that loading failed.
    EXPECT_EQ(PrivateTable().status, LX_STATUS_BUILT_IN_DATA) << name;
  }
}

// The writable counterpart of PrivateTable::index_of, for file images. It throws on an unknown
// name, so a test cannot go on with the wrong entry.
lxbootent& entry_in(std::string& file, lxobjtype type, std::string_view name) {
  lxboot& boot = boot_in(file);
  for (u32 index = boot.first(type); index < boot.end(type); ++index)
    if (boot.entries()[index].name() == name) return boot.entries()[index];
  throw std::runtime_error("no entry " + std::string(name));
}

void exercise(const std::string& specification, lxglo* area);

/** Two texts of 280 bytes that differ only at their end. */
const std::string kFirst = std::string(279, 'e') + "a";
// The right order is negative. A comparison that gave up within the common 279 letters could call
// the texts equal, which is the false answer the tests look for.
const std::string kSecond = std::string(279, 'e') + "b";

/** Nothing when the sort cannot be had. */
std::optional<i32> compare_under(const char* sort, const lxhnd& handle, lxglo* area) {
  // Works on a copy, so the caller can try one sort after another on the same handle.
  lxhnd sorted = handle;
  if (lxhlmod(&sorted, sort, std::strlen(sort), LX_ITEM_SORT, 0, 0, area) == 0) return std::nullopt;
  const auto* a = reinterpret_cast<const u8*>(kFirst.data());
  const auto* b = reinterpret_cast<const u8*>(kSecond.data());
  return lxsCmpStr(a, kFirst.size(), b, kSecond.size(), 0, &sorted, area);
}

TEST(Loader, AnObjectThatCannotBeLoadedIsTriedOnceAndNoComparisonPassesForEqual) {
  std::string file = read_file(kShippedData / kBootFile);
  // Bit 29 is 536870912 bytes. The host would refuse such a block, but the test asks for more: the
  // loader must not even request it, so `largest` has to stay below 16 MiB.
  entry_in(file, LX_OBJECT_AUXILIARY, "BINARY_AI").size ^= 1U << 29;  // half a gigabyte more
  const DataDirectory directory;
  directory.replace(kBootFile, file);
  PrivateTable table;
  table.host.count_loads();
  lxhnd handle;
  ASSERT_NE(lxhLaToId("GERMAN_GERMANY.AL32UTF8", 0, &handle, LX_BUILD_TERMINATED, &table.area), nullptr);
  // BINARY_AI takes its base letters from that mapping, and says each time that it is missing; MULTILINGUAL_AI has
  // its own.
  for (const char* sort : {"BINARY_AI", "MULTILINGUAL_AI", "BINARY_AI"}) {
    // The sort itself must still load in both cases, because an empty result equals neither
    // expected order. BINARY_AI comes twice so that its second use meets the remembered failure,
    // and the slot's load count must remain 1.
    const bool lacks = std::string_view{sort} == "BINARY_AI";
    const std::optional<i32> order = compare_under(sort, handle, &table.area);
    EXPECT_EQ(order, lacks ? std::optional{LX_COMPARE_ERROR} : std::optional{-1}) << sort;
    EXPECT_TRUE(!lacks || table.area.status == LX_STATUS_NO_MAPPING) << sort;
  }
  EXPECT_EQ(table.host.loads[table.index_of(LX_OBJECT_AUXILIARY, "BINARY_AI")], 1);
  EXPECT_LT(table.host.largest, 1U << 24);
}

TEST(Loader, NoDamagedByteOfTheBootHeaderOrOfAnEntryMakesLoadingRunAwayOrAComparisonLie) {
  const std::string boot = read_file(kShippedData / kBootFile);
  std::vector<size_t> places(sizeof(lxboot));
  std::iota(places.begin(), places.end(), 0);
  std::string copy = boot;
  for (const auto& [type, name] :
       {std::pair{LX_OBJECT_AUXILIARY, "BINARY_AI"}, {LX_OBJECT_CHARSET, "AL32UTF8"}, {LX_OBJECT_LANGUAGE, "GERMAN"}}) {
    const size_t entry = reinterpret_cast<char*>(&entry_in(copy, type, name)) - copy.data();
    // Bytes 0 to 8 and the last two of the 40-byte entry are damaged; bytes 9 to 37 are left
    // alone.
    for (const size_t field : {0, 1, 2, 3, 4, 5, 6, 7, 8, 38, 39}) places.push_back(entry + field);
  }
  const DataDirectory directory;
  for (const size_t place : places) {
    // The three masks flip all bits, the highest bit and the lowest bit. None is zero, so the byte
    // changes whatever its value was.
    for (const char change : {'\xFF', '\x80', '\x01'}) {
      std::string file = boot;
      file[place] ^= change;
      directory.replace(kBootFile, file);
      PrivateTable table;
      table.host.count_loads();
      lxhnd handle;
      if (lxhLaToId("GERMAN_GERMANY.AL32UTF8", 0, &handle, LX_BUILD_TERMINATED, &table.area) != nullptr) {
        // A handle or sort that cannot be had is an acceptable outcome, so an absent result counts
        // as -1. What must not happen is 0 or a positive order without an error status.
        const i32 order = compare_under("MULTILINGUAL_AI", handle, &table.area).value_or(-1);
        EXPECT_TRUE(order < 0 || (order == LX_COMPARE_ERROR && table.area.status != 0)) << place << ": " << order;
      }
      exercise("GERMAN_GERMANY.AL32UTF8", &table.area);
      // A slot appears in the map only once it has been loaded, so a count of 1 means that neither
      // a success nor a failure led to a second attempt.
      for (const auto& [index, count] : table.host.loads) EXPECT_EQ(count, 1) << place << ", slot " << index;
      EXPECT_LT(table.host.largest, 1U << 24) << place;
    }
  }
}

TEST(Loader, TheProfilesBootFileComesFirstButObjectsComeFromTheDataDirectory) {
  std::string file = read_file(kShippedData / kBootFile);
  first_entry(file, LX_OBJECT_LANGUAGE).name_text[0] = 'O';
  const TemporaryFolder profile;
  profile.write("lx2boot.nlb", file);
  // Must be set before the table is made, because the constructor is what looks for the boot file.
  const Variable variable("VOR_NLS_PROFILE33", profile.path());
  PrivateTable table;
  // index_of throws unless the altered boot file was the one read. The profile folder holds
  // nothing else, so the object's own file has to come from the data directory.
  EXPECT_NE(table.load(table.index_of(LX_OBJECT_LANGUAGE, "OMERICAN")), nullptr);
}

void expect_refused(lxobjtype type, const char* object, std::initializer_list<Damage> damages) {
  const DataDirectory directory;
  PrivateTable table;
  const u16 index = table.index_of(type, object);
  for (const auto& [name, damage] : damages) {
    std::string file = read_file(kShippedData / table.file_of(index));
    damage(file);
    directory.replace(table.file_of(index), file);
    table.area.status = 0;
    EXPECT_EQ(table.load(index), nullptr) << name;
    EXPECT_EQ(table.area.status, LX_STATUS_LOAD_FAILED) << name;
    // Without this the slot would remember the failure, and the later damages would seem to be
    // refused without their files being read.
    table.unload(index);
  }
}

TEST(Loader, RefusesADamagedLanguage) {
  const auto language = [](std::string& file) -> lxlangobj& { return record_in<lxlangobj>(file); };
  // Where a damage changes the length, the other fields are kept in step: "size" adds 8 bytes to
  // both the file and its header. Offsets count from the end of the fixed record, so "text end"
  // overwrites a byte just before the text at offsets[12].
  expect_refused(LX_OBJECT_LANGUAGE, "FRENCH",
                 {{"magic", [&](auto& file) { language(file).header.magic = 'Y'; }},
                  {"version", [&](auto& file) { language(file).header.version = 0x01100000; }},
                  {"kind", [&](auto& file) { language(file).header.kind = 5; }},
                  {"size", [&](auto& file) { file.append(8, 0), language(file).header.size += 8; }},
                  {"cut", [&](auto& file) { file.pop_back(); }},
                  {"data length", [&](auto& file) { --language(file).header.data_length; }},
                  {"repeated offset", [&](auto& file) { language(file).offsets[2] = language(file).offsets[1]; }},
                  {"text end", [&](auto& file) { file[sizeof(lxlangobj) + language(file).offsets[12] - 2] = 'x'; }},
                  {"name end", [&](auto& file) { file.replace(file.size() - 2, 2, "xx"); }}});
}

TEST(Loader, RefusesADamagedCharacterSet) {
  using namespace nls;
  const auto set = [](std::string& file) -> lxcsobj& { return record_in<lxcsobj>(file); };
  const auto at = [&](std::string& file, size_t slot) { return sizeof(lxcsobj) + set(file).offsets[slot]; };
  // A node takes 8 bytes and the first nodes are indexed by byte value, so the node of 0x82 starts
  // 1040 bytes into the trie.
  const auto node = [&](std::string& file, u8 byte) -> TrieNode& {
    return record_in<TrieNode>(file, at(file, kTypeTrieSlot) + 8 * byte);
  };
  // The bytes 0x81 and 0x82 are lead bytes in Shift-JIS, so the damaged class and nodes belong to
  // two-byte characters. An offset of 1 << 24 points 16 MiB away, far beyond the file.
  expect_refused(
      LX_OBJECT_CHARSET, "SHIFT-JIS",
      {{"width", [&](auto& file) { set(file).width = 1; }},
       {"id of another encoding", [&](auto& file) { set(file).id = LXCS_ID_AL32UTF8; }},
       {"class length", [&](auto& file) { set(file).classes[0x81] |= 3; }},
       {"composite flag", [&](auto& file) { set(file).flags |= LXCS_FLAG_COMPOSITE; }},
       {"matrix", [&](auto& file) { set(file).trail_count += 50; }},
       {"pair count", [&](auto& file) { ++set(file).counts[kUpperCaseSlot]; }},
       {"leaf offset", [&](auto& file) { node(file, 0x82).offset = 1 << 24; }},
       {"trie cycle", [&](auto& file) { node(file, 0x82) = {.offset = 8}; }},
       {"page offset", [&](auto& file) { record_in<PageEntry>(file, at(file, kEncodeSlot)).offset = 1 << 24; }}});
}

/** The directory entries of a paged table of a sort's file. */
std::span<nls::SortPage> pages_in(std::string& file, nls::SortTable table) {
  // The table's offset counts from the end of the fixed record. The span points into the string
  // and is valid only until the string is resized.
  auto& sort = record_in<lxlingobj>(file);
  return {&record_in<nls::SortPage>(file, sizeof sort + sort.offsets[static_cast<u32>(table)]), sort.count(table)};
}

u16 last_page_of(std::string& file, nls::SortTable table) {
  // The highest offset at which a page of 256 bytes still fits: for a table of 4096 bytes that is
  // 3840, and 3841 would reach one byte past the end.
  return static_cast<u16>(record_in<lxlingobj>(file).bytes(table) - 256);
}

/** A page directory is checked in groups of entries and then one by one: a fault anywhere in it counts. */
TEST(Loader, RefusesASortWhosePagesLeaveTheirTables) {
  using enum nls::SortTable;
  // Skips uniform entries, so that the offset being damaged is really the start of a page. The
  // table must have at least one such entry, since the result of the search is used unchecked.
  const auto first_page = [](std::string& file, nls::SortTable table) -> nls::SortPage& {
    return *std::ranges::find(pages_in(file, table), u8{0}, &nls::SortPage::uniform);
  };
  const auto last = [](std::string& file, nls::SortTable table) -> nls::SortPage& {
    return pages_in(file, table).back();
  };
  expect_refused(
      LX_OBJECT_SORT, "FRENCH",
      {{"first page",
        [&](auto& file) { first_page(file, MajorWeights).offset = last_page_of(file, MajorWeights) + 1; }},
       {"last page", [&](auto& file) { last(file, MinorWeights).offset = last_page_of(file, MinorWeights) + 1; }},
       {"page far out",
        [&](auto& file) {
          // The largest 16-bit offset. Adding the 256 bytes of a page gives 0x100FF, which
          // arithmetic in 16 bits would cut to 0xFF and take for a small offset.
          last(file, MajorWeights) = {0xFF, 0, 0xFFFF};
        }},
       {"weight of a page",
        [&](auto& file) {
          // This entry is marked uniform, and its last field is 0x100, one more than a byte can
          // hold.
          pages_in(file, MajorWeights)[1] = {0x01, 1, 0x100};
        }},
       {"odd letter page", [&](auto& file) { ++pages_in(file, BaseLetters).front().offset; }},
       {"tables out of order", [&](auto& file) { record_in<lxlingobj>(file).offsets[6] -= 4; }}});

  // The last page that fits is read.
  const DataDirectory directory;
  PrivateTable table;
  const u16 index = table.index_of(LX_OBJECT_SORT, "FRENCH");
  std::string file = read_file(kShippedData / table.file_of(index));
  // Together with the refused offsets one higher, this fixes the limit exactly: a check that is
  // too strict by one byte fails here.
  for (const nls::SortTable paged : {MajorWeights, MinorWeights}) {
    nls::SortPage& page = last(file, paged);
    page = {page.high_byte, 0, last_page_of(file, paged)};
  }
  directory.replace(table.file_of(index), file);
  EXPECT_NE(table.load(index), nullptr);
}

/** Uses the language, territory and set of that name, if they load, on text that reaches most of its tables. */
void exercise(const std::string& specification, lxglo* area) {
  lxhnd handle;
  if (lxhLaToId(specification.c_str(), 0, &handle, LX_BUILD_TERMINATED, area) == nullptr) return;
  // Smaller than the 256 bytes of input, so conversions also meet the end of their output.
  std::vector<u8> out(100);
  for (u32 item = 0; item < LX_ITEM_TEXT_LIMIT; ++item) lxhlinfo(&handle, item, out.data(), out.size(), area);

  // A fixed seed gives the same text on each call, so a failure can be repeated.
  std::mt19937 random(1);
  std::vector<u16> units(128);
  // Shifting a 32-bit number by 16 to 25 leaves 16 to 7 bits. Units thus range from below 0x80 up
  // to 0xFFFF, with small values far more frequent than in an even spread.
  std::ranges::generate(units, [&] { return random() >> (16 + random() % 10); });
  std::vector<u8> text(256);
  std::ranges::generate(text, random);
  const lxcsobj* charset = nls::charset_of(&handle, area);
  // The results from here on are not checked. Random bytes are often not valid text in the set,
  // and the calls only have to return without reading or writing out of bounds.
  lxgu2t(out.data(), charset, out.size(), units.data(), 128, 0, area);
  lxgt2u(units.data(), 128, text.data(), charset, 256, 0, area);
  const lxcsobj* other = lxhci2h(LXCS_ID_UTF8, area);
  lxgcnv(out.data(), other, out.size(), text.data(), charset, text.size(), area);
  lxgcnv(out.data(), charset, out.size(), text.data(), other, text.size(), area);
  for (const u32 kind : {LXS_UPPER, LXS_CASE_FOLD, LXS_BASE_LETTER})
    lxsCnvCase(out.data(), out.size(), text.data(), text.size(), kind | LXS_EXACT_LENGTH, &handle, area);
  lxmcur cursor;
  lxmcpen(text.data(), text.size(), &cursor, &handle, area);
  // The text is not empty, so there is a character to query before the first step forward. The
  // loop ends when lxmfwdx returns 0.
  do {
    lxm2wux(&cursor, area), lxmdspx(&cursor, area), lxmctex(&cursor, '"', area);
  } while (lxmfwdx(&cursor, area) != 0);
}

TEST(Loader, NoFlippedBitOrCutCrashesLoadingOrUse) {
  const DataDirectory directory;
  PrivateTable table;
  std::mt19937 random(7);
  const std::tuple<lxobjtype, std::string, std::string> objects[] = {{LX_OBJECT_LANGUAGE, "THAI", ""},
                                                                     {LX_OBJECT_TERRITORY, "JAPAN", "_"},
                                                                     {LX_OBJECT_CHARSET, "CP037", "."},
                                                                     {LX_OBJECT_CHARSET, "CP930", "."},
                                                                     {LX_OBJECT_CHARSET, "EUC-TW", "."},
                                                                     {LX_OBJECT_CHARSET, "GB18030", "."},
                                                                     {LX_OBJECT_CHARSET, "AL32UTF8", "."},
                                                                     {LX_OBJECT_CHARSET, "AL16UTF16", "."},
                                                                     {LX_OBJECT_AUXILIARY, "CASE_FOLDING", "GREEK_"}};
  for (const auto& [type, name, mark] : objects) {
    const u16 index = table.index_of(type, name);
    const std::string original = read_file(kShippedData / table.file_of(index));
    for (int round = 0; round < 200; ++round) {
      std::string file = original;
      // Most flips go where they matter most: the fields, and a character set's directory.
      const size_t places[] = {random() % 140, 92 + random() % 32, 2188 + random() % 288, random()};
      // The round picks the region: 0 the first 140 bytes, 1 bytes 92 to 123, 2 bytes 2188 to
      // 2475, 3 the whole file. The remainder by the file's size keeps the place inside a shorter
      // file. One bit is flipped.
      file[places[round % 4] % file.size()] ^= static_cast<char>(1 << random() % 8);
      // Rounds 0, 50, 100 and 150 also cut the file, to a length from 0 to one byte below its
      // size.
      if (round % 50 == 0) file.resize(random() % file.size());
      directory.replace(table.file_of(index), file);
      // The table outlives the rounds, so the slot must be emptied for the new file to be read.
      table.unload(index);
      exercise(mark + name, &table.area);
    }
  }

  const std::string boot = read_file(kShippedData / kBootFile);
  for (int round = 0; round < 300; ++round) {
    std::string file = boot;
    // Even rounds hit the header, which is a small part of the file and would rarely be struck
    // otherwise; odd rounds hit any byte.
    file[random() % (round % 2 == 0 ? sizeof(lxboot) : file.size())] ^= static_cast<char>(1 << random() % 8);
    directory.replace(kBootFile, file);
    PrivateTable damaged;
    exercise("CANADIAN FRENCH_CANADA", &damaged.area);
  }
}

TEST(Loader, ReadsAnEraFileAsItIs) {
  const TemporaryFolder home;
  // The length 8 is given because the literal contains zero bytes, at which a string made without
  // it would end. The whole file has 156 bytes.
  const std::string eras = std::string("\x4E\x61\xBC\0\1\0\1\0", 8) + std::string(136 + 12, 'e');
  home.write("nls/lxecalah.nlb", eras);
  // Made before VORNIK_HOME changes, since the temporary home holds the era file alone.
  PrivateTable table;
  setenv("VORNIK_HOME", home.path().c_str(), 1);
  const u16 index = lxpeget("arabic hijrah", table.area.table);
  // Era files have no boot entry; their indexes follow the last one, and this era is at count() +
  // 4.
  EXPECT_EQ(index, table.boot().count() + 4);
  const auto* object = static_cast<const char*>(lxdgetobj(index, LX_OBJECT_ERAS, &table.area));
  EXPECT_TRUE(object != nullptr && std::string(object, eras.size()) == eras);
  // The next era index has no file in this home, so it yields null.
  EXPECT_EQ(lxdgetobj(index + 1, LX_OBJECT_ERAS, &table.area), nullptr);
  // Restored only after the last load, which still needs the temporary home. The checks above are
  // EXPECT, not ASSERT, so a failed one does not skip this line and mislead later tests.
  setenv("VORNIK_HOME", VORNIK_BUILD_DIR, 1);
}

}  // namespace
}  // namespace vornik::test
