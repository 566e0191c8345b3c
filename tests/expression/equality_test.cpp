// SPDX-License-Identifier: Apache-2.0
// Comparing trees: equal and unequal pairs that differ at each end of long
// chains and deep groups, and a comparison run with memory exhausted, which
// must either answer without allocating or throw, never end the process.
// This binary replaces the allocator so that a test can make it fail.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include <spdxkit/spdxkit.h>

#include "tests/support/allocation_limit.h"

namespace spdxkit {
namespace {

using testing_support::allocationsLeft;

// Groups of two to four operands, nested `depth` deep at every tenth, joined
// into a chain; `last` is the final operand, so that two texts can differ at
// the far end.
std::string longText(int groups, int depth, const std::string& last) {
  std::string text = "MIT";
  for (int i = 0; i < groups; ++i) {
    text += i % 2 ? " AND " : " OR ";
    const int nesting = i % 10 == 0 ? depth : 1;
    text += std::string(static_cast<std::size_t>(nesting), '(') +
            "Apache-2.0 OR GPL-2.0-only WITH Classpath-exception-2.0";
    for (int n = 0; n < nesting; ++n) text += n % 2 ? " OR ISC)" : " AND BSD-3-Clause+)";
  }
  return text + " AND " + last;
}

Expression parsed(const std::string& text) {
  auto tree = ParseStrict(text);
  EXPECT_TRUE(tree) << text.substr(0, 80);
  return tree ? std::move(*tree) : Expression(SpecialValue{"NONE"});
}

TEST(Equality, PairsThatDifferAnywhere) {
  const std::string far = longText(2000, 40, "ISC");
  const struct {
    std::string a, b;
    bool equal;
  } cases[] = {
      {"MIT", "mit", true},
      {"MIT", "ISC", false},
      {"MIT+", "MIT", false},
      {"GPL-2.0-only WITH Classpath-exception-2.0", "GPL-2.0-only WITH GCC-exception-2.0", false},
      {"GPL-2.0-only WITH Classpath-exception-2.0", "GPL-2.0-only", false},
      {"MIT AND ISC", "MIT OR ISC", false},
      {"(MIT OR ISC) OR Zlib", "MIT OR (ISC OR Zlib)", false},  // same leaves, other shape
      {"MIT OR ISC", "ISC OR MIT", false},
      {"MIT OR NONE", "MIT OR NOASSERTION", false},
      {"DocumentRef-a:LicenseRef-x", "DocumentRef-b:LicenseRef-x", false},
      {"LicenseRef-x AND MIT", "LicenseRef-x AND MIT", true},
      {"(MIT AND ISC) OR Zlib", "(MIT AND ISC) OR (Zlib)", true},
      {far, far, true},
      {far, longText(2000, 40, "Zlib"), false},    // at the far right end
      {"ISC OR " + far, "Zlib OR " + far, false},  // at the far left end
      {far, longText(2000, 41, "ISC"), false},     // deep inside a group
  };
  for (const auto& c : cases) {
    const Expression a = parsed(c.a);
    const Expression b = parsed(c.b);
    EXPECT_EQ(a == b, c.equal) << c.a.substr(0, 60) << " vs " << c.b.substr(0, 60);
    EXPECT_EQ(b == a, c.equal) << c.b.substr(0, 60) << " vs " << c.a.substr(0, 60);
  }
}

// Every parsed tree compares without memory, however long its chains and
// deep its groups.
TEST(Equality, ParsedTreesCompareWithoutAllocating) {
  const Expression a = parsed(longText(20000, 200, "ISC"));
  const Expression same = parsed(longText(20000, 200, "ISC"));
  const Expression other = parsed(longText(20000, 200, "Zlib"));
  allocationsLeft = 0;
  const bool equal = a == same;
  const bool unequal = a == other;
  allocationsLeft = -1;
  EXPECT_TRUE(equal);
  EXPECT_FALSE(unequal);
}

// A tree built to nest deeply on both sides needs memory to compare; with
// none, the comparison throws instead of ending the process.
TEST(Equality, TreesNestedBothWaysThrowWhenMemoryIsGone) {
  const auto zigzag = [](const char* last) {
    Expression tree = License{last};
    for (int i = 0; i < 1000; ++i)
      tree = AndExpression{OrExpression{License{"MIT"}, License{"ISC"}}, std::move(tree)};
    return tree;
  };
  const Expression a = zigzag("Zlib");
  const Expression b = zigzag("Zlib");
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == zigzag("MIT"));
  allocationsLeft = 0;
  bool threw = false;
  try {
    (void)(a == b);
  } catch (const std::bad_alloc&) {
    threw = true;
  }
  allocationsLeft = -1;
  EXPECT_TRUE(threw);
}

}  // namespace
}  // namespace spdxkit
