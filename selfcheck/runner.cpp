#include "runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

namespace spdxkit::selfcheck {
namespace {

class CaseTest : public testing::Test {
 public:
  explicit CaseTest(CaseBody body) : body_(std::move(body)) {}
  void TestBody() override { body_(); }

 private:
  CaseBody body_;
};

void registerTest(std::string_view caseName, const std::string& testName, CaseBody body, const char* file,
                  int line) {
  const std::string suite(caseName);
  testing::RegisterTest(suite.c_str(), testName.c_str(), nullptr, nullptr, file, line,
                        [body = std::move(body)]() -> testing::Test* { return new CaseTest(body); });
}

// ---- Benchmarks -------------------------------------------------------------

// Google Benchmark 1.7 knows errors but not skips: a skipped benchmark ends
// through SkipWithError and is remembered here, so that the reporter can
// show it as skipped and leave it out of the failures.
std::map<std::string, std::string, std::less<>>& skippedBenchmarks() {
  static std::map<std::string, std::string, std::less<>> skipped;
  return skipped;
}

bool isSkip(const benchmark::BenchmarkReporter::Run& run) {
  const auto& skipped = skippedBenchmarks();
  const auto found = skipped.find(run.run_name.function_name);
  return run.error_occurred && found != skipped.end() && found->second == run.error_message;
}

// Wraps the reporter that --benchmark_format chose, counts failed and skipped
// benchmarks, and shows skips as such instead of as errors.
class CountingReporter : public benchmark::BenchmarkReporter {
 public:
  explicit CountingReporter(std::unique_ptr<benchmark::BenchmarkReporter> display)
      : display_(std::move(display)),
        console_(dynamic_cast<benchmark::ConsoleReporter*>(display_.get()) != nullptr) {}

  bool ReportContext(const Context& context) override {
    nameWidth_ = context.name_field_width;
    return display_->ReportContext(context);
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& run : runs) {
      if (isSkip(run)) {
        reportSkip(run);
      } else {
        if (run.error_occurred) ++failed_;
        shown.push_back(run);
      }
    }
    if (!shown.empty()) display_->ReportRuns(shown);
  }

  void Finalize() override { display_->Finalize(); }

  int failed() const { return failed_; }
  int skipped() const { return skipped_; }

 private:
  void reportSkip(const Run& run) {
    ++skipped_;
    // Only the console format has room for a line of ours; a JSON or CSV
    // report must stay well-formed, so the notice goes to the error stream.
    std::ostream& out = console_ ? display_->GetOutputStream() : display_->GetErrorStream();
    std::string name = run.benchmark_name();
    if (name.size() < nameWidth_) name.resize(nameWidth_, ' ');
    out << name << " SKIPPED: " << run.error_message << '\n';
  }

  std::unique_ptr<benchmark::BenchmarkReporter> display_;
  bool console_;
  std::size_t nameWidth_ = 0;
  int failed_ = 0;
  int skipped_ = 0;
};

// Returns whether every benchmark that ran passed.
bool runBenchmarks() {
  CountingReporter reporter{std::unique_ptr<benchmark::BenchmarkReporter>(benchmark::CreateDefaultDisplayReporter())};
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::cout << "Benchmarks skipped: " << reporter.skipped() << ", failed: " << reporter.failed() << std::endl;
  return reporter.failed() == 0;
}

// ---- Command line -----------------------------------------------------------

constexpr std::string_view kOwnFlagBenchmarks = "--benchmarks";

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
  int gtestArgc = 2;
  char program[] = "spdxkit-selfcheck";
  char help[] = "--help";
  char* gtestArgv[] = {program, help, nullptr};
  testing::InitGoogleTest(&gtestArgc, gtestArgv);  // prints GoogleTest's own flags
  std::cout << "\nGoogle Benchmark options:\n" << std::flush;
  benchmark::PrintDefaultHelp();
}

// Removes our own flag from the command line and reports whether the
// benchmarks are asked for, by it or by any Google Benchmark flag.
bool takeBenchmarkRequest(int& argc, char** argv) {
  bool requested = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == kOwnFlagBenchmarks) {
      requested = true;
      continue;
    }
    if (arg.starts_with("--benchmark_")) requested = true;
    argv[kept++] = argv[i];
  }
  argc = kept;
  argv[argc] = nullptr;
  return requested;
}

}  // namespace

std::string subCaseName(std::string_view input) {
  return input.empty() ? std::string("(empty)") : std::string(input);
}

void addSubCase(std::string_view caseName, std::string_view input, CaseBody body, const char* file,
                int line) {
  registerTest(caseName, subCaseName(input), std::move(body), file, line);
}

void addCase(std::string_view caseName, CaseBody body, const char* file, int line) {
  registerTest(caseName, std::string(kWholeCase), std::move(body), file, line);
}

void logLine(std::string_view line) { std::cout << line << std::endl; }

void BenchmarkRun::skip(std::string_view message) {
  const std::string text(message);
  skippedBenchmarks()[name_] = text;
  state_.SkipWithError(text.c_str());
}

void BenchmarkRun::fail(std::string_view message) { state_.SkipWithError(std::string(message).c_str()); }

void addBenchmark(std::string_view name, BenchmarkBody body) {
  const std::string benchmarkName(name);
  benchmark::RegisterBenchmark(benchmarkName.c_str(), [body, benchmarkName](benchmark::State& state) {
    BenchmarkRun run(state, benchmarkName);
    body(run);
  });
}

int runSelfCheck(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (isHelpFlag(argv[i])) {
      printHelp();
      return 0;
    }
  }
  testing::InitGoogleTest(&argc, argv);
  const bool benchmarksRequested = takeBenchmarkRequest(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (argc > 1) {
    for (int i = 1; i < argc; ++i) std::cerr << "spdxkit-selfcheck: unknown argument " << argv[i] << '\n';
    std::cerr << "Try --help.\n";
    return 2;
  }
  const bool casesPassed = RUN_ALL_TESTS() == 0;
  const bool benchmarksPassed = !benchmarksRequested || runBenchmarks();
  return casesPassed && benchmarksPassed ? 0 : 1;
}

}  // namespace spdxkit::selfcheck
