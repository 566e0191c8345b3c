// SPDX-License-Identifier: Apache-2.0
// The fuzz targets' properties over every seed and every input that ever
// broke one: a finding stays fixed once its input is in fuzz/regressions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/checks.h"
#include "fuzz/seed_lines.h"
#include "selfcheck/tables.h"

namespace spdxkit::checks {
namespace {

// Runs a table of check functions over one shared pool of inputs, as a parameterized test with one
// instance per table entry. The pool joins seed lines, the keys of a JSON corpus, the self-check
// tables and the files in the target's own regression directory. A check takes one input and
// returns a text, and an empty text means the property held. Preprocessor symbols decide which
// targets beyond the first two are in the table, and the instantiation follows it without further
// code.
std::string readFile(const std::filesystem::path& path) {
  // Binary mode keeps line ends and odd bytes as they are on disk. A file that cannot be opened
  // yields an empty string here, not an error.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> seedLines(const char* name) {
  return seedsOfLines(readFile(std::filesystem::path(SPDXKIT_FUZZ_DIR) / "seeds" / name));
}

std::vector<std::string> realWorldStrings() {
  std::vector<std::string> keys;
  // An empty text is not valid JSON, so a missing corpus makes the parse throw instead of quietly
  // shrinking the pool.
  const auto corpus = nlohmann::json::parse(readFile(SPDXKIT_REAL_CORPUS));
  for (const auto& [key, count] : corpus.items()) keys.push_back(key);
  return keys;
}

// Every input of the self-check's reference tables.
std::vector<std::string> tableInputs() {
  using namespace spdxkit::selfcheck;
  std::vector<std::string> inputs;
  for (auto table : {laxParseTests(), normalizeTestCases(), extendedNormalizeCases(), mustHandle()}) {
    for (const Row& row : table) inputs.emplace_back(row.input);
  }
  for (const ExpressionRow& row : realWorldExpressions()) inputs.emplace_back(row.expression);
  return inputs;
}

// The inputs that once broke the target, one file each.
std::vector<std::string> regressions(const char* target) {
  std::vector<std::string> inputs;
  const auto dir = std::filesystem::path(SPDXKIT_FUZZ_DIR) / "regressions" / target;
  // A target without past findings has no directory, and iterating over a missing one would throw.
  if (!std::filesystem::exists(dir)) return inputs;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) inputs.push_back(readFile(entry.path()));
  return inputs;
}

struct Target {
  // Names the regression directory and becomes part of the test name, so it must be unique and
  // made of characters GoogleTest accepts there.
  const char* name;
  std::function<std::string(std::string_view)> check;
  bool namesSeeds;  // seeded with informal names rather than expressions
};

const Target kTargets[] = {
    {"strict", checkParseStrict, false}, {"tokenizer", checkTokenizer, false},
#ifdef SPDXKIT_CHECK_PARSE
    {"parse", checkParse, false},
#endif
#ifdef SPDXKIT_CHECK_NORMALIZE
    {"normalize", checkNormalize, true},
#endif
#ifdef SPDXKIT_CHECK_EXTRACT
    {"extract", checkExtract, false},
#endif
#ifdef SPDXKIT_CHECK_POLICY
    {"policy", checkPolicy, false},
#endif
#ifdef SPDXKIT_CHECK_SIMPLIFY
    {"simplify", checkSimplify, false},
#endif
#ifdef SPDXKIT_CHECK_PRECISE
    {"precise", checkPrecise, false},
#endif
#ifdef SPDXKIT_CHECK_LINES
    {"lines", checkLines, false},
#endif
#ifdef SPDXKIT_CHECK_CAPI
    {"capi", checkCApi, false},
#endif
};

// GoogleTest finds this overload through the namespace of Target, so it must stay beside the type.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

class Properties : public testing::TestWithParam<Target> {};

TEST_P(Properties, HoldForSeedsTablesRealWorldStringsAndPastFindings) {
  const Target& target = GetParam();
  std::vector<std::string> inputs = seedLines(target.namesSeeds ? "names.txt" : "expressions.txt");
  for (auto& s : realWorldStrings()) inputs.push_back(std::move(s));
  for (auto& s : tableInputs()) inputs.push_back(std::move(s));
  const auto past = regressions(target.name);
  inputs.insert(inputs.end(), past.begin(), past.end());
  ASSERT_GT(inputs.size(), 900u);  // the seed files and the corpus were found
  for (const std::string& input : inputs) {
    // EXPECT lets the loop go on after a failure, so one run lists the other failing inputs too.
    EXPECT_EQ(target.check(input), "") << "input " << quote(input);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, Properties, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& target) {
                           return std::string(target.param.name);
                         });

}  // namespace
}  // namespace spdxkit::checks
