// The reader and the writer of composite sets. Between them and Unicode stands the internal form: the bytes that a
// character has in the set of its component.
#pragma once

#include <array>

#include "nls/charset/components.h"
#include "nls/charset/conversion/conversion.h"

namespace vornik::nls {

/** Whether components are invoked by shift sequences after they have been designated. */
constexpr bool uses_shifts(const CompositeObject& composite) {
  return (composite.flags & LXCS_FLAG_SHIFT_SENSITIVE) != 0;
}

/** The sets of the components, each loaded when it is first needed. */
/** What a conversion that lacks a component set reports: a shortage of memory when that is why it lacks it. */
inline lxgstatus missing_component(const lxglo* glo) {
  return glo->status == LX_STATUS_NO_MEMORY ? LX_STATUS_NO_MEMORY : LX_STATUS_NO_CHARSET;
}

class ComponentSets {
 public:
  ComponentSets(const CompositeObject& composite, lxglo* glo) : composite_(&composite), glo_(glo) {}

  /** Null when the set is missing, or is no table set; without memory for it, with status LX_STATUS_NO_MEMORY. */
  const Encoding* of(u8 component) { return sets_[component].set != nullptr ? &sets_[component] : load(component); }

 private:
  const Encoding* load(u8 component);

  const CompositeObject* composite_;
  lxglo* glo_;
  std::array<Encoding, kMaxComponents> sets_;
};

class CompositeReader {
 public:
  CompositeReader(const lxcsobj& cs, lxglo* glo);

  Item read(Input& input, Character& character) {
    return starts_sequence_[*input.at()] ? read_sequence(input, character)
                                         : read_character(current_, 0, input, character);
  }

  static bool rests(const Input&) { return false; }

  /** The set of the current component; null when it is missing. */
  const Encoding* current_set() { return sets_.of(current_); }

  /**
   * Writes the internal form of the characters that come next and take as many bytes in it, within `most` bytes, and
   * returns its length. Consumes nothing.
   */
  u64 peek_run(const Input& input, u8* internal, u64 most);

  void resume(const lxglo& area);
  void suspend(lxglo& area) const;

 private:
  Item read_sequence(Input& input, Character& character);
  Item read_character(u8 component, u32 skipped, const Input& input, Character& character);
  void designate(u8 component);

  const CompositeObject* composite_;
  ComponentSets sets_;
  std::array<bool, kByteValues> starts_sequence_{};
  u8 current_ = 0;
  u8 designated_ = 0;  // what a shift-out invokes
  u8 internal_[4]{};
};

/** Finds the internal form of characters, staying with one component set for as long as that holds them. */
class ComponentEncoder {
 public:
  ComponentEncoder(const lxcsobj& cs, lxglo* glo) : composite_(&as_composite(cs)), sets_(*composite_, glo) {}

  /** Begins with the set of that component; false when it is missing. */
  bool start(u8 component);

  Encoded encode(u8* out, const Character& character);

  /** As a writer it puts out the internal form. */
  static u32 least_room() { return 1; }
  Fit write(Output& output, const Character& character);

 private:
  const CompositeObject* composite_;
  ComponentSets sets_;
  Encoding working_;
};

/** Writes internal-form characters with the sequences that they need. */
class ComponentWriter {
 public:
  explicit ComponentWriter(const lxcsobj& cs) : composite_(&as_composite(cs)) {}

  /** A whole text: what fits of the sequences is written even when the character then does not. */
  bool write_whole(Output& output, u8 component, const u8* internal);

  /** A piece, in which every change of component repeats the designation. */
  Fit write_piece(Output& output, u8 component, const u8* internal);

  /** Returns to the first component and forgets the designations; false when there is no room for that. */
  bool close(Output& output);
  void close_in_parts(Output& output);
  void abandon();

  u32 closing_room() const { return is_open() ? composite_->components[0].shift_length : 0; }

  void resume(const lxglo& area);
  void suspend(lxglo& area) const;

 private:
  /** What stands before a character, and its own 7-bit bytes. */
  struct Spelling {
    std::span<const u8> designation;
    std::span<const u8> shift;
    u8 bytes[2];
    u32 length;
  };

  bool shifts() const { return uses_shifts(*composite_); }
  bool is_open() const { return internal_width(composite_->components[current_]) > 1; }
  std::span<const u8> closing() const;
  Spelling spell(u8 component, const u8* internal) const;
  void enter(u8 component);

  const CompositeObject* composite_;
  u8 current_ = 0;
  u8 designated_ = 0;         // for the shift-out
  u8 single_designated_ = 0;  // for the single shift
};

/** The writer of pieces: from any character to the external form. */
class CompositeWriter : public ComponentWriter {
 public:
  CompositeWriter(const lxcsobj& cs, const ComponentEncoder& encoder)
      : ComponentWriter(cs), composite_(&as_composite(cs)), encoder_(encoder) {}

  static u32 least_room() { return 1; }
  Fit write(Output& output, const Character& character);

 private:
  const CompositeObject* composite_;
  ComponentEncoder encoder_;
};

/** A component's number from an area, which may hold the state of another conversion. */
inline u8 carried_component(const CompositeObject& composite, u8 state) {
  return state < kMaxComponents && composite.components[state].charset != 0 ? state : 0;
}

}  // namespace vornik::nls
