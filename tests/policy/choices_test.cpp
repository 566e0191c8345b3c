// SPDX-License-Identifier: Apache-2.0
// Choices: the minimal ways to comply, in the expression's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <spdxkit/policy.h>

namespace spdxkit {
namespace {

using Choices_ = std::vector<Choice>;

TEST(Choices, DeduplicatedAndMinimal) {
  struct Case {
    std::string_view expression;
    Choices_ expected;
  };
  const Case cases[] = {
      {"MIT", {{"MIT"}}},
      {"MIT AND MIT", {{"MIT"}}},
      {"MIT OR MIT", {{"MIT"}}},
      {"MIT OR (MIT AND Zlib) OR Apache-2.0", {{"MIT"}, {"Apache-2.0"}}},
      {"(MIT AND Zlib) OR MIT", {{"MIT"}}},
      {"Zlib AND (MIT OR Apache-2.0)", {{"Zlib", "MIT"}, {"Zlib", "Apache-2.0"}}},
      // Each left choice with each right one; [MIT] holds in [MIT Zlib] and [Apache-2.0 MIT].
      {"(MIT OR Apache-2.0) AND (Zlib OR MIT)", {{"MIT"}, {"Apache-2.0", "Zlib"}}},
      {"(MIT AND ISC) OR (ISC AND MIT)", {{"MIT", "ISC"}}},
      {"gpl-2.0-only with classpath-exception-2.0 OR NONE",
       {{"GPL-2.0-only WITH Classpath-exception-2.0"}, {"NONE"}}},
      // Items are told apart by their rendering: these are three.
      {"GPL-2.0+ OR GPL-2.0-or-later OR GPL-2.0", {{"GPL-2.0+"}, {"GPL-2.0-or-later"}, {"GPL-2.0"}}},
      {"LicenseRef-a AND DocumentRef-d:LicenseRef-a", {{"LicenseRef-a", "DocumentRef-d:LicenseRef-a"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expression));
    const auto choices = Choices(c.expression);
    ASSERT_TRUE(choices) << choices.error().Message();
    EXPECT_EQ(*choices, c.expected);
  }
}

TEST(Choices, BoundedLikeTheExpansion) {
  std::string text = "(MIT OR ISC)";
  for (int i = 1; i < 40; ++i) text += " AND (MIT OR ISC)";
  // Shared items shrink it to 41 choices, but the expansion is 2^40 terms.
  const auto choices = Choices(text);
  ASSERT_FALSE(choices);
  EXPECT_TRUE(choices.error().Is(ErrResourceExhausted)) << choices.error().Message();

  const auto broken = Choices("MIT AND");
  ASSERT_FALSE(broken);
  EXPECT_TRUE(broken.error().Is(ErrMissingOperand));
}

TEST(Choices, SharedItemsAcrossAlternativesAreMinimized) {
  // Twelve factors that share their items: the expansion's 4096 terms are
  // the sets [MIT], [MIT ISC] and [ISC], and the middle one holds the others.
  std::string text = "(MIT OR ISC)";
  for (int i = 1; i < 12; ++i) text += " AND (MIT OR ISC)";
  const auto choices = Choices(text);
  ASSERT_TRUE(choices) << choices.error().Message();
  EXPECT_EQ(*choices, (Choices_{{"MIT"}, {"ISC"}}));
}

}  // namespace
}  // namespace spdxkit
