// SPDX-License-Identifier: Apache-2.0
// License families and their version order, for "or later": GPL-2.0 and
// GPL-3.0 are two versions of one family, LPPL-1.3a comes before LPPL-1.3c.
// Most of it is read off the identifiers: the first dash-separated part that
// looks like a dotted version is the version, the rest names the family
// (GFDL-1.3-invariants is family GFDL-#-invariants, version 1.3). A few
// identifiers do not say it; a table in families.cpp does.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <span>
#include <string_view>

namespace spdxkit::policy {

// Dotted numbers and an optional lower-case letter: "1.3c", "2.0.1".
struct Version {
  // Only the first `count` parts are read, so the rest need no zeroing: items
  // are made per leaf on the policy checks' hot path.
  Version() noexcept {}  // NOLINT: parts stay unset on purpose
  std::array<std::uint32_t, 6> parts;
  std::uint8_t count = 0;
  char letter = 0;  // 0 when there is none, which comes before any letter

  // Missing parts count as 0, so 2 and 2.0 are the same version.
  friend std::strong_ordering operator<=>(const Version& a, const Version& b) noexcept;
  friend bool operator==(const Version& a, const Version& b) noexcept { return (a <=> b) == 0; }
};

// The family is written as the identifier around its version: a prefix and a
// suffix. An identifier without a version is a family of its own, with the
// empty version.
struct Family {
  std::string_view prefix;
  std::string_view suffix;
  Version version;
  bool versioned = false;
  bool sameFamily(const Family& other) const noexcept {
    return prefix == other.prefix && suffix == other.suffix && versioned == other.versioned;
  }
};

// `base` is a canonical identifier without "-only" or "-or-later". The views
// point into `base` or into static data.
Family familyOf(std::string_view base) noexcept;

// Parses "1.3c" and the like; false when the text is no version.
bool parseVersion(std::string_view text, Version& version) noexcept;

// The identifiers whose family the table gives, with the version it gives.
struct KnownFamily {
  std::string_view id;
  std::string_view family;
  std::string_view version;
};
std::span<const KnownFamily> knownFamilies() noexcept;

// The versions the SPDX License List holds of a family, ascending; empty
// for a family without versions.
std::span<const Version> listedVersions(const Family& family);

}  // namespace spdxkit::policy
