// The paged tables of the table-driven sorts: pages of 256 entries, found through a directory by their high byte.

#include "tools/nlsdata/sort_pages.h"

#include <algorithm>
#include <optional>
#include <set>

namespace vornik::nlsdata {
namespace {

using nls::SortTable;

/** The longest end of `a` that `b` begins with, short of either whole. */
size_t overlap(const std::vector<u8>& a, const std::vector<u8>& b) {
  // The prefix function of b, a sentinel, then a.
  std::vector<int> text(b.begin(), b.end());
  text.push_back(-1);
  text.insert(text.end(), a.begin(), a.end());
  std::vector<size_t> border(text.size(), 0);
  for (size_t at = 1; at < text.size(); ++at) {
    size_t length = border[at - 1];
    while (length != 0 && text[at] != text[length]) length = border[length - 1];
    border[at] = length + (text[at] == text[length] ? 1 : 0);
  }
  return std::min({border.back(), a.size() - 1, b.size() - 1});
}

/**
 * One run of bytes that holds every page: a page that another holds is left out, and the two pieces that overlap the
 * most are joined first, until one piece is left.
 */
std::vector<u8> page_run(std::set<std::vector<u8>> distinct) {
  std::vector<std::vector<u8>> pieces;
  for (const std::vector<u8>& page : distinct) {
    const bool held = std::ranges::any_of(distinct, [&](const std::vector<u8>& other) {
      return other != page && !std::ranges::search(other, page).empty();
    });
    if (!held) pieces.push_back(page);
  }
  const size_t count = pieces.size();
  std::vector<std::vector<size_t>> overlaps(count, std::vector<size_t>(count, 0));
  for (size_t a = 0; a < count; ++a) {
    for (size_t b = 0; b < count; ++b) overlaps[a][b] = a == b ? 0 : overlap(pieces[a], pieces[b]);
  }
  std::vector<bool> alive(count, true);
  for (size_t left = count; left > 1; --left) {
    size_t first = 0;
    size_t second = 0;
    std::optional<size_t> most;
    for (size_t a = 0; a < count; ++a) {
      for (size_t b = 0; b < count; ++b) {
        if (a == b || !alive[a] || !alive[b] || (most && overlaps[a][b] <= *most)) continue;
        most = overlaps[a][b];
        first = a;
        second = b;
      }
    }
    // The joined piece ends as the second did and begins as the first did.
    pieces[first].insert(pieces[first].end(), pieces[second].begin() + narrow<std::ptrdiff_t>(*most),
                         pieces[second].end());
    overlaps[first] = overlaps[second];
    overlaps[first][first] = 0;
    alive[second] = false;
  }
  std::vector<u8> run;
  for (size_t at = 0; at < count; ++at) {
    if (alive[at]) run.insert(run.end(), pieces[at].begin(), pieces[at].end());
  }
  return run;
}

}  // namespace

void set_weights(SortBuilder& builder, SortTable table, const std::map<char16_t, u8>& weights) {
  std::map<u8, std::vector<u8>> pages;
  for (const u8 high_byte : high_bytes_of(weights)) {
    std::vector<u8>& page = pages[high_byte];
    for (int low_byte = 0; low_byte <= 0xFF; ++low_byte) {
      const auto found = weights.find(static_cast<char16_t>(high_byte << 8 | low_byte));
      page.push_back(found != weights.end() ? found->second : 0);
    }
  }
  const auto is_uniform = [](const std::vector<u8>& page) {
    return std::ranges::count(page, page[0]) == std::ssize(page);
  };
  std::set<std::vector<u8>> distinct;
  for (const auto& [high_byte, page] : pages) {
    if (!is_uniform(page)) distinct.insert(page);
  }
  const std::vector<u8> run = page_run(distinct);
  const size_t directory_size = pages.size() * sizeof(nls::SortPage);
  Bytes bytes;
  for (const auto& [high_byte, page] : pages) {
    const bool uniform = is_uniform(page);
    const size_t offset = uniform ? page[0] : directory_size + (std::ranges::search(run, page).begin() - run.begin());
    bytes.append(nls::SortPage{high_byte, uniform, narrow<u16>(offset)});
  }
  bytes.append_all(run);
  builder.set_counted(table, bytes, pages.size());
}

// Each page keeps its room, since the loader turns the pages round in a file of the other byte order.
void set_base_letters(SortBuilder& builder, const std::map<char16_t, u16>& base_letters) {
  const std::vector<u8> high_bytes = high_bytes_of(base_letters);
  Bytes bytes;
  bytes.append_zeros(high_bytes.size() * sizeof(nls::SortPage));
  for (size_t page = 0; page < high_bytes.size(); ++page) {
    std::vector<u16> letters;
    for (int low_byte = 0; low_byte <= 0xFF; ++low_byte) {
      const auto character = static_cast<char16_t>(high_bytes[page] << 8 | low_byte);
      const auto found = base_letters.find(character);
      letters.push_back(found != base_letters.end() ? found->second : character);
    }
    bytes.store(page * sizeof(nls::SortPage),
                nls::SortPage{high_bytes[page], 0, narrow<u16>(bytes.append_all(letters))});
  }
  bytes.append_zeros(high_bytes.size() * nls::kBaseLetterPageRoom - bytes.size());
  builder.set_counted(SortTable::BaseLetters, bytes, high_bytes.size());
}

}  // namespace vornik::nlsdata
