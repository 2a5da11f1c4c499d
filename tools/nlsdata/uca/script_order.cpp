#include "tools/nlsdata/uca/script_order.h"

#include <unicode/ucol.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <map>
#include <vector>

#include "nls/collation/uca/elements.h"
#include "tools/nlsdata/bytes.h"

namespace vornik::nlsdata {
namespace {

constexpr u32 kLeadPrimary = nls::uca::kFirstLeadPrimary;
constexpr u32 kImplicitEnd = 0xFC00;  // the primaries that head a pair of two, with the lead of listed ideographs

/** The scripts that the locale's collation puts first, as ICU's reorder codes. */
std::vector<i32> reorder_codes(const char* locale) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::LocalUCollatorPointer collator{ucol_open(locale, &status)};
  require(U_SUCCESS(status), std::string{"no collator for "} + locale);
  std::vector<i32> codes(32);
  codes.resize(ucol_getReorderCodes(collator.getAlias(), codes.data(), static_cast<i32>(codes.size()), &status));
  require(U_SUCCESS(status), std::string{"no script order for "} + locale);
  return codes;
}

/** The group of a character's script: the one of `codes` that collates as it does, else the script; -1 for none. */
i32 group_of(char32_t code, const std::vector<i32>& codes) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(static_cast<UChar32>(code), &status);
  if (script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN) return -1;
  i32 equivalents[8];
  const i32 count = ucol_getEquivalentReorderCodes(script, equivalents, 8, &status);
  for (const i32 equivalent : std::span{equivalents, U_SUCCESS(status) ? static_cast<size_t>(count) : 0}) {
    if (std::ranges::find(codes, equivalent) != codes.end()) return equivalent;
  }
  return script;
}

/** A stand-in for the lead of listed ideographs while Han moves, until the primaries are numbered anew. */
constexpr u32 kMovingLead = 0xFFFFFFFF;

/** Calls `visit` with every primary that stands for itself: not the second half of a pair. */
template <class Visit>
void for_each_primary(CollationTable& table, Visit visit) {
  const auto walk = [&](Elements& elements) {
    for (size_t i = 0; i < elements.size(); ++i) {
      const u32 primary = elements[i].primary;
      visit(elements[i].primary);
      if ((primary >= kLeadPrimary && primary < kImplicitEnd) || primary == kMovingLead) ++i;
    }
  };
  for (auto& [text, elements] : table.entries) walk(elements);
  for (auto& [code, contexts] : table.after_letter) {
    for (auto& [letter, elements] : contexts) walk(elements);
  }
}

/**
 * The group of each primary from the first letter's on, the ones between taking the group before them. Below it lie the
 * spaces, punctuation, symbols and digits, which keep their places.
 */
std::map<u32, i32> groups_of_primaries(const CollationTable& table, const std::vector<i32>& codes) {
  const u32 first_letter = table.weigh(U"a").at(0).primary;
  std::map<u32, std::map<i32, u32>> votes;
  for (const auto& [text, elements] : table.entries) {
    if (text.size() != 1 || elements.empty() || elements[0].primary < first_letter ||
        elements[0].primary >= kLeadPrimary) {
      continue;
    }
    const i32 group = group_of(text[0], codes);
    if (group < 0) continue;
    ++votes[elements[0].primary][group];
  }
  std::map<u32, i32> groups;
  for (const auto& [primary, counts] : votes) {
    groups[primary] = std::ranges::max_element(counts, {}, [](const auto& count) { return count.second; })->first;
  }
  require(!groups.empty(), "a table without letters");
  return groups;
}

}  // namespace

void order_scripts(CollationTable& table, const char* locale) {
  const std::vector<i32> codes = reorder_codes(locale);
  if (codes.empty()) return;
  const std::map<u32, i32> groups = groups_of_primaries(table, codes);
  const u32 first_letter = groups.begin()->first;

  // Listed ideographs are a lead and a rank. The lead moves with Han; a rank then has to stay clear of the variable
  // primaries, which only the lead of a pair keeps it from being counted among.
  const bool han_moves = std::ranges::find(codes, USCRIPT_HAN) != codes.end();
  const u32 han_lead = kMovingLead;
  if (han_moves) {
    const auto move_han = [&](Elements& elements) {
      for (size_t i = 0; i + 1 < elements.size(); ++i) {
        if (elements[i].primary != kLeadPrimary) continue;
        elements[i].primary = han_lead;
        elements[++i].primary += table.variable_end;
        require(elements[i].primary < kLeadPrimary, "too many ideographs to move");
      }
    };
    for (auto& [text, elements] : table.entries) move_han(elements);
  }

  // Every primary of a letter, by the group's place in the new order, then by its own.
  const auto rank_of = [&](i32 group) {
    const auto listed = std::ranges::find(codes, group);
    return listed != codes.end() ? listed - codes.begin() : static_cast<std::ptrdiff_t>(codes.size());
  };
  std::vector<std::pair<std::pair<std::ptrdiff_t, u32>, u32>> order;
  std::map<u32, u32> renumbered;
  for_each_primary(table, [&](u32 primary) {
    if (primary < first_letter || (primary >= kLeadPrimary && primary != han_lead)) return;
    if (!renumbered.emplace(primary, 0).second) return;
    const i32 group = primary == han_lead ? USCRIPT_HAN : std::prev(groups.upper_bound(primary))->second;
    // Han's own letters (iteration marks and the like) go before the listed ideographs.
    order.push_back({{rank_of(group), primary == han_lead ? kLeadPrimary : primary}, primary});
  });
  std::ranges::sort(order);
  u32 next = first_letter;
  for (const auto& [place, primary] : order) renumbered[primary] = next++;
  require(next <= kLeadPrimary, "the scripts do not fit below the implicit weights");
  for_each_primary(table, [&](u32& primary) {
    if (const auto found = renumbered.find(primary); found != renumbered.end()) primary = found->second;
  });
}

}  // namespace vornik::nlsdata
