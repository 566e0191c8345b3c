// SPDX-License-Identifier: Apache-2.0
// The runner of the self-check: check cases on GoogleTest, benchmarks on
// Google Benchmark, one executable and one command line.
//
// A check case is a GoogleTest test suite named after the case, and each of
// its sub-cases is one test of that suite, named after its input, so that a
// single row can be selected with --gtest_filter. A case without sub-cases is
// one test named "Run". Cases use GoogleTest's own reporting:
//   record a failure and continue   ADD_FAILURE() << message
//   record a failure and stop       FAIL() << message
//   skip with a message             GTEST_SKIP() << message
//   log a line                      logLine(message)
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <string_view>

namespace spdxkit::selfcheck {

using CaseBody = std::function<void()>;

// The test name of a case that has no sub-cases.
inline constexpr std::string_view kWholeCase = "Run";

// The display name of a sub-case: its input as written, except that the
// empty input, which would leave no visible name, is shown as "(empty)".
std::string subCaseName(std::string_view input);

// Registers one sub-case; cases and sub-cases run in registration order. The
// file and line, of the caller by default, show in the runner's reports.
// (std::source_location is not available to clang 14 with libstdc++ 12.)
void addSubCase(std::string_view caseName, std::string_view input, CaseBody body,
                const char* file = __builtin_FILE(), int line = __builtin_LINE());

// Registers a case that has no sub-cases.
void addCase(std::string_view caseName, CaseBody body, const char* file = __builtin_FILE(),
             int line = __builtin_LINE());

// Writes one line into the running case's output without failing it.
void logLine(std::string_view line);

// What a benchmark body gets: the runner's state (iterate with
// `for (auto _ : run.state())`; inputs built before the loop are not timed)
// and the two ways to end early.
class BenchmarkRun {
 public:
  BenchmarkRun(benchmark::State& state, std::string name) : state_(state), name_(std::move(name)) {}

  benchmark::State& state() const { return state_; }

  // Reports the benchmark as skipped, not failed. The body returns at once.
  void skip(std::string_view message);
  // Reports the benchmark as failed. The body returns at once.
  void fail(std::string_view message);

 private:
  benchmark::State& state_;
  std::string name_;
};

using BenchmarkBody = void (*)(BenchmarkRun&);

// Registers a benchmark; benchmarks run in registration order.
void addBenchmark(std::string_view name, BenchmarkBody body);

// Parses the command line, runs the selected cases and, when the command line
// asks for them, the benchmarks. Returns the process exit status: 0 when no
// case or benchmark failed, 1 when one did, 2 for an unknown argument.
int runSelfCheck(int argc, char** argv);

}  // namespace spdxkit::selfcheck
