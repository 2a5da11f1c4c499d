// The items that are bits of lxhnd::options, with the keyword and the number of each of their values.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "lxh.h"

namespace vornik::nls {

struct Choice {
  std::string_view keyword;
  u32 number;  // as lxhninfo answers it and lxhnmod takes it
  u32 bits = number;
};

struct Option {
  lxhitem item;
  lxgstatus complaint;
  std::span<const Choice> choices;  // the default first

  constexpr const Choice& default_choice() const { return choices.front(); }

  constexpr u32 mask() const {
    u32 bits = 0;
    for (const Choice& choice : choices) bits |= choice.bits;
    return bits;
  }

  /** Null when none matches. */
  const Choice* first_choice(const auto& matches) const {
    const auto choice = std::ranges::find_if(choices, matches);
    return choice == choices.end() ? nullptr : &*choice;
  }

  /** The choice with the highest number that the handle's options contain. */
  const Choice& chosen_in(const lxhnd* handle) const {
    const auto rank = [&](const Choice& choice) {
      return (handle->options & choice.number) == choice.number ? i64{choice.number} : -1;
    };
    return *std::ranges::max_element(choices, {}, rank);
  }
};

inline constexpr std::array<Choice, 2> kStorageOrders{{{"LOGICAL", 0}, {"VISUAL", LX_OPTION_VISUAL_ORDER}}};
inline constexpr std::array<Choice, 3> kComparisons{
    {{"BINARY", 0},
     {"ANSI", LX_OPTION_ANSI},
     {"LINGUISTIC", LX_OPTION_LINGUISTIC, LX_OPTION_LINGUISTIC | LX_OPTION_ANSI}}};
inline constexpr std::array<Choice, 2> kLengthSemantics{{{"BYTE", 0}, {"CHAR", LX_OPTION_CHAR_SEMANTICS}}};
inline constexpr std::array<Choice, 2> kConversionExceptions{{{"TRUE", LX_OPTION_NCHAR_CONV_EXCP}, {"FALSE", 0}}};
inline constexpr std::array<Choice, 2> kImplicitConversions{{{"TRUE", LX_OPTION_NCHAR_IMP_CONV}, {"FALSE", 0}}};

inline constexpr auto kOptions = std::to_array<Option>({
    {LX_ITEM_STORAGE_ORDER, LX_STATUS_BAD_STORAGE_ORDER, kStorageOrders},
    {LX_ITEM_COMPARISON, LX_STATUS_BAD_COMPARISON, kComparisons},
    {LX_ITEM_LENGTH_SEMANTICS, LX_STATUS_BAD_LENGTH_SEMANTICS, kLengthSemantics},
    {LX_ITEM_NCHAR_CONV_EXCP, LX_STATUS_BAD_NCHAR_CONV_EXCP, kConversionExceptions},
    {LX_ITEM_NCHAR_IMP_CONV, LX_STATUS_BAD_NCHAR_IMP_CONV, kImplicitConversions},
});

/** Null for an item that is no option. */
inline const Option* option_of(u32 item) {
  const auto* option = std::ranges::find(kOptions, item, &Option::item);
  return option == kOptions.end() ? nullptr : option;
}

}  // namespace vornik::nls
