// SPDX-License-Identifier: Apache-2.0
// Input built to hurt: deep nesting, long chains, exponential expansion, and
// many threads at once. None of it may overflow the stack or run away.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <spdxkit/spdxkit.h>

#include "tests/support/run_together.h"

namespace spdxkit {
namespace {

using ::testing::ElementsAre;

std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// The licenses, or nothing after recording the error as a failure.
std::vector<std::string> extracted(std::string_view text) {
  auto licenses = ExtractLicenses(text);
  if (!licenses) {
    ADD_FAILURE() << licenses.error().Message();
    return {};
  }
  return std::move(*licenses);
}

std::string failureOf(std::string_view text) {
  const auto licenses = ExtractLicenses(text);
  return licenses ? std::string("no failure") : licenses.error().Message();
}

constexpr std::size_t kMillion = 1'000'000;

TEST(EngineHostile, MillionParenthesesDeep) {
  const std::string nested = repeated("(", kMillion) + "MIT" + repeated(")", kMillion);
  EXPECT_TRUE(ValidateLicenses({nested}).Valid);
  EXPECT_THAT(extracted(nested), ElementsAre("MIT"));

  const std::string unclosed = repeated("(", kMillion) + "MIT";
  EXPECT_EQ(failureOf(unclosed), "open parenthesis does not have a matching close parenthesis");
}

TEST(EngineHostile, MillionOperandChains) {
  for (const std::string_view op : {" OR ", " AND "}) {
    std::string chain = "MIT";
    for (std::size_t i = 1; i < kMillion; ++i) chain.append(op).append(i % 2 ? "ISC" : "MIT");
    EXPECT_TRUE(ValidateLicenses({chain}).Valid);
    EXPECT_THAT(extracted(chain), ElementsAre("ISC", "MIT"));
  }
  // Nested to the right, every level waiting on the next.
  const std::size_t depth = kMillion / 2;
  const std::string right = repeated("MIT AND (ISC AND (", depth) + "Zlib" + repeated("))", depth);
  EXPECT_TRUE(ValidateLicenses({right}).Valid);
  EXPECT_THAT(extracted(right), ElementsAre("ISC", "MIT", "Zlib"));
}

std::string factors(std::size_t count, std::string_view factor = "(MIT OR ISC)") {
  std::string text(factor);
  for (std::size_t i = 1; i < count; ++i) text.append(" AND ").append(factor);
  return text;
}

TEST(EngineHostile, EighteenFactorsExpandInFull) {
  // 2^18 terms of 18 items, about 4.7 million, are within the bound.
  EXPECT_THAT(extracted(factors(18)), ElementsAre("ISC", "MIT"));
  // Validation does not expand.
  EXPECT_TRUE(ValidateLicenses({factors(60)}).Valid);
}

TEST(EngineHostile, PastTheBoundItemsComeInByteOrder) {
  // The tail's first term [Apache-2.0 ... Zlib] sorts before [BSD-2-Clause ...],
  // so the expansion lists Zlib before BSD-2-Clause; byte order does not.
  const std::string tail = " AND ((Apache-2.0 AND Zlib) OR BSD-2-Clause)";
  EXPECT_THAT(extracted(factors(3) + tail), ElementsAre("Apache-2.0", "ISC", "Zlib", "MIT", "BSD-2-Clause"));
  EXPECT_THAT(extracted(factors(19) + tail), ElementsAre("Apache-2.0", "BSD-2-Clause", "ISC", "MIT", "Zlib"));
  // A thousand factors would ask for 2^1000 terms; the answer comes at once.
  EXPECT_THAT(extracted(factors(1000, "(MIT OR Apache-2.0)")), ElementsAre("Apache-2.0", "MIT"));
}

TEST(EngineHostile, BoundCountsEveryOperandHeldAtOnce) {
  // 17 factors hold 2^17 x 17 items, about 2.2 million: three such products
  // side by side fit the bound, four do not. The last alternative tells the
  // two orders apart: its term [Apache-2.0 Zlib] comes before [BSD-2-Clause].
  const std::string product = std::string("(").append(factors(17)).append(") OR ");
  const std::string last = "(Apache-2.0 AND Zlib) OR BSD-2-Clause";
  EXPECT_THAT(extracted(repeated(product, 3) + last),
              ElementsAre("Apache-2.0", "Zlib", "BSD-2-Clause", "ISC", "MIT"));
  EXPECT_THAT(extracted(repeated(product, 4) + last),
              ElementsAre("Apache-2.0", "BSD-2-Clause", "ISC", "MIT", "Zlib"));
}

TEST(EngineHostile, GrowingOperandsTakeNoQuadraticTime) {
  // Two terms that gain an item with every AND fit the bound (two million
  // items) and expand; terms that each gain one more item with every level
  // of nesting pass it long before the end. Neither may take time quadratic
  // in the input on the way.
  std::string chain = "(MIT OR ISC)";
  for (std::size_t i = 0; i < kMillion; ++i) chain += " AND Zlib";
  EXPECT_THAT(extracted(chain), ElementsAre("ISC", "Zlib", "MIT"));
  const std::string nested = repeated("MIT AND (ISC OR ", kMillion / 2) + "Zlib" + repeated(")", kMillion / 2);
  EXPECT_THAT(extracted(nested), ElementsAre("ISC", "MIT", "Zlib"));
}

TEST(EngineHostile, ConcurrentFirstUse) {
  const int wrong = testing_support::failuresAcrossThreads(16, [](int) {
    int failures = 0;
    for (int i = 0; i < 200; ++i) {
      const auto licenses = ExtractLicenses("gpl-2.0+ OR apache-2.0-only AND wxwindows");
      if (!licenses || *licenses != std::vector<std::string>{"Apache-2.0", "wxWindows", "GPL-2.0-or-later"}) {
        ++failures;
      }
      if (ValidateLicenses({"MIT", "NONE"}).Invalid != std::vector<std::string>{"NONE"}) ++failures;
    }
    return failures;
  });
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace spdxkit
