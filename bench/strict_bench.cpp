// SPDX-License-Identifier: Apache-2.0
// ParseStrict over expressions of growing size; one iteration is one pass.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include <spdxkit/spdxkit.h>

namespace {

constexpr std::string_view kExpressions[] = {
    "MIT",
    "MIT OR Apache-2.0",
    "MIT AND Apache-2.0 OR GPL-3.0-only",
    "(MIT OR Apache-2.0) AND (GPL-2.0-only OR BSD-3-Clause)",
};

void BM_ParseStrictPass(benchmark::State& state) {
  for (auto _ : state) {
    for (std::string_view e : kExpressions) benchmark::DoNotOptimize(spdxkit::ParseStrict(e));
  }
  state.counters["ns_per_expression"] = benchmark::Counter(
      static_cast<double>(state.iterations() * std::size(kExpressions)),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParseStrictPass);

// Linear time: the same chain at 1, 10 and 100 MiB.
void BM_ParseStrictLarge(benchmark::State& state) {
  const std::size_t target = static_cast<std::size_t>(state.range(0)) << 20;
  std::string text = "MIT";
  while (text.size() < target) text += " OR Apache-2.0 AND (BSD-3-Clause OR GPL-2.0-only WITH Classpath-exception-2.0)";
  for (auto _ : state) benchmark::DoNotOptimize(spdxkit::ParseStrict(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseStrictLarge)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
