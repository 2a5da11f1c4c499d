/*
 * Builds the lists of names that an input picks from, and turns its picks into handles, sets and
 * texts. The constructor fills the lists once from the shipped objects; a damaged copy keeps the
 * same lists but sends its library calls to another area. A handle is made first, because the
 * texts are then converted into that handle's set. Each pick uses up choice bytes of the input, so
 * the order of the calls decides what an input means.
 */
#include "tests/fuzz/locales.h"

#include "lxe.h"
#include "lxg.h"
#include "tests/support/environment.h"
#include "tests/support/nls.h"

namespace vornik::fuzz {

Locales::Locales() {
  test::use_build_folder_as_home();
  // Static, so that the area behind area_ stays alive for every copy of this object.
  static test::Nls nls;
  area_ = nls;
  // The first of each is what an input without choices gets.
  names_ = {{LX_ITEM_LANGUAGE, {"AMERICAN"}},
            {LX_ITEM_TERRITORY, {"AMERICA"}},
            {LX_ITEM_CHARSET, {"AL32UTF8"}},
            {LX_ITEM_SORT, {"BINARY"}},
            {LX_ITEM_CALENDAR, {"GREGORIAN"}}};
  for (const auto& [item, type] : {std::pair{LX_ITEM_LANGUAGE, LX_OBJECT_LANGUAGE},
                                   {LX_ITEM_TERRITORY, LX_OBJECT_TERRITORY},
                                   {LX_ITEM_CHARSET, LX_OBJECT_CHARSET},
                                   {LX_ITEM_SORT, LX_OBJECT_SORT}}) {
    // A default name may come up here a second time; it keeps its place at index 0 all the same.
    for (const std::string& name : nls.names(type)) names_[item].push_back(name);
  }
  for (u32 calendar = 1; calendar < LXE_CALENDARS; ++calendar)
    names_[LX_ITEM_CALENDAR].push_back(lxetbn[calendar]->name);
}

Locales& Locales::shipped() {
  static Locales locales;
  return locales;
}

Locales Locales::damaged(lxglo* area) const {
  Locales copy = *this;
  copy.area_ = area;
  copy.is_sound_ = false;
  return copy;
}

// Without choice bytes this builds AMERICAN_AMERICA.AL32UTF8.
std::optional<lxhnd> Locales::handle(Input& input) const {
  std::string specification = input.one_of(names_.at(LX_ITEM_LANGUAGE));
  specification += "_" + input.one_of(names_.at(LX_ITEM_TERRITORY));
  specification += "." + input.one_of(names_.at(LX_ITEM_CHARSET));
  lxhnd handle;
  if (lxhLaToId(specification.data(), specification.size(), &handle, LX_BUILD_LENIENT, area_) == nullptr) return {};
  return handle;
}

void Locales::choose(lxhnd& handle, u32 item, Input& input, std::string_view suffix) const {
  const std::string name = input.one_of(names_.at(item)) + std::string(suffix);
  lxhlmod(&handle, name.data(), name.size(), item, 0, 0, area_);
}

// An empty text is not offered, so an input that ends early keeps the handle's own values.
void Locales::offer(lxhnd& handle, u32 item, Input& input) const {
  const Buffer value(text(input, handle));
  if (value.size() != 0) lxhlmod(&handle, value, value.size(), item, 0, 0, area_);
}

const lxcsobj* Locales::charset(Input& input) const {
  static constexpr u16 kBuiltIn[] = {LXCS_ID_NATIVE_UTF16, LXCS_ID_AL16UTF16LE, LXCS_ID_REPERTOIRE_INDEX, LXCS_ID_HZ,
                                     LXCS_ID_ISO2022JP,    LXCS_ID_ISO2022KR,   LXCS_ID_ISO2022CN};
  if (input.below(4) == 3) return lxhci2h(input.one_of(kBuiltIn), area_);
  const std::string& name = input.one_of(names_.at(LX_ITEM_CHARSET));
  return lxhchtoid(name.data(), name.size(), area_);
}

std::string Locales::encoded(std::string_view text, const lxcsobj* charset) const {
  // Room for eight bytes per byte of UTF-8 and 16 more: a text of 3 bytes gets 40.
  const Buffer out(8 * text.size() + 16);
  const lxcsobj* utf8 = lxhci2h(LXCS_ID_AL32UTF8, area_);
  return std::string(out.first(lxgcnv(out, charset, out.size(), Buffer(text), utf8, text.size(), area_)));
}

std::string Locales::text(Input& input, const lxcsobj* charset) const {
  enum Form { Converted, Raw, Cut, Changed, Forms };
  const u32 form = input.below(Forms);
  if (form == Raw) return std::string(input.field());
  std::string text = encoded(input.field(), charset);
  // An empty text must leave here, since below(0) would divide by zero.
  if (form == Converted || text.empty()) return text;
  const size_t place = input.below(text.size());
  // The place is below the size, so at least one byte goes, and a character may be split.
  if (form == Cut) return text.substr(0, place);
  text[place] = input.any<char>();
  return text;
}

std::string Locales::text(Input& input, const lxhnd& handle) const {
  return text(input, lxhci2h(lxhcsn(&handle, area_), area_));
}

}  // namespace vornik::fuzz
