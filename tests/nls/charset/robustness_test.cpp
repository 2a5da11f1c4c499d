// Any bytes convert within their source and their room, and a damaged set is refused or harmless.

#include <array>

#include "lxs.h"
#include "tests/nls/charset/conversion_fixture.h"
#include "tests/support/data_directory.h"

namespace vornik::test {
namespace {

class Robustness : public ConversionTest {
 protected:
  /** Rich in the bytes that begin sequences, shifts and pairs. */
  std::string random_bytes() {
    // The literal is split after \x0F because a hex escape takes in the digits that follow it, so
    // 0 and 9 would become part of it.
    constexpr std::string_view kTelling =
        "\x1B\x1B$()BDN~{\x0E\x0F"
        "09\x81\x8E\x8F\xA0\xA1\xB0\xD8\xDC\xE4\xED\xF0";
    std::string text(below(24), '\0');
    // About a third of the bytes are arbitrary and the rest come from kTelling, where ESC stands
    // twice and so turns up more often.
    for (char& byte : text) byte = below(3) == 0 ? static_cast<char>(below(256)) : kTelling[below(kTelling.size())];
    return text;
  }

  void convert_random_bytes(const std::string& from, const std::string& to) {
    const std::string text = random_bytes();
    u64 size = 1 + below(30);
    convert(from, text, to, size);
    piece(from, std::string(text), to, below(3), below(12));
    // The call overwrites size, so the room it was given is kept here for the check.
    const u64 offered = size;
    // The limits on characters are drawn apart from the lengths, so either side may run out first,
    // and wanted may be 0.
    u64 characters = 1 + below(9), length = text.size(), wanted = below(30);
    u8* out = room(to, size);
    EXPECT_LE(lxgcnvc(out, set(to), &size, &characters, place(from, text), set(from), &length, &wanted, 0, 0, nls),
              offered);
    EXPECT_LE(length, text.size());
  }

  void ask_about_random_character(const lxcsobj* cs) {
    // The four added bytes let the length be asked with a limit of 4 even when the random part is
    // empty.
    const std::string bytes = random_bytes() + "\xA1\xA1\xA1\xA1";
    const u32 length = lxcgbgwt2(cs, bytes_of(bytes), 4);
    // Some calls below take no length, so at least two bytes are placed even for a one-byte
    // character.
    const u8* s = place("", bytes.substr(0, std::max(length, 2U)));
    u8* out = room("", LXCS_MAX_CHAR_BYTES);
    lxcsgmc(cs, s), lxcsgmw(cs, s), lxcgbgmw(cs, s, length), lxcgbgmt(cs, s, length), lxcsugpv(cs, s);
    lxcsmup(cs, out, s, length), lxpmmup(cs, out, s, length), lxpmmlo(cs, out, s, length),
        lxcswlo(cs, below(~0U) >> below(32)), lxcsugnv(cs, s, length), lxcsugcm(cs, s, length);
    lxcsm2s(cs, s, length), lxcss2m(cs, out, s[0]), lxcsm2ux(cs, s, length), lxcsm2uUTF32(cs, s, length);
    // The last value packs both halves into 32 bits, for U+20000 to U+203FF.
    lxcgbu2t(cs, out, below(0x10000), 0, nls), lxcsu2mUTF32(cs, out, 0xD840DC00 + below(0x400), 0, nls);
  }
};

TEST_F(Robustness, RandomBytesStayWithinTheirBuffers) {
  for (const std::string& from : kKindsOfSet) {
    for (int round = 0; round < 300; ++round) ask_about_random_character(set(from));
    for (const std::string& to : kKindsOfSet) {
      for (int round = 0; round < 100; ++round) convert_random_bytes(from, to);
    }
  }
}

TEST_F(Robustness, DamagedSetsAreRefusedOrHarmless) {
  const DataDirectory directory;
  int refused = 0;
  int accepted = 0;
  for (const u16 id : {31, 830, 835, 854, 860, 871, 873, 880, 2000, 9995}) {
    char name[16];
    // The id is in hexadecimal: 2000 gives lx207d0.nlb.
    std::snprintf(name, sizeof name, "lx2%04x.nlb", id);
    const std::string sound = read_file(kShippedData / name);
    const auto& record = *reinterpret_cast<const lxcsobj*>(sound.data());
    const u16 index = lxpe2i(id, nls->table, LX_OBJECT_CHARSET, nullptr, 0);
    for (int round = 0; round < 60; ++round) {
      // The fields, the directory, and the heads of the sub-tables, where the offsets are.
      const size_t places[] = {92 + below(26), 140 + 2 * below(256), 2188 + below(288),
                               sizeof record + record.offsets[std::array{3, 12, 14}[below(3)]] + below(4096)};
      // The remainder keeps the place inside files shorter than the offsets above.
      const size_t place = places[below(4)] % sound.size();
      // The flip starts from the sound bytes each time, so damage does not add up over the rounds.
      directory.replace(name, flipped(sound, place, below(8)));
      if (const lxcsobj* cs = lxhci2h(id, nls)) {
        ++accepted;
        for (int each = 0; each < 40; ++each) ask_about_random_character(cs);
        for (int each = 0; each < 10; ++each) convert_random_bytes(std::to_string(id), "1000");
        for (int each = 0; each < 10; ++each) convert_random_bytes("1000", std::to_string(id));
        // Without this the next round would get the set already loaded instead of its new file.
        nls->callbacks->unload(nls->callbacks, &nls->table[index]);
      } else {
        ++refused;
        EXPECT_EQ(nls->status, LX_STATUS_LOAD_FAILED);
        forget_failed_load(nls->table, index);  // the table remembers the refusal; the next round has another file
      }
    }
  }
  // Of 600 rounds, enough must end each way to show that both branches were exercised.
  EXPECT_GT(refused, 50);
  EXPECT_GT(accepted, 100);
}

}  // namespace
}  // namespace vornik::test
