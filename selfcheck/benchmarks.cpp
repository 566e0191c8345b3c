// SPDX-License-Identifier: Apache-2.0
// Benchmarks of single operations. One iteration is one pass over the
// inputs; inputs are built before the timed loop and results are discarded.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <spdxkit/spdxkit.h>

#include "cases.h"

namespace spdxkit::selfcheck {
namespace {

// Times ParseLax, Normalize, Parse and Valid over short fixed lists of license texts. Each
// benchmark function builds its list and hands it to timePasses with the operation; the loop there
// runs for as long as run.state() asks and keeps the compiler from dropping the unused results. A
// reported time therefore covers a whole list, so changing the number or length of the inputs
// changes the figure and breaks comparison with earlier results.
template <class Operation, class Inputs>
void timePasses(BenchmarkRun& run, Operation operation, const Inputs& inputs) {
  for (auto _ : run.state()) {
    for (const auto& input : inputs) benchmark::DoNotOptimize(operation(input));
  }
}

// 1000 names, 10 recurring: a batch as a metadata scan meets it.
std::vector<std::string> normalizeBatch() {
  constexpr std::string_view kVariations[] = {
      "MIT",       "Apache 2.0",         "GPL v3",     "BSD",      "ISC",
      "Unlicense", "Apache License 2.0", "GNU GPL v2", "LGPL 3.0", "MPL 2.0",
  };
  std::vector<std::string> inputs;
  inputs.reserve(1000);
  // The index wraps at 10, so each name occurs 100 times: i = 13 gives 13 % 10 = 3, "BSD".
  for (std::size_t i = 0; i < 1000; ++i) inputs.emplace_back(kVariations[i % std::size(kVariations)]);
  return inputs;
}

}  // namespace

void benchmarkParseLax(BenchmarkRun& run) {
  constexpr std::array<std::string_view, 4> kInputs = {"MIT", "Apache 2 OR MIT", "GPL v3 AND BSD 3-Clause OR MIT",
                                                       "(Apache License 2.0 OR MIT) AND (GPL v2 OR BSD)"};
  timePasses(run, ParseLax, kInputs);
}

void benchmarkNormalize(BenchmarkRun& run) {
  constexpr std::array<std::string_view, 5> kInputs = {"MIT", "Apache 2.0", "GPL v3",
                                                       "GNU General Public License v3", "BSD 3-Clause"};
  timePasses(run, Normalize, kInputs);
}

void benchmarkNormalizeBatch(BenchmarkRun& run) {
  const std::vector<std::string> inputs = normalizeBatch();
  // One iteration makes 1000 calls, against 5 in benchmarkNormalize; divide by those counts before
  // comparing the two.
  timePasses(
      run, [](const std::string& name) { return Normalize(name); }, inputs);
}

void benchmarkParse(BenchmarkRun& run) {
  constexpr std::array<std::string_view, 4> kInputs = {"MIT", "MIT OR Apache-2.0",
                                                       "MIT AND Apache-2.0 OR GPL-3.0-only",
                                                       "(MIT OR Apache-2.0) AND (GPL-2.0-only OR BSD-3-Clause)"};
  timePasses(run, Parse, kInputs);
}

void benchmarkValid(BenchmarkRun& run) {
  // The last input is an unknown name, so the time includes a rejection as well as acceptances.
  constexpr std::array<std::string_view, 4> kInputs = {"MIT", "MIT OR Apache-2.0",
                                                       "MIT AND Apache-2.0 OR GPL-3.0-only", "invalid-license"};
  timePasses(run, Valid, kInputs);
}

}  // namespace spdxkit::selfcheck
