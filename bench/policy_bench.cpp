// SPDX-License-Identifier: Apache-2.0
// Satisfies and Simplify from text beside ParseStrict of the same text: each
// reads the text with ParseStrict first, so the difference is their own work.
#include <benchmark/benchmark.h>

#include <string_view>

#include <spdxkit/policy.h>
#include <spdxkit/simplify.h>
#include <spdxkit/spdxkit.h>

#include "bench/expression_pass.h"

namespace {

using spdxkit::bench::kBenchmarkParseExpressions;
using spdxkit::bench::passOver;

void BM_ParseStrictSameText(benchmark::State& state) {
  passOver(state, kBenchmarkParseExpressions, [](std::string_view e) { return spdxkit::ParseStrict(e); });
}
BENCHMARK(BM_ParseStrictSameText);

void BM_SatisfiesPass(benchmark::State& state) {
  const auto allowed = spdxkit::LicenseSet::Of({"Apache-2.0", "BSD-3-Clause", "GPL-3.0-only", "ISC", "Zlib"});
  passOver(state, kBenchmarkParseExpressions, [&](std::string_view e) { return spdxkit::Satisfies(e, *allowed); });
}
BENCHMARK(BM_SatisfiesPass);

void BM_SimplifyPass(benchmark::State& state) {
  passOver(state, kBenchmarkParseExpressions, [](std::string_view e) { return spdxkit::Simplify(e); });
}
BENCHMARK(BM_SimplifyPass);

}  // namespace
