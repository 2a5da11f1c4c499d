// The UCA sorts that are shipped: the default order of Unicode, and CLDR's tailorings of it, each with the order of
// the scripts that ICU's collator for its locale has.

#include "lxuca.h"
#include "nls/collation/unicode/hangul.h"
#include "tools/nlsdata/families.h"
#include "tools/nlsdata/uca/script_order.h"
#include "tools/nlsdata/uca/table_writer.h"
#include "tools/nlsdata/uca/tailoring.h"

namespace vornik::nlsdata {
namespace {

using nls::UcaOption;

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
};

const UcaSort kSorts[] = {
    {300, "UCA0001_DUCET", "", [](CollationTable&) {}},
    {301, "UCA0001_ROOT", "", root, 0, {UcaOption::ListsSyllables}},
    {302, "UCA0001_DANISH", "da", danish, LXUCA_UPPER_FIRST},
    {303, "UCA0001_TSPANISH", "es-u-co-trad", traditional_spanish},
    {304, "UCA0001_JAPANESE", "ja", japanese},
    {305, "UCA0001_SCHINESE", "zh-u-co-pinyin", pinyin},
};

}  // namespace

DataObjects uca_objects() {
  const CollationTable ducet = CollationTable::ducet();
  DataObjects objects;
  for (const UcaSort& sort : kSorts) {
    CollationTable table = ducet;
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
