// SPDX-License-Identifier: Apache-2.0
// Sizes far beyond any real license text: a million nested parentheses, a
// million operands, and expressions whose expansion would not fit in memory.
// Each must come back with a result or an error, never a crash; the times
// are measured in bench/hostile_bench.cpp, not here.
#include <gtest/gtest.h>

#include <string>

#include <spdxkit/spdxkit.h>

namespace spdxkit {
namespace {

constexpr std::size_t kMillion = 1'000'000;

std::string nested(std::size_t depth, std::string_view core, bool closed = true) {
  std::string text(depth, '(');
  text += core;
  if (closed) text.append(depth, ')');
  return text;
}

// "MIT AND MIT AND ...", or "(MIT AND ISC) OR (MIT AND ISC) OR ...": both
// canonical, so that each renders as itself.
std::string chain(std::size_t operands, bool mixed) {
  std::string text = mixed ? "(MIT AND ISC)" : "MIT";
  text.reserve(operands * 9);
  for (std::size_t i = mixed ? 2 : 1; i < operands; i += mixed ? 2 : 1) {
    text += mixed ? " OR (MIT AND ISC)" : " AND MIT";
  }
  return text;
}

// Compares texts of megabytes without printing them.
::testing::AssertionResult sameText(const std::string& got, const std::string& expected) {
  if (got == expected) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  return ::testing::AssertionFailure() << "texts of " << got.size() << " and " << expected.size()
                                       << " bytes differ at byte " << at << ": \"" << got.substr(at, 40)
                                       << "\" instead of \"" << expected.substr(at, 40) << "\"";
}

TEST(Limits, MillionNestedParentheses) {
  const std::string text = nested(kMillion, "MIT");
  const auto strict = ParseStrict(text);
  ASSERT_TRUE(strict) << strict.error().Message();
  EXPECT_EQ(strict->String(), "MIT");
  EXPECT_TRUE(Valid(text));

  const auto lax = Parse(text);
  ASSERT_TRUE(lax) << lax.error().Message();
  EXPECT_EQ(lax->String(), "MIT");

  const auto extracted = ExtractLicenses(text);
  ASSERT_TRUE(extracted) << extracted.error().Message();
  EXPECT_EQ(*extracted, std::vector<std::string>{"MIT"});
}

TEST(Limits, MillionNestedParenthesesAroundAnExpression) {
  const std::string text = nested(kMillion, "MIT OR Apache-2.0 AND ISC");
  const auto strict = ParseStrict(text);
  ASSERT_TRUE(strict) << strict.error().Message();
  EXPECT_EQ(strict->String(), "MIT OR (Apache-2.0 AND ISC)");
  const auto lax = Parse(text);
  ASSERT_TRUE(lax) << lax.error().Message();
  EXPECT_EQ(lax->String(), "MIT OR (Apache-2.0 AND ISC)");
  const auto extracted = ExtractLicenses(text);
  ASSERT_TRUE(extracted) << extracted.error().Message();
  EXPECT_EQ(*extracted, (std::vector<std::string>{"Apache-2.0", "ISC", "MIT"}));
}

TEST(Limits, MillionUnclosedParentheses) {
  const std::string open = nested(kMillion, "MIT", false);
  const auto strict = ParseStrict(open);
  ASSERT_FALSE(strict);
  EXPECT_TRUE(strict.error().Is(ErrUnbalancedParens)) << strict.error().Message();
  EXPECT_FALSE(Valid(open));
  const auto lax = Parse(open);
  ASSERT_FALSE(lax);
  EXPECT_TRUE(lax.error().Is(ErrUnbalancedParens)) << lax.error().Message();
  EXPECT_FALSE(ExtractLicenses(open));

  const std::string onlyOpen(kMillion, '(');
  const auto missing = ParseStrict(onlyOpen);
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().Is(ErrMissingOperand)) << missing.error().Message();
  EXPECT_FALSE(Parse(onlyOpen));
  EXPECT_FALSE(ExtractLicenses(onlyOpen));

  const std::string onlyClose(kMillion, ')');
  EXPECT_FALSE(ParseStrict(onlyClose));
  EXPECT_FALSE(Parse(onlyClose));
  EXPECT_FALSE(ExtractLicenses(onlyClose));
}

// Parsing, rendering, listing, copying and destroying a tree of a million
// leaves, and every public operation on its text.
TEST(Limits, MillionOperands) {
  for (const bool mixed : {false, true}) {
    SCOPED_TRACE(mixed ? "OR of ANDs" : "AND only");
    const std::string text = chain(kMillion, mixed);
    {
      const auto tree = ParseStrict(text);
      ASSERT_TRUE(tree) << tree.error().Message();
      EXPECT_TRUE(sameText(tree->String(), text));
      EXPECT_EQ(tree->Licenses().size(), kMillion);
      const Expression copy = *tree;
      EXPECT_TRUE(copy == *tree);
      Expression moved = std::move(copy);
      EXPECT_EQ(moved.Licenses().size(), kMillion);
    }  // both trees are destroyed here
    EXPECT_TRUE(Valid(text));

    const auto lax = Parse(text);
    ASSERT_TRUE(lax) << lax.error().Message();
    EXPECT_TRUE(sameText(lax->String(), text));
    const auto normalized = NormalizeExpression(text);
    ASSERT_TRUE(normalized) << normalized.error().Message();
    EXPECT_TRUE(sameText(*normalized, text));

    EXPECT_TRUE(ValidateLicenses({std::string_view(text)}).Valid);
    const auto extracted = ExtractLicenses(text);
    ASSERT_TRUE(extracted) << extracted.error().Message();
    const std::vector<std::string> expected =
        mixed ? std::vector<std::string>{"ISC", "MIT"} : std::vector<std::string>{"MIT"};
    EXPECT_EQ(*extracted, expected);
  }
}

TEST(Limits, NormalizeReadsAMillionOperandsAsOneName) {
  // The keyword MIT is the only one the name holds.
  const auto name = Normalize(chain(kMillion, false));
  ASSERT_TRUE(name) << name.error().Message();
  EXPECT_EQ(*name, "MIT");
}

// Each factor doubles the terms of the expansion: 2^64 would never fit, and
// the answer comes without expanding, in byte order.
TEST(Limits, ExpansionBombsAnswerAtOnce) {
  for (const std::size_t factors : {24, 64, 4096}) {
    std::string text;
    for (std::size_t i = 0; i < factors; ++i) {
      if (i) text += " AND ";
      text += i % 2 ? "(MIT OR ISC)" : "(Zlib OR Apache-2.0)";
    }
    SCOPED_TRACE(std::to_string(factors) + " factors");
    const auto extracted = ExtractLicenses(text);
    ASSERT_TRUE(extracted) << extracted.error().Message();
    EXPECT_EQ(*extracted, (std::vector<std::string>{"Apache-2.0", "ISC", "MIT", "Zlib"}));
    EXPECT_TRUE(Valid(text));
    EXPECT_TRUE(ValidateLicenses({std::string_view(text)}).Valid);
  }
}

}  // namespace
}  // namespace spdxkit
