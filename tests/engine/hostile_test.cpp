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
  EXPECT_EQ(failureOf(unclosed),
            "open parenthesis does not have a matching close parenthesis");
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

std::string factors(std::size_t count) {
  std::string text = "(MIT OR ISC)";
  for (std::size_t i = 1; i < count; ++i) text += " AND (MIT OR ISC)";
  return text;
}

constexpr std::string_view kTooLarge = "expression expands to more than 100000 licenses across its terms";

TEST(EngineHostile, ExpansionIsBounded) {
  // 12 factors make 4096 terms of 12 items; 13 make 8192 of 13, past the limit.
  EXPECT_THAT(extracted(factors(12)), ElementsAre("ISC", "MIT"));
  EXPECT_EQ(failureOf(factors(13)), kTooLarge);
  // Sixty factors would ask for 2^60 terms; the answer comes at once.
  EXPECT_EQ(failureOf(factors(60)), kTooLarge);
  // Validation does not expand.
  EXPECT_TRUE(ValidateLicenses({factors(60)}).Valid);
}

TEST(EngineHostile, ExpansionGrowingWithEveryOperandIsBounded) {
  // Two terms that gain an item with every AND, and terms that each gain one
  // more item with every level of nesting: both pass the limit long before
  // the end, and neither may take time quadratic in the input on the way.
  std::string chain = "(MIT OR ISC)";
  for (std::size_t i = 0; i < kMillion; ++i) chain += " AND Zlib";
  EXPECT_EQ(failureOf(chain),
            "expression expands to more than 1000002 licenses across its terms");
  const std::string nested = repeated("MIT AND (ISC OR ", kMillion / 2) + "Zlib" + repeated(")", kMillion / 2);
  EXPECT_EQ(failureOf(nested),
            "expression expands to more than 1000001 licenses across its terms");
}

TEST(EngineHostile, ExpansionLimitCountsEveryOperandHeldAtOnce) {
  // Each product fits alone, two fit together, three do not.
  std::string product = "(";
  product.append(factors(12)).append(")");
  EXPECT_TRUE(ExtractLicenses(product + " OR " + product));
  EXPECT_EQ(failureOf(product + " OR " + product + " OR " + product),
            kTooLarge);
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
