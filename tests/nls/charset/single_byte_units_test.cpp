// lxgt2u and lxgu2t convert a set of one-byte characters by table reads alone. lxgcnvb, which reaches units through
// the general loop, is their reference: the same units or bytes, return, status, lossy mark and counts, for every
// set of one-byte characters that the data ships, on random and hostile text, in every room and under every flag.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lxg.h"
#include "lxh.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/nls.h"

namespace vornik::test {
namespace {

struct Result {
  std::string bytes;  // what the call wrote, as bytes
  u64 returned = 0;   // in the function's own measure: units, or bytes
  u64 consumed = 0;   // the same
  u64 characters = 0;
  u32 status = 0;
  u32 lossy = 0;

  bool operator==(const Result&) const = default;
  friend std::ostream& operator<<(std::ostream& stream, const Result& result) {
    return stream << "returned " << result.returned << ", consumed " << result.consumed << ", characters "
                  << result.characters << ", status " << result.status << ", lossy " << result.lossy << ": "
                  << testing::PrintToString(result.bytes);
  }
};

constexpr u32 kFlags[] = {0,
                          LXG_FLAG_CHECKED,
                          LXG_FLAG_PIECEWISE,
                          LXG_FLAG_PIECEWISE | LXG_FLAG_NO_SPLIT,
                          LXG_FLAG_CHECKED | LXG_FLAG_PIECEWISE,
                          LXG_FLAG_CHECKED | LXG_FLAG_PIECEWISE | LXG_FLAG_NO_SPLIT,
                          0x10000 | LXG_FLAG_CHECKED};

class SingleByteUnits : public testing::Test {
 protected:
  static constexpr u32 kShortText = 32;

  /** Each room from none to one beyond the text, under each flag, up to the first failure. */
  template <class Check>
  static void in_every_room(size_t length, Check check) {
    for (u32 room = 0; room <= length + 1; ++room) {
      for (const u32 flags : kFlags) {
        SCOPED_TRACE(testing::Message() << "room " << room << ", flags " << flags);
        check(room, flags);
        if (HasFatalFailure()) return;
      }
    }
  }

  void SetUp() override {
    units_set_ = lxhci2h(LXCS_ID_NATIVE_UTF16, nls);
    ASSERT_NE(units_set_, nullptr);
    sets_.push_back(lxhci2h(1, nls));  // the built-in US7ASCII
    for (const std::string& name : nls.names(LX_OBJECT_CHARSET)) {
      const lxcsobj* cs = nls.charset(name);
      if ((cs->flags & LXCS_FLAG_COMPOSITE) == 0 && cs->width == 1) sets_.push_back(cs);
    }
    ASSERT_GE(sets_.size(), 10U);
  }

  /** The area as a caller that promises a cleared verdict leaves it, with marks that neither road should keep. */
  void prepare(u32 flags) {
    nls->status = (flags & LXG_FLAG_CHECKED) != 0 ? LX_STATUS_OK : 99;
    nls->lossy = 0;
    nls->consumed = nls->chars_written = 12345;
  }

  Result seen(const u8* out, u64 returned, u64 size) {
    return {std::string(out, out + size), returned, nls->consumed, nls->chars_written, nls->status, nls->lossy};
  }

  /** lxgt2u, with its units written at an odd address when `odd`. */
  Result to_units(const lxcsobj* cs, const std::string& text, u32 room, u32 flags, bool odd = false) {
    const u8* source = source_.place(text.data(), text.size());
    u8* out = output_.room(room * 2 + 1) + (odd ? 0 : 1);
    prepare(flags);
    const u32 units = lxgt2u(reinterpret_cast<u16*>(out), room, source, cs, text.size(), flags, nls);
    if (room != 0) {
      EXPECT_LE(units, room);
    }
    Result result = seen(out, units, room == 0 ? 0 : units * 2);
    result.characters = 0;  // lxgt2u leaves it
    return result;
  }
  Result to_units_by_reference(const lxcsobj* cs, const std::string& text, u32 room, u32 flags) {
    const u8* source = source_.place(text.data(), text.size());
    u8* out = output_.room(room * 2 + 1) + 1;
    prepare(flags);
    const u64 bytes = lxgcnvb(out, units_set_, room * 2, source, cs, text.size(), flags, nls);
    Result result = seen(out, bytes / 2, room == 0 ? 0 : bytes);
    result.characters = 0;
    return result;
  }

