// SPDX-License-Identifier: Apache-2.0
// The canonical form must be the label scorer's, case for case: these
// expectations are what the scorer itself prints for the same texts.
#include "tests/precise/label_score.h"

#include <gtest/gtest.h>

namespace spdxkit::testing {
namespace {

TEST(LabelScore, CanonicalFormMatchesTheScorer) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"MIT", "MIT"},
      {"B OR A", "A OR B"},
      {"a or (c and b)", "(b AND c) OR a"},
      {"(A AND B) AND C", "A AND B AND C"},
      {"((A AND B) AND C) AND D", "A AND B AND C AND D"},
      {"A OR A", "A"},
      {"GPL-2.0 with X or MIT", "GPL-2.0 WITH X OR MIT"},
      {"A AND (B OR C) AND D", "(B OR C) AND A AND D"},
      {"C OR (B AND A) OR (A AND B)", "(A AND B) OR C"},
      // Text the scorer cannot parse keeps its words, blanks collapsed.
      {"A WITH", "A WITH"},
      {"A with", "A with"},
      {"(A", "(A"},
      {"A  B", "A B"},
      {"  x   y ", "x y"},
      {"A OR B)", "A OR B)"},
      {")", ")"},
  };
  for (const auto& [text, canonical] : cases) EXPECT_EQ(canonicalForScore(text), canonical) << text;
}

}  // namespace
}  // namespace spdxkit::testing
