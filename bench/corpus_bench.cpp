// SPDX-License-Identifier: Apache-2.0
// Parse over the bundled corpus of real license strings, on one thread and
// on many, beside the strict parser over the same strings as the control:
// the lenient path shares nothing between threads that costs, so its
// speed-up should match the control's.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include <spdxkit/spdxkit.h>

namespace {

// The keys of the corpus file, a JSON object of strings to counts.
std::vector<std::string> corpus() {
  std::ifstream in(SPDXKIT_CORPUS_PATH);
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<std::string> keys;
  const nlohmann::json counts = nlohmann::json::parse(text.str(), nullptr, false);
  if (!counts.is_object()) return keys;
  for (const auto& [key, count] : counts.items()) keys.push_back(key);
  return keys;
}

const std::vector<std::string>& inputs() {
  static const std::vector<std::string> strings = corpus();
  return strings;
}

template <class Parse>
void overCorpus(benchmark::State& state, Parse parse) {
  const std::vector<std::string>& strings = inputs();
  if (strings.empty()) {
    state.SkipWithError("the corpus file could not be read");
    return;
  }
  for (auto _ : state) {
    for (const std::string& s : strings) benchmark::DoNotOptimize(parse(s));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * strings.size()));
}

// items_per_second is strings per second; on N threads, for all of them.
// Four threads are for a share of four cores (taskset -c 6-9) when the
// machine's other cores are busy; fifteen for the whole machine.
void BM_ParseLaxCorpus(benchmark::State& state) {
  overCorpus(state, [](const std::string& s) { return spdxkit::ParseLax(s); });
}
BENCHMARK(BM_ParseLaxCorpus)->Threads(1)->Threads(4)->Threads(15)->UseRealTime();

void BM_ParseStrictCorpus(benchmark::State& state) {
  overCorpus(state, [](const std::string& s) { return spdxkit::ParseStrict(s); });
}
BENCHMARK(BM_ParseStrictCorpus)->Threads(1)->Threads(4)->Threads(15)->UseRealTime();

}  // namespace
