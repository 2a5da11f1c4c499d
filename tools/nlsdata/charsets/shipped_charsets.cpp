// The character sets that are shipped. Adding one that ICU knows is one row.

#include "tools/nlsdata/charsets/draft.h"
#include "tools/nlsdata/families.h"
#include "tools/nlsdata/normalisation_data.h"

namespace vornik::nlsdata {
namespace {

// US7ASCII and the JIS sets below take only the first of these two flags.
constexpr lxcsflags kAscii = LXCS_FLAG_ASCII_BASED | LXCS_FLAG_ASCII_COMPATIBLE;
// No flag of its own: these sets differ from the others by lacking the ASCII flags.
constexpr lxcsflags kEbcdic = 0;
constexpr lxcsflags kUtf8 = kAscii | LXCS_FLAG_UTF8_FAMILY | LXCS_FLAG_BYTEWISE_ORDER;

// `flags` may be left out of a row and is then 0, as in the composite sets.
struct Identity {
  u16 id;
  const char* name;
  lxcsflags flags;
};

// A row that stops after the converter's name describes a purely single-byte set, with all 256
// bytes put to the converter. Sets with longer characters must say how their single bytes are
// found and list a form for each shape.
struct ConvertedSet {
  Identity identity;
  const char* converter;
  SingleBytes single_bytes = SingleBytes::Converted;
  std::vector<Form> forms = {};
};

// clang-format off
const ConvertedSet kSingleByteSets[] = {
  {{31,  "ISO-8859-1",   kAscii},  "ISO-8859-1"},
  {{32,  "ISO-8859-2",   kAscii},  "ISO-8859-2"},
  {{35,  "ISO-8859-5",   kAscii},  "ISO-8859-5"},
  {{36,  "ISO-8859-6",   kAscii},  "ISO-8859-6"},
  {{37,  "ISO-8859-7",   kAscii},  "ISO-8859-7"},
  {{38,  "ISO-8859-8",   kAscii},  "ISO-8859-8"},
  {{39,  "ISO-8859-9",   kAscii},  "ISO-8859-9"},
  {{40,  "ISO-8859-15",  kAscii},  "ISO-8859-15"},
  {{41,  "TIS-620",      kAscii},  "TIS-620"},
  {{42,  "CP838",        kEbcdic}, "ibm-838"},
  {{43,  "CP037",        kEbcdic}, "ibm-37"},
  {{44,  "KOI8-R",       kAscii},  "KOI8-R"},
  {{500, "WINDOWS-1256", kAscii},  "windows-1256"},
  {{501, "WINDOWS-1250", kAscii},  "windows-1250"},
  {{502, "WINDOWS-1251", kAscii},  "windows-1251"},
  {{503, "WINDOWS-1252", kAscii},  "windows-1252"},
};

// The 94 values 0x21 to 0x7E with the high bit set.
constexpr ByteRange kEuc{0xA1, 0xFE};
constexpr ByteRange kAnyLead{0x81, 0xFE};

// The sets that composite ones are made of have no single bytes beyond ASCII.
const ConvertedSet kEastAsianSets[] = {
  {{LXCS_ID_EUC_JP, "EUC-JP", kAscii | LXCS_FLAG_DECODE_TRIE}, "EUC-JP", SingleBytes::Ascii,
   {{kEuc, kEuc}, {{0x8E, 0x8E}, kEuc}, {{0x8F, 0x8F}, kEuc, kEuc}}},
  {{LXCS_ID_EUC_KR, "EUC-KR", kAscii}, "EUC-KR", SingleBytes::Ascii,
   {{kEuc, kEuc}}},
  {{LXCS_ID_GB2312, "GB2312", kAscii}, "GB2312", SingleBytes::Ascii,
   {{{0xA1, 0xFD}, kEuc}, {{0xFE, 0xFE}, {0xA1, 0xDF}}}},  // without the converter's additions, which HZ cannot spell
  {{860, "EUC-TW", kAscii | LXCS_FLAG_SUPPLEMENTARY}, "EUC-TW", SingleBytes::AsciiAndMore,
   {{kEuc, kEuc}, {{0x8E, 0x8E}, {0xA1, 0xB0}, kEuc, kEuc}}},
  {{880, "SHIFT-JIS", kAscii}, "Shift_JIS", SingleBytes::AsciiAndMore,
   {{{0x81, 0x9F}, {0x40, 0xFC}}, {{0xE0, 0xFC}, {0x40, 0xFC}}}},
  {{881, "GBK", kAscii}, "GBK", SingleBytes::AsciiAndMore,
   {{kAnyLead, {0x40, 0xFE}}}},
  {{882, "BIG5", kAscii}, "Big5", SingleBytes::AsciiAndMore,
   {{kAnyLead, {0x40, 0xFE}}}},
};

// The id also picks the encoder in encode_unicode(), where UTFE is the default branch, so a new
// row needs a case there as well.
const Identity kUnicodeSets[] = {
  {LXCS_ID_UTF8,      "UTF8",      kUtf8},
  {LXCS_ID_UTFE,      "UTFE",      kEbcdic},
  {LXCS_ID_AL32UTF8,  "AL32UTF8",  kUtf8 | LXCS_FLAG_UTF8_BASED},
  {LXCS_ID_AL16UTF16, "AL16UTF16", LXCS_FLAG_WIDE_TABLES | LXCS_FLAG_FIXED_WIDTH},
};

// Both rows get the same repertoire and flags, so their drafts differ in id and name alone.
const Identity kJisSets[] = {
  {LXCS_ID_ISO2022JP_FULLKANA, "ISO-2022-JP-FULLKANA", LXCS_FLAG_ASCII_BASED},
  {LXCS_ID_ISO2022JP_HALFKANA, "ISO-2022-JP-HALFKANA", LXCS_FLAG_ASCII_BASED},
};

// Built into the library: they only need their names.
const Identity kCompositeSets[] = {
  {LXCS_ID_HZ,        "HZ-GB-2312"},
  {LXCS_ID_ISO2022KR, "ISO-2022-KR"},
  {LXCS_ID_ISO2022CN, "ISO-2022-CN"},
  {LXCS_ID_ISO2022JP, "ISO-2022-JP"},
};
// clang-format on

/** An object with the tables that every set has. */
CharsetDraft begin(const Identity& set, Repertoire repertoire) {
  CharsetDraft draft{std::move(repertoire)};
  draft.record.id = set.id;
  draft.record.item_number = nls::kDefaultItemNumber;
  // The flags have to be in place before has() is asked about them below and in the callers.
  draft.record.flags = set.flags;
  add_classes(draft);
  add_case(draft);
  // AL16UTF16 is the one set here that has this flag and goes without these values.
  if (!draft.has(LXCS_FLAG_WIDE_TABLES)) add_single_byte_values(draft);
  return draft;
}

// Called last, because build_object() works out the offsets from the slots as they are now; a
// table added afterwards would not get into the object.
DataObject finish(const Identity& set, const CharsetDraft& draft) {
  return build_object(LX_OBJECT_CHARSET, set.id, set.name, draft.record, draft.slots);
}

Repertoire repertoire_of(const ConvertedSet& set) {
  return converter_repertoire(set.converter, set.single_bytes, set.forms);
}

DataObject single_byte_set(const ConvertedSet& set) {
  CharsetDraft draft = begin(set.identity, repertoire_of(set));
  add_single_byte_tables(draft);
  return finish(set.identity, draft);
}

/** The file is the built-in object under a file's header, so that text converts alike with and without data files. */
DataObject us7ascii() {
  const Identity set{LXCS_ID_US7ASCII, "US7ASCII", LXCS_FLAG_ASCII_BASED};
  // begin() sees pure ASCII here. The additions below come after it on purpose, so that the class
  // and case tables are made without them and only the conversion tables take them in.
  CharsetDraft draft = begin(set, converter_repertoire("US-ASCII", SingleBytes::Ascii));
  constexpr u8 kNoBreakSpace = 0xA0;
  // 0xA0 is not in the repertoire, so its class is set by hand, once begin() has filled the
  // others.
  draft.record.classes[kNoBreakSpace] = LXCS_CLASS_BLANK;
  // Code point 0xE9 is written as the byte 'e'. The byte's own mapping to U+0065 was added earlier
  // and is still found under its own value, so the byte now has two mappings.
  draft.repertoire.add({'e', 1, 0xE9});
  draft.repertoire.add({'-', 1, 0x2015});
  add_single_byte_tables(draft);
  return finish(set, draft);
}

DataObject east_asian_set(const Identity& set, Repertoire repertoire) {
  CharsetDraft draft = begin(set, std::move(repertoire));
  // Of the sets built here only CP930 has this flag. The shift bytes are the ones that
  // shifted_repertoire() put around its pairs.
  if (draft.has(LXCS_FLAG_SHIFT_SENSITIVE)) {
    draft.record.shift_in = kEbcdicShiftIn;
    draft.record.shift_out = kEbcdicShiftOut;
  }
  add_twins(draft);
  add_multibyte_tables(draft);
  return finish(set, draft);
}

/** Its four-byte characters are mapped by arithmetic. */
DataObject gb18030() {
  const Identity set{LXCS_ID_GB18030, "GB18030", kAscii};
  CharsetDraft draft = begin(set, gb18030_repertoire());
  add_twins(draft);
  add_digit_values(draft);
  add_multibyte_tables(draft, 2);
  return finish(set, draft);
}

// All Unicode sets get digit values, but only AL16UTF16 carries the properties, combining classes
// and normalisation data.
DataObject unicode_set(const Identity& set) {
  CharsetDraft draft = begin(set, unicode_repertoire(set.id));
  add_digit_values(draft);
  if (set.id == LXCS_ID_AL16UTF16) {
    add_properties(draft);
    draft.slots[nls::kCombiningClassSlot] = combining_class_table();
    draft.slots[nls::kNormalisationSlot] = normalisation_table();
  }
  return finish(set, draft);
}

// The repertoire holds 7-bit pairs whose lead bytes are ASCII codes as well and keep length 1, so
// these sets get tables of their own kind instead of going through east_asian_set().
DataObject jis_set(const Identity& set) {
  CharsetDraft draft = begin(set, jis_repertoire());
  add_jis_tables(draft);
  return finish(set, draft);
}

}  // namespace

// The order of this list is free, as write_data_directory() sorts by type and id. The ids are not:
// two character sets with one id make variant_byte() fail the whole run.
DataObjects charset_objects() {
  DataObjects objects{
      us7ascii(),
      gb18030(),
      east_asian_set({LXCS_ID_CP930, "CP930", LXCS_FLAG_SHIFT_SENSITIVE}, shifted_repertoire("ibm-930")),
      east_asian_set({LXCS_ID_CNS_11643, "CNS-11643", kAscii | LXCS_FLAG_DECODE_TRIE}, cns_repertoire()),
  };
  for (const ConvertedSet& set : kSingleByteSets) objects.push_back(single_byte_set(set));
  for (const ConvertedSet& set : kEastAsianSets) objects.push_back(east_asian_set(set.identity, repertoire_of(set)));
  for (const Identity& set : kUnicodeSets) objects.push_back(unicode_set(set));
  for (const Identity& set : kJisSets) objects.push_back(jis_set(set));
  // Empty bytes mean a boot entry and no file, so the flags of these rows are not used.
  for (const Identity& set : kCompositeSets) objects.push_back({LX_OBJECT_CHARSET, set.id, set.name, {}});
  return objects;
}

}  // namespace vornik::nlsdata
