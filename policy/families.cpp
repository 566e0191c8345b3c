// SPDX-License-Identifier: Apache-2.0
#include "policy/families.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "spdxkit/metadata.h"
#include "unicode/ascii.h"

namespace spdxkit::policy {
namespace {

// Identifiers whose family or version the identifier itself does not show,
// with the list's full name that tells it.
// Laid out by hand, a column for each field.
// clang-format off
constexpr KnownFamily kKnownFamilies[] = {
    {"SISSL",            "SISSL",       "1.1"},         // Sun Industry Standards Source License v1.1
    {"SISSL-1.2",        "SISSL",       "1.2"},         // Sun Industry Standards Source License v1.2
    {"W3C-19980720",     "W3C",         "1998.07.20"},  // W3C Software Notice and License (1998-07-20)
    {"W3C",              "W3C",         "2002.12.31"},  // W3C Software Notice and License (2002-12-31)
    {"W3C-20150513",     "W3C",         "2015.05.13"},  // W3C Software Notice and Document License (2015-05-13)
    {"Unicode-DFS-2015", "Unicode-DFS", "2015"},        // Unicode License Agreement - Data Files and Software (2015)
    {"Unicode-DFS-2016", "Unicode-DFS", "2016"},        // Unicode License Agreement - Data Files and Software (2016)
};
// clang-format on

// A part counts as a version only with a dot in it: "BSD-3-Clause" names no
// third version of anything.
bool looksLikeVersion(std::string_view part) noexcept {
  Version ignored;
  return part.find('.') != std::string_view::npos && parseVersion(part, ignored);
}

constexpr std::string_view kOnly = "-only";
constexpr std::string_view kOrLater = "-or-later";

std::string_view baseOf(std::string_view id) noexcept {
  if (id.ends_with(kOnly)) return id.substr(0, id.size() - kOnly.size());
  if (id.ends_with(kOrLater)) return id.substr(0, id.size() - kOrLater.size());
  return id;
}

// Every current license's version, by family. Families key on their prefix
// and suffix, which view into the static list data.
using FamilyKey = std::pair<std::string_view, std::string_view>;

std::map<FamilyKey, std::vector<Version>> buildListedVersions() {
  std::map<FamilyKey, std::vector<Version>> versions;
  for (const LicenseInfo& license : AllLicenses()) {
    if (license.Deprecated()) continue;
    const Family family = familyOf(baseOf(license.ID));
    if (!family.versioned) continue;
    versions[{family.prefix, family.suffix}].push_back(family.version);
  }
  for (auto& [key, list] : versions) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  return versions;
}

}  // namespace

std::span<const KnownFamily> knownFamilies() noexcept { return kKnownFamilies; }

std::strong_ordering operator<=>(const Version& a, const Version& b) noexcept {
  const std::size_t parts = std::max(a.count, b.count);
  for (std::size_t i = 0; i < parts; ++i) {
    const std::uint32_t x = i < a.count ? a.parts[i] : 0;
    const std::uint32_t y = i < b.count ? b.parts[i] : 0;
    if (x != y) return x <=> y;
  }
  return a.letter <=> b.letter;
}

bool parseVersion(std::string_view text, Version& version) noexcept {
  version = Version{};
  std::size_t i = 0;
  while (true) {
    if (i >= text.size() || !unicode::isAsciiDigit(text[i]) || version.count == version.parts.size()) return false;
    std::uint64_t value = 0;
    while (i < text.size() && unicode::isAsciiDigit(text[i])) {
      value = value * 10 + static_cast<std::uint64_t>(text[i++] - '0');
      if (value > 0xFFFF'FFFFu) return false;
    }
    version.parts[version.count++] = static_cast<std::uint32_t>(value);
    if (i == text.size()) return true;
    if (text[i] == '.') {
      ++i;
      continue;
    }
    if (i + 1 == text.size() && unicode::isAsciiLower(text[i])) {
      version.letter = text[i];
      return true;
    }
    return false;
  }
}

Family familyOf(std::string_view base) noexcept {
  Family family;
  for (const KnownFamily& known : kKnownFamilies) {
    if (known.id == base) {
      family.prefix = known.family;
      family.versioned = parseVersion(known.version, family.version);
      return family;
    }
  }
  std::size_t begin = 0;
  while (begin <= base.size()) {
    const std::size_t dash = base.find('-', begin);
    const std::size_t end = dash == std::string_view::npos ? base.size() : dash;
    const std::string_view part = base.substr(begin, end - begin);
    if (begin > 0 && looksLikeVersion(part)) {
      parseVersion(part, family.version);
      family.prefix = base.substr(0, begin);
      family.suffix = base.substr(end);
      family.versioned = true;
      return family;
    }
    if (dash == std::string_view::npos) break;
    begin = dash + 1;
  }
  family.prefix = base;
  return family;
}

std::span<const Version> listedVersions(const Family& family) {
  static const auto versions = buildListedVersions();
  if (!family.versioned) return {};
  const auto found = versions.find({family.prefix, family.suffix});
  if (found == versions.end()) return {};
  return found->second;
}

}  // namespace spdxkit::policy
