// The compiler of number format models: one pass that accepts each element only where it can stand.

#include <algorithm>
#include <string_view>
#include <utility>

#include "lxcs.h"
#include "src/corehto/lnx/text/text_context.h"
#include "src/support/ascii.h"

namespace vornik::number {
namespace {

constexpr u8 kInvalidWidth = 10;
constexpr u8 kDateWidth = 8;
constexpr u8 kRomanWidth = 15;
constexpr u64 kExponentWidth = 5;
constexpr u64 kIsoCurrencyWidth = 7;
constexpr u64 kCurrencyWidth = 10;
constexpr u64 kMostSeparators = sizeof(lnxfmt::groups) - 1;

/** What a model may be made of, in either case. */
constexpr std::string_view kModelCharacters = "$,.059abcdefgilmnprstuvx";

bool is_model_character(char c) { return kModelCharacters.find(ascii::to_lower(c)) != kModelCharacters.npos; }

/**
 * A set whose text is not ASCII, such as EBCDIC: the model's characters are read through its table of one-byte
 * characters, in the shift-in state of a shift-sensitive set. Null for ASCII, for the low bytes of UTF-16, and for a
 * set without those tables, whose models are then read as ASCII.
 */
const lxcsobj* foreign_set(const lxhnd* handle, const lxglo* area) {
  if (handle == nullptr || (handle->flags & (LX_HANDLE_ASCII_BASED | LX_HANDLE_AL16UTF16)) != 0) return nullptr;
  if (area == nullptr) area = handle->area;
  const lxcsobj* set = area != nullptr && handle->class_offset != 0 ? charset_of(*handle, *area) : nullptr;
  return set != nullptr && (set->flags & LXCS_FLAG_COMPOSITE) == 0 ? set : nullptr;
}

/** The characters of a model. Of a UTF-16 unit only the low byte is looked at. */
class ModelText {
 public:
  ModelText(const u8* bytes, u64 length, bool two_byte, const lxcsobj* set)
      : bytes_(bytes), length_(length), unit_(two_byte ? 2 : 1), size_(length_ / unit_), set_(set) {}

  u64 size() const { return size_; }

  /** In ASCII; 0 beyond the end, and for a character that ASCII lacks. */
  char as_written(u64 index) const {
    if (index >= size()) return '\0';
    const u8 byte = bytes_[index * unit_ + unit_ - 1];
    return set_ == nullptr ? static_cast<char>(byte) : in_ascii(byte);
  }
  char operator[](u64 index) const { return ascii::to_lower(as_written(index)); }

  /** Whether all from `index` on is this word, in either case. */
  bool ends_as(u64 index, std::string_view word) const {
    return index + word.size() == size() && std::ranges::all_of(word, [&](char c) { return (*this)[index++] == c; });
  }

  /** Whether the model is this word and nothing else, in every byte. */
  bool is(std::string_view word) const {
    if (length_ != word.size() * unit_ || !ends_as(0, word)) return false;
    return static_cast<u64>(std::count(bytes_, bytes_ + length_, 0)) == length_ - word.size();
  }

 private:
  /** Models written in ASCII are read as before: no byte means a model character in both. */
  char in_ascii(u8 byte) const {
    const bool starts_longer =
        (set_->classes[byte] & LXCS_CLASS_TRAIL_COUNT) != 0 && (set_->flags & LXCS_FLAG_SHIFT_SENSITIVE) == 0;
    const u16 code = set_->to_unicode[byte];
    const char character = !starts_longer && code < 0x80 ? static_cast<char>(code) : '\0';
    return is_model_character(character) ? character : static_cast<char>(byte);
  }

  const u8* bytes_;
  u64 length_;
  u64 unit_;
  u64 size_;  // in characters
  const lxcsobj* set_;
};

/** Every rule returns whether the model is still valid. */
class ModelCompiler {
 public:
  ModelCompiler(ModelText text, lnxfmt& format) : text_(text), format_(format) {}

  bool compile() {
    if (text_.is("date")) return date(LNX_FORMAT_DATE);
    if (text_.is("edate")) return date(LNX_FORMAT_DATE | LNX_FORMAT_DAY_FIRST);
    format_.flags = LNX_FORMAT_FILL;
    std::ranges::fill(format_.groups, 0);
    for (; position_ < text_.size(); ++position_) {
      if (at_start() && text_[position_] == 'r') return roman();
      if (at_start() && text_[position_] == 't') return minimal();
      if (!element(text_[position_])) return false;
    }
    return finish();
  }

