// SPDX-License-Identifier: Apache-2.0
#include "tools/run/progress.h"

#include <unistd.h>

#include <cstdio>

namespace spdxkit::tools {

// Redraws one status line in place on standard error, at most every 100 ms, and erases it only if
// a draw succeeded.
Progress::Progress(bool enabled, std::uint64_t totalBytes) : enabled_(enabled), total_(totalBytes) {}

void Progress::Update(std::uint64_t lines, std::uint64_t bytes) {
  if (!enabled_) return;
  const auto now = Clock::now();
  // last_ starts equal to start_, so a run shorter than 100 ms draws nothing.
  if (now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  char line[160];
  int length =
      std::snprintf(line, sizeof line, "\r%llu lines, %.0f lines/s", static_cast<unsigned long long>(lines),
                    seconds > 0 ? static_cast<double>(lines) / seconds : 0.0);
  if (total_ > 0 && bytes > 0 && length > 0) {
    // An input that grew past total_ counts as 100%, which keeps the time left from going
    // negative.
    const double done = bytes < total_ ? static_cast<double>(bytes) / static_cast<double>(total_) : 1.0;
    // Assumes a steady rate: 10 s spent at done = 0.25 gives 10 * 0.75 / 0.25 = 30 s left.
    const double left = seconds * (1 - done) / done;
    length += std::snprintf(line + length, sizeof line - length, ", %.0f%%, %.0f s left", done * 100, left);
  }
  if (length <= 0) return;
  // Erase what a longer earlier line left behind.
  length += std::snprintf(line + length, sizeof line - length, "\033[K");
  if (::write(STDERR_FILENO, line, static_cast<std::size_t>(length)) > 0) shown_ = true;
}

void Progress::Clear() {
  if (!shown_) return;
  // Reset first, so the destructor's call after an explicit Clear writes nothing.
  shown_ = false;
  static constexpr char kErase[] = "\r\033[K";
  if (::write(STDERR_FILENO, kErase, sizeof kErase - 1) < 0) return;
}

}  // namespace spdxkit::tools
