// SPDX-License-Identifier: Apache-2.0
#include "runner.h"

#include <gtest/gtest.h>

#include <iostream>

#include "benchmark_report.h"

namespace spdxkit::selfcheck {
namespace {

// Connects the check bodies and benchmarks to GoogleTest and Google Benchmark and runs them from
// one command line. The add functions only register: a case body is wrapped in a test object that
// GoogleTest creates when needed, and a benchmark body gets a BenchmarkRun around the library's
// state. Registration must therefore be finished before runSelfCheck is called. That function
// peels the arguments off in stages, runs the cases, then the requested benchmarks, and joins both
// results into the exit status.
class CaseTest : public testing::Test {
 public:
  explicit CaseTest(CaseBody body) : body_(std::move(body)) {}
  void TestBody() override { body_(); }

 private:
  CaseBody body_;
};

void registerTest(std::string_view caseName, const std::string& testName, CaseBody body, const char* file,
                  int line) {
  // RegisterTest takes C strings, and a string_view need not end in a null character, hence the
  // copy.
  const std::string suite(caseName);
  // GoogleTest owns and deletes the returned object. The factory copies the body instead of moving
  // it, so it can be called again when tests are repeated.
  testing::RegisterTest(suite.c_str(), testName.c_str(), nullptr, nullptr, file, line,
                        [body = std::move(body)]() -> testing::Test* { return new CaseTest(body); });
}

constexpr std::string_view kOwnFlagBenchmarks = "--benchmarks";

// The numbers of cases and benchmarks and the names used here are written by hand and must be kept
// in step with the tables in main.cpp.
constexpr const char* kHelp = R"help(Usage: spdxkit-selfcheck [options]

Runs the 17 check cases of spdxkit, each row of a table as a sub-case of its
own, and, when asked, its 6 benchmarks. Exit status: 0 when no case or
benchmark failed, 1 when one failed, 2 for an argument it does not know.

The corpus file real_licenses.json is read from the working directory when it
is there. Without it TestRealWorldLicenses and BenchmarkRealWorldNormalization
are reported as skipped, and the run still passes.

Selecting cases (GoogleTest's --gtest_filter):
  --gtest_list_tests                   list every case and sub-case
  --gtest_filter='TestNormalize.*'     one case with all its sub-cases
  --gtest_filter='TestNormalize.GPL v3'
                                       one sub-case, named by its input
  --gtest_filter='-TestRealWorld*'     everything but the corpus cases
  --gtest_filter='-*'                  no case at all (benchmarks only)
  In a filter ':' separates patterns and the first '-' starts the excluded
  ones, so write a '-' or ':' inside a name as '?', for example
  --gtest_filter='TestNormalize.Apache?2.0'. The empty input is named
  "(empty)". A case without sub-cases has the one sub-case "Run".

Benchmarks (Google Benchmark) run only when the command line asks for them:
  --benchmarks                         run all six, after the cases
  --benchmark_...                      any Google Benchmark flag runs them too:
                                       --benchmark_filter=Normalize
                                       --benchmark_min_time=0.01
  One iteration is one pass over a benchmark's inputs.
)help";

bool isHelpFlag(std::string_view arg) {
  return arg == "--help" || arg == "-h" || arg == "-?" || arg == "--gtest_help";
}

void printHelp() {
  std::cout << kHelp << "\nGoogleTest options:\n" << std::flush;
  // A made-up command line makes GoogleTest print its own help. The strings are arrays because
  // argv needs writable characters. Our text is flushed first so that it stays ahead of what the
  // libraries print.
  int gtestArgc = 2;
  char program[] = "spdxkit-selfcheck";
  char help[] = "--help";
  char* gtestArgv[] = {program, help, nullptr};
  testing::InitGoogleTest(&gtestArgc, gtestArgv);  // prints GoogleTest's own flags
  std::cout << "\nGoogle Benchmark options:\n" << std::flush;
  benchmark::PrintDefaultHelp();
}

struct BenchmarkRequest {
  bool run = false;
  BenchmarkFileReport fileReport;
};

// Removes our own flag from the command line and reports whether the
// benchmarks are asked for, by it or by any Google Benchmark flag, and
// whether into a file. Google Benchmark parses its flags afterwards.
BenchmarkRequest takeBenchmarkRequest(int& argc, char** argv) {
  constexpr std::string_view kOut = "--benchmark_out=";
  constexpr std::string_view kOutFormat = "--benchmark_out_format=";
  BenchmarkRequest request;
  // Kept arguments are moved down over removed ones, starting after the program name. From "prog
  // --benchmarks --benchmark_filter=Parse" the filter moves to index 1 and argc becomes 2.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == kOwnFlagBenchmarks) {
      request.run = true;
      continue;
    }
    if (arg.starts_with("--benchmark_")) request.run = true;
    // The '=' in the prefix keeps --benchmark_out_format from matching here. An empty file name
    // does not count as a request, and the last occurrence wins.
    if (arg.starts_with(kOut)) request.fileReport.wanted = arg.size() > kOut.size();
    if (arg.starts_with(kOutFormat)) request.fileReport.format = std::string(arg.substr(kOutFormat.size()));
    argv[kept++] = argv[i];
  }
  argc = kept;
  // Keeps the array null-terminated at its new length, as argv must be.
  argv[argc] = nullptr;
  return request;
}

}  // namespace

