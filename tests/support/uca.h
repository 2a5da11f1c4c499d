// The caller's side of the UCA interface, for tests and benchmarks: starting contexts and making keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lxu.h"
#include "lxuca.h"
#include "nls/collation/collation_id.h"
#include "nls/env/objects.h"
#include "nls/records/sort_object.h"
#include "tests/support/nls.h"

namespace vornik::test {

/** A UCA collation over the texts of one character set. */
class Collation {
 public:
  /** `name` is what follows the version, such as "DUCET_S3_VN". */
  Collation(Nls& nls, const std::string& name, const std::string& set = "AL32UTF8")
      : area(nls), handle(nls.handle("." + set, "UCA0001_" + name)), charset(nls.charset(set)) {
    lxuCvtToCtx(&handle, area);
  }

  lxcollid id() const { return nls::collation_of(&handle); }
  lxucaparam param() const { return nls::with_sort_index(id(), 0); }

  // The context keeps pointers to the text's bytes and to this collation's handle, so both must
  // outlive it. write_key passes in a context without initial values, so a field that the key
  // functions read needs its starting value here.
  void start(lxucactx& ctx, std::string_view text, u32 flags = 0) const {
    const lxlingobj* sort = nls::sort_at(handle.sort, area);
    ctx.param = param();
    ctx.flags = flags;
    ctx.common_secondary = sort->has(nls::UcaOption::DucetSecondaries) ? 0x20 : 1;
    ctx.first_variable = sort->has(nls::UcaOption::VariablesStartAtOne) ? 1 : 2;
    ctx.decomposition_mode = LXU_CANONICAL | (sort->has(nls::UcaOption::ListsSyllables) ? LXU_KEEP_SYLLABLES : 0);
    ctx.input = ctx.position = reinterpret_cast<const u8*>(text.data());
    ctx.length = ctx.remaining = text.size();
    ctx.carry = ctx.staging;
    ctx.unit = ctx.decomposed;
    ctx.needed = 1;
    ctx.carried = ctx.available = ctx.element_count = ctx.quaternary_count = 0;
    ctx.after_variable = ctx.trie_value = 0;
    for (const u8*& position : ctx.saved_positions) position = nullptr;
    ctx.sort = sort;
    ctx.trie = sort->start(nls::SortTable::UcaTrie);
    ctx.charset = charset;
    ctx.handle = &handle;
    ctx.area = area;
  }

  // Text can wait in three places: units that are available, units carried over, and input not yet
  // read. A loop that tested only `remaining` would stop while the last units still had to be
  // keyed.
  static bool has_text(const lxucactx& ctx) { return ctx.available != 0 || ctx.carried != 0 || ctx.remaining != 0; }

  /** Writes the text's key and returns its length, unless it does not fit. */
  std::optional<size_t> write_key(std::string_view text, u8* buffer, size_t size, u32 flags = 0) const {
    lxucactx ctx;
    lxucakey key;
    start(ctx, text, flags);
    // A zero here and a failed push in the loop both end in an empty optional; after a failed push
    // the buffer may hold part of a key.
    if (lxucaInitKeyBufferPosition(&key, buffer, size, ctx.param, area) == 0) return {};
    while (has_text(ctx)) {
      lxucaGetKey(&ctx);
      if (lxucaPushKeyToBuffer(&key, &ctx) != LX_STATUS_OK) return {};
    }
    // The reversal takes the start of the secondary region, so it runs before the compaction,
    // while the regions still stand where the pushes left them. The length is read last, from
    // where `end` then stands.
    if ((ctx.param & LXUCA_BACKWARD) != 0) lxucaReversSecondary(&key.regions[LXUCA_SECONDARIES].start);
    lxucaCompactKeyBuffer(&key, ctx.param);
    return key.end - buffer;
  }

  std::string key(std::string_view text, u32 flags = 0) const {
    // Allows 64 bytes of key for each byte of text, and 8 more so that an empty text has room too:
    // three bytes of text get 200. If the key does not fit, value() throws
    // std::bad_optional_access; otherwise resize cuts the buffer to the key's length.
    std::string buffer(text.size() * 64 + 8, '\0');
    buffer.resize(write_key(text, reinterpret_cast<u8*>(buffer.data()), buffer.size(), flags).value());
    return buffer;
  }

  struct Outcome {
    i32 order;
    u64 a_consumed;
    u64 b_consumed;
  };

  /** Through the contexts, as for a caller who asks what was consumed. */
  Outcome compare(std::string_view a, std::string_view b, u32 flags = 0) const {
    Outcome outcome{};
    outcome.order = compare(a, b, flags, &outcome.a_consumed, &outcome.b_consumed);
    return outcome;
  }

  /** By the fastest road. */
  i32 order(std::string_view a, std::string_view b, u32 flags = 0) const {
    return compare(a, b, flags, nullptr, nullptr);
  }

  lxglo* area;
  lxhnd handle;
  const lxcsobj* charset;

 private:
  i32 compare(std::string_view a, std::string_view b, u32 flags, u64* a_consumed, u64* b_consumed) const {
    lxmcur first;
    lxmcur second;
    // Each cursor is opened over its text with this collation's handle, and what lxmcpen returns
    // is taken off the size to give the length to compare.
    const u64 a_length = a.size() - lxmcpen(a.data(), a.size(), &first, &handle, area);
    const u64 b_length = b.size() - lxmcpen(b.data(), b.size(), &second, &handle, area);
    return lxoCmpStrUCA(&first, a_length, &second, b_length, flags, a_consumed, b_consumed, id(), area);
  }
};

}  // namespace vornik::test
