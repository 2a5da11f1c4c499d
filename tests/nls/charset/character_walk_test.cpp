// Whole buffers between UTF-8 and the table sets convert as a walk over their characters with the per-character
// converters does, whatever the runs and shortcuts in front of that walk: on random and hostile text, in every room.

#include "lxcs.h"
#include "nls/records/boot_file.h"
#include "tests/nls/charset/conversion_fixture.h"

namespace vornik::test {
namespace {

/** What a conversion leaves: the bytes and every field that it reports in the area. */
struct Walked {
  std::string text;
  u32 status = LX_STATUS_OK;
  bool lossy = false;
  u64 consumed = 0;
  u64 characters = 0;

  bool operator==(const Walked&) const = default;
  friend std::ostream& operator<<(std::ostream& stream, const Walked& walked) {
    return stream << testing::PrintToString(walked.text) << ", status " << walked.status
                  << (walked.lossy ? ", lossy" : "") << ", consumed " << walked.consumed << ", characters "
                  << walked.characters;
  }
};

using Decoder = u32 (*)(const lxcsobj*, const u8*, u32);
using Encoder = u16 (*)(const lxcsobj*, u8*, u32, u32, lxglo*);

Decoder decoder_of(const lxcsobj& cs) {
  if (cs.id == LXCS_ID_GB18030) return lxcsm2uGB18030;
  if (cs.id == LXCS_ID_AL32UTF8) return lxcsm2uAL32UTF8;
  if (cs.id == LXCS_ID_UTF8) return lxcsm2uUTF8;
  return (cs.flags & LXCS_FLAG_SUPPLEMENTARY) != 0 ? lxcsm2uUTF32 : lxcsm2ux;
}

Encoder encoder_of(const lxcsobj& cs) {
  if (cs.id == LXCS_ID_GB18030) return lxcsu2mGB18030;
  if (cs.id == LXCS_ID_AL32UTF8) return lxcsu2mAL32UTF8;
  if (cs.id == LXCS_ID_UTF8) return lxcsu2mUTF8;
  return (cs.flags & LXCS_FLAG_SUPPLEMENTARY) != 0 ? lxcsu2mUTF32 : lxcsu2mx;
}

class CharacterWalk : public ConversionTest {
 protected:
  /**
   * One character at a time: its length from the class table, its value, its bytes in `to`, if they fit. Beside
   * GB18030 the lengths know its four-byte characters, and a cut one at the end is left without a word.
   */
  Walked walk(const lxcsobj& from, std::string_view text, const lxcsobj& to, size_t room) {
    const bool beside_gb18030 = from.id == LXCS_ID_GB18030 || to.id == LXCS_ID_GB18030;
    lxglo scratch = *nls.area();
    scratch.lossy = 0;
    Walked walked;
    size_t at = 0;
    while (at < text.size()) {
      if (walked.text.size() == room) {
        walked.status = LX_STATUS_NO_ROOM;
        break;
      }
      const auto* s = bytes_of(text) + at;
      const u32 length = beside_gb18030 ? lxcgbgwt(&from, s, text.size() - at, 0) : (from.classes[s[0]] & 3) + 1;
      if (at + length > text.size()) {
        if (!beside_gb18030) walked.status = LX_STATUS_INCOMPLETE;
        break;
      }
      const u32 value = length == 1 ? from.to_unicode[s[0]] : decoder_of(from)(&from, s, length);
      u8 bytes[LXCS_MAX_CHAR_BYTES];
      u32 written = encoder_of(to)(&to, bytes, value, length, &scratch);
      if (to.width == 1 && bytes[0] == to.replacement_byte && value != to.to_unicode[to.replacement_byte]) {
        scratch.lossy = LX_LOSSY;
      }
      if (walked.text.size() + written > room) {
        walked.status = LX_STATUS_NO_ROOM;
        break;
      }
      walked.text.append(reinterpret_cast<const char*>(bytes), written);
      walked.lossy = scratch.lossy == LX_LOSSY;
      at += length;
      // The two halves of a supplementary character count as two where the destination spells it so.
      walked.characters += written == 6 && (to.flags & LXCS_FLAG_UTF8_FAMILY) != 0 ? 2 : 1;
    }
    walked.consumed = at;
    return walked;
  }

