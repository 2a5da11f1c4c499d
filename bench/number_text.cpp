/*
 * Times number parsing and printing against a decimal128 library and ICU's decimal formatter. One
 * batch of random operands feeds the rows: its texts go to the parsers and to ICU, its packed
 * numbers to the lnx calls and its peers to the decimal128 printer. The lnx calls and the
 * decimal128 printer overwrite one shared buffer, so a row measures conversion and not storage.
 * Each format model is parsed before its row starts and stays outside the timed work.
 */
#include <unicode/unum.h>

#include "bench/decimal128.h"
#include "bench/harness.h"
#include "tests/support/nls.h"

namespace vornik::bench {
namespace {

constexpr size_t kCount = 2048;

VORNIK_BENCHMARKS(number_text) {
  test::Nls nls;
  const lxhnd handle = nls.handle("AMERICAN_AMERICA.US7ASCII");
  Operands operands = random_operands(kCount, 34, Signs::Mixed);
  u8 out[128];
  _IDEC_flags flags = 0;

  table.compare(
      {"lnxcpn, 34 digits", "decimal128 from_string", 1.0, kCount},
      [&] {
        for (const std::string& text : operands.texts) {
          lnxcpn(reinterpret_cast<const u8*>(text.data()), text.size(), out, nullptr, 0, 0, 0, 0, nullptr, &handle);
        }
      },
      [&] {
        // The loop variable is not const because bid128_from_string takes a plain char pointer.
        for (std::string& text : operands.texts) keep(bid128_from_string(text.data(), kHalfAway, &flags));
      });

  table.compare(
      {"lnxnuc, 34 digits", "decimal128 to_string", 1.0, kCount},
      [&] {
        for (const auto& n : operands.numbers) lnxnuc(n.bytes.data(), n.length, out, 42, &handle);
      },
      [&] {
        for (const BID_UINT128& n : operands.peers) bid128_to_string(reinterpret_cast<char*>(out), n, &flags);
      });

  lnxfmt minimal;
  lnxpfl(reinterpret_cast<const u8*>("TM"), 2, &minimal, &handle);
  table.compare(
      {"lnxnftg, TM, 34 digits", "decimal128 to_string", 1.0, kCount},
      [&] {
        for (const auto& n : operands.numbers) lnxnftg(n.bytes.data(), n.length, &minimal, out, &handle, nls);
      },
      [&] {
        for (const BID_UINT128& n : operands.peers) bid128_to_string(reinterpret_cast<char*>(out), n, &flags);
      });

  const std::string_view model = "999G999G999D99";
  lnxfmt format;
  lnxpfl(reinterpret_cast<const u8*>(model.data()), model.size(), &format, &handle);
  UErrorCode status = U_ZERO_ERROR;
  // The length of -1 tells ICU that the pattern ends at its NUL. The pattern asks for groups of
  // three and two decimals, the same shape as the model above.
  const icu::LocalUNumberFormatPointer peer{
      unum_open(UNUM_PATTERN_DECIMAL, u"#,###.00", -1, "en_US", nullptr, &status)};
  UChar units[64];
  table.compare(
      {"lnxnftg, 999G999G999D99", "ICU unum_formatDecimal", 1.0, kCount},
      [&] {
        for (const auto& n : operands.numbers) lnxnftg(n.bytes.data(), n.length, &format, out, &handle, nls);
      },
      [&] {
        for (const std::string& text : operands.texts) {
          unum_formatDecimal(peer.getAlias(), text.data(), static_cast<i32>(text.size()), units, 64, nullptr, &status);
        }
      });
}

}  // namespace
}  // namespace vornik::bench
