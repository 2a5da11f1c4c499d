// The vocabulary of date format models. Every table of names and attributes is derived from the one list here.
#pragma once

#include <array>

#include "ldxfmt.h"
#include "lxh.h"

namespace vornik::date {

// The fast parser refuses an OutputOnly element and hands the text over. Both is the default of
// Element, so the list marks only the exceptions.
enum class Use : u8 { Both, OutputOnly };

// One row of the list. The attributes read in order as the error for a bad value, the smallest and
// the largest value, and a width combined with flags.
struct Element {
  u8 code;
  // Synonyms that compile to the same code, such as HH and HH12. An unused place is null, and both
  // are null for literals, which no name can spell.
  const char* names[2];
  ldxattributes attributes;
  Use use = Use::Both;
};

namespace vocabulary {

inline constexpr u32 kGrouped = LDX_ELEMENT_GROUPED;
inline constexpr u32 kSigned = LDX_ELEMENT_SIGNED;
inline constexpr u32 kName = LDX_ELEMENT_NAME;
// Names that vary in length or stand alone and are not padded to a common width.
inline constexpr u32 kBareName = LDX_ELEMENT_NAME | LDX_ELEMENT_UNPADDED;
inline constexpr Use kOutputOnly = Use::OutputOnly;

/** The name that only consumes its D, so that DSP is a spelled D and not DS followed by P. */
inline constexpr const char* kSpelledWeekday = "DSP";

// The code of a row is its index in kAttributes and its bit in kOutputOnlyCodes, so no two rows
// may share a code: the later attributes would silently replace the earlier. For MONTH, MON, DAY,
// DY, AM and AD the bounds are not values but the first and last NLS item that holds a name, so
// MONTH spans twelve items.
inline constexpr Element kElements[] = {
    {LDX_ITEM_CC, {"CC"}, {0, 0, 48, 2}, kOutputOnly},
    {LDX_ITEM_SCC, {"SCC"}, {0, -46, 48, 3 | kSigned}, kOutputOnly},
    {LDX_ITEM_I, {"I"}, {LDX_ERROR_YEAR, 0, 9, 1}, kOutputOnly},
    {LDX_ITEM_Y, {"Y"}, {LDX_ERROR_YEAR, 0, 9, 1}},
    {LDX_ITEM_IY, {"IY"}, {LDX_ERROR_YEAR, 0, 99, 2}, kOutputOnly},
    {LDX_ITEM_YY, {"YY"}, {LDX_ERROR_YEAR, 0, 99, 2}},
    {LDX_ITEM_IYY, {"IYY"}, {LDX_ERROR_YEAR, 0, 999, 3}, kOutputOnly},
    {LDX_ITEM_YYY, {"YYY"}, {LDX_ERROR_YEAR, 0, 999, 3}},
    {LDX_ITEM_IYYY, {"IYYY"}, {LDX_ERROR_YEAR, 0, LDX_LAST_YEAR, 4}, kOutputOnly},
    {LDX_ITEM_YYYY, {"YYYY"}, {LDX_ERROR_YEAR, 0, LDX_LAST_YEAR, 4}},
    {LDX_ITEM_Y_YYY, {"Y,YYY"}, {LDX_ERROR_YEAR, 0, LDX_LAST_YEAR, 5 | kGrouped}},
    {LDX_ITEM_SYYYY, {"SYYYY"}, {LDX_ERROR_YEAR, LDX_FIRST_YEAR, LDX_LAST_YEAR, 5 | kSigned}},
    {LDX_ITEM_SY_YYY, {"SY,YYY"}, {LDX_ERROR_YEAR, LDX_FIRST_YEAR, LDX_LAST_YEAR, 6 | kGrouped | kSigned}},
    {LDX_ITEM_YEAR, {"YEAR"}, {0, 0, LDX_LAST_YEAR, 4 | kBareName}, kOutputOnly},
    {LDX_ITEM_SYEAR, {"SYEAR"}, {0, LDX_FIRST_YEAR, LDX_LAST_YEAR, 5 | kSigned | kBareName}, kOutputOnly},
    {LDX_ITEM_Q, {"Q"}, {LDX_ERROR_QUARTER, 1, 4, 1}, kOutputOnly},
    {LDX_ITEM_MM, {"MM"}, {LDX_ERROR_MONTH, 1, 12, 2}},
    {LDX_ITEM_IW, {"IW"}, {LDX_ERROR_ISO_WEEK, 1, 53, 2}, kOutputOnly},
    {LDX_ITEM_WW, {"WW"}, {LDX_ERROR_WEEK_OF_YEAR, 1, 52, 2}, kOutputOnly},
    {LDX_ITEM_W, {"W"}, {LDX_ERROR_WEEK_OF_MONTH, 1, 4, 1}, kOutputOnly},
    {LDX_ITEM_D, {"D", kSpelledWeekday}, {LDX_ERROR_WEEKDAY, 1, 7, 1}},
    {LDX_ITEM_DD, {"DD"}, {LDX_ERROR_DAY, 1, 31, 2}},
    {LDX_ITEM_DDD, {"DDD"}, {LDX_ERROR_DAY_OF_YEAR, 1, 366, 3}},
    {LDX_ITEM_HH24, {"HH24"}, {LDX_ERROR_HOUR24, 0, 23, 2}},
    {LDX_ITEM_HH12, {"HH", "HH12"}, {LDX_ERROR_HOUR12, 1, 12, 2}},
    {LDX_ITEM_MI, {"MI"}, {LDX_ERROR_MINUTE, 0, 59, 2}},
    {LDX_ITEM_SS, {"SS"}, {LDX_ERROR_SECOND, 0, 59, 2}},
    {LDX_ITEM_SSSSS, {"SSSSS"}, {LDX_ERROR_SECONDS_OF_DAY, 0, 86399, 5}},
    {LDX_ITEM_J, {"J"}, {LDX_ERROR_JULIAN_DAY, 1, LDX_LAST_DAY, 7}},
    {LDX_ITEM_MONTH, {"MONTH"}, {LDX_ERROR_MONTH, LX_ITEM_MONTH, LX_ITEM_MONTH + 11, 0 | kName}},
    {LDX_ITEM_MON, {"MON"}, {LDX_ERROR_MONTH, LX_ITEM_MONTH_ABBR, LX_ITEM_MONTH_ABBR + 11, 1 | kName}},
    {LDX_ITEM_DAY, {"DAY"}, {LDX_ERROR_WEEKDAY, LX_ITEM_DAY, LX_ITEM_DAY + 6, 2 | kName}},
    {LDX_ITEM_DY, {"DY"}, {LDX_ERROR_WEEKDAY, LX_ITEM_DAY_ABBR, LX_ITEM_DAY_ABBR + 6, 3 | kName}},
    {LDX_ITEM_AM, {"AM", "PM"}, {LDX_ERROR_MERIDIAN, LX_ITEM_AM, LX_ITEM_PM, 2 | kBareName}},
    {LDX_ITEM_AM_DOTTED, {"A.M.", "P.M."}, {LDX_ERROR_MERIDIAN, 0, 0, 4 | kBareName}},
    {LDX_ITEM_AD, {"AD", "BC"}, {LDX_ERROR_BC, LX_ITEM_AD, LX_ITEM_BC, 2 | kBareName}},
    {LDX_ITEM_AD_DOTTED, {"A.D.", "B.C."}, {LDX_ERROR_BC, 1, 0, 4 | kBareName}},
    {LDX_ITEM_RM, {"RM"}, {LDX_ERROR_MONTH, 0, 0, 4 | kName}},
    {LDX_ITEM_FM, {"FM"}, {}},
    {LDX_ITEM_RR, {"RR"}, {LDX_ERROR_YEAR, 0, 99, 2}},
    {LDX_ITEM_RRRR, {"RRRR"}, {LDX_ERROR_YEAR, 0, LDX_LAST_YEAR, 4}},
    {LDX_ITEM_FX, {"FX"}, {}},
    {LDX_ITEM_E, {"E"}, {0, 0, 0, 14 | kGrouped | kName}},
    {LDX_ITEM_EE, {"EE"}, {0, 0, 0, 14 | kGrouped | kName}},
    {LDX_ITEM_NYYYY, {"NYYYY"}, {LDX_ERROR_YEAR, LDX_FIRST_YEAR, LDX_LAST_YEAR, 5 | kSigned}},
    {LDX_ITEM_LITERAL, {}, {0, 0, 0, kName}},
    {LDX_ITEM_DL, {"DL"}, {}},
    {LDX_ITEM_DS, {"DS"}, {}},
    {LDX_ITEM_TS, {"TS"}, {}},
    {LDX_ITEM_TS + 1, {}, {0, 0, 0, kName}},
};

}  // namespace vocabulary

/** The attributes of an element, to be asked by name. */
struct Attributes : ldxattributes {
  // Counts the sign and the group separator too: SY,YYY has 6 for its four digits. Zero, as for FM
  // or DL, tells the fast parser that there are no digits to read.
  constexpr u32 width() const { return flags & LDX_ELEMENT_WIDTH; }
  constexpr bool is_grouped() const { return (flags & LDX_ELEMENT_GROUPED) != 0; }
  constexpr bool is_signed() const { return (flags & LDX_ELEMENT_SIGNED) != 0; }
  constexpr bool is_padded() const { return (flags & LDX_ELEMENT_UNPADDED) == 0; }
  // The one-pass compiler looks for no suffix after such an element. Literals have the flag as
  // well.
  constexpr bool is_name() const { return (flags & LDX_ELEMENT_NAME) != 0; }
};

// Indexed by code, with one place more than there are rows so that codes counted from 1 fit. A
// code beyond that stops the compilation, because the table is built as a constant; a code without
// a row would have empty attributes.
inline constexpr auto kAttributes = [] {
  std::array<Attributes, std::size(vocabulary::kElements) + 1> table{};
  for (const Element& element : vocabulary::kElements) table[element.code] = {element.attributes};
  return table;
}();

// One bit for each code, which limits output-only elements and all other rows to codes below 64.
inline constexpr u64 kOutputOnlyCodes = [] {
  u64 codes = 0;
  // The condition is widened to 64 bits before the shift, as a code may exceed 31.
  for (const Element& element : vocabulary::kElements) codes |= u64{element.use == Use::OutputOnly} << element.code;
  return codes;
}();

// The shift is defined only for codes below 64. A literal's code has its length added, so callers
// must sort out literals first, as the fast parser does.
constexpr bool is_output_only(u8 code) { return (kOutputOnlyCodes >> code & 1) != 0; }

/** The element whose names a dotted indicator has in every language but AMERICAN. */
constexpr u8 undotted(u8 code) {
  // The dotted rows carry no NLS items in their bounds, while AM and AD do. Other codes come back
  // unchanged.
  if (code == LDX_ITEM_AM_DOTTED) return LDX_ITEM_AM;
  return code == LDX_ITEM_AD_DOTTED ? u8{LDX_ITEM_AD} : code;
}

}  // namespace vornik::date
