// SPDX-License-Identifier: Apache-2.0
// Normalize on typical names, on names that fail (the lenient parser's most
// frequent call), and on adversarial 1 MiB inputs.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include <spdxkit/spdxkit.h>

#include "normalize/substitutions.h"

namespace {

// Times Normalize on three kinds of input: short batches of names, single names that isolate one
// path, and texts of a mebibyte or more that stress each stage. The short runs report time per
// call through perCall, while the huge ones report bytes per second, since their lengths differ.
// The huge texts come from repeated, fed with a literal unit or with a unit built from the
// library's own substitution and keyword tables, so they grow with those tables.
void perCall(benchmark::State& state, std::size_t callsPerIteration) {
  state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations() * callsPerIteration),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BenchmarkNormalizeBatch(benchmark::State& state) {
  constexpr std::string_view kNames[] = {
      "MIT",       "Apache 2.0",         "GPL v3",     "BSD",      "ISC",
      "Unlicense", "Apache License 2.0", "GNU GPL v2", "LGPL 3.0", "MPL 2.0",
  };
  std::vector<std::string_view> batch;
  // Cycles through the ten names, so neighbouring calls take different paths and each name is run
  // 100 times per iteration.
  for (std::size_t i = 0; i < 1000; ++i) batch.push_back(kNames[i % std::size(kNames)]);
  for (auto _ : state) {
    for (std::string_view name : batch) benchmark::DoNotOptimize(spdxkit::Normalize(name));
  }
  perCall(state, batch.size());
}
BENCHMARK(BenchmarkNormalizeBatch);

void BenchmarkNormalizeFive(benchmark::State& state) {
  constexpr std::string_view kNames[] = {
      "MIT", "Apache 2.0", "GPL v3", "GNU General Public License v3", "BSD 3-Clause",
  };
  for (auto _ : state) {
    for (std::string_view name : kNames) benchmark::DoNotOptimize(spdxkit::Normalize(name));
  }
  // One iteration is five calls, so the figure is the mean over the five names, not the cost of a
  // pass.
  perCall(state, std::size(kNames));
}
BENCHMARK(BenchmarkNormalizeFive);

// Each capture below binds one name, so a slow path shows up in its own row instead of vanishing
// in an average.
void BenchmarkNormalizeOne(benchmark::State& state, std::string_view name) {
  for (auto _ : state) benchmark::DoNotOptimize(spdxkit::Normalize(name));
  perCall(state, 1);
}
// Names that no stage resolves.
BENCHMARK_CAPTURE(BenchmarkNormalizeOne, NotALicense, "NOT-A-LICENSE");
BENCHMARK_CAPTURE(BenchmarkNormalizeOne, TotallyInvalidLicense, "TOTALLYINVALIDLICENSE");
// What the lenient parser asks most: runs of words that are no name.
BENCHMARK_CAPTURE(BenchmarkNormalizeOne, ListedWords, "Zed Vim NTP Xnet");
BENCHMARK_CAPTURE(BenchmarkNormalizeOne, ListedWordsWithLicense, "Zed License Vim License");
BENCHMARK_CAPTURE(BenchmarkNormalizeOne, SixtyBytesOfWords,
                  "Zed Vim NTP Xnet Qhull Fair Glide Xerox Nokia Dotseqn Wsuipa");
BENCHMARK_CAPTURE(BenchmarkNormalizeOne, WordsWithDigits, "Zed 2 Vim 3.0 NTP v4 Xnet-1");

// Adversarial inputs of 1 MiB.
std::string repeated(std::string_view unit) {
  // Appends whole copies until 1 MiB is reached, so the text may overshoot by less than one unit:
  // the 17 bytes of "Zed Vim NTP Xnet " go in 61,681 times and give 1,048,577 bytes. The unit must
  // not be empty, or the loop would never end.
  std::string text;
  while (text.size() < (std::size_t{1} << 20)) text += unit;
  return text;
}

std::string everyPhrase() {
  std::string unit;
  for (const auto& row : spdxkit::normalize::declaredSubstitutions()) {
    unit += row.from;
    // The blank after each phrase also separates the last phrase from the first when the unit is
    // repeated.
    unit += ' ';
  }
  return unit;
}

std::string everyKeyword() {
  std::string unit;
  for (const auto& row : spdxkit::normalize::declaredKeywords()) {
    unit += row.keyword;
    unit += ' ';
  }
  return unit;
}

// The text is an argument of the captured call, so it is built before the loop and its
// construction is not timed.
void BenchmarkNormalizeHuge(benchmark::State& state, std::string text) {
  for (auto _ : state) benchmark::DoNotOptimize(spdxkit::Normalize(text));
  // Uses the real length, because some inputs below join several 1 MiB runs.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BenchmarkNormalizeHuge, IdentifierWords, repeated("Zed Vim NTP Xnet "))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BenchmarkNormalizeHuge, EveryPhrase, repeated(everyPhrase()))->Unit(benchmark::kMillisecond);
// A final "+" doubles the transform attempts; "BSD" and "Net" apart keep the
// BSD wordings in doubt.
BENCHMARK_CAPTURE(BenchmarkNormalizeHuge, EveryPhraseNearBSDPlus, repeated(everyPhrase() + "bsd net free ") + "+")
    ->Unit(benchmark::kMillisecond);
// Rows that apply everywhere but bring in no keyword: every stage runs in full.
BENCHMARK_CAPTURE(BenchmarkNormalizeHuge, PhrasesWithoutKeywords,
                  repeated("Zed or later International License-License Claude+ "))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BenchmarkNormalizeHuge, License, repeated(" License"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BenchmarkNormalizeHuge, EveryKeyword, repeated(everyKeyword()))->Unit(benchmark::kMillisecond);
// No blank stands between copies, so they meet as "9.01.2" and the whole text is one unbroken run
// of digits and dots.
BENCHMARK_CAPTURE(BenchmarkNormalizeHuge, DigitsAndDots, repeated("1.2.3.4.5.6.7.8.9.0"))
    ->Unit(benchmark::kMillisecond);
// One run of blanks between two words; a stage that rescanned the run from each blank would take
// quadratic time here.
BENCHMARK_CAPTURE(BenchmarkNormalizeHuge, WhiteSpaceRun, "Zed" + repeated(" ") + "Vim")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BenchmarkNormalizeHuge, WhiteSpaceRunsAndPlus,
                  repeated(" ") + "+" + repeated(" ") + "GPL" + repeated(" ") + "+")
    ->Unit(benchmark::kMillisecond);
// Four runs of 1 MiB each plus five other bytes, so one call handles about 4 MiB.
BENCHMARK_CAPTURE(BenchmarkNormalizeHuge, WhiteSpaceAroundVersion,
                  repeated(" \t") + "GPL" + repeated(" ") + "v" + repeated(" ") + "2" + repeated(" "))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BenchmarkNormalizeHuge, BSDWordings,
                  repeated("New BSD License Free-BSD Clear BSD Old BSD -clause-3 "))
    ->Unit(benchmark::kMillisecond);

}  // namespace
