// SPDX-License-Identifier: Apache-2.0
// The precise mode beside the compatible mode, on the same inputs: the names
// of BenchmarkNormalizeBatch one at a time, and every string of the bundled
// real-world corpus as an expression.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include <spdxkit/spdxkit.h>

namespace {

// Measures what the precise mode costs against the compatible mode by running both over identical
// input. The two name benchmarks rebuild the same batch with namesBatch, and the two corpus
// benchmarks share the strings that corpus loads. Input is prepared before the timed loop, and
// perCall then divides the time by the number of library calls, so rows of different batch sizes
// can be compared.
const spdxkit::Options kPrecise{spdxkit::Mode::Precise};

// The rate is inverted into seconds per call: 10 iterations over 1000 names in 1 ms make 10,000
// calls, shown as 100n.
void perCall(benchmark::State& state, std::size_t callsPerIteration) {
  state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations() * callsPerIteration),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

std::vector<std::string_view> namesBatch() {
  // BenchmarkNormalizeBatch's names and order.
  constexpr std::string_view kNames[] = {
      "MIT",       "Apache 2.0",         "GPL v3",     "BSD",      "ISC",
      "Unlicense", "Apache License 2.0", "GNU GPL v2", "LGPL 3.0", "MPL 2.0",
  };
  std::vector<std::string_view> batch;
  // Ten names fill 1000 slots, so each occurs 100 times. The views point at string literals and
  // stay valid after the function returns.
  for (std::size_t i = 0; i < 1000; ++i) batch.push_back(kNames[i % std::size(kNames)]);
  return batch;
}

const std::vector<std::string>& corpus() {
  // Loaded once, on the first call, because the library may enter a benchmark function several
  // times. Unreadable input makes the parse throw instead of leaving an empty corpus.
  static const std::vector<std::string> strings = [] {
    std::ifstream in(SPDXKIT_REAL_CORPUS);
    std::ostringstream text;
    text << in.rdbuf();
    const nlohmann::json counts = nlohmann::json::parse(text.str());
    std::vector<std::string> keys;
    // Only the keys matter; the counts are ignored, so a frequent string weighs no more than a
    // rare one.
    for (const auto& [key, count] : counts.items()) keys.push_back(key);
    return keys;
  }();
  return strings;
}

void BenchmarkNamesCompatible(benchmark::State& state) {
  const auto batch = namesBatch();
  for (auto _ : state) {
    for (std::string_view name : batch) benchmark::DoNotOptimize(spdxkit::Normalize(name));
  }
  perCall(state, batch.size());
}
BENCHMARK(BenchmarkNamesCompatible);

void BenchmarkNamesPrecise(benchmark::State& state) {
  const auto batch = namesBatch();
  for (auto _ : state) {
    for (std::string_view name : batch) benchmark::DoNotOptimize(spdxkit::NormalizeWith(name, kPrecise));
  }
  perCall(state, batch.size());
}
BENCHMARK(BenchmarkNamesPrecise);

void BenchmarkCorpusCompatible(benchmark::State& state) {
  const auto& strings = corpus();
  for (auto _ : state) {
    for (const std::string& s : strings) benchmark::DoNotOptimize(spdxkit::NormalizeExpression(s));
  }
  perCall(state, strings.size());
}
BENCHMARK(BenchmarkCorpusCompatible)->Unit(benchmark::kMicrosecond);

void BenchmarkCorpusPrecise(benchmark::State& state) {
  const auto& strings = corpus();
  for (auto _ : state) {
    for (const std::string& s : strings) benchmark::DoNotOptimize(spdxkit::NormalizeExpressionWith(s, kPrecise));
  }
  perCall(state, strings.size());
}
BENCHMARK(BenchmarkCorpusPrecise)->Unit(benchmark::kMicrosecond);

}  // namespace
