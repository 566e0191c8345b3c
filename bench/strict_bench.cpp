// SPDX-License-Identifier: Apache-2.0
// ParseStrict and Valid over BenchmarkParse's expressions, beside the least
// any validator must do for them: one scan of the bytes and one catalogue
// lookup per identifier. One iteration is one pass over the four.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include <spdxkit/spdxkit.h>

#include "bench/expression_pass.h"
#include "catalogue/catalogue.h"

namespace {

using spdxkit::bench::kBenchmarkParseExpressions;
using spdxkit::bench::passOver;

[[gnu::aligned(64)]] void BM_ParseStrictPass(benchmark::State& state) {
  passOver(state, kBenchmarkParseExpressions, [](std::string_view e) { return spdxkit::ParseStrict(e); });
}
BENCHMARK(BM_ParseStrictPass);

[[gnu::aligned(64)]] void BM_ValidPass(benchmark::State& state) {
  passOver(state, kBenchmarkParseExpressions, [](std::string_view e) { return spdxkit::Valid(e); });
}
BENCHMARK(BM_ValidPass);

// The bound: the words cut at blanks and parentheses, the operators told
// apart by their length and letters, every other word looked up as a license
// (after WITH, as an exception). No grammar, no tree.
bool isOperator(std::string_view word) noexcept {
  const auto is = [&](std::string_view keyword) {
    if (word.size() != keyword.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      if ((word[i] & ~0x20) != keyword[i]) return false;
    }
    return true;
  };
  return is("AND") || is("OR");
}

bool lookUpEveryIdentifier(std::string_view text) {
  bool all = true;
  bool afterWith = false;
  std::size_t start = 0;
  const auto word = [&](std::size_t end) {
    if (end == start) return;
    const std::string_view w = text.substr(start, end - start);
    if (w.size() == 4 && (w[0] & ~0x20) == 'W' && (w[3] & ~0x20) == 'H') {
      afterWith = true;
    } else if (!isOperator(w)) {
      all &= (afterWith ? spdxkit::catalogue::findException(w) : spdxkit::catalogue::findLicense(w)) != nullptr;
      afterWith = false;
    }
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '(' || c == ')' || c == '+') {
      word(i);
      start = i + 1;
    }
  }
  word(text.size());
  return all;
}

[[gnu::aligned(64)]] void BM_LookupScanBound(benchmark::State& state) {
  passOver(state, kBenchmarkParseExpressions, [](std::string_view e) { return lookUpEveryIdentifier(e); });
}
BENCHMARK(BM_LookupScanBound);

// Linear time: the same chain at 1, 10 and 100 MiB.
void BM_ParseStrictLarge(benchmark::State& state) {
  const std::string text = spdxkit::bench::chainOfMebibytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(spdxkit::ParseStrict(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseStrictLarge)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
