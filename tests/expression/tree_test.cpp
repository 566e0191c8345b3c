// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <spdxkit/spdxkit.h>

namespace spdxkit {
namespace {

using Strings = std::vector<std::string>;

TEST(Tree, RendersLeaves) {
  EXPECT_EQ(Expression(License{"Apache-2.0", true, ""}).String(), "Apache-2.0+");
  EXPECT_EQ(Expression(License{"GPL-2.0-only", false, "Classpath-exception-2.0"}).String(),
            "GPL-2.0-only WITH Classpath-exception-2.0");
  EXPECT_EQ(Expression(License{"GPL-2.0-only", true, "Classpath-exception-2.0"}).String(),
            "GPL-2.0-only+ WITH Classpath-exception-2.0");
  EXPECT_EQ(Expression(LicenseRef{"", ""}).String(), "LicenseRef-");
  EXPECT_EQ(Expression(LicenseRef{"doc", "custom"}).String(), "DocumentRef-doc:LicenseRef-custom");
  EXPECT_EQ(Expression(SpecialValue{"NONE"}).String(), "NONE");
}

TEST(Tree, ParenthesisesOnlyWhereGroupingNeedsIt) {
  const Expression mit = License{"MIT"};
  const Expression gplWith = License{"GPL-2.0-only", false, "Classpath-exception-2.0"};
  const Expression orPair = OrExpression{mit, License{"Apache-2.0"}};
  const Expression andPair = AndExpression{mit, License{"Apache-2.0"}};
  EXPECT_EQ(Expression(AndExpression{orPair, orPair}).String(),
            "(MIT OR Apache-2.0) AND (MIT OR Apache-2.0)");
  EXPECT_EQ(Expression(OrExpression{andPair, andPair}).String(),
            "(MIT AND Apache-2.0) OR (MIT AND Apache-2.0)");
  EXPECT_EQ(Expression(OrExpression{mit, orPair}).String(), "MIT OR MIT OR Apache-2.0");
  EXPECT_EQ(Expression(AndExpression{andPair, mit}).String(), "MIT AND Apache-2.0 AND MIT");
  EXPECT_EQ(Expression(OrExpression{gplWith, mit}).String(),
            "(GPL-2.0-only WITH Classpath-exception-2.0) OR MIT");
  EXPECT_EQ(Expression(AndExpression{gplWith, mit}).String(),
            "GPL-2.0-only WITH Classpath-exception-2.0 AND MIT");
}

TEST(Tree, ListsLicensesLeftToRight) {
  const Expression tree = OrExpression{
      AndExpression{License{"MIT"}, LicenseRef{"doc", "x"}},
      OrExpression{SpecialValue{"NONE"}, License{"MIT", true, "LLVM-exception"}}};
  EXPECT_EQ(tree.Licenses(), (Strings{"MIT", "DocumentRef-doc:LicenseRef-x", "MIT"}));
  EXPECT_TRUE(Expression(SpecialValue{"NOASSERTION"}).Licenses().empty());
}

TEST(Tree, KindsAndFieldsAreReachable) {
  const Expression tree = AndExpression{License{"MIT"}, SpecialValue{"NONE"}};
  ASSERT_EQ(tree.GetKind(), Expression::Kind::And);
  const AndExpression* node = tree.As<AndExpression>();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(tree.As<OrExpression>(), nullptr);
  EXPECT_EQ(node->Left.As<License>()->ID, "MIT");
  EXPECT_EQ(node->Right.As<SpecialValue>()->Value, "NONE");
}

TEST(Tree, MillionDeepChainsCopyRenderListAndDie) {
  constexpr int kDepth = 1'000'000;
  Expression chain = License{"MIT"};
  for (int i = 0; i < kDepth; ++i) chain = OrExpression{std::move(chain), License{"MIT"}};
  // Right-leaning too, as callers may build it.
  Expression right = License{"MIT"};
  for (int i = 0; i < kDepth; ++i) right = AndExpression{License{"MIT"}, std::move(right)};

  const Expression copy = chain;
  EXPECT_TRUE(copy == chain);
  EXPECT_EQ(copy.String().size(), 3u + 7u * kDepth);
  EXPECT_EQ(right.Licenses().size(), std::size_t{kDepth} + 1);
  EXPECT_EQ(right.String().size(), 3u + 8u * kDepth);
}

TEST(Errors, MessagesAndClassification) {
  EXPECT_EQ(Error::Bare(ErrEmptyExpression).Message(), "empty expression");
  const Error wrapped = Error::Wrapped(ErrUnexpectedToken, ")");
  EXPECT_EQ(wrapped.Message(), "unexpected token: )");
  EXPECT_TRUE(wrapped.Is(ErrUnexpectedToken));
  EXPECT_FALSE(wrapped.Is(ErrMissingOperand));
  const Error license = Error::FromLicenseError(LicenseError{"FAKE", ErrInvalidLicenseID});
  EXPECT_EQ(license.Message(), "invalid license identifier: FAKE");
  EXPECT_TRUE(license.Is(ErrInvalidLicenseID));
  ASSERT_TRUE(license.AsLicenseError());
  EXPECT_EQ(license.AsLicenseError()->License, "FAKE");
  EXPECT_EQ((LicenseError{"X", ErrInvalidException}.Error()), "invalid exception identifier: X");
  const Error engine = Error::Engine("syntax error");
  EXPECT_EQ(engine.Message(), "syntax error");
  EXPECT_FALSE(engine.Cause().has_value());
  const ErrorValue all[] = {ErrEmptyExpression, ErrUnexpectedToken, ErrUnbalancedParens,
                            ErrInvalidLicenseID, ErrInvalidException, ErrMissingOperand,
                            ErrInvalidLicense};
  const char* texts[] = {"empty expression", "unexpected token", "unbalanced parentheses",
                         "invalid license identifier", "invalid exception identifier",
                         "missing operand", "invalid license"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(all[i].Text(), texts[i]);
    for (int j = 0; j < 7; ++j) EXPECT_EQ(Error::Bare(all[i]).Is(all[j]), i == j);
  }
}

}  // namespace
}  // namespace spdxkit
