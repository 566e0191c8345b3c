// SPDX-License-Identifier: Apache-2.0
// Simplify and Equivalent.
#include <gtest/gtest.h>

#include <string>

#include <spdxkit/simplify.h>

namespace spdxkit {
namespace {

// Checks Simplify through the text of the tree it returns, and Equivalent through its yes, no or
// error. This helper folds a failure into the string as "error: " plus the message, so one table
// of input and expected text covers both outcomes. The later tests build long, deep and wide
// expressions to show that simplifying copes with size, while comparing may give up with an error.
std::string simplified(std::string_view text) {
  const auto tree = Simplify(text);
  if (!tree) return "error: " + tree.error().Message();
  return tree->String();
}

// Operands that remain keep their order: in "(Zlib AND MIT) OR ISC OR Zlib" the first group is
// absorbed by the later Zlib, which leaves "ISC OR Zlib".
TEST(Simplify, RepeatsAndAbsorption) {
  struct Case {
    std::string_view input, expected;
  };
  const Case cases[] = {
      {"MIT", "MIT"},
      {"MIT AND MIT", "MIT"},
      {"BSD-2-Clause AND BSD-2-Clause", "BSD-2-Clause"},
      {"MIT OR Apache-2.0 OR MIT", "MIT OR Apache-2.0"},
      {"mit OR (MIT)", "MIT"},
      {"MIT AND (MIT OR Apache-2.0)", "MIT"},
      {"(MIT OR Apache-2.0) AND MIT", "MIT"},
      {"Zlib OR (Zlib AND MIT) OR ISC", "Zlib OR ISC"},
      {"(Zlib AND MIT) OR ISC OR Zlib", "ISC OR Zlib"},
      {"(MIT OR ISC) AND (ISC OR MIT OR Zlib)", "MIT OR ISC"},
      {"(MIT OR ISC) AND (ISC OR MIT)", "MIT OR ISC"},
      {"(MIT AND ISC) OR (ISC AND MIT AND Zlib)", "MIT AND ISC"},
      // An alternative that is an AND of the other operands.
      {"MIT AND ISC AND (Zlib OR (ISC AND MIT))", "MIT AND ISC"},
      // A repeat that collapses joins the operator above it.
      {"MIT AND ((ISC AND Zlib) OR (Zlib AND ISC))", "MIT AND ISC AND Zlib"},
      {"(MIT OR MIT) AND (ISC OR ISC)", "MIT AND ISC"},
      // Nothing to take away: order and grouping stay.
      {"(MIT OR Apache-2.0) AND (GPL-2.0-only OR BSD-3-Clause)",
       "(MIT OR Apache-2.0) AND (GPL-2.0-only OR BSD-3-Clause)"},
      {"MIT AND (ISC OR Zlib) AND Apache-2.0", "MIT AND (ISC OR Zlib) AND Apache-2.0"},
      {"GPL-2.0-only WITH Classpath-exception-2.0 OR GPL-2.0-only",
       "(GPL-2.0-only WITH Classpath-exception-2.0) OR GPL-2.0-only"},
      {"GPL-2.0+ AND GPL-2.0-or-later", "GPL-2.0+ AND GPL-2.0-or-later"},
      {"NONE OR NONE", "NONE"},
      {"LicenseRef-a AND DocumentRef-d:LicenseRef-a AND LicenseRef-a",
       "LicenseRef-a AND DocumentRef-d:LicenseRef-a"},
      {"MIT OR", "error: missing operand"},
  };
  for (const Case& c : cases) EXPECT_EQ(simplified(c.input), c.expected) << c.input;
}

// The opening text must hold exactly one unclosed parenthesis, because depth closing ones are
// appended. Depth 2 with "MIT AND (MIT OR " and "Zlib" gives "MIT AND (MIT OR MIT AND (MIT OR
// Zlib))".
std::string nested(std::string_view open, std::string_view innermost, int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  return text.append(innermost).append(static_cast<std::size_t>(depth), ')');
}

TEST(Simplify, LongAndDeepTreesTakeNearLinearTime) {
  // A chain of 200,000 operands over ten licenses, and nesting 100,000 deep.
  std::string chain = "LicenseRef-0";
  // AND binds tighter than OR, so this is an OR of groups of three such as 0 AND 1 AND 2. The
  // digits repeat every 30 operands, which leaves ten different full groups.
  for (int i = 1; i < 200'000; ++i)
    chain += (i % 3 ? " AND LicenseRef-" : " OR LicenseRef-") + std::to_string(i % 10);
  const auto flat = Simplify(chain);
  ASSERT_TRUE(flat);
  EXPECT_LT(flat->String().size(), chain.size());
  EXPECT_EQ(Equivalent(*flat, *ParseStrict(chain)), true);

  constexpr int kDepth = 100'000;
  EXPECT_EQ(simplified(nested("MIT AND (MIT OR ", "Zlib", kDepth)), "MIT");
  // The laws take nothing away here, so the tree comes back as it was.
  const std::string kept = nested("MIT AND (ISC OR ", "Zlib", kDepth);
  const auto same = Simplify(kept);
  ASSERT_TRUE(same);
  // A failed EXPECT_EQ would print both texts, and the input alone runs to about 1.7 million
  // characters.
  EXPECT_TRUE(same->String() == ParseStrict(kept)->String());
}

TEST(Equivalent, ComparesWhatTheExpressionsAllow) {
  struct Case {
    std::string_view a, b;
    bool expected;
  };
  const Case cases[] = {
      {"MIT AND (ISC OR Zlib)", "(MIT AND Zlib) OR (ISC AND MIT)", true},
      {"MIT OR ISC", "ISC OR MIT", true},
      {"MIT", "MIT AND (MIT OR ISC)", true},
      {"MIT OR ISC", "MIT AND ISC", false},
      {"MIT", "mit", true},
      {"GPL-2.0+", "GPL-2.0-or-later", false},
      {"(MIT OR ISC) AND (MIT OR Zlib)", "MIT OR (ISC AND Zlib)", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Equivalent(c.a, c.b), c.expected) << c.a << " vs " << c.b;
  EXPECT_TRUE(Equivalent("MIT", "MIT OR").error().Is(ErrMissingOperand));
}

TEST(Equivalent, BoundedUnlessBothSimplifyAlike) {
  std::string product = "(MIT OR ISC)";
  for (int i = 0; i < 40; ++i) product += " AND (Zlib" + std::to_string(i % 2) + " OR Apache-2.0)";
  std::string wide = "(MIT OR ISC)";
  // Each group adds a name of its own, so multiplying out the 41 two-way groups gives 2^41
  // products before any are absorbed.
  for (int i = 0; i < 40; ++i) wide += " AND (LicenseRef-" + std::to_string(i) + " OR Apache-2.0)";
  // Same simplified tree: no expansion needed.
  EXPECT_EQ(Equivalent(wide, wide + " AND (MIT OR ISC)"), true);
  // MIT simplifies to a different tree, so the shortcut above does not apply and the comparison
  // must report exhaustion instead of running on.
  const auto tooLarge = Equivalent(wide, "MIT");
  ASSERT_FALSE(tooLarge);
  EXPECT_TRUE(tooLarge.error().Is(ErrResourceExhausted)) << tooLarge.error().Message();
}

}  // namespace
}  // namespace spdxkit
