// SPDX-License-Identifier: Apache-2.0
// Violations: the denied licenses an expression cannot do without.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <spdxkit/policy.h>

namespace spdxkit {
namespace {

TEST(Violations, RequiredDeniedItems) {
  struct Case {
    std::string_view expression;
    std::vector<std::string_view> denied;
    bool unavoidable;
    std::vector<std::string> required;
    bool ignoreExceptions = false;
  };
  const Case cases[] = {
      {"MIT OR GPL-3.0-only", {"GPL-3.0-only"}, false, {}},
      {"GPL-3.0-only AND (MIT OR Zlib)", {"GPL-2.0-only", "GPL-3.0-only"}, true, {"GPL-3.0-only"}},
      // Either GPL will do, so neither one is required.
      {"MIT AND (GPL-2.0-only OR GPL-3.0-only)", {"GPL-2.0-only", "GPL-3.0-only"}, true, {}},
      {"(GPL-3.0-only OR (MIT AND GPL-3.0-only)) AND LicenseRef-x",
       {"GPL-3.0-only", "LicenseRef-x"},
       true,
       {"GPL-3.0-only", "LicenseRef-x"}},
      // Or later is denied only when every version from its own on is.
      {"GPL-2.0-or-later", {"GPL-3.0-only"}, false, {}},
      {"GPL-2.0+", {"GPL-2.0-only", "GPL-3.0-or-later"}, true, {"GPL-2.0+"}},
      {"GPL-2.0-only", {"GPL-2.0-or-later"}, false, {}},
      // An exception makes another license, unless exceptions are ignored.
      {"GPL-2.0-only WITH Classpath-exception-2.0", {"GPL-2.0-only"}, false, {}},
      {"GPL-2.0-only WITH Classpath-exception-2.0",
       {"GPL-2.0-only"},
       true,
       {"GPL-2.0-only WITH Classpath-exception-2.0"},
       true},
      {"NOASSERTION OR MIT", {"MIT"}, false, {}},
      {"NOASSERTION AND MIT", {"NOASSERTION"}, true, {"NOASSERTION"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expression));
    const auto denied = LicenseSet::Of(std::span<const std::string_view>(c.denied), {c.ignoreExceptions});
    ASSERT_TRUE(denied) << denied.error().Message();
    const auto use = Violations(c.expression, *denied);
    ASSERT_TRUE(use) << use.error().Message();
    EXPECT_EQ(use->Unavoidable, c.unavoidable);
    EXPECT_EQ(use->Required, c.required);
  }
}

TEST(Violations, LongChainsStayLinear) {
  // 200,000 AND-ed references: one chain, one sort.
  std::string text = "LicenseRef-0";
  for (int i = 1; i < 200'000; ++i) text += " AND LicenseRef-" + std::to_string(i % 1000);
  const auto denied = LicenseSet::Of({"LicenseRef-7", "LicenseRef-999"});
  ASSERT_TRUE(denied);
  const auto use = Violations(text, *denied);
  ASSERT_TRUE(use) << use.error().Message();
  EXPECT_TRUE(use->Unavoidable);
  EXPECT_EQ(use->Required, (std::vector<std::string>{"LicenseRef-7", "LicenseRef-999"}));
}

}  // namespace
}  // namespace spdxkit
