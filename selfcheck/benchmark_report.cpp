// SPDX-License-Identifier: Apache-2.0
#include "benchmark_report.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <memory>
#include <vector>

namespace spdxkit::selfcheck {
namespace {

using benchmark::BenchmarkReporter;

// Runs the selected benchmarks and reports them with the expected skips set apart from real
// failures. Benchmarks register a name and message through rememberSkip in the shared static map
// that this function returns, and isSkip checks each erroring run against it. SkipAwareReporter
// wraps a Google Benchmark reporter, holds back the matching runs and counts the rest of the
// errors as failures. runBenchmarks puts one such wrapper on the display and, when a file is
// wanted, another on the file, then takes its result from the display's counts. An entry has to be
// in the map before its run is reported.
std::map<std::string, std::string, std::less<>>& skippedBenchmarks() {
  static std::map<std::string, std::string, std::less<>> skipped;
  return skipped;
}

// Both the function name and the exact message have to match, so a remembered benchmark that ends
// with a different error still counts as a failure.
bool isSkip(const BenchmarkReporter::Run& run) {
  const auto& skipped = skippedBenchmarks();
  const auto found = skipped.find(run.run_name.function_name);
  return run.error_occurred && found != skipped.end() && found->second == run.error_message;
}

// Forwards to the reporter that the flags chose, leaving skipped runs out;
// counts failures and skips. On the console a skip gets a line of its own; a
// JSON or CSV report must stay well-formed, so there the notice goes to the
// error stream.
class SkipAwareReporter : public BenchmarkReporter {
 public:
  SkipAwareReporter(std::unique_ptr<BenchmarkReporter> inner, bool announceSkips)
      : inner_(std::move(inner)),
        console_(dynamic_cast<benchmark::ConsoleReporter*>(inner_.get()) != nullptr),
        announceSkips_(announceSkips) {}

  bool ReportContext(const Context& context) override {
    // The runner points this reporter at the output file; the inner one writes there too.
    inner_->SetOutputStream(&GetOutputStream());
    inner_->SetErrorStream(&GetErrorStream());
    // Kept for announceSkip, which pads names to this width; until a context arrives it is 0 and
    // no name is padded.
    nameWidth_ = context.name_field_width;
    return inner_->ReportContext(context);
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& run : runs) {
      if (isSkip(run)) {
        announceSkip(run);
        continue;
      }
      // Counts runs, not benchmarks: one that fails in three reported repetitions adds 3.
      if (run.error_occurred) ++failed_;
      shown.push_back(run);
    }
    // A group that held only skips is not passed on, so the inner reporter is not called with an
    // empty list.
    if (!shown.empty()) inner_->ReportRuns(shown);
  }

  void Finalize() override { inner_->Finalize(); }

  int failed() const { return failed_; }
  int skipped() const { return skipped_; }

 private:
  void announceSkip(const Run& run) {
    ++skipped_;
    if (!announceSkips_) return;
    std::string name = run.benchmark_name();
    // Pads only: resize would cut a name longer than the column.
    if (name.size() < nameWidth_) name.resize(nameWidth_, ' ');
    (console_ ? GetOutputStream() : GetErrorStream()) << name << " SKIPPED: " << run.error_message << '\n';
  }

  // Stays declared before console_: members are initialized in declaration order, and console_ is
  // computed from inner_ after the move.
  std::unique_ptr<BenchmarkReporter> inner_;
  bool console_;
  bool announceSkips_;
  std::size_t nameWidth_ = 0;
  int failed_ = 0;
  int skipped_ = 0;
};

// Any format other than "console" and "csv" gets JSON. The console form is made with OO_None,
// which keeps color codes out of the file.
std::unique_ptr<BenchmarkReporter> fileReporter(std::string_view format) {
  if (format == "console") return std::make_unique<benchmark::ConsoleReporter>(benchmark::ConsoleReporter::OO_None);
  if (format == "csv") {
    BENCHMARK_DISABLE_DEPRECATED_WARNING
    return std::make_unique<benchmark::CSVReporter>();
    BENCHMARK_RESTORE_DEPRECATED_WARNING
  }
  return std::make_unique<benchmark::JSONReporter>();
}

}  // namespace

// The message must equal the error text of the run byte for byte. A second call for the same name
// replaces the first message.
void rememberSkip(std::string_view benchmarkName, std::string_view message) {
  skippedBenchmarks()[std::string(benchmarkName)] = std::string(message);
}

bool runBenchmarks(const BenchmarkFileReport& fileReport) {
  SkipAwareReporter display(std::unique_ptr<BenchmarkReporter>(benchmark::CreateDefaultDisplayReporter()), true);
  if (fileReport.wanted) {
    // Google Benchmark rejects a file reporter when no output file was requested, so one is passed
    // only in this branch. It announces no skips, since the display reporter already does.
    SkipAwareReporter file(fileReporter(fileReport.format), false);
    benchmark::RunSpecifiedBenchmarks(&display, &file);
  } else {
    benchmark::RunSpecifiedBenchmarks(&display);
  }
  std::cout << "Benchmarks skipped: " << display.skipped() << ", failed: " << display.failed() << std::endl;
  return display.failed() == 0;
}

}  // namespace spdxkit::selfcheck
