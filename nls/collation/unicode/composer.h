// Canonical composition, one starter with its marks at a time.
#pragma once

#include <span>

#include "nls/collation/unicode/normalise.h"
#include "nls/collation/unicode/tables.h"

namespace vornik::nls::unicode {

class Composer {
 public:
  /** The most units of marks that may be passed over between a starter and a mark that composes with it. */
  static constexpr u32 kLongestReach = 98;

  /** `data` is the AL16UTF16 object or null; `reach` is at most kLongestReach. */
  Composer(const lxcsobj* data, u32 reach)
      : classes_(data), table_(normalisation_table(data).composition()), reach_(reach) {}

  /**
   * Composes `text` into `out`, which may be the text itself. Unless the text is `complete`, the starter and marks at
   * its end are left unconsumed and in place, as what follows may still compose with them.
   */
  Progress run(std::span<const u16> text, u16* out, bool complete);

 private:
  /** Where a character led in the trie. */
  struct Step {
    u32 composite = 0;
    u32 state = 0;  // 0: nothing more composes
  };

  /** A starter with what it absorbed, and the marks that it passed over. */
  struct Segment {
    u32 head;
    u32 end;  // in the text
    u32 skipped_units;
  };

  [[nodiscard]] u32 follow_byte(u32 state, u32 byte) const;
  [[nodiscard]] u32 follow(u32 state, u32 character) const;
  [[nodiscard]] Step combine(u32 state, u32 character) const;
  [[nodiscard]] bool stands_alone(u16 unit, u16 next) const;
  Segment take_segment(const u16* text, u32 at, u32 end);

  CombiningClasses classes_;
  const CompositionTable& table_;
  const u32 reach_;
  u16 skipped_[kLongestReach + 1];
};

}  // namespace vornik::nls::unicode
