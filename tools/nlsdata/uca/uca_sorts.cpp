// The UCA sorts that are shipped: the default order of Unicode, and CLDR's tailorings of it, each with the order of
// the scripts that ICU's collator for its locale has.

#include <unicode/ucol.h>

#include "lxuca.h"
#include "nls/collation/unicode/hangul.h"
#include "tools/nlsdata/bytes.h"
#include "tools/nlsdata/families.h"
#include "tools/nlsdata/uca/script_order.h"
#include "tools/nlsdata/uca/table_writer.h"
#include "tools/nlsdata/uca/tailoring.h"
#include "tools/nlsdata/unicode_data.h"

namespace vornik::nlsdata {
namespace {

using nls::UcaOption;

/**
 * The end of the variable primaries of CLDR's root order: those of spaces and punctuation, which its collator shifts,
 * where the default table's own marks take in the symbols as well. Both ranges start at the first primary. It ends at
 * the first primary of a character of one element that the collator does not shift.
 */
u16 root_variable_end(const CollationTable& ducet) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::LocalUCollatorPointer root{ucol_open("", &status)};
  ucol_setAttribute(root.getAlias(), UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &status);
  ucol_setStrength(root.getAlias(), UCOL_PRIMARY);
  require(U_SUCCESS(status), "no root collator");
  u32 end = ducet.variable_end;
  for (const auto& [text, elements] : ducet.entries) {
    if (text.size() != 1 || elements.size() != 1 || elements[0].primary == 0 || elements[0].primary >= end) continue;
    const std::u16string units = utf16_of(text);
    if (ucol_strcoll(root.getAlias(), units.data(), narrow<i32>(units.size()), nullptr, 0) != UCOL_EQUAL)
      end = elements[0].primary;
  }
  return narrow<u16>(end);
}

/** The default order in the other form that a sort may have: secondaries from 1, and syllables listed as their jamo. */
void root(CollationTable& table) {
  table.change_elements([](Element& element) {
    if (element.secondary != 0) element.secondary -= kCommonSecondary - 1;
  });
  for (char32_t syllable = nls::hangul::kFirstSyllable; nls::hangul::is_syllable(syllable); ++syllable) {
    table.entries[{syllable}] = table.weigh({&syllable, 1});
  }
}

void danish(CollationTable& table) {
  apply_rules(table, U"& D << đ <<< Đ << ð <<< Ð & th <<< þ & TH <<< Þ & Y << ü <<< Ü << ű <<< Ű & oe << œ <<< Œ");
  apply_rules(table, U"&< ǀ < æ <<< Æ << ä <<< Ä < ø <<< Ø << ö <<< Ö << ő <<< Ő < å <<< Å <<< aa <<< Aa <<< AA");
}

void traditional_spanish(CollationTable& table) {
  apply_rules(table, U"& N < ñ <<< Ñ & C < ch <<< Ch <<< CH & l < ll <<< Ll <<< LL");
}

void japanese(CollationTable& table) {
  add_kana_marks(table);
  order_ideographs(table, "ja");
}

void pinyin(CollationTable& table) { order_ideographs(table, "zh@collation=pinyin"); }

struct UcaSort {
  u16 id;
  const char* name;
  const char* locale;  // of ICU's collator with the same order
  void (*tailor)(CollationTable&);
  lxucaparam defaults = 0;
  std::vector<UcaOption> options = {UcaOption::DucetSecondaries, UcaOption::VariablesStartAtOne};
  bool is_default_order = false;  // the default table's own variable marks, not CLDR root's
};

const UcaSort kSorts[] = {
    {300,
     "UCA0001_DUCET",
     "",
     [](CollationTable&) {},
     0,
     {UcaOption::DucetSecondaries, UcaOption::VariablesStartAtOne},
     true},
    {301, "UCA0001_ROOT", "", root, 0, {UcaOption::ListsSyllables}},
    {302, "UCA0001_DANISH", "da", danish, LXUCA_UPPER_FIRST},
    {303, "UCA0001_TSPANISH", "es-u-co-trad", traditional_spanish},
    {304, "UCA0001_JAPANESE", "ja", japanese},
    {305, "UCA0001_SCHINESE", "zh-u-co-pinyin", pinyin},
};

}  // namespace

DataObjects uca_objects() {
  const CollationTable ducet = CollationTable::ducet();
  const u16 root_end = root_variable_end(ducet);
  DataObjects objects;
  for (const UcaSort& sort : kSorts) {
    CollationTable table = ducet;
    if (!sort.is_default_order) table.variable_end = root_end;
    sort.tailor(table);
    order_scripts(table, sort.locale);
    SortBuilder builder;
    write_tables(table, builder);
    for (const UcaOption option : sort.options) builder.enable(option);
    builder.fields().uca_defaults = sort.defaults;
    objects.push_back(builder.finish(sort.id, sort.name));
  }
  return objects;
}

}  // namespace vornik::nlsdata
