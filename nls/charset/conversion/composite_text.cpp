/*
 * Turns the external bytes of a composite set into internal-form characters and back, while
 * keeping track of the current and the designated component. When reading, CompositeReader follows
 * the sequences in the source and hands out each character with the set of its component. When
 * writing, ComponentEncoder looks for a set that holds the character, and ComponentWriter puts the
 * necessary sequences before it; CompositeWriter joins the two for pieces. Components are known by
 * number, 0 being the first, to which closing returns. Between pieces, suspend() leaves these
 * numbers in an lxglo and resume() takes them up again.
 */
#include "nls/charset/conversion/composite_text.h"

#include "lxh.h"

namespace vornik::nls {
namespace {

/** No component set has a character that begins with this byte. */
constexpr u8 kUndecodable = 0xFF;

bool write_sequence(Output& output, std::span<const u8> sequence) {
  return output.write_if_fits(sequence.data(), static_cast<u32>(sequence.size()));
}

}  // namespace

// A failure is not remembered: the entry stays empty, and the next of() tries again.
const Encoding* ComponentSets::load(u8 component) {
  // Whether a missing set is a failure is the caller's to say.
  const u32 status = glo_->status;
  const lxcsobj* cs = lxhci2h(composite_->components[component].charset, glo_);
  // A shortage of memory is the one status that outlives the load, because missing_component()
  // looks for it.
  if (glo_->status != LX_STATUS_NO_MEMORY) glo_->status = status;
  if (cs == nullptr || !has_tables(*cs) || !is_plain(*cs)) return nullptr;
  const Encoding encoding(*cs);
  if (encoding.codec != Codec::Table && encoding.codec != Codec::SupplementaryTable) return nullptr;
  return &(sets_[component] = encoding);
}

// ---- Reading ----

CompositeReader::CompositeReader(const lxcsobj& cs, lxglo* glo)
    : composite_(&as_composite(cs)), sets_(*composite_, glo) {
  // read() sends just these first bytes to read_sequence(). A shift byte in a set that is not
  // shift-sensitive therefore stays an ordinary character, unless a designation begins with it
  // too.
  for (const Component& component : composite_->components) {
    if (component.designation_length != 0) starts_sequence_[component.designation[0]] = true;
    if (component.shift_length != 0 && is_shift_sensitive(cs)) starts_sequence_[component.shift[0]] = true;
  }
}

void CompositeReader::resume(const lxglo& area) {
  current_ = carried_component(*composite_, area.source_state);
  designated_ = carried_component(*composite_, area.source_designated);
}

void CompositeReader::suspend(lxglo& area) const {
  area.source_state = current_;
  area.source_designated = designated_;
}

// Handles the two plain cases, one byte to one and two bytes to two. At anything else, such as a
// control byte amid two-byte text or the start of a sequence, it stops and leaves the rest to
// read(). For other kinds of component the result is 0.
u64 CompositeReader::peek_run(const Input& input, u8* internal, u64 most) {
  const Component& component = composite_->components[current_];
  const u8* s = input.at();
  most = std::min(most, input.left());
  u64 length = 0;
  if (internal_width(component) == 1) {
    for (; length < most && s[length] < kHighBit && !starts_sequence_[s[length]]; ++length) {
      internal[length] = s[length];
    }
  } else if (internal_width(component) == 2 && !is_one_byte_kind(component)) {
    constexpr u16 kHighBits = kHighBit << 8 | kHighBit;
    // Not checked for null: callers must have asked current_set() first, as both shortcuts do.
    const lxcsobj& set = *current_set()->set;
    for (; length + 2 <= most && s[length] > ' ' && !starts_sequence_[s[length]]; length += 2) {
      // A pair that the set measures differently is left to read_character(), which makes it
      // undecodable.
      if (class_length(set, s[length] | kHighBit) != 2) break;
      // Sets bit 7 in both bytes at once: 0x30 0x21 becomes 0xB0 0xA1.
      store<u16>(internal + length, load<u16>(s + length) | kHighBits);
    }
  }
  return length;
}

// Without shifts a designation switches at once. With them it is remembered for the next shift-out
// and takes effect immediately only if the text is already shifted out. A component with a single
// shift needs no record, since its shift sequence identifies it.
void CompositeReader::designate(u8 component) {
  if (!uses_shifts(*composite_)) {
    current_ = component;
  } else if (composite_->components[component].single_shift == 0) {
    designated_ = component;
    if (current_ != 0) current_ = component;
  }
}

Item CompositeReader::read_sequence(Input& input, Character& character) {
  // A match may be just the beginning of a sequence at the end of the input, hence the comparison
  // of lengths below.
  if (const auto found = find_sequence(*composite_, designation_of, input.at(), input.left())) {
    const u64 length = designation_of(composite_->components[*found]).size();
    if (length > input.left()) return Item::Cut;
    designate(*found);
    input.take(length);
    return Item::Control;
  }
  const u8 doubled = doubled_byte(*composite_);
  if (doubled != 0 && input.left() >= 2 && input.at()[0] == doubled && input.at()[1] == doubled &&
      internal_width(composite_->components[current_]) <= 1) {
    return read_character(current_, 1, input, character);  // its second byte is the character
  }
  const auto found = find_sequence(*composite_, shift_of, input.at(), input.left());
  // The byte can begin a sequence, but none follows, so it is an ordinary character of the current
  // component.
  if (!found || !uses_shifts(*composite_)) return read_character(current_, 0, input, character);
  const Component& component = composite_->components[*found];
  const u32 length = static_cast<u32>(shift_of(component).size());
  // A single shift is read together with its character and leaves current_ alone, so it holds for
  // that character only.
  if (component.single_shift != 0) return read_character(*found, length, input, character);
  if (length > input.left()) return Item::Cut;
  // The shift merely says in or out. What a shift-out invokes is the last designation, not the
  // component found, and with none so far it stays at component 0.
  current_ = *found == 0 ? 0 : designated_;
  input.take(length);
  return Item::Control;
}

Item CompositeReader::read_character(u8 index, u32 skipped, const Input& input, Character& character) {
  const Component& component = composite_->components[index];
  const u32 external = external_width(component);
  // Tested before the set is loaded, so a character cut at the end is reported as cut even when
  // its set is missing.
  if (skipped + external > input.left()) return Item::Cut;
  const Encoding* encoding = sets_.of(index);
  if (encoding == nullptr) return Item::Unreadable;

  const u8* s = input.at() + skipped;
  u32 length = std::clamp<u32>(internal_width(component), 1, sizeof internal_);
  // The prefix fills the front, and the source bytes then overwrite the end. One external byte
  // 0x31 in a component of internal width 2 with prefix 0x8E gives 0x8E 0xB1.
  std::memcpy(internal_, component.prefix, sizeof internal_);
  internal_[length - external] = s[0] | kHighBit;
  internal_[length - 1] = length == 1 ? s[0] : s[external - 1] | kHighBit;
  // Bytes that the component's set would measure differently must not take their neighbours with them.
  if (class_length(*encoding->set, internal_[0]) != length) {
    internal_[0] = kUndecodable;
    length = 1;
  }
  // Points into internal_, so the character is good only until the next one is read.
  character = {encoding, internal_, length, skipped + external};
  return Item::Character;
}

// ---- Towards the internal form ----

bool ComponentEncoder::start(u8 component) {
  // Must have succeeded once before encode(), which uses working_.set without a check. On failure
  // the old working set stays.
  const Encoding* encoding = sets_.of(component);
  if (encoding != nullptr) working_ = *encoding;
  return encoding != nullptr;
}

Encoded ComponentEncoder::encode(u8* out, const Character& character) {
  // Bytes of the working set need no detour through Unicode. Single bytes do take it.
  if (character.encoding->set == working_.set && character.length > 1) {
    std::copy_n(character.bytes, character.length, out);
    return {character.length, false};
  }
  const u32 value = character.value();
  const auto encode_in = [&](const Encoding& set, u8* bytes) {
    return encode_character(set.codec, *set.set, bytes, value, character.replacement_mode());
  };
  const Encoded first = encode_in(working_, out);
  // Runs only if the working set has no such character, and tries the components in order up to
  // the first without a charset.
  for (u8 index = 0; first.replaced && index < kMaxComponents; ++index) {
    const u16 id = composite_->components[index].charset;
    if (id == 0) break;
    const Encoding* other = id == working_.set->id ? nullptr : sets_.of(index);
    u8 bytes[LXCS_MAX_CHAR_BYTES];
    // The trial goes into a buffer of its own, so out keeps the replacement from the working set
    // in case no component has the character.
    if (other == nullptr || encode_in(*other, bytes).replaced) continue;
    working_ = *other;
    return encode_in(working_, out);
  }
  return first;
}

Fit ComponentEncoder::write(Output& output, const Character& character) {
  u8 internal[LXCS_MAX_CHAR_BYTES];
  const Encoded encoded = encode(internal, character);
  if (!output.write_if_fits(internal, encoded.length, 1)) return Fit::Refused;
  // Noted only once the character is written, since a refused one comes again.
  output.lossy |= encoded.replaced;
  return Fit::Written;
}

// ---- Towards the external form ----

void ComponentWriter::resume(const lxglo& area) {
  current_ = carried_component(*composite_, area.dest_state);
  designated_ = carried_component(*composite_, area.dest_designated);
}

void ComponentWriter::suspend(lxglo& area) const {
  area.dest_state = current_;
  area.dest_designated = designated_;
}

std::span<const u8> ComponentWriter::closing() const {
  if (!is_open()) return {};
  return shifts() ? shift_of(composite_->components[0]) : designation_of(composite_->components[0]);
}

// Gives the sequences for a change of component as if nothing had been designated; write_whole()
// then drops a designation that still holds. For one-byte characters the closing sequence takes
// the place of the shift.
ComponentWriter::Spelling ComponentWriter::spell(u8 index, const u8* internal) const {
  const Component& component = composite_->components[index];
  const u32 width = internal_width(component);
  if (index == 0 || width < 2) {
    const u8 doubled = doubled_byte(*composite_);
    return {{}, closing(), {internal[0], internal[0]}, doubled != 0 && internal[0] == doubled ? 2U : 1U};
  }
  const u8 first = internal[width - 2] & ~kHighBit;
  const u8 last = internal[width - 1] & ~kHighBit;
  // Reverses read_character(): 0xB0 0xA1 becomes 0x30 0x21, while the 0x8E of 0x8E 0xB1 becomes
  // 0x0E, which is no printable byte, so 0x31 is written alone.
  Spelling spelling = first > ' ' ? Spelling{{}, {}, {first, last}, 2} : Spelling{{}, {}, {last}, 1};
  if (index == current_) return spelling;
  spelling.designation = designation_of(component);
  if (shifts()) spelling.shift = shift_of(component);
  return spelling;
}

// A single shift does not change current_, so the next character of the same component gets its
// shift again. Returning to component 0 keeps designated_, and a later shift-out can do without
// the designation.
void ComponentWriter::enter(u8 index) {
  if (shifts() && composite_->components[index].single_shift != 0) {
    single_designated_ = index;
    return;
  }
  current_ = index;
  if (shifts() && index != 0) designated_ = index;
}

bool ComponentWriter::write_whole(Output& output, u8 component, const u8* internal) {
  Spelling spelling = spell(component, internal);
  if (component == designated_ || component == single_designated_) spelling.designation = {};
  if (!write_sequence(output, spelling.designation) || !write_sequence(output, spelling.shift)) return false;
  // The sequences are already written, so the state has to follow them even if the character finds
  // no room.
  enter(component);
  // Where several sets compete for a shift, their designations hold to the end of the line only.
  if (internal[0] == '\n' && composite_->single_base == 0) designated_ = single_designated_ = 0;
  // Every character beyond ASCII is measured as two bytes, also the one-byte kind.
  const u32 measure = component == 0 ? spelling.length : 2;
  if (measure > output.room()) return false;
  output.write(spelling.bytes, output.is_counting() ? measure : spelling.length, 1);
  return true;
}

Fit ComponentWriter::write_piece(Output& output, u8 component, const u8* internal) {
  const Spelling spelling = spell(component, internal);
  u8 bytes[sizeof(Component::designation) + sizeof(Component::shift) + sizeof spelling.bytes];
  u8* end = std::ranges::copy(spelling.shift, std::ranges::copy(spelling.designation, bytes).out).out;
  const u32 sequences = static_cast<u32>(end - bytes);
  const u32 length = sequences + spelling.length;
  std::copy_n(spelling.bytes, spelling.length, end);

  Fit fit = Fit::Written;
  if (!output.write_if_fits(bytes, length, 1)) {
    // Locking sequences that the room cuts go ahead alone, and the character stays in the source.
    const bool locks = composite_->components[component].single_shift == 0;
    // With sequences of four bytes and room for four or fewer, the sequences go ahead. With room
    // for five, part of the character would fit as well, and spill() decides.
    if (output.overflow() == Overflow::Split && locks && sequences >= output.room()) {
      // Once entered, the component is current, so the character is spelled without these
      // sequences when it comes again.
      if (output.split(bytes, sequences, sequences)) enter(component);
      return Fit::Refused;
    }
    fit = output.spill(bytes, length, length);
    if (fit == Fit::Refused || output.overflow() != Overflow::Split) return fit;
  }
  enter(component);
  return fit;
}

bool ComponentWriter::close(Output& output) {
  // closing() depends on current_, so the state may be reset only after the sequence is out.
  if (!write_sequence(output, closing())) return false;
  abandon();
  return true;
}

void ComponentWriter::close_in_parts(Output& output) {
  const u32 length = static_cast<u32>(closing().size());
  if (output.split(closing().data(), length, length)) abandon();
}

void ComponentWriter::abandon() { current_ = designated_ = single_designated_ = 0; }

Fit CompositeWriter::write(Output& output, const Character& character) {
  u8 internal[LXCS_MAX_CHAR_BYTES]{};
  Encoded encoded = encoder_.encode(internal, character);
  // Judged by the bytes, not by the set that the encoder chose. If no component claims them, or
  // one of another width does, a lossy question mark takes their place.
  const std::optional<u8> component = find_component(*composite_, internal, encoded.length);
  if (!component || internal_width(composite_->components[*component]) != encoded.length) {
    internal[0] = '?';
    encoded = {1, true};
  }
  // One-byte results, the question mark among them, go to component 0, so an empty component is
  // never dereferenced.
  const Fit fit = write_piece(output, encoded.length == 1 ? 0 : *component, internal);
  if (fit != Fit::Refused) output.lossy |= encoded.replaced;
  return fit;
}

}  // namespace vornik::nls
