// SPDX-License-Identifier: Apache-2.0
// Large trees: random valid expressions of one to eight operands, joined into
// texts of 1 KiB to 16 MiB. Parsing is reported per input byte, and so are
// rendering and destruction; heap_per_byte is the heap a parsed tree holds (as the
// allocator counts it, its overhead included) per byte of its text.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <spdxkit/metadata.h>
#include <spdxkit/spdxkit.h>

namespace {

std::string randomText(std::size_t target) {
  std::mt19937_64 random(42);
  std::vector<std::string_view> licenses;
  for (const spdxkit::LicenseInfo& l : spdxkit::AllLicenses()) {
    if (!l.Deprecated()) licenses.push_back(l.ID);
  }
  std::vector<std::string_view> exceptions;
  for (const spdxkit::ExceptionInfo& e : spdxkit::AllExceptions()) exceptions.push_back(e.ID);
  const auto pick = [&](const auto& list) { return list[random() % list.size()]; };
  const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  const auto op = [&] { return chance(50) ? " AND " : " OR "; };

  std::string text;
  while (text.size() < target) {
    if (!text.empty()) text += op();
    const int operands = 1 + static_cast<int>(random() % 8);
    text += '(';
    for (int i = 0; i < operands; ++i) {
      if (i > 0) text += op();
      const bool group = i + 1 < operands && chance(20);
      if (group) text += '(';
      text += pick(licenses);
      if (chance(10)) text += '+';
      if (chance(10)) text.append(" WITH ").append(pick(exceptions));
      if (group) {
        text += op();
        text += pick(licenses);
        text += ')';
        ++i;
      }
    }
    text += ')';
  }
  return text;
}

std::size_t heapInUse() { return mallinfo2().uordblks; }

void BM_TreeParse(benchmark::State& state) {
  const std::string text = randomText(static_cast<std::size_t>(state.range(0)) << 10);
  const std::size_t before = heapInUse();
  std::optional<spdxkit::Result<spdxkit::Expression>> held(spdxkit::ParseStrict(text));
  if (!*held) state.SkipWithError("the random text does not parse");
  const double heap = static_cast<double>(heapInUse() - before);
  held.reset();
  for (auto _ : state) benchmark::DoNotOptimize(spdxkit::ParseStrict(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["heap_per_byte"] = heap / static_cast<double>(text.size());
  state.counters["ns_per_byte"] = benchmark::Counter(static_cast<double>(state.iterations() * text.size()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TreeParse)->Arg(1)->Arg(64)->Arg(1024)->Arg(16384)->Unit(benchmark::kMicrosecond);

// Arg 0 renders one group of a few operands, the size of everyday metadata.
void BM_TreeString(benchmark::State& state) {
  const std::size_t target = state.range(0) == 0 ? 32 : static_cast<std::size_t>(state.range(0)) << 10;
  const spdxkit::Result<spdxkit::Expression> tree = spdxkit::ParseStrict(randomText(target));
  if (!tree) {
    state.SkipWithError("the random text does not parse");
    return;
  }
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string text = tree->String();
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["ns_per_byte"] = benchmark::Counter(static_cast<double>(state.iterations() * size),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TreeString)->Arg(0)->Arg(1)->Arg(1024)->Arg(16384)->Unit(benchmark::kMicrosecond);

void BM_TreeDestroy(benchmark::State& state) {
  const std::string text = randomText(static_cast<std::size_t>(state.range(0)) << 10);
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<spdxkit::Result<spdxkit::Expression>> tree(spdxkit::ParseStrict(text));
    state.ResumeTiming();
    tree.reset();
  }
  state.counters["ns_per_byte"] = benchmark::Counter(static_cast<double>(state.iterations() * text.size()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TreeDestroy)->Arg(1)->Arg(64)->Arg(1024)->Arg(16384)->Unit(benchmark::kMicrosecond);

}  // namespace
