// SPDX-License-Identifier: Apache-2.0
// Running the benchmarks with skips that count as skips. Google Benchmark 1.7
// knows errors but not skips: a skipped benchmark ends through SkipWithError
// and is remembered here, so that the reports show it as skipped and leave it
// out of the failures.
#pragma once

#include <string>
#include <string_view>

namespace spdxkit::selfcheck {

// Marks the benchmark's run that ends with this error message as a skip.
void rememberSkip(std::string_view benchmarkName, std::string_view message);

// What --benchmark_out and --benchmark_out_format asked for.
struct BenchmarkFileReport {
  bool wanted = false;
  std::string format = "json";
};

// Runs the benchmarks that --benchmark_filter selects, reports them on the
// display and, when wanted, in the file. Returns whether none failed.
bool runBenchmarks(const BenchmarkFileReport& fileReport);

}  // namespace spdxkit::selfcheck
