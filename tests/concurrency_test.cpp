// Many threads make the process's first catalogue lookups and parses at the
// same moment; every one must see the complete tables.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include <spdxkit/spdxkit.h>

#include "catalogue/catalogue.h"

namespace spdxkit {
namespace {

TEST(Concurrency, FirstLookupsAndParsesFromManyThreads) {
  constexpr int kThreads = 32;
  std::latch start(kThreads);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int i = 0; i < 200; ++i) {
        if (t % 2 == 0 && catalogue::lookupLicense("gpl-2.0-only") != "GPL-2.0-only") ++wrong;
        if (catalogue::lookupException("llvm-exception") != "LLVM-exception") ++wrong;
        const auto tree = ParseStrict("mit OR apache-2.0 AND (bsd-3-clause WITH llvm-exception)");
        if (!tree || tree->String() != "MIT OR (Apache-2.0 AND BSD-3-Clause WITH LLVM-exception)") {
          ++wrong;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace spdxkit