std::string subCaseName(std::string_view input) {
  return input.empty() ? std::string("(empty)") : std::string(input);
}

void addSubCase(std::string_view caseName, std::string_view input, CaseBody body, const char* file, int line) {
  registerTest(caseName, subCaseName(input), std::move(body), file, line);
}

void addCase(std::string_view caseName, CaseBody body, const char* file, int line) {
  registerTest(caseName, std::string(kWholeCase), std::move(body), file, line);
}

void logLine(std::string_view line) { std::cout << line << std::endl; }

// Both skip and fail end in SkipWithError, so the remembered name is what sets a skip apart.
// Neither leaves the benchmark body; the caller has to return itself.
void BenchmarkRun::skip(std::string_view message) {
  rememberSkip(name_, message);
  state_.SkipWithError(std::string(message).c_str());
}

void BenchmarkRun::fail(std::string_view message) { state_.SkipWithError(std::string(message).c_str()); }

void addBenchmark(std::string_view name, BenchmarkBody body) {
  const std::string benchmarkName(name);
  // The lambda runs after this function has returned, so it holds its own copy of the name.
  benchmark::RegisterBenchmark(benchmarkName.c_str(), [body, benchmarkName](benchmark::State& state) {
    BenchmarkRun run(state, benchmarkName);
    body(run);
  });
}

int runSelfCheck(int argc, char** argv) {
  // Help is looked for before either library sees the arguments, so one request prints all three
  // parts and runs nothing.
  for (int i = 1; i < argc; ++i) {
    if (isHelpFlag(argv[i])) {
      printHelp();
      return 0;
    }
  }
  // The order matters. GoogleTest removes its flags first, then the benchmark request is read
  // while Google Benchmark's flags are still there, and Initialize removes those. What remains is
  // unknown to all of them and ends the run before a case has started.
  testing::InitGoogleTest(&argc, argv);
  const BenchmarkRequest benchmarks = takeBenchmarkRequest(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (argc > 1) {
    for (int i = 1; i < argc; ++i) std::cerr << "spdxkit-selfcheck: unknown argument " << argv[i] << '\n';
    std::cerr << "Try --help.\n";
    return 2;
  }
  // The result is stored first so that failing cases do not keep requested benchmarks from
  // running. Without a request the benchmark part counts as passed.
  const bool casesPassed = RUN_ALL_TESTS() == 0;
  const bool benchmarksPassed = !benchmarks.run || runBenchmarks(benchmarks.fileReport);
  return casesPassed && benchmarksPassed ? 0 : 1;
}

}  // namespace spdxkit::selfcheck
