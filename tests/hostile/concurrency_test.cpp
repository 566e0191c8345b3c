// SPDX-License-Identifier: Apache-2.0
// 32 threads start together, and each makes a different public operation its
// first call of the process: the catalogue's first build races with every
// operation. Every thread then runs every operation and checks the answers.
// Under ThreadSanitizer this proves the operations share nothing unguarded.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <spdxkit/spdxkit.h>

#include "catalogue/catalogue.h"

#include "tests/support/run_together.h"

namespace spdxkit {
namespace {

using Strings = std::vector<std::string>;

// Each operation returns whether it gave the known answer.
const std::vector<std::function<bool(const Expression&)>> kOperations = {
    [](const Expression&) { return catalogue::lookupLicense("apache-2.0") == "Apache-2.0"; },
    [](const Expression&) {
      return catalogue::lookupException("classpath-exception-2.0") == "Classpath-exception-2.0";
    },
    [](const Expression&) { return catalogue::lookupLicense("gpl-2.0-only") == "GPL-2.0-only"; },
    [](const Expression&) { return catalogue::lookupException("llvm-exception") == "LLVM-exception"; },
    [](const Expression&) {
      const auto tree = ParseStrict("mit OR apache-2.0 AND (bsd-3-clause WITH llvm-exception)");
      return tree && tree->String() == "MIT OR (Apache-2.0 AND BSD-3-Clause WITH LLVM-exception)";
    },
    [](const Expression&) {
      const auto tree = ParseStrict("mit OR gpl-2.0-only AND apache-2.0+");
      return tree && tree->String() == "MIT OR (GPL-2.0-only AND Apache-2.0+)";
    },
    [](const Expression&) {
      const auto tree = Parse("Apache 2 OR MIT License");
      return tree && tree->String() == "Apache-2.0 OR MIT";
    },
    [](const Expression&) {
      const auto tree = ParseLax("GPL v2 OR LGPL v3");
      return tree && tree->String() == "GPL-2.0-only OR LGPL-3.0-or-later";
    },
    [](const Expression&) {
      const auto id = Normalize("GNU Lesser General Public License v2.1");
      return id && *id == "LGPL-2.1-only";
    },
    [](const Expression&) {
      const auto id = Normalize("GUN");
      return id && *id == "GPL-3.0-or-later";
    },
    [](const Expression&) {
      const auto text = NormalizeExpression("(Apache 2 OR MIT) AND (GPL v3 OR BSD)");
      return text && *text == "(Apache-2.0 OR MIT) AND (GPL-3.0-or-later OR BSD-2-Clause)";
    },
    [](const Expression&) { return Valid("GPL-2.0-only WITH Classpath-exception-2.0") && !Valid("MIT License"); },
    [](const Expression&) {
      const auto result = ValidateLicenses({"MIT", "FAKEYLICENSE", "Apache-2.0"});
      return !result.Valid && result.Invalid == Strings{"FAKEYLICENSE"};
    },
    [](const Expression&) {
      const auto licenses = ExtractLicenses("MIT OR Apache-2.0 AND GPL-2.0-only");
      return licenses && *licenses == Strings{"Apache-2.0", "GPL-2.0-only", "MIT"};
    },
    [](const Expression&) {
      const auto licenses = ExtractLicenses("MIT OR FAKEYLICENSE");
      return !licenses && licenses.error().Message() == "unknown license 'FAKEYLICENSE' at offset 7";
    },
    [](const Expression&) {
      const auto text = NormalizeExpressionWith("GPL-1+ or Artistic, and Expat", Options{Mode::Precise});
      return text && *text == "(GPL-1.0-or-later OR Artistic-1.0-Perl) AND MIT";
    },
    [](const Expression&) {
      const auto tree = ParseWith("BSD-3-clause and/or GPL-3+ with Autoconf exception", Options{Mode::Precise});
      return !tree && tree.error().Refusals().size() == 1 && tree.error().Refusals()[0].Words == "and/or";
    },
    // Reading one tree from every thread at once.
    [](const Expression& shared) {
      return shared.String() == "MIT OR (Apache-2.0 AND ISC)" &&
             shared.Licenses() == Strings{"MIT", "Apache-2.0", "ISC"};
    },
    [](const Expression& shared) {
      const Expression copy = shared;
      return copy == shared;
    },
};

TEST(HostileConcurrency, EveryOperationFromManyThreadsAtOnce) {
  // Built by hand, so that no parse runs before the threads start.
  const Expression shared = OrExpression{License{"MIT"}, AndExpression{License{"Apache-2.0"}, License{"ISC"}}};
  constexpr int kRounds = 20;
  // Each thread starts at a different operation, so every one is somebody's
  // first call.
  const int wrong = testing_support::failuresAcrossThreads(32, [&](int t) {
    int failures = 0;
    const std::size_t n = kOperations.size();
    for (int round = 0; round < kRounds; ++round) {
      for (std::size_t i = 0; i < n; ++i) {
        if (!kOperations[(static_cast<std::size_t>(t) + i) % n](shared)) ++failures;
      }
    }
    return failures;
  });
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace spdxkit
