// The reader and the writer of the two ISO-2022-JP sets that have tables of their own.
#pragma once

#include <array>

#include "nls/charset/conversion/conversion.h"

namespace vornik::nls::jis {

/** The set in force, or what else an escape sequence can turn out to be. */
enum State : u8 { kRoman = 1, kKanji = 2, kSupplementaryKanji = 3, kKatakana = 4, kIncomplete = 10, kInvalid = 11 };

inline constexpr u8 kEscape = 0x1B;
inline constexpr std::array<u8, 3> kToRoman{kEscape, '(', 'B'};
inline constexpr std::array<u8, 3> kToKanji{kEscape, '$', 'B'};
inline constexpr std::array<u8, 4> kToSupplementaryKanji{kEscape, '$', '(', 'D'};
inline constexpr std::array<u8, 3> kToKatakana{kEscape, '(', 'I'};

inline constexpr u8 kFirstGraphic = 0x21;
inline constexpr u32 kGraphicCount = 94;

/** The value of the katakana byte kFirstGraphic + index; 0 when it has none. */
constexpr u16 katakana_value(u32 index) {
  if (index == kGraphicCount - 1) return 0xF8F1;
  return index <= 0xFF9F - 0xFF61 ? static_cast<u16>(0xFF61 + index) : 0;
}

/** Gives each character as a unit in the machine's byte order. */
class Reader {
 public:
  /** How much of the input an invalid escape sequence takes with it. */
  enum class Skips { ToNextEscape, Everything };

  Reader(const lxcsobj& cs, Skips skips, lxglo* glo) : matrix_(cs), skips_(skips), glo_(glo) {}

  Item read(Input& input, Character& character);
  static bool rests(const Input&) { return false; }

  /** Converts the ASCII or kanji characters that come next, as far as they are ordinary. */
  void read_run(Input& input, Output& output) const;

  bool met_invalid_escape() const { return met_invalid_escape_; }

  void resume(const lxglo& area);
  void suspend(lxglo& area) const { area.source_state = state_; }

 private:
  bool drops_rest() const { return met_invalid_escape_ && skips_ == Skips::Everything; }
  Item read_escape(Input& input);
  u32 pair_value(const u8* s);

  Encoding units_ = Encoding::native();
  DecodeMatrix matrix_;
  Skips skips_;
  lxglo* glo_;
  const lxcsobj* euc_jp_ = nullptr;
  State state_ = kRoman;
  bool met_invalid_escape_ = false;
  u16 unit_ = 0;
};

/** Takes single units: the halves of a pair are replaced one by one. */
class Writer {
 public:
  explicit Writer(const lxcsobj& cs) : set_(&cs) {}

  static u32 least_room() { return 1; }

  /** An escape sequence that fits stays, even when its character then does not. */
  Fit write(Output& output, const Character& character);

  bool close(Output& output) { return state_ == kRoman || enter(output, kRoman); }

 private:
  bool enter(Output& output, State state);

  const lxcsobj* set_;
  State state_ = kRoman;
};

}  // namespace vornik::nls::jis
