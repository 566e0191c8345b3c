// SPDX-License-Identifier: Apache-2.0
// Satisfies and Simplify from text beside ParseStrict of the same text: each
// reads the text with ParseStrict first, so the difference is their own work.
#include <benchmark/benchmark.h>

#include <string_view>

#include <spdxkit/policy.h>
#include <spdxkit/simplify.h>
#include <spdxkit/spdxkit.h>

namespace {

constexpr std::string_view kExpressions[] = {
    "MIT",
    "MIT OR Apache-2.0",
    "MIT AND Apache-2.0 OR GPL-3.0-only",
    "(MIT OR Apache-2.0) AND (GPL-2.0-only OR BSD-3-Clause)",
};

void perExpression(benchmark::State& state) {
  state.counters["ns_per_expression"] = benchmark::Counter(
      static_cast<double>(state.iterations() * std::size(kExpressions)),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ParseStrictSameText(benchmark::State& state) {
  for (auto _ : state) {
    for (std::string_view e : kExpressions) benchmark::DoNotOptimize(spdxkit::ParseStrict(e));
  }
  perExpression(state);
}
BENCHMARK(BM_ParseStrictSameText);

void BM_SatisfiesPass(benchmark::State& state) {
  const auto allowed = spdxkit::LicenseSet::Of({"Apache-2.0", "BSD-3-Clause", "GPL-3.0-only", "ISC", "Zlib"});
  for (auto _ : state) {
    for (std::string_view e : kExpressions) benchmark::DoNotOptimize(spdxkit::Satisfies(e, *allowed));
  }
  perExpression(state);
}
BENCHMARK(BM_SatisfiesPass);

void BM_SimplifyPass(benchmark::State& state) {
  for (auto _ : state) {
    for (std::string_view e : kExpressions) benchmark::DoNotOptimize(spdxkit::Simplify(e));
  }
  perExpression(state);
}
BENCHMARK(BM_SimplifyPass);

}  // namespace
