// SPDX-License-Identifier: Apache-2.0
// Standard output as the tool writes it: whole buffers straight to the file
// descriptor, and the first failure remembered, so that the run can stop at
// once and say so one time.
#pragma once

#include <atomic>
#include <string_view>

namespace spdxkit::tools {

class Output {
 public:
  explicit Output(int fd) : fd_(fd) {}

  enum class State { Open, Closed, Failed };

  // Writes every byte, retrying short writes and EINTR. False once the
  // output is gone: the reader closed the pipe (Closed) or a write failed.
  bool Write(std::string_view bytes);

  State GetState() const noexcept { return state_.load(std::memory_order_acquire); }
  // The errno of the failed write.
  int Errno() const noexcept { return errno_; }

 private:
  int fd_;
  std::atomic<State> state_{State::Open};
  int errno_ = 0;
};

}  // namespace spdxkit::tools
