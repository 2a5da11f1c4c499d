/*
 * Collects the sorts in three groups by rising ids: the monolingual ones, those marked as coded,
 * and the multilingual ones.
 */
#include "tools/nlsdata/sorts.h"

#include <algorithm>
#include <iterator>

#include "tools/nlsdata/families.h"
#include "tools/nlsdata/sort_writer.h"

namespace vornik::nlsdata {
namespace {

struct CodedSort {
  u16 id;
  const char* name;
  u16 key_maker;  // slots of lxsftb
  u16 comparer;
};

constexpr CodedSort kCodedSorts[] = {
    {100, "THAI_DICTIONARY", 1, 2},  //
    {101, "THAI_TELEPHONE", 3, 4},   //
    {102, "JAPANESE_KANA", 5, 6},    //
    {103, "CANADIAN_FRENCH", 7, 8},  //
    {104, "CODE_POINT", 9, 10},
};

// A coded sort gets no sub-tables here, only its flag and the numbers of its two slots.
DataObject build(const CodedSort& sort) {
  SortBuilder builder;
  builder.enable(nls::SortFeature::Coded);
  builder.fields().key_maker = sort.key_maker;
  builder.fields().comparer = sort.comparer;
  return builder.finish(sort.id, sort.name);
}

}  // namespace

DataObjects sort_objects() {
  // The monolingual sorts must stay below id 100, where the coded ones begin.
  DataObjects sorts = monolingual_sorts();
  std::ranges::transform(kCodedSorts, std::back_inserter(sorts), build);
  std::ranges::move(multilingual_sorts(), std::back_inserter(sorts));
  return sorts;
}

}  // namespace vornik::nlsdata
