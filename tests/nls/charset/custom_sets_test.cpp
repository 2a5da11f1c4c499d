// Kinds of set that are not shipped, made by changing a copy of one that is.

#include <cstring>
#include <utility>
#include <vector>

#include "nls/records/charset_object.h"
#include "tests/nls/charset/conversion_fixture.h"

namespace vornik::test {
namespace {

// Holds one changed copy at a time: a second call of copy_of overwrites the first, and the copy
// lives no longer than the test.
class CustomSets : public ConversionTest {
 protected:
  lxcsobj* copy_of(const std::string& name) {
    const lxcsobj* original = set(name);
    // Words rather than bytes keep the copy aligned. The division rounds down while memcpy takes
    // the whole size, so the size must be a multiple of four.
    storage_.resize(original->header.size / sizeof(u32));
    return static_cast<lxcsobj*>(std::memcpy(storage_.data(), original, original->header.size));
  }

  static u8* slot(lxcsobj* cs, size_t index) { return const_cast<u8*>(nls::slot_bytes(*cs, index).data()); }

  // Takes the sets as objects, since a lookup by name would find the shipped set and not the copy.
  Outcome convert_with(const lxcsobj* from, std::string_view text, const lxcsobj* to) {
    u8* out = room("", kAmple);
    return outcome(out, lxgcnv(out, to, kAmple, place("", text), from, text.size(), nls));
  }

 private:
  std::vector<u32> storage_;
};

TEST_F(CustomSets, AnAlternateSetMarksItsHandle) {
  EXPECT_EQ(nls.handle(".KOI8-R").flags & LX_HANDLE_ALTERNATE_SET, 0U);
  lxcsobj* cs = copy_of("KOI8-R");
  cs->flags |= LXCS_FLAG_ALTERNATE;
  lxobjtab& entry = nls->table[lxpe2i(cs->id, nls->table, LX_OBJECT_CHARSET, nullptr, 0)];
  void* shipped = std::exchange(entry, cs);
  EXPECT_NE(nls.handle(".KOI8-R").flags & LX_HANDLE_ALTERNATE_SET, 0U);
  // The copy is freed before `nls` is, as members of a derived class go first, so the table must
  // not keep pointing to it.
  entry = shipped;
}

TEST_F(CustomSets, CaseByDeltas) {
  lxcsobj* cs = copy_of("EUC-JP");
  cs->flags |= LXCS_FLAG_CASE_DELTAS;
  const i32 delta = -0x20;
  // Deltas are indexed by class: 0xA3E1 - 0x20 = 0xA3C1, while a capital, being of another class,
  // stays.
  std::memcpy(slot(cs, nls::kUpperCaseSlot) + LXCS_CLASS_LOWER * sizeof delta, &delta, sizeof delta);
  EXPECT_EQ(lxcswup(cs, 0xA3E1), 0xA3C1U);
  EXPECT_EQ(lxcswup(cs, 0xA3C1), 0xA3C1U);
}

TEST_F(CustomSets, Utf8WithTablesForTwoRanges) {
  // The trie and the pages of EUC-JP, rewired so that the UTF-8 bytes of U+3421 lead to one of its characters.
  lxcsobj* cs = copy_of("EUC-JP");
  cs->flags |= LXCS_FLAG_UTF8_BASED;
  auto* nodes = reinterpret_cast<nls::TrieNode*>(slot(cs, nls::kDecodeSlot));
  nodes[0xE3] = nodes[0x8F];
  // Offsets count bytes, hence the division. E3 now leads where 8F did, and 90 below it to the
  // page of B0, where A1 ends at 亜 (B0 A1).
  nodes[nodes[0xE3].offset / sizeof *nodes + 0x90] = nodes[0xB0];
  auto* pages = reinterpret_cast<nls::PageEntry*>(slot(cs, nls::kEncodeSlot));
  pages[0x34] = pages[0x4E];

  EXPECT_EQ(lxcsm2ux(cs, bytes_of("\xE3\x90\xA1"), 3), u'亜');
  EXPECT_EQ(lxcsm2ux(cs, bytes_of("一"), 3), u'一');
  u8* out = room("", LXCS_MAX_CHAR_BYTES);
  // U+3400 now shares the page of U+4E00 and gets the bytes of 一, B0 EC. U+4E00 itself still comes
  // out as UTF-8, although its page has kept its entry.
  EXPECT_EQ(outcome(out, lxcsu2mx(cs, out, 0x3400, 0, nls)).text, "\xB0\xEC");
  EXPECT_EQ(outcome(out, lxcsu2mx(cs, out, 0x4E00, 0, nls)).text, "一");
}

TEST_F(CustomSets, ShiftsWithSupplementaryCharacters) {
  const std::string code = encode(u"\U00020021", "EUC-TW");
  ASSERT_EQ(code.size(), 4U);
  lxcsobj* cs = copy_of("EUC-TW");
  cs->flags |= LXCS_FLAG_SHIFT_SENSITIVE;
  cs->shift_out = '<';
  cs->shift_in = '>';
  const std::string text = "a<" + code + ">";
  EXPECT_EQ(convert_with(set("1000"), native(u"a\U00020021"), cs), Outcome{text});
  EXPECT_EQ(convert_with(cs, text, set("AL32UTF8")), Outcome{"a\U00020021"});
  // 'a' is one unit and the four-byte code a pair; the two shift codes add none.
  EXPECT_EQ(lxgt2u(nullptr, 0, bytes_of(text), cs, text.size(), 0, nls), 3U);
}

}  // namespace
}  // namespace vornik::test
