// SPDX-License-Identifier: Apache-2.0
// The benchmarks' shared inputs and loop: one iteration is one pass over a
// list of expressions, reported per expression so lists of any length compare.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace spdxkit::bench {

// BenchmarkParse's expressions, the typical sizes and shapes of real ones.
inline constexpr std::string_view kBenchmarkParseExpressions[] = {
    "MIT",
    "MIT OR Apache-2.0",
    "MIT AND Apache-2.0 OR GPL-3.0-only",
    "(MIT OR Apache-2.0) AND (GPL-2.0-only OR BSD-3-Clause)",
};

// Calls operation on every expression each iteration and sets the
// ns_per_expression counter.
template <std::size_t N, class Operation>
void passOver(benchmark::State& state, const std::string_view (&expressions)[N], Operation operation) {
  for (auto _ : state) {
    for (std::string_view e : expressions) benchmark::DoNotOptimize(operation(e));
  }
  state.counters["ns_per_expression"] = benchmark::Counter(
      static_cast<double>(state.iterations() * N), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A chain of ORs and ANDs with a WITH, at least the given size, for the
// linear-time benchmarks.
inline std::string chainOfMebibytes(std::size_t mebibytes) {
  std::string text = "MIT";
  while (text.size() < (mebibytes << 20))
    text += " OR Apache-2.0 AND (BSD-3-Clause OR GPL-2.0-only WITH Classpath-exception-2.0)";
  return text;
}

}  // namespace spdxkit::bench