 private:
  /** Commas and periods cannot be mixed with the separators that the language chooses. */
  enum class Separators { Undecided, Fixed, Local };

  bool element(char c) {
    if (has(format_, LNX_FORMAT_HEXADECIMAL) && c != 'x') return false;
    if (has(format_, LNX_FORMAT_SCIENTIFIC) && c != 's' && c != 'm' && c != 'p') return false;
    switch (c) {
      case '0': return zero();
      case '9': return digit();
      case '5': return five();
      case 'x': return hexadecimal_digit();
      case ',': return separator(Separators::Fixed, 0);
      case 'g': return separator(Separators::Local, LNX_GROUP_LOCAL);
      case '.': return use(Separators::Fixed) && point() && add(LNX_FORMAT_PERIOD, 1);
      case 'd': return use(Separators::Local) && point() && add(0, 1);
      case 'v': return point() && add(LNX_FORMAT_IMPLIED_POINT | LNX_FORMAT_NO_POINT);
      case '$': return !has_money() && add(LNX_FORMAT_DOLLAR, 1);
      case 'c': return currency() && add(LNX_FORMAT_ISO_CURRENCY, kIsoCurrencyWidth);
      case 'l': return currency() && add(0, kCurrencyWidth);
      case 'u': return currency() && add(LNX_FORMAT_DUAL_CURRENCY, kCurrencyWidth);
      case 'b': return !has(format_, LNX_FORMAT_BLANK_ZERO) && add(LNX_FORMAT_BLANK_ZERO);
      case 'e': return exponent();
      case 'f': return fill_mode_off();
      case 's': return sign();
      case 'm': return closing_sign("mi", LNX_FORMAT_MINUS_AFTER, 0);
      case 'p': return closing_sign("pr", LNX_FORMAT_ANGLES, 1) || closing_sign("pt", LNX_FORMAT_PARENTHESES, 1);
      default: return false;
    }
  }

  bool add(u32 flags, u64 width = 0) {
    format_.flags |= flags;
    extra_width_ += width;
    return true;
  }

  bool at_start() const { return position_ == start_; }
  bool has_money() const { return has(format_, LNX_FORMAT_DOLLAR | kAnyCurrency); }
  u32 case_flag() const { return ascii::is_lower(text_.as_written(position_)) ? LNX_FORMAT_LOWER_CASE : 0; }

  bool only_a_sign_follows() const {
    const auto follows = [this](std::string_view word) { return text_.ends_as(position_ + 1, word); };
    return follows("") || follows("s") || follows("pr") || follows("pt") || follows("mi");
  }

  bool digit() {
    ++(after_point_ ? fraction_digits_ : integer_digits_);
    return true;
  }

  bool zero() {
    digit();
    if (after_point_) {
      last_fraction_zero_ = fraction_digits_;
    } else if (first_integer_zero_ == 0) {
      first_integer_zero_ = integer_digits_;
    }
    return true;
  }

  bool five() {
    const char next = text_[position_ + 1];
    const bool is_last_digit = only_a_sign_follows() || next == 'c' || next == 'l' || next == 'u';
    return is_last_digit && !has(format_, LNX_FORMAT_FIVE) && digit() && add(LNX_FORMAT_FIVE);
  }

  bool hexadecimal_digit() {
    const char previous = position_ == 0 ? 'x' : text_[position_ - 1];
    const bool may_follow = previous == 'x' || previous == '0' || previous == 'm';
    return may_follow && digit() && add(LNX_FORMAT_HEXADECIMAL | case_flag());
  }

  bool use(Separators kind) {
    if (separators_ == Separators::Undecided) separators_ = kind;
    return separators_ == kind;
  }

  bool separator(Separators kind, u8 mark) {
    if (after_point_ || integer_digits_ == 0 || separator_count_ == kMostSeparators || !use(kind)) return false;
    format_.groups[separator_count_++] = (integer_digits_ & LNX_GROUP_POSITION) | mark;
    return true;
  }

  bool point() {
    if (std::exchange(after_point_, true)) return false;
    store_integer_part();
    return true;
  }

  void store_integer_part() {
    format_.intdigits = integer_digits_;
    format_.minintdigits = first_integer_zero_ != 0 ? integer_digits_ - first_integer_zero_ + 1 : 0;
  }

  bool currency() {
    if (has_money()) return false;
    if (at_start()) return add(LNX_FORMAT_CURRENCY_BEFORE);
    if (only_a_sign_follows()) return add(LNX_FORMAT_CURRENCY_AFTER);
    return !has(format_, LNX_FORMAT_FIVE) && use(Separators::Local) && point() && add(LNX_FORMAT_CURRENCY_BETWEEN);
  }

