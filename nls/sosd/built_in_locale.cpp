// The built-in language and territory.

#include <algorithm>
#include <span>

#include "nls/sosd/built_in.h"

namespace vornik::nls {
namespace {

using namespace std::string_view_literals;

/** Fills an image's directory entry by entry. Entries that are left out take no bytes. */
template <class Image>
class TextWriter {
 public:
  // The texts start out as zeros, and put_unit and finish rely on that.
  constexpr explicit TextWriter(const decltype(Image::record)& record) : image_{record, {}} {}

  /** An entry of just one unit, which reads as the empty text. */
  constexpr void add_unit(u8 unit) {
    put_unit(unit);
    end_entry();
  }

  // Each text becomes one entry of two-byte units ended by a zero unit: "sun" takes 8 bytes.
  constexpr void add_texts(std::span<const std::string_view> texts) {
    for (const std::string_view text : texts) {
      for (const char c : text) put_unit(static_cast<u8>(c));
      add_unit(0);
    }
  }

  // Closes empty entries until only the last is left, which takes the object's name. The name is
  // stored in single bytes with one zero, so "AMERICAN" takes 9. The header comes last because it
  // needs the final length.
  constexpr Image finish(lxobjtype type) {
    while (entry_ + 2 < std::size(image_.record.offsets)) end_entry();
    for (const char c : kDefaultObjects[type].entry.name()) image_.texts[length_++] = static_cast<u8>(c);
    ++length_;
    end_entry();
    image_.record.header = built_in_header(type, sizeof(Image), length_);
    return image_;
  }

 private:
  // Writes only the low byte and steps over the high one, which is already zero: 's' becomes 73
  // 00.
  constexpr void put_unit(u8 unit) {
    image_.texts[length_] = unit;
    length_ += sizeof(u16);
  }
  // offsets[n] is the end of entry n - 1 and the start of entry n. Calling this without writing
  // anything gives an entry of length zero.
  constexpr void end_entry() { image_.record.offsets[++entry_] = length_; }

  Image image_;
  size_t entry_ = 0;
  u16 length_ = 0;
};

/** From kLanguageAbbreviation to kBeforeCommonEra. */
constexpr auto kAmericanTexts = std::to_array<std::string_view>({
    // clang-format off
    "US",
    "sun", "mon", "tue", "wed", "thu", "fri", "sat",
    "sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday",
    "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec",
    "january", "february", "march", "april", "may", "june",
    "july", "august", "september", "october", "november", "december",
    "yes", "no", "am", "pm", "ad", "bc",
    // clang-format on
});

// The column counts are the lengths of the longest names: 9 for "september" and "wednesday", 3 for
// the abbreviations.
constexpr lxdllan_image american() {
  TextWriter<lxdllan_image> writer({.flags = 3,
                                    .id = kDefaultId,
                                    .territory_id = kDefaultId,
                                    .charset_id = kDefaultId,
                                    .spare_id = 90,
                                    .numbers = {1, 1},
                                    .month_columns = "september"sv.size(),
                                    .day_columns = "wednesday"sv.size(),
                                    .month_abbreviation_columns = "jan"sv.size(),
                                    .day_abbreviation_columns = "sun"sv.size()});
  // The entries before the abbreviation each get an empty text, so that "US" lands at index
  // kLanguageAbbreviation and the rest of the list follows in order. An inserted or dropped text
  // would shift all the later ones.
  for (size_t entry = 0; entry < kLanguageAbbreviation; ++entry) writer.add_unit(0);
  writer.add_texts(kAmericanTexts);
  return writer.finish(LX_OBJECT_LANGUAGE);
}

// Entries are numbered by the order of these calls, so the single unit must be added before the
// texts.
constexpr lxdlter_image america() {
  TextWriter<lxdlter_image> writer(america_record());
  writer.add_unit(20);  // there is no union currency
  writer.add_texts(kAmericaTexts);
  return writer.finish(LX_OBJECT_TERRITORY);
}

}  // namespace
}  // namespace vornik::nls

constinit const lxdllan_image lxdllan = vornik::nls::american();
constinit const lxdlter_image lxdlter = vornik::nls::america();
constinit const char lxdlcag[] = "GREGORIAN";
constinit const char lxdllib[] = "BINARY";
