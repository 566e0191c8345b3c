// SPDX-License-Identifier: Apache-2.0
// UpgradeDeprecated: each deprecated identifier becomes today's expression,
// "+" follows the list's convention, and the tree's shape is kept.
#include <gtest/gtest.h>

#include <string>

#include <spdxkit/metadata.h>

namespace spdxkit {
namespace {

TEST(UpgradeDeprecated, RewritesEachDeprecatedIdentifier) {
  struct Case {
    std::string_view input;
    std::string_view upgraded;
  };
  const Case cases[] = {
      {"MIT", "MIT"},
      {"GPL-2.0", "GPL-2.0-only"},
      {"gpl-2.0+", "GPL-2.0-or-later"},  // the identifier that carries its "+"
      {"GPL-2.0 +", "GPL-2.0-or-later"},
      {"LGPL-2.1+ WITH Classpath-exception-2.0", "LGPL-2.1-or-later WITH Classpath-exception-2.0"},
      {"AGPL-3.0+", "AGPL-3.0-or-later"},
      {"GFDL-1.3", "GFDL-1.3-only"},
      {"GPL-2.0-with-GCC-exception", "GPL-2.0-only WITH GCC-exception-2.0"},
      {"GPL-2.0-with-classpath-exception+", "GPL-2.0-or-later WITH Classpath-exception-2.0"},
      {"eCos-2.0+", "GPL-2.0-or-later WITH eCos-exception-2.0"},  // already "or later"
      {"StandardML-NJ+", "SMLNJ+"},                               // not GNU: the "+" stays
      {"Nunit", "zlib-acknowledgement"},
      {"Net-SNMP", "Net-SNMP"},  // no replacement named
      {"MIT WITH Nokia-Qt-exception-1.1", "MIT WITH Qt-LGPL-exception-1.1"},
      // Two exceptions cannot stand on one license: the identifier stays.
      {"GPL-2.0-with-GCC-exception WITH Classpath-exception-2.0",
       "GPL-2.0-with-GCC-exception WITH Classpath-exception-2.0"},
      {"GPL-3.0-only+", "GPL-3.0-only+"},  // current identifiers are left alone
      {"(GPL-2.0 OR bzip2-1.0.5) AND (wxWindows OR LicenseRef-GPL-2.0) AND NONE",
       "(GPL-2.0-only OR bzip2-1.0.6) AND ((GPL-2.0-or-later WITH WxWindows-exception-3.1) OR LicenseRef-GPL-2.0) "
       "AND NONE"},
  };
  for (const Case& c : cases) {
    const auto upgraded = UpgradeDeprecated(c.input);
    ASSERT_TRUE(upgraded) << c.input << ": " << upgraded.error().Message();
    EXPECT_EQ(upgraded->String(), c.upgraded) << c.input;
    ASSERT_TRUE(ParseStrict(c.upgraded)) << c.upgraded;
  }
}

TEST(UpgradeDeprecated, TreesBuiltByHandAndParseErrors) {
  // A "+" flag on the bare identifier and the identifier spelled with "+" are one license.
  const auto flagged = UpgradeDeprecated(Expression(License{"GPL-3.0", true}));
  ASSERT_TRUE(flagged);
  EXPECT_EQ(*flagged, Expression(License{"GPL-3.0-or-later"}));

  const auto failed = UpgradeDeprecated(std::string_view("MIT OR"));
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().Is(ErrMissingOperand)) << failed.error().Message();
}

TEST(UpgradeDeprecated, DeepChainsDoNotTouchTheCallStack) {
  std::string text = "GPL-2.0";
  for (int i = 0; i < 200'000; ++i) text += " AND GPL-2.0";
  const auto upgraded = UpgradeDeprecated(std::string_view(text));
  ASSERT_TRUE(upgraded);
  const auto licenses = upgraded->Licenses();
  ASSERT_EQ(licenses.size(), 200'001u);
  EXPECT_EQ(licenses.front(), "GPL-2.0-only");
  EXPECT_EQ(licenses.back(), "GPL-2.0-only");
}

}  // namespace
}  // namespace spdxkit
