// SPDX-License-Identifier: Apache-2.0
// The list's records: lookup in any case, iteration, and the deprecation data
// checked against the identifiers it names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <spdxkit/metadata.h>
#include <spdxkit/version.h>

namespace spdxkit {
namespace {

// The tables' release and the header's constant are generated together; a
// list update that regenerates one and not the other fails here.
TEST(Metadata, ListVersionIsTheVersionHeaders) { EXPECT_EQ(LicenseListVersion(), kLicenseListVersion); }

TEST(Metadata, FindsLicensesInAnyCase) {
  struct Case {
    std::string_view query;
    std::string_view id;
    std::string_view name;
    bool osi;
    std::string_view since;
    std::string_view replacement;
  };
  const Case cases[] = {
      {"MIT", "MIT", "MIT License", true, "", ""},
      {"apache-2.0", "Apache-2.0", "Apache License 2.0", true, "", ""},
      {"GPL-2.0-ONLY", "GPL-2.0-only", "GNU General Public License v2.0 only", true, "", ""},
      {"gpl-2.0", "GPL-2.0", "GNU General Public License v2.0 only", true, "3.0", "GPL-2.0-only"},
      {"gpl-2.0+", "GPL-2.0+", "GNU General Public License v2.0 or later", true, "2.0rc2", "GPL-2.0-or-later"},
      {"wxwindows", "wxWindows", "wxWindows Library License", true, "2.0rc2",
       "GPL-2.0-or-later WITH WxWindows-exception-3.1"},
      {"Net-SNMP", "Net-SNMP", "Net-SNMP License", false, "3.25.0", ""},  // no single replacement
      {"3d-slicer-1.0", "3D-Slicer-1.0", "3D Slicer License v1.0", false, "", ""},
      // clang-format would break apart the literals split after an escape.
      // clang-format off
      {"\xE2\x84\xAA" "azlib", "Kazlib", "Kazlib License", false, "", ""},  // the Kelvin sign folds to k
      // clang-format on
  };
  for (const Case& c : cases) {
    const LicenseInfo* info = FindLicense(c.query);
    ASSERT_NE(info, nullptr) << c.query;
    EXPECT_EQ(info->ID, c.id);
    EXPECT_EQ(info->Name, c.name) << c.id;
    EXPECT_EQ(info->OSIApproved, c.osi) << c.id;
    EXPECT_EQ(info->DeprecatedSince, c.since) << c.id;
    EXPECT_EQ(info->Deprecated(), !c.since.empty()) << c.id;
    EXPECT_EQ(info->Replacement, c.replacement) << c.id;
  }
}

TEST(Metadata, FindsExceptionsApartFromLicenses) {
  const ExceptionInfo* classpath = FindException("classpath-exception-2.0");
  ASSERT_NE(classpath, nullptr);
  EXPECT_EQ(classpath->ID, "Classpath-exception-2.0");
  EXPECT_EQ(classpath->Name, "Classpath exception 2.0");
  EXPECT_FALSE(classpath->Deprecated());

  const ExceptionInfo* nokia = FindException("NOKIA-QT-EXCEPTION-1.1");
  ASSERT_NE(nokia, nullptr);
  EXPECT_EQ(nokia->DeprecatedSince, "3.1");
  EXPECT_EQ(nokia->Replacement, "Qt-LGPL-exception-1.1");

  for (const std::string_view unknown : {"", " MIT", "MIT ", "FAKEYLICENSE", "NONE", "NOASSERTION",
                                         "Classpath-exception-2.0", "LicenseRef-MIT", "\xFF"}) {
    EXPECT_EQ(FindLicense(unknown), nullptr) << unknown;
  }
  EXPECT_EQ(FindException("MIT"), nullptr);
  EXPECT_EQ(FindException(""), nullptr);
}

// Every record is found by its own identifier, upper- and lower-cased, which
// also proves the order the binary search relies on.
TEST(Metadata, EveryRecordIsFoundByItsIdentifier) {
  const auto fold = [](std::string_view id, bool upper) {
    std::string s(id);
    for (char& c : s)
      c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                  : std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  for (const LicenseInfo& l : AllLicenses()) {
    EXPECT_EQ(FindLicense(l.ID), &l) << l.ID;
    EXPECT_EQ(FindLicense(fold(l.ID, true)), &l) << l.ID;
    EXPECT_EQ(FindLicense(fold(l.ID, false)), &l) << l.ID;
    EXPECT_FALSE(l.Name.empty()) << l.ID;
  }
  for (const ExceptionInfo& e : AllExceptions()) {
    EXPECT_EQ(FindException(fold(e.ID, true)), &e) << e.ID;
    EXPECT_FALSE(e.Name.empty()) << e.ID;
  }
}

// A replacement is today's spelling: one listed, current license, with a
// current exception at most; only deprecated records have one.
TEST(Metadata, ReplacementsAreCurrentSingleLicenses) {
  std::size_t deprecated = 0;
  for (const LicenseInfo& l : AllLicenses()) {
    if (!l.Deprecated()) {
      EXPECT_TRUE(l.Replacement.empty()) << l.ID;
      continue;
    }
    ++deprecated;
    if (l.Replacement.empty()) continue;
    const auto tree = ParseStrict(l.Replacement);
    ASSERT_TRUE(tree) << l.ID;
    const auto* license = tree->As<License>();
    ASSERT_NE(license, nullptr) << l.Replacement;
    EXPECT_EQ(tree->String(), l.Replacement);
    EXPECT_FALSE(license->Plus) << l.Replacement;
    ASSERT_NE(FindLicense(license->ID), nullptr);
    EXPECT_FALSE(FindLicense(license->ID)->Deprecated()) << l.Replacement;
    if (!license->Exception.empty()) {
      EXPECT_FALSE(FindException(license->Exception)->Deprecated()) << l.Replacement;
    }
  }
  EXPECT_GT(deprecated, 0u);
  for (const ExceptionInfo& e : AllExceptions()) {
    if (e.Replacement.empty()) continue;
    ASSERT_TRUE(e.Deprecated()) << e.ID;
    const ExceptionInfo* replacement = FindException(e.Replacement);
    ASSERT_NE(replacement, nullptr) << e.Replacement;
    EXPECT_EQ(replacement->ID, e.Replacement);
    EXPECT_FALSE(replacement->Deprecated());
  }
}

}  // namespace
}  // namespace spdxkit
