// SPDX-License-Identifier: Apache-2.0
// Large trees: random valid expressions of one to eight operands, joined into
// texts of 1 KiB to 16 MiB. Parsing is reported per input byte, and so are
// rendering and destruction; heap_per_byte is the heap a parsed tree holds (as the
// allocator counts it, its overhead included) per byte of its text.
//
// Each size cycles through enough different texts to make 64 KiB: a branch
// predictor learns one 1 KiB text by heart when it is parsed over and over,
// which would make the small sizes look cheaper than parsing is.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <spdxkit/metadata.h>
#include <spdxkit/spdxkit.h>

namespace {

// The heap in use, counted as the allocator holds it: each block with its
// chunk header.
std::atomic<std::int64_t> heapBytes{0};

void* counted(void* p) {
  if (!p) throw std::bad_alloc();
  heapBytes.fetch_add(static_cast<std::int64_t>(malloc_usable_size(p) + sizeof(std::size_t)),
                      std::memory_order_relaxed);
  return p;
}
void uncounted(void* p) noexcept {
  if (!p) return;
  heapBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p) + sizeof(std::size_t)),
                      std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return counted(std::malloc(size)); }
void* operator new(std::size_t size, std::align_val_t align) {
  return counted(std::aligned_alloc(static_cast<std::size_t>(align), (size + static_cast<std::size_t>(align) - 1) &
                                                                         ~(static_cast<std::size_t>(align) - 1)));
}
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete(void* p, std::align_val_t) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { uncounted(p); }

namespace {

std::string randomText(std::size_t target, unsigned seed) {
  std::mt19937_64 random(seed);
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

// Different texts of the benchmark's size, 64 KiB of them at least.
std::vector<std::string> textsOf(const benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0)) << 10;
  std::vector<std::string> texts;
  for (std::size_t total = 0; total < (std::size_t{64} << 10); total += texts.back().size()) {
    texts.push_back(randomText(size, 42 + static_cast<unsigned>(texts.size())));
  }
  return texts;
}

double averageSize(const std::vector<std::string>& texts) {
  double total = 0;
  for (const std::string& text : texts) total += static_cast<double>(text.size());
  return total / static_cast<double>(texts.size());
}

// The heap the tree of `text` holds, parsed on a new thread, whose caches of
// freed memory are empty, so that all of the tree's memory is counted.
double treeHeap(const std::string& text) {
  double heap = -1;
  std::thread([&] {
    const std::int64_t before = heapBytes.load();
    const auto tree = spdxkit::ParseStrict(text);
    if (tree) heap = static_cast<double>(heapBytes.load() - before);
  }).join();
  return heap;
}

// Each run is timed by hand, around the one call it measures: the pause and
// resume of the library's timer cost more than a 1 KiB parse.
template <class Work>
void timeEach(benchmark::State& state, Work work) {
  for (auto _ : state) state.SetIterationTime(work());
}

using Clock = std::chrono::steady_clock;

// ParseStrict alone; the tree is freed outside the timed part, as freeing is
// measured below.
void BM_TreeParse(benchmark::State& state) {
  const std::vector<std::string> texts = textsOf(state);
  const double heap = treeHeap(texts[0]);
  if (heap < 0) state.SkipWithError("the random text does not parse");
  std::optional<spdxkit::Result<spdxkit::Expression>> held;
  std::size_t next = 0;
  timeEach(state, [&] {
    const std::string& text = texts[next++ % texts.size()];
    const Clock::time_point start = Clock::now();
    held.emplace(spdxkit::ParseStrict(text));
    const Clock::time_point end = Clock::now();
    benchmark::DoNotOptimize(*held);
    held.reset();
    return std::chrono::duration<double>(end - start).count();
  });
  const double bytes = static_cast<double>(state.iterations()) * averageSize(texts);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["heap_per_byte"] = heap / static_cast<double>(texts[0].size());
  state.counters["ns_per_byte"] =
      benchmark::Counter(bytes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TreeParse)->Arg(1)->Arg(64)->Arg(1024)->Arg(16384)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Arg 0 renders one group of a few operands, the size of everyday metadata.
void BM_TreeString(benchmark::State& state) {
  const std::size_t target = state.range(0) == 0 ? 32 : static_cast<std::size_t>(state.range(0)) << 10;
  const spdxkit::Result<spdxkit::Expression> tree = spdxkit::ParseStrict(randomText(target, 42));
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

// Freeing alone: each tree is parsed outside the timed part.
void BM_TreeDestroy(benchmark::State& state) {
  const std::vector<std::string> texts = textsOf(state);
  std::optional<spdxkit::Result<spdxkit::Expression>> tree;
  std::size_t next = 0;
  timeEach(state, [&] {
    tree.emplace(spdxkit::ParseStrict(texts[next++ % texts.size()]));
    benchmark::DoNotOptimize(*tree);
    const Clock::time_point start = Clock::now();
    tree.reset();
    return std::chrono::duration<double>(Clock::now() - start).count();
  });
  state.counters["ns_per_byte"] = benchmark::Counter(static_cast<double>(state.iterations()) * averageSize(texts),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TreeDestroy)->Arg(1)->Arg(64)->Arg(1024)->Arg(16384)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