  /** lxgu2t, with its units read from an odd address when `odd`. */
  Result from_units(const lxcsobj* cs, const std::u16string& units, u32 room, u32 flags, bool odd = false) {
    u8* source = units_.room(units.size() * 2 + 1) + (odd ? 0 : 1);
    std::memcpy(source, units.data(), units.size() * 2);
    u8* out = output_.room(room);
    prepare(flags);
    const u32 bytes = lxgu2t(out, cs, room, reinterpret_cast<const u16*>(source), units.size(), flags, nls);
    return seen(out, bytes, room == 0 ? 0 : bytes);
  }
  Result from_units_by_reference(const lxcsobj* cs, const std::u16string& units, u32 room, u32 flags) {
    u8* source = units_.room(units.size() * 2 + 1) + 1;
    std::memcpy(source, units.data(), units.size() * 2);
    u8* out = output_.room(room);
    prepare(flags);
    const u64 bytes = lxgcnvb(out, cs, room, source, units_set_, units.size() * 2, flags, nls);
    Result result = seen(out, bytes, room == 0 ? 0 : bytes);
    result.consumed /= 2;
    return result;
  }

  /** Bytes of every value, in runs of one value and at random. */
  std::string random_bytes(size_t length) {
    std::string text(length, '\0');
    const bool ascii = random_() % 3 == 0;
    for (char& byte : text) byte = static_cast<char>(ascii ? random_() % 0x80 : random_() % 0x100);
    return text;
  }

  /** Units that the set maps and those it does not, U+FFFD, its replacement's own, halves and pairs, ends. */
  std::u16string random_units(const lxcsobj& cs, size_t length) {
    std::u16string units;
    while (units.size() < length) {
      switch (random_() % 9) {
        case 0: units += static_cast<char16_t>(random_() % 0x80); break;
        case 1:
        case 2: units += static_cast<char16_t>(cs.to_unicode[random_() % 0x100]); break;
        case 3: units += u'\uFFFD'; break;
        case 4: units += static_cast<char16_t>(cs.to_unicode[cs.replacement_byte]); break;
        case 5: units += static_cast<char16_t>(0xD800 + random_() % 0x800); break;  // a lone half of either kind
        case 6: units += u"\U0001F600"; break;
        case 7: units += static_cast<char16_t>(random_() % 0x10000); break;
        default: units += static_cast<char16_t>(random_() % 2 == 0 ? 0 : 0xFFFF); break;
      }
    }
    units.resize(length);
    return units;
  }

  Nls nls;
  const lxcsobj* units_set_ = nullptr;
  std::vector<const lxcsobj*> sets_;
  std::mt19937 random_{20261229};
  GuardedBuffer source_{1 << 12}, units_{1 << 13}, output_{1 << 13};
};

TEST_F(SingleByteUnits, BytesConvertAsTheGeneralLoopConvertsThem) {
  std::string every_byte(256, '\0');
  for (u32 byte = 0; byte < 256; ++byte) every_byte[byte] = static_cast<char>(byte);
  for (const lxcsobj* cs : sets_) {
    SCOPED_TRACE(testing::Message() << "set " << cs->id);
    // Every byte once, as the set's table has it, in texts as short as the callers' own.
    for (u32 first = 0; first < 256; first += kShortText) {
      const std::string text = every_byte.substr(first, kShortText);
      const Result got = to_units(cs, text, kShortText, 0);
      ASSERT_EQ(got, to_units_by_reference(cs, text, kShortText, 0));
      for (u32 at = 0; at < kShortText; ++at) {
        u16 unit;
        std::memcpy(&unit, got.bytes.data() + 2 * at, 2);
        ASSERT_EQ(unit, cs->to_unicode[first + at]);
      }
    }
    for (int round = 0; round < 40; ++round) {
      const std::string text = random_bytes(random_() % 40);
      SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(text));
      in_every_room(text.size(), [&](u32 room, u32 flags) {
        const Result expected = to_units_by_reference(cs, text, room, flags);
        ASSERT_EQ(to_units(cs, text, room, flags), expected);
        ASSERT_EQ(to_units(cs, text, room, flags, true), expected);
      });
    }
  }
}

TEST_F(SingleByteUnits, UnitsConvertAsTheGeneralLoopConvertsThem) {
  for (const lxcsobj* cs : sets_) {
    SCOPED_TRACE(testing::Message() << "set " << cs->id);
    // Every unit once, in texts as short as the callers' own.
    for (u32 first = 0; first < 0x10000; first += kShortText) {
      std::u16string units(kShortText, u'\0');
      for (u32 at = 0; at < units.size(); ++at) units[at] = static_cast<char16_t>(first + at);
      ASSERT_EQ(from_units(cs, units, kShortText, 0), from_units_by_reference(cs, units, kShortText, 0));
    }
    for (int round = 0; round < 40; ++round) {
      const std::u16string units = random_units(*cs, random_() % 40);
      SCOPED_TRACE(testing::Message() << "units " << testing::PrintToString(units));
      in_every_room(units.size(), [&](u32 room, u32 flags) {
        const Result expected = from_units_by_reference(cs, units, room, flags);
        ASSERT_EQ(from_units(cs, units, room, flags), expected);
        ASSERT_EQ(from_units(cs, units, room, flags, true), expected);
      });
    }
  }
}

}  // namespace
}  // namespace vornik::test