  /** Four letters of one case. A G may come before them, a comma may not. */
  bool exponent() {
    const char letter = text_.as_written(position_);
    for (int i = 0; i < 3; ++i) {
      if (text_.as_written(++position_) != letter) return false;
    }
    const bool has_comma = separators_ == Separators::Fixed && separator_count_ != 0;
    return !has_comma && !has(format_, LNX_FORMAT_FIVE) && add(LNX_FORMAT_SCIENTIFIC, kExponentWidth);
  }

  bool fill_mode_off() {
    if (!at_start() || !has(format_, LNX_FORMAT_FILL) || text_[++position_] != 'm') return false;
    format_.flags &= ~LNX_FORMAT_FILL;
    start_ = position_ + 1;
    return true;
  }

  bool sign() {
    if (!at_start()) return closing_sign("s", LNX_FORMAT_SIGN_AFTER, 0);
    ++start_;
    return !has(format_, LNX_FORMAT_SIGN_BEFORE) && add(LNX_FORMAT_SIGN_BEFORE);
  }

  bool closing_sign(std::string_view word, u32 flag, u64 width) {
    if (has(format_, LNX_FORMAT_SIGN_BEFORE) || !text_.ends_as(position_, word)) return false;
    position_ += word.size() - 1;
    return add(flag, width);
  }

  bool date(u32 flags) {
    format_.flags = LNX_FORMAT_FILL | flags;
    format_.width = kDateWidth;
    return true;
  }

  bool roman() {
    format_.width = kRomanWidth;
    return text_.ends_as(position_, "rn") && add(LNX_FORMAT_ROMAN | case_flag());
  }

  bool minimal() {
    const bool scientific = text_.ends_as(position_, "tme");
    if (!scientific && !text_.ends_as(position_, "tm") && !text_.ends_as(position_, "tm9")) return false;
    format_ = {.flags = format_.flags & ~LNX_FORMAT_FILL, .width = LNX_FORMAT_MAX_WIDTH};
    return add(LNX_FORMAT_MINIMAL | (scientific ? LNX_FORMAT_SCIENTIFIC : 0));
  }

  bool finish() {
    if (!after_point_) add(LNX_FORMAT_NO_POINT);
    if (has(format_, LNX_FORMAT_SCIENTIFIC)) {
      if (integer_digits_ == 0) return false;
      integer_digits_ = 1;
      first_integer_zero_ = std::min<u64>(first_integer_zero_, 1);
    }
    store_integer_part();
    const u64 width = integer_digits_ + fraction_digits_ + separator_count_ + extra_width_;
    format_.fracdigits = fraction_digits_;
    format_.minfracdigits =
        has(format_, LNX_FORMAT_FILL | LNX_FORMAT_IMPLIED_POINT) ? fraction_digits_ : last_fraction_zero_;
    format_.width = width;
    return width <= LNX_FORMAT_MAX_WIDTH;
  }

  ModelText text_;
  lnxfmt& format_;
  u64 position_ = 0;
  u64 start_ = 0;  // the first position after FM and a leading S
  bool after_point_ = false;
  u64 integer_digits_ = 0;
  u64 fraction_digits_ = 0;
  u64 first_integer_zero_ = 0;  // counted from 1; 0 for none
  u64 last_fraction_zero_ = 0;  // likewise
  u64 extra_width_ = 1;         // the sign has a position in every model
  u64 separator_count_ = 0;
  Separators separators_ = Separators::Undecided;
};

}  // namespace
}  // namespace vornik::number

using namespace vornik::number;

extern "C" u32 lnxpflg(const u8* model, u64 modellen, lnxfmt* out, const lxhnd* handle, lxglo* area) {
  const ModelText text{model, modellen, is_two_byte(handle), foreign_set(handle, area)};
  if ((handle != nullptr || area != nullptr) && ModelCompiler{text, *out}.compile()) {
    out->flags |= LNX_FORMAT_VALID;
    return 0;
  }
  out->flags &= ~LNX_FORMAT_VALID;
  out->width = kInvalidWidth;
  return 1;
}

extern "C" u32 lnxpfl(const u8* model, u64 modellen, lnxfmt* out, const lxhnd* handle) {
  if (handle != nullptr) return lnxpflg(model, modellen, out, handle, nullptr);
  return lnxpflg(model, modellen, out, nullptr, TemporaryNls{}.area());
}
