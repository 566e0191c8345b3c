// SPDX-License-Identifier: Apache-2.0
// The reference tables of the self-check: informal license text and what the
// library must make of it. Inputs are unique within a table, and a text that
// occurs in several tables expects the same result in each.
#pragma once

#include <span>
#include <string_view>

namespace spdxkit::selfcheck {

struct Row {
  std::string_view input;
  std::string_view expected;
};

// Loose expressions and the canonical text that ParseLax renders for each.
std::span<const Row> laxParseTests();
// Informal single names and the identifier that Normalize yields.
std::span<const Row> normalizeTestCases();
// A wider set of informal, abbreviated and misspelled names (TestNormalizeExtended).
std::span<const Row> extendedNormalizeCases();
// Common names that must be handled, allowing "-or-later"/"-only" endings
// (TestRealWorldCoverage).
std::span<const Row> mustHandle();

struct ExpressionRow {
  std::string_view expression;
  bool mustAccept;
};

// Expressions seen in real metadata (TestRealWorldExpressions).
std::span<const ExpressionRow> realWorldExpressions();

}  // namespace spdxkit::selfcheck
