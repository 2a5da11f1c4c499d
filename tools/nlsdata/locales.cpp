// Turns the table of shipped locales into language and territory objects that refer to each other by id.

#include <algorithm>
#include <map>
#include <optional>

#include "tools/nlsdata/families.h"
#include "tools/nlsdata/locale_texts.h"

namespace vornik::nlsdata {
namespace {

// Gives the first match on type and name, or nothing, and leaves it to the caller whether a
// missing object is an error.
std::optional<u16> id_of(const DataObjects& objects, lxobjtype type, std::string_view name) {
  const auto found = std::ranges::find_if(
      objects, [&](const DataObject& object) { return object.type == type && object.name == name; });
  return found == objects.end() ? std::nullopt : std::optional(found->id);
}

bool has_variants(std::string_view territory) {
  return std::ranges::count(kShippedLocales, territory, &ShippedLocale::territory) > 1;
}

}  // namespace

// Language ids are the positions of the rows, counted from 1, so inserting or moving a row
// renumbers the objects after it.
DataObjects locale_objects(const DataObjects& others) {
  DataObjects objects;
  std::map<std::string_view, u16> territory_ids;
  u16 language = 0;
  for (const ShippedLocale& row : kShippedLocales) {
    ++language;
    // A territory gets its number at its first row and keeps it: rows of territories A, B, A give
    // 1, 2, 1.
    const u16 territory = territory_ids.try_emplace(row.territory, narrow<u16>(territory_ids.size() + 1)).first->second;
    const std::optional<u16> charset = id_of(others, LX_OBJECT_CHARSET, row.charset);
    require(charset.has_value(), std::string(row.charset) + " is not shipped");
    // A language without a sort of its own name refers to sort 0.
    const u16 sort = id_of(others, LX_OBJECT_SORT, row.language).value_or(0);

    objects.push_back(language_object(row, {language, territory, *charset, sort}));
    objects.push_back(territory_object(row, territory));
    // Such a territory has one object per row, all with the same id, and the language tells them
    // apart. The field is a u8, so the number must not pass 255.
    if (has_variants(row.territory)) objects.back().language = narrow<u8>(language);
  }
  return objects;
}

}  // namespace vornik::nlsdata
