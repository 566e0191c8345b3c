// SPDX-License-Identifier: Apache-2.0
// Runs one check on many threads released at the same moment, the way a
// process's first calls into the library can race.
#pragma once

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

namespace spdxkit::testing_support {

// Calls check(thread index) on each thread once all have started; check
// returns how many of its results were wrong. Returns the total.
template <class Check>
int failuresAcrossThreads(int threads, Check check) {
  std::latch start(threads);
  std::atomic<int> wrong{0};
  std::vector<std::thread> running;
  running.reserve(static_cast<std::size_t>(threads));
  for (int t = 0; t < threads; ++t) {
    running.emplace_back([&, t] {
      start.arrive_and_wait();
      wrong += check(t);
    });
  }
  for (auto& thread : running) thread.join();
  return wrong.load();
}

}  // namespace spdxkit::testing_support
