// SPDX-License-Identifier: Apache-2.0
// spdxkit-selfcheck: the library's check cases and benchmarks in one
// executable. See --help for the command line.
#include <string_view>

#include "cases.h"
#include "runner.h"

namespace {

using namespace spdxkit::selfcheck;

struct CaseEntry {
  std::string_view name;
  void (*add)(std::string_view name);
};

// The registry: every case, in the order the cases run.
constexpr CaseEntry kCases[] = {
    {"TestParseLax", addParseLax},
    {"TestParseLaxInvalid", addParseLaxInvalid},
    {"TestRealWorldLicenses", addRealWorldLicenses},
    {"TestRealWorldCoverage", addRealWorldCoverage},
    {"TestRealWorldExpressions", addRealWorldExpressions},
    {"TestNormalizeExtended", addNormalizeExtended},
    {"TestNormalize", addNormalize},
    {"TestNormalizeInvalid", addNormalizeInvalid},
    {"TestValid", addValid},
    {"TestInvalid", addInvalid},
    {"TestNormalizeExpression", addNormalizeExpression},
    {"TestParseLicenses", addParseLicenses},
    {"TestSpecialValues", addSpecialValues},
    {"TestValidateLicenses", addValidateLicenses},
    {"TestExtractLicenses", addExtractLicenses},
    {"TestParseNormalizesInformalLicenses", addParseNormalizesInformalLicenses},
    {"TestParseStrictRejectsInformalLicenses", addParseStrictRejectsInformalLicenses},
};

struct BenchmarkEntry {
  std::string_view name;
  BenchmarkBody body;
};

// Every benchmark, in the order they run.
constexpr BenchmarkEntry kBenchmarks[] = {
    {"BenchmarkParseLax", benchmarkParseLax},
    {"BenchmarkRealWorldNormalization", benchmarkRealWorldNormalization},
    {"BenchmarkNormalize", benchmarkNormalize},
    {"BenchmarkNormalizeBatch", benchmarkNormalizeBatch},
    {"BenchmarkParse", benchmarkParse},
    {"BenchmarkValid", benchmarkValid},
};

}  // namespace

int main(int argc, char** argv) {
  for (const CaseEntry& entry : kCases) entry.add(entry.name);
  for (const BenchmarkEntry& entry : kBenchmarks) addBenchmark(entry.name, entry.body);
  return runSelfCheck(argc, argv);
}
