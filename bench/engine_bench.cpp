// SPDX-License-Identifier: Apache-2.0
// The reference engine: typical expressions, and linear time on large ones.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include <spdxkit/spdxkit.h>

#include "bench/expression_pass.h"

namespace {

using spdxkit::bench::passOver;

// Times license validation and extraction over the public API, on short typical expressions and on
// generated texts whose size, nesting depth or number of factors is the benchmark argument. The
// typical runs go through passOver, which reports time per expression. The others build their text
// before the timed loop, so only the library call is measured; those meant to show linear time
// also report bytes per second, which should stay about level as the text grows.
constexpr std::string_view kExpressions[] = {
    "MIT",
    "MIT OR Apache-2.0",
    "GPL-2.0+ WITH Classpath-exception-2.0",
    "MIT AND Apache-2.0 OR GPL-3.0-only",
    "(MIT OR Apache-2.0) AND (GPL-2.0-only OR BSD-3-Clause)",
    "LicenseRef-custom OR FAKEYLICENSE",
};

void BM_ValidateTypical(benchmark::State& state) {
  // Each expression is wrapped in a list of its own, so one call validates one expression.
  passOver(state, kExpressions, [](std::string_view e) { return spdxkit::ValidateLicenses({e}); });
}
BENCHMARK(BM_ValidateTypical);

void BM_ExtractTypical(benchmark::State& state) {
  passOver(state, kExpressions, [](std::string_view e) { return spdxkit::ExtractLicenses(e); });
}
BENCHMARK(BM_ExtractTypical);

void BM_ValidateLarge(benchmark::State& state) {
  // The argument is in MiB: 1 gives at least 1,048,576 bytes, passed by less than one repeated
  // piece.
  const std::string text = spdxkit::bench::chainOfMebibytes(static_cast<std::size_t>(state.range(0)));
  const std::string_view view = text;
  for (auto _ : state) benchmark::DoNotOptimize(spdxkit::ValidateLicenses({view}));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ValidateLarge)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_ExtractLarge(benchmark::State& state) {
  const std::string text = spdxkit::bench::chainOfMebibytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(spdxkit::ExtractLicenses(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ExtractLarge)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_ExtractNested(benchmark::State& state) {
  const std::size_t depth = static_cast<std::size_t>(state.range(0));
  // Depth counts pairs, so the text is twice as long plus three: 1 << 20 gives 2,097,155 bytes.
  const std::string text = std::string(depth, '(') + "MIT" + std::string(depth, ')');
  for (auto _ : state) benchmark::DoNotOptimize(spdxkit::ExtractLicenses(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ExtractNested)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

// AND-ed two-way ORs: 18 expand in full (2^18 terms of 18 items), 19 and
// 1000 are past the bound and answer without expanding.
void BM_ExtractProduct(benchmark::State& state) {
  std::string text = "(MIT OR Apache-2.0)";
  // Counting starts at 1 because the text already holds the first factor; an argument of 18
  // appends 17 more.
  for (int i = 1; i < state.range(0); ++i) text += " AND (MIT OR Apache-2.0)";
  for (auto _ : state) benchmark::DoNotOptimize(spdxkit::ExtractLicenses(text));
}
BENCHMARK(BM_ExtractProduct)->Arg(18)->Arg(19)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
