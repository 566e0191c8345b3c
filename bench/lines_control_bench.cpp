// SPDX-License-Identifier: Apache-2.0
// The share-nothing control of the tool's benchmarks (bench/cli_bench.sh):
// the library alone over the lines of the file named by SPDXKIT_BENCH_LINES,
// each thread parsing its own share, nothing shared but the input. Without
// that variable the benchmarks skip.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <spdxkit/spdxkit.h>

namespace {

struct Lines {
  std::string text;
  std::vector<std::string_view> lines;
};

const Lines& benchLines() {
  static const Lines loaded = [] {
    Lines out;
    const char* path = std::getenv("SPDXKIT_BENCH_LINES");
    if (path == nullptr) return out;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    out.text = all.str();
    std::string_view rest = out.text;
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      out.lines.push_back(rest.substr(0, end));
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return out;
  }();
  return loaded;
}

template <class Operation>
void parseShare(benchmark::State& state, Operation&& operation) {
  const std::vector<std::string_view>& lines = benchLines().lines;
  if (lines.empty()) {
    state.SkipWithError("SPDXKIT_BENCH_LINES names no file of lines");
    return;
  }
  const std::size_t threads = static_cast<std::size_t>(state.threads());
  const std::size_t index = static_cast<std::size_t>(state.thread_index());
  const std::size_t begin = lines.size() * index / threads, end = lines.size() * (index + 1) / threads;
  for (auto _ : state) {
    for (std::size_t i = begin; i < end; ++i) benchmark::DoNotOptimize(operation(lines[i]));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * (end - begin)));
}

// One iteration: this thread's share of the lines through ParseLax.
void BM_ParseLaxLines(benchmark::State& state) {
  parseShare(state, [](std::string_view line) { return spdxkit::ParseLax(line); });
}
BENCHMARK(BM_ParseLaxLines)->DenseThreadRange(1, 16)->UseRealTime();

// One iteration: this thread's share through Parse and String(), the library
// work `spdxkit normalize` does for each line; the control of its speed-up.
void BM_NormalizeLines(benchmark::State& state) {
  parseShare(state, [](std::string_view line) {
    const spdxkit::Result<spdxkit::Expression> tree = spdxkit::Parse(line);
    return tree ? tree->String() : std::string();
  });
}
BENCHMARK(BM_NormalizeLines)->DenseThreadRange(1, 16)->UseRealTime();

// One iteration: this thread's share through ParseStrict.
void BM_ParseStrictLines(benchmark::State& state) {
  parseShare(state, [](std::string_view line) { return spdxkit::ParseStrict(line); });
}
BENCHMARK(BM_ParseStrictLines)->DenseThreadRange(1, 16)->UseRealTime();

}  // namespace
