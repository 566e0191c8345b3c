// SPDX-License-Identifier: Apache-2.0
// Families and versions as read off identifiers, and the table for the
// identifiers that do not show them.
#include <gtest/gtest.h>

#include <string>

#include <spdxkit/metadata.h>

#include "policy/families.h"

namespace spdxkit::policy {
namespace {

// A text that does not parse fails the test here but still returns a version, because the fatal
// ASSERT macros work only in void functions.
Version version(std::string_view text) {
  Version v;
  EXPECT_TRUE(parseVersion(text, v)) << text;
  return v;
}

TEST(Families, ReadOffTheIdentifier) {
  struct Case {
    std::string_view base, prefix, suffix, version;
  };
  // Most rows are prefix, version and suffix in written order: GFDL-1.3-invariants splits into
  // "GFDL-", 1.3 and "-invariants". SISSL writes no version and still has 1.1, and the date in
  // W3C-20150513 becomes the three parts 2015, 05 and 13.
  const Case cases[] = {
      {"GPL-2.0", "GPL-", "", "2.0"},
      {"GFDL-1.3-invariants", "GFDL-", "-invariants", "1.3"},
      {"CC-BY-SA-2.0-UK", "CC-BY-SA-", "-UK", "2.0"},
      {"LPPL-1.3c", "LPPL-", "", "1.3c"},
      {"OLDAP-2.0.1", "OLDAP-", "", "2.0.1"},
      {"SISSL", "SISSL", "", "1.1"},
      {"W3C-20150513", "W3C", "", "2015.05.13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base));
    const Family family = familyOf(c.base);
    EXPECT_TRUE(family.versioned);
    EXPECT_EQ(family.prefix, c.prefix);
    EXPECT_EQ(family.suffix, c.suffix);
    EXPECT_EQ(family.version, version(c.version));
  }
  // No dotted part, no version: BSD-3-Clause is no later BSD-2-Clause.
  for (std::string_view base : {"MIT", "BSD-3-Clause", "0BSD", "Unicode-3"}) {
    SCOPED_TRACE(std::string(base));
    const Family family = familyOf(base);
    EXPECT_FALSE(family.versioned);
    // Without a version the whole identifier is the prefix.
    EXPECT_EQ(family.prefix, base);
  }
}

TEST(Families, VersionOrder) {
  // Parts left out count as zero.
  EXPECT_EQ(version("2"), version("2.0"));
  EXPECT_LT(version("1.3"), version("1.3a"));
  EXPECT_LT(version("1.3a"), version("1.3c"));
  EXPECT_LT(version("0.5"), version("0.51"));
  // Parts compare from the left, so 0 against 1 in the second place decides before the extra ".1"
  // is looked at.
  EXPECT_LT(version("2.0.1"), version("2.1"));
  EXPECT_LT(version("1998.07.20"), version("2002.12.31"));
  Version ignored;
  // Refused are empty parts, an uppercase or doubled letter, a leading letter, seven parts, and a
  // number beyond 32 bits.
  for (std::string_view text : {"", "1.", ".1", "1..2", "1.3C", "1.3ab", "v1", "1.2.3.4.5.6.7", "99999999999"}) {
    EXPECT_FALSE(parseVersion(text, ignored)) << text;
  }
}

TEST(Families, ListedVersionsAscend) {
  const auto gpl = listedVersions(familyOf("GPL-2.0"));
  // Fatal, since the lines below index up to gpl[2].
  ASSERT_EQ(gpl.size(), 3u);
  EXPECT_EQ(gpl[0], version("1.0"));
  EXPECT_EQ(gpl[2], version("3.0"));
  EXPECT_EQ(listedVersions(familyOf("SISSL")).size(), 2u);
  EXPECT_TRUE(listedVersions(familyOf("MIT")).empty());
}

TEST(Families, TableNamesCurrentListedIdentifiers) {
  for (const KnownFamily& known : knownFamilies()) {
    SCOPED_TRACE(std::string(known.id));
    const LicenseInfo* info = FindLicense(known.id);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->ID, known.id);
    EXPECT_FALSE(info->Deprecated());
    Version v;
    EXPECT_TRUE(parseVersion(known.version, v));
  }
}

}  // namespace
}  // namespace spdxkit::policy
