// SPDX-License-Identifier: Apache-2.0
// The C++ side of the Python benchmarks: the same library calls timed in
// plain C++ loops, over the same strings, in the same process, so that the
// binding's overhead is what the comparison shows.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "spdxkit/spdxkit.h"

namespace py = pybind11;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Seconds for `calls` calls of the operation on one text.
double timeOne(const std::string& op, const std::string& text, std::size_t calls) {
  py::gil_scoped_release release;
  std::size_t sink = 0;
  const auto start = Clock::now();
  if (op == "normalize") {
    for (std::size_t i = 0; i < calls; ++i) sink += spdxkit::NormalizeExpression(text)->size();
  } else if (op == "valid") {
    for (std::size_t i = 0; i < calls; ++i) sink += spdxkit::Valid(text);
  } else {
    throw std::invalid_argument("op is normalize or valid");
  }
  const double s = seconds(start);
  if (sink == 0) throw std::logic_error("nothing computed");
  return s;
}

// Seconds for NormalizeExpression over every text on `threads` threads taking
// chunks of 256 from a shared counter, each result kept as the binding keeps
// it.
double normalizeAll(const std::vector<std::string>& texts, unsigned threads) {
  py::gil_scoped_release release;
  constexpr std::size_t kChunk = 256;
  std::vector<spdxkit::Result<std::string>> results(texts.size());
  std::atomic<std::size_t> next{0};
  const std::size_t chunks = (texts.size() + kChunk - 1) / kChunk;
  auto loop = [&] {
    for (std::size_t c; (c = next.fetch_add(1, std::memory_order_relaxed)) < chunks;) {
      const std::size_t end = std::min(texts.size(), (c + 1) * kChunk);
      for (std::size_t i = c * kChunk; i < end; ++i) results[i] = spdxkit::NormalizeExpression(texts[i]);
    }
  };
  const auto start = Clock::now();
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(loop);
  loop();
  for (auto& t : helpers) t.join();
  return seconds(start);
}

}  // namespace

PYBIND11_MODULE(spdxkit_native_loops, m) {
  m.def("time_one", &timeOne, py::arg("op"), py::arg("text"), py::arg("calls"));
  m.def("normalize_all", &normalizeAll, py::arg("texts"), py::arg("threads"));
}
