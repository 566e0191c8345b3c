// SPDX-License-Identifier: Apache-2.0
// Satisfies: an expression against an allowed list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <spdxkit/policy.h>

namespace spdxkit {
namespace {

// The flag comes last with a default, so only the rows that ignore exceptions have to write it.
struct Case {
  std::string_view expression;
  std::vector<std::string_view> allowed;
  bool expected;
  bool ignoreExceptions = false;
};

TEST(Satisfies, MatchesAsDocumented) {
  // The check has a direction. An or-later in the expression may be met by any allowed later
  // version, but an allowed GPL-2.0-or-later does not admit GPL-2.0-only. Ignoring exceptions
  // likewise only helps an allowed entry that names none: one naming GCC-exception-2.0 still does
  // not match Classpath-exception-2.0.
  const Case cases[] = {
      // Some choice, all of it.
      {"MIT OR GPL-2.0-only", {"MIT"}, true},
      {"MIT AND GPL-2.0-only", {"MIT"}, false},
      {"(MIT AND Zlib) OR Apache-2.0", {"Zlib", "MIT"}, true},
      {"MIT AND (Zlib OR Apache-2.0)", {"Zlib"}, false},
      {"mit", {"MIT"}, true},
      // Same identifier; the deprecated spellings are today's.
      {"GPL-2.0-only", {"GPL-3.0-only"}, false},
      {"GPL-2.0-only", {"GPL-2.0-or-later"}, false},
      {"GPL-2.0", {"GPL-2.0-only"}, true},
      {"GPL-2.0-only", {"GPL-2.0"}, true},
      {"GPL-2.0-with-classpath-exception", {"GPL-2.0-only WITH Classpath-exception-2.0"}, true},
      // Or later: the same family at the same or a later version.
      {"GPL-2.0-or-later", {"GPL-3.0-only"}, true},
      {"GPL-2.0+", {"GPL-3.0-or-later"}, true},
      {"GPL-2.0-or-later", {"GPL-2.0-only"}, true},
      {"GPL-3.0-or-later", {"GPL-2.0-only"}, false},
      {"LGPL-2.0-or-later", {"LGPL-2.1-only"}, true},
      {"Apache-1.1+", {"Apache-2.0"}, true},
      {"LPPL-1.3a+", {"LPPL-1.3c"}, true},
      {"LPPL-1.3c+", {"LPPL-1.3a"}, false},
      {"GFDL-1.1-or-later", {"GFDL-1.3-only"}, true},
      {"GFDL-1.1-or-later", {"GFDL-1.3-invariants-only"}, false},
      {"SISSL+", {"SISSL-1.2"}, true},
      {"BSD-2-Clause+", {"BSD-3-Clause"}, false},
      {"MIT+", {"MIT"}, true},
      // Exceptions.
      {"GPL-2.0-only WITH Classpath-exception-2.0", {"GPL-2.0-only"}, false},
      {"GPL-2.0-only WITH Classpath-exception-2.0", {"GPL-2.0-only"}, true, true},
      {"GPL-2.0-only WITH Classpath-exception-2.0", {"GPL-2.0-only WITH Classpath-exception-2.0"}, true},
      {"GPL-2.0-only WITH Classpath-exception-2.0", {"GPL-2.0-only WITH GCC-exception-2.0"}, false, true},
      {"GPL-2.0-or-later WITH Classpath-exception-2.0", {"GPL-3.0-only WITH Classpath-exception-2.0"}, true},
      {"GPL-2.0-only", {"GPL-2.0-only WITH Classpath-exception-2.0"}, false},
      // References and special values only by name.
      {"LicenseRef-ours", {"LicenseRef-ours"}, true},
      {"LicenseRef-ours", {"DocumentRef-spdx:LicenseRef-ours"}, false},
      {"DocumentRef-spdx:LicenseRef-ours", {"DocumentRef-spdx:LicenseRef-ours"}, true},
      {"NONE", {"NONE"}, true},
      {"NOASSERTION", {"NONE"}, false},
      {"NONE OR MIT", {"MIT"}, true},
      {"MIT", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expression));
    // The last row passes an empty list, which must build a valid set that allows nothing rather
    // than an error.
    const auto allowed = LicenseSet::Of(std::span<const std::string_view>(c.allowed), {c.ignoreExceptions});
    ASSERT_TRUE(allowed) << allowed.error().Message();
    const auto result = Satisfies(c.expression, *allowed);
    ASSERT_TRUE(result) << result.error().Message();
    // The answer has to be dereferenced: the result itself tests true whenever it holds a value,
    // even when that value is false.
    EXPECT_EQ(*result, c.expected);
  }
}

TEST(Satisfies, ReportsBadEntriesAndExpressions) {
  // An entry must be one license. The message quotes the whole entry, so the caller can find it in
  // a longer list.
  const auto combined = LicenseSet::Of({"MIT", "MIT OR Apache-2.0"});
  ASSERT_FALSE(combined);
  EXPECT_TRUE(combined.error().Is(ErrUnexpectedToken));
  EXPECT_EQ(combined.error().Message(), "unexpected token: not a single license: MIT OR Apache-2.0");
  const auto unknown = LicenseSet::Of({"FAKEYLICENSE"});
  ASSERT_FALSE(unknown);
  EXPECT_TRUE(unknown.error().Is(ErrInvalidLicenseID));

  // Entries come back in canonical spelling. For a reference only the "LicenseRef-" part is
  // recased, and the name after it keeps the case it was given.
  const auto allowed = LicenseSet::Of({"gpl-2.0-only", "licenseref-X"});
  ASSERT_TRUE(allowed);
  const std::vector<std::string> entries(allowed->Entries().begin(), allowed->Entries().end());
  EXPECT_EQ(entries, (std::vector<std::string>{"GPL-2.0-only", "LicenseRef-X"}));
  // A malformed expression is an error, distinct from a plain false for a license that is not
  // allowed.
  const auto broken = Satisfies("MIT OR", *allowed);
  ASSERT_FALSE(broken);
  EXPECT_TRUE(broken.error().Is(ErrMissingOperand));
}

TEST(Satisfies, DeepTreesWalkWithoutRecursion) {
  std::string text;
  constexpr int kDepth = 200'000;
  // Each round opens one parenthesis, so two rounds give "Zlib AND (ISC OR Zlib AND (ISC OR
  // MIT))". A walk that took a stack frame per level could run out of stack at this depth.
  for (int i = 0; i < kDepth; ++i) text += "Zlib AND (ISC OR ";
  text += "MIT";
  text += std::string(kDepth, ')');
  const auto allowed = LicenseSet::Of({"Zlib", "MIT"});
  ASSERT_TRUE(allowed);
  // ISC is not allowed, so each level depends on the one inside it and the answer has to travel up
  // from the innermost MIT. Without MIT in the set, the same path carries false to the top.
  EXPECT_EQ(Satisfies(text, *allowed), true);
  const auto noMit = LicenseSet::Of({"Zlib"});
  EXPECT_EQ(Satisfies(text, *noMit), false);
}

}  // namespace
}  // namespace spdxkit
