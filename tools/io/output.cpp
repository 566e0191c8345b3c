// SPDX-License-Identifier: Apache-2.0
#include "tools/io/output.h"

#include <unistd.h>

#include <cerrno>

namespace spdxkit::tools {

// Pushes the whole buffer to the descriptor, going on after short or interrupted writes; the first
// failure is kept in the state, and later calls return false without writing.
bool Output::Write(std::string_view bytes) {
  if (state_.load(std::memory_order_relaxed) != State::Open) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      // Stored before the state's release store, so a thread that sees the failure through
      // GetState also sees this errno.
      errno_ = errno;
      state_.store(errno == EPIPE ? State::Closed : State::Failed, std::memory_order_release);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace spdxkit::tools
