// SPDX-License-Identifier: Apache-2.0
// Many threads make the process's first catalogue lookups and parses at the
// same moment; every one must see the complete tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <spdxkit/spdxkit.h>

#include "catalogue/catalogue.h"
#include "tests/support/run_together.h"

namespace spdxkit {
namespace {

TEST(Concurrency, FirstLookupsAndParsesFromManyThreads) {
  const int wrong = testing_support::failuresAcrossThreads(32, [](int t) {
    int failures = 0;
    for (int i = 0; i < 200; ++i) {
      if (t % 2 == 0 && catalogue::lookupLicense("gpl-2.0-only") != "GPL-2.0-only") ++failures;
      if (catalogue::lookupException("llvm-exception") != "LLVM-exception") ++failures;
      const auto tree = ParseStrict("mit OR apache-2.0 AND (bsd-3-clause WITH llvm-exception)");
      if (!tree || tree->String() != "MIT OR (Apache-2.0 AND BSD-3-Clause WITH LLVM-exception)") {
        ++failures;
      }
    }
    return failures;
  });
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace spdxkit
