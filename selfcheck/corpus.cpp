// SPDX-License-Identifier: Apache-2.0
// The checks against license text as real package metadata carries it: the
// corpus report, the common names that must be handled, real expressions,
// and the corpus benchmark.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <spdxkit/spdxkit.h>

#include "cases.h"
#include "corpus_file.h"
#include "format.h"
#include "tables.h"

namespace spdxkit::selfcheck {
namespace {

// Sorts or checks real license strings by sending them through the library's strict and lenient
// entry points. The corpus check reads and decodes the JSON file when it runs, puts each string
// into one outcome list and logs the totals. The coverage and expression checks take their rows
// from tables instead and register a sub-case per row. The benchmark shares the corpus loading but
// times only the lenient parse. A corpus file that can't be read leads to a skip, while one that
// can't be decoded is a failure.
constexpr const char* kCorpusMissing = "real_licenses.json not found";

// Words that mark a corpus string as proprietary or meaningless. Matching is
// by case-sensitive substring, so each casing that is meant is listed.
// clang-format off
constexpr std::string_view kSkipPatterns[] = {
    "UNLICENSED", "proprietary", "Proprietary", "PROPRIETARY", "custom", "Custom", "CUSTOM",
    "private", "Private", "PRIVATE", "unknown", "Unknown", "UNKNOWN", "none", "None", "NONE",
    "SEE LICENSE", "See license", "LICENSE", "License", "All rights reserved", "All Rights Reserved",
    "TODO", "TBD", "tbc", "hi", "iewrbb", "john-wick-4", "Commercial", "COMMERCIAL", "EULA",
    "non-standard", "Nonstandard", "Other/Proprietary", "License Agreement", "Copyright",
};
// clang-format on

constexpr std::size_t kFailuresShown = 50;

// The prefix test catches strings that begin with a URL, http and https alike. The patterns may
// match anywhere, so "Custom terms" is skipped because it contains "Custom".
bool isSkipped(std::string_view license) {
  if (license.starts_with("http")) return true;
  return std::any_of(std::begin(kSkipPatterns), std::end(kSkipPatterns), [license](std::string_view pattern) {
    return license.find(pattern) != std::string_view::npos;
  });
}

// A corpus string lands in exactly one of these lists, so their sizes add up to the size of the
// corpus.
struct Outcomes {
  std::vector<std::string> validStrict;
  std::vector<std::string> normalizedSingle;
  std::vector<std::string> normalizedExpr;
  std::vector<std::string> skipped;
  std::vector<std::string> failed;
};

// Puts a corpus string into the first outcome that applies.
void classify(const std::string& license, Outcomes& outcomes) {
  // The order decides the count. Skipped strings never reach the library, and a string that is
  // already valid is not counted as normalized even if the later calls would accept it too.
  if (isSkipped(license)) {
    outcomes.skipped.push_back(license);
  } else if (Valid(license)) {
    outcomes.validStrict.push_back(license);
  } else if (Normalize(license)) {
    outcomes.normalizedSingle.push_back(license);
  } else if (ParseLax(license)) {
    outcomes.normalizedExpr.push_back(license);
  } else {
    outcomes.failed.push_back(license);
  }
}

// Only logs: strings in the failed list do not make the case fail. The list is sorted in place,
// which is why the parameter is not const.
void logReport(Outcomes& outcomes) {
  std::sort(outcomes.failed.begin(), outcomes.failed.end());
  logLine("Results:");
  logLine(format("  Valid SPDX (strict):    %d", outcomes.validStrict.size()));
  logLine(format("  Normalized (single):    %d", outcomes.normalizedSingle.size()));
  logLine(format("  Normalized (expr):      %d", outcomes.normalizedExpr.size()));
  logLine(format("  Skipped (proprietary):  %d", outcomes.skipped.size()));
  logLine(format("  Failed:                 %d", outcomes.failed.size()));
  if (outcomes.failed.empty()) return;
  logLine("\nFailed to normalize (showing first 50):");
  const std::size_t shown = std::min(outcomes.failed.size(), kFailuresShown);
  for (std::size_t i = 0; i < shown; ++i) logLine(format("  %q", outcomes.failed[i]));
  // With 53 failures, 50 are listed and this line reports "... and 3 more".
  if (outcomes.failed.size() > kFailuresShown) {
    logLine(format("  ... and %d more", outcomes.failed.size() - kFailuresShown));
  }
}

void checkRealWorldLicenses() {
  const auto text = readCorpusFile();
  // GTEST_SKIP and the FAIL below both return from the function, so the dereferences that follow
  // them see a value.
  if (!text) GTEST_SKIP() << kCorpusMissing;
  const auto corpus = decodeCorpus(*text);
  if (!corpus) FAIL() << format("Failed to parse real_licenses.json: %v", corpus.error());
  Outcomes outcomes;
  for (const std::string& license : *corpus) classify(license, outcomes);
  logReport(outcomes);
}

// The expected text without one trailing ending, when it has it.
std::string_view withoutEnding(std::string_view expected, std::string_view ending) {
  if (expected.ends_with(ending)) expected.remove_suffix(ending.size());
  return expected;
}

// Strictly valid input must come through Parse, other input through Normalize or, failing that,
// ParseLax. A result may differ from the expected text in its version ending. For
// "GPL-3.0-or-later" the stem is "GPL-3.0", so "GPL-3.0-only" passes as well.
void checkCoverage(const std::string& input, const std::string& expected) {
  // At most one of the two endings can be present, so at least one of these views is still the
  // whole expected text. Both point into expected and copy nothing.
  const std::string_view orLater = withoutEnding(expected, "-or-later");
  const std::string_view only = withoutEnding(expected, "-only");
  if (Valid(input)) {
    const auto tree = Parse(input);
    if (!tree) {
      ADD_FAILURE() << format("Parse(%q) returned error: %v", input, tree.error());
      return;
    }
    const std::string rendered = tree->String();
    // Only the "-or-later" stem counts here. If "GPL-2.0-only" is expected, a plain "GPL-2.0" is
    // reported on this path, though the lenient path below lets it pass.
    if (rendered != expected && !rendered.starts_with(orLater)) {
      ADD_FAILURE() << format("Parse(%q) = %q, want %q", input, rendered, expected);
    }
    return;
  }
  std::string result;
  // Normalize is tried first because it yields a single identifier. ParseLax handles what it
  // refuses, such as whole expressions, and its tree is rendered to text for the comparison.
  if (const auto id = Normalize(input)) {
    result = *id;
  } else {
    const auto tree = ParseLax(input);
    if (!tree) {
      ADD_FAILURE() << format("Failed to handle %q: %v", input, tree.error());
      return;
    }
    result = tree->String();
  }
  if (result != expected && !result.starts_with(orLater) && !result.starts_with(only)) {
    ADD_FAILURE() << format("Normalize(%q) = %q, want %q", input, result, expected);
  }
}

// An expression that must be accepted may pass either parser. One that must not be accepted only
// has to fail the strict Parse.
void checkExpression(const std::string& expression, bool mustAccept) {
  if (Parse(expression)) {
    if (!mustAccept) ADD_FAILURE() << format("Parse(%q) should have failed", expression);
    return;
  }
  // Also runs for expressions that need not be accepted, but then either result of the lenient
  // parse is fine.
  const auto tree = ParseLax(expression);
  if (!tree && mustAccept) ADD_FAILURE() << format("ParseLax(%q) failed: %v", expression, tree.error());
}

}  // namespace

// Registering does not touch the corpus file; it is opened when the case runs.
void addRealWorldLicenses(std::string_view name) { addCase(name, checkRealWorldLicenses); }

void addRealWorldCoverage(std::string_view name) {
  for (const Row& row : mustHandle()) {
    // The body runs long after this loop, so it owns copies of the row's texts instead of views.
    addSubCase(name, row.input, [input = std::string(row.input), expected = std::string(row.expected)] {
      checkCoverage(input, expected);
    });
  }
}

void addRealWorldExpressions(std::string_view name) {
  for (const ExpressionRow& row : realWorldExpressions()) {
    addSubCase(name, row.expression, [expression = std::string(row.expression), accept = row.mustAccept] {
      checkExpression(expression, accept);
    });
  }
}

void benchmarkRealWorldNormalization(BenchmarkRun& run) {
  const auto text = readCorpusFile();
  // Returning before the loop over the state leaves nothing timed. Reading and decoding also stay
  // outside that loop and do not count towards the result.
  if (!text) return run.skip(kCorpusMissing);
  const auto corpus = decodeCorpus(*text);
  if (!corpus) return run.fail(format("Failed to parse: %v", corpus.error()));
  const std::vector<std::string>& inputs = *corpus;
  for (auto _ : run.state()) {
    // One iteration parses the whole corpus once. DoNotOptimize keeps the compiler from dropping
    // the unused results.
    for (const std::string& input : inputs) benchmark::DoNotOptimize(ParseLax(input));
  }
}

}  // namespace spdxkit::selfcheck