  /** Without the annex of its table, the area has no derived blocks, whose ways must come to the same. */
  Walked convert_whole(const lxcsobj& from, std::string_view text, const lxcsobj& to, size_t size, bool annexed) {
    auto& boot = *static_cast<lxboot*>(nls->table[0]);
    boot.origin = annexed ? boot.origin | nls::kBootAnnexed : boot.origin & ~nls::kBootAnnexed;
    u8* out = room("", size);
    nls->source_state = 1;
    const u64 written = lxgcnv(out, &to, size, place("", text), &from, text.size(), nls);
    boot.origin |= nls::kBootAnnexed;
    // A call that has nothing to convert, or no room, returns before it sets the state.
    if (size > 0 && !text.empty()) {
      EXPECT_EQ(nls->source_state, 0);
    }
    return {std::string(out, out + written), nls->status, nls->lossy == LX_LOSSY, nls->consumed, nls->chars_written};
  }

  /** Words of several scripts, U+FFFD and U+FFFF, halves and bytes that no set reads, and a cut end. */
  std::string hostile_utf8(size_t pieces) {
    static const std::string kPieces[] = {"plain ",       "élève ",       "Москва ", "日本語の",
                                          "中文。",       "國語",         "한국어 ", "ｱｲ",
                                          "\xEF\xBF\xBD", "\xEF\xBF\xBF", "😀",       "\xED\xA0\xBD\xED\xB8\x80",
                                          "\xED\xA0\x80", "\x80",         "\xFF",    "\xC0\xAF",
                                          "\xE4\xB8",     "~\\",          "\x1B$B",  "\0"s};
    std::string text;
    for (size_t piece = 0; piece < pieces; ++piece) text += kPieces[below(std::size(kPieces))];
    if (below(3) == 0) text.pop_back();
    return text;
  }

  /** A text in `cs`: UTF-8 converted into it, with some of its own bytes in any order. */
  std::string text_in(const lxcsobj& cs, size_t pieces) {
    const std::string utf8 = hostile_utf8(pieces);
    if (cs.id == LXCS_ID_AL32UTF8 || cs.id == LXCS_ID_UTF8) return utf8;
    std::string text = convert("AL32UTF8", utf8, name_of(cs), 4 * utf8.size() + 8).text;
    for (size_t noise = below(4); noise-- > 0;) text.insert(below(text.size() + 1), 1, static_cast<char>(below(256)));
    return text;
  }

  std::string name_of(const lxcsobj& cs) {
    for (const std::string& name : kSets)
      if (set(name) == &cs) return name;
    return "";
  }

  static inline const std::string kSets[] = {"AL32UTF8", "UTF8",   "US7ASCII",  "ISO-8859-1", "KOI8-R",
                                             "CP037",    "EUC-JP", "SHIFT-JIS", "EUC-KR",     "GBK",
                                             "BIG5",     "EUC-TW", "GB18030"};
};

TEST_F(CharacterWalk, AgreesInEveryRoom) {
  for (int round = 0; round < 30; ++round) {
    for (const std::string& from : kSets) {
      for (const std::string& to : kSets) {
        const lxcsobj& source = *set(from);
        const lxcsobj& destination = *set(to);
        // These take roads of their own: a copy, and halves that the destination joins.
        const bool joins_halves =
            destination.id == LXCS_ID_AL32UTF8 || (destination.flags & LXCS_FLAG_SUPPLEMENTARY) != 0;
        if (from == to || (from == "UTF8" && joins_halves)) continue;
        const std::string text = text_in(source, 1 + below(12));
        SCOPED_TRACE(from + " to " + to + ": " + testing::PrintToString(text));
        const size_t ample = 8 * text.size() + 8;
        const size_t full = walk(source, text, destination, ample).text.size();
        for (size_t size = 0; size <= full + 1; ++size) {
          const Walked walked = walk(source, text, destination, size);
          for (const bool annexed : {true, false}) {
            ASSERT_EQ(convert_whole(source, text, destination, size, annexed), walked)
                << "room " << size << (annexed ? "" : ", no derived blocks");
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace vornik::test
