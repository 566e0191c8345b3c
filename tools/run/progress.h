// SPDX-License-Identifier: Apache-2.0
// A one-line progress display on standard error: lines, lines per second,
// and, when the input's size is known, the percent done and the time left.
// Redrawn at most ten times a second and cleared at the end.
#pragma once

#include <chrono>
#include <cstdint>

namespace spdxkit::tools {

class Progress {
 public:
  // `totalBytes` is 0 when the input's size is unknown.
  Progress(bool enabled, std::uint64_t totalBytes);
  ~Progress() { Clear(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Update(std::uint64_t lines, std::uint64_t bytes);
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;
  bool enabled_;
  bool shown_ = false;
  std::uint64_t total_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point last_ = start_;
};

}  // namespace spdxkit::tools
