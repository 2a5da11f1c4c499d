// Names of the boot directory against a scan of its entries, written here as the reference.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/nls.h"

namespace vornik::test {
namespace {

using namespace std::string_literals;

constexpr u16 kFallback = 0xBEEF;
constexpr u16 kNoLanguage = 0xFFFF;  // lies outside the directory, so no territory variant is chosen

const lxboot& boot_of(Nls& nls) { return *static_cast<const lxboot*>(nls->table[0]); }

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

/** The first entry of the type whose name is the given one, letter case aside. */
std::optional<u16> scan(const lxboot& boot, u32 type, std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (u32 index = boot.first(type); index < boot.end(type); ++index)
    if (same_name(boot.entry(index).name(), name)) return static_cast<u16>(index);
  return std::nullopt;
}

/** What the lookup of the type answers for a name: the index, and whether it was found. */
std::pair<u16, u32> look_up(Nls& nls, u32 type, const std::string& name) {
  u32 not_found = 2;
  u32 parameters = 0;
  const lxobjtab* table = nls->table;
  u16 index = 0;
  switch (type) {
    case LX_OBJECT_LANGUAGE: index = lxplget(name.data(), name.size(), table, &not_found); break;
    case LX_OBJECT_TERRITORY:
      index = lxptget(name.data(), name.size(), table, kFallback, kNoLanguage, &not_found);
      break;
    case LX_OBJECT_CHARSET: index = lxpcget(name.data(), name.size(), table, kFallback, &not_found); break;
    default: index = lxpsget(name.data(), name.size(), table, kFallback, &parameters, &not_found); break;
  }
  return {index, not_found};
}

/** Sorts take options off their names, and one set name stands for none; the scan knows nothing of either. */
bool is_plain(u32 type, std::string_view name) {
  const auto ends_with = [&](std::string_view suffix) {
    return name.size() >= suffix.size() && same_name(name.substr(name.size() - suffix.size()), suffix);
  };
  if (type == LX_OBJECT_CHARSET) return name.size() < 7 || !same_name(name.substr(0, 7), "us8noop");
  if (type != LX_OBJECT_SORT) return true;
  const bool uca = name.size() >= 9 && same_name(name.substr(0, 3), "UCA");
  return !uca && !ends_with("_CI") && !ends_with("_AI") && !same_name(name, "BINARY");
}

/** Each shipped name as it stands and in other letter cases, names near them, and names made of random bytes. */
std::vector<std::string> candidates(const lxboot& boot, std::mt19937& random) {
  std::vector<std::string> names = {"", "x", "AMERICAN ", " AMERICAN", "AMERICAN\0"s, "\xC4MERICAN"};
  for (const lxbootent& entry : boot.entries()) {
    std::string name{entry.name()};
    if (name.empty()) continue;
    names.push_back(name);
    for (char& c : name) c = static_cast<char>(random() % 2 == 0 ? std::toupper(c) : std::tolower(c));
    names.push_back(name);
    names.push_back(name.substr(0, name.size() - 1));
    names.push_back(name + "A");
    names.push_back(name.substr(1));
    name.back() = static_cast<char>(name.back() ^ 0x80);
    names.push_back(name);
  }
  for (int i = 0; i < 2000; ++i) {
    std::string name(random() % 12, '\0');
    for (char& c : name) c = static_cast<char>("ANEIRSTUW_8\xC9"[random() % 12]);
    names.push_back(name);
  }
  return names;
}

TEST(NameLookup, FindsWhatAScanInIndexOrderFinds) {
  Nls nls;
  const lxboot& boot = boot_of(nls);
  std::mt19937 random{22};
  const std::vector<std::string> names = candidates(boot, random);
  ASSERT_TRUE(std::ranges::any_of(boot.entries(), [](const lxbootent& entry) { return entry.variant_position() > 0; }))
      << "no name has two entries, so the first one's precedence goes untested";
  for (u32 type = LX_OBJECT_LANGUAGE; type <= LX_OBJECT_SORT; ++type) {
    const u16 fallback = type == LX_OBJECT_LANGUAGE ? 1 : kFallback;
    for (const std::string& name : names) {
      if (!is_plain(type, name)) continue;
      const std::optional<u16> expected = scan(boot, type, name);
      const std::pair<u16, u32> answer{expected.value_or(fallback), expected ? 0 : 1};
      // Twice: the first call of a process may build what the second one reads.
      EXPECT_EQ(look_up(nls, type, name), answer) << type << " \"" << name << '"';
      EXPECT_EQ(look_up(nls, type, name), answer) << type << " \"" << name << '"';
    }
  }
}

}  // namespace
}  // namespace vornik::test
