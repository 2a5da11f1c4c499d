#pragma once

#include <concepts>
#include <type_traits>

namespace vornik {

/** A set of the bits that an enumeration names, laid out as the enumeration's own integer. */
template <class Flag>
class Flags {
 public:
  using Bits = std::underlying_type_t<Flag>;

  constexpr Flags() = default;
  constexpr explicit Flags(Bits bits) : bits_(bits) {}
  template <std::same_as<Flag>... More>
  constexpr Flags(Flag flag, More... more) : bits_((static_cast<Bits>(flag) | ... | static_cast<Bits>(more))) {}

  constexpr Bits bits() const { return bits_; }

  /** Whether any of the given flags is set. */
  constexpr bool has(Flags any) const { return (bits_ & any.bits_) != 0; }
  constexpr bool has_all(Flags all) const { return (bits_ & all.bits_) == all.bits_; }

  constexpr void set(Flags flags, bool on = true) { bits_ = on ? bits_ | flags.bits_ : bits_ & ~flags.bits_; }
  constexpr void clear(Flags flags) { set(flags, false); }

  constexpr Flags operator|(Flags other) const { return Flags{static_cast<Bits>(bits_ | other.bits_)}; }
  constexpr bool operator==(const Flags&) const = default;

 private:
  Bits bits_ = 0;
};

}  // namespace vornik
