// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <spdxkit/spdxkit.h>

namespace spdxkit {
namespace {

using Strings = std::vector<std::string>;

// A leaf's braces give the identifier, the flag for a trailing plus, and the exception. The plus
// sticks to the identifier, before any WITH.
TEST(Tree, RendersLeaves) {
  EXPECT_EQ(Expression(License{"Apache-2.0", true, ""}).String(), "Apache-2.0+");
  EXPECT_EQ(Expression(License{"GPL-2.0-only", false, "Classpath-exception-2.0"}).String(),
            "GPL-2.0-only WITH Classpath-exception-2.0");
  EXPECT_EQ(Expression(License{"GPL-2.0-only", true, "Classpath-exception-2.0"}).String(),
            "GPL-2.0-only+ WITH Classpath-exception-2.0");
  // An empty document name drops the whole DocumentRef part with its colon, while the LicenseRef-
  // prefix stays even when nothing follows it.
  EXPECT_EQ(Expression(LicenseRef{"", ""}).String(), "LicenseRef-");
  EXPECT_EQ(Expression(LicenseRef{"doc", "custom"}).String(), "DocumentRef-doc:LicenseRef-custom");
  EXPECT_EQ(Expression(SpecialValue{"NONE"}).String(), "NONE");
}

// Parentheses depend on a child's kind and its parent's operator, never on which side the child
// is. Each pair of expectations below swaps one of these.
TEST(Tree, ParenthesisesOnlyWhereGroupingNeedsIt) {
  const Expression mit = License{"MIT"};
  const Expression gplWith = License{"GPL-2.0-only", false, "Classpath-exception-2.0"};
  const Expression orPair = OrExpression{mit, License{"Apache-2.0"}};
  const Expression andPair = AndExpression{mit, License{"Apache-2.0"}};
  EXPECT_EQ(Expression(AndExpression{orPair, orPair}).String(), "(MIT OR Apache-2.0) AND (MIT OR Apache-2.0)");
  EXPECT_EQ(Expression(OrExpression{andPair, andPair}).String(), "(MIT AND Apache-2.0) OR (MIT AND Apache-2.0)");
  // A child with its parent's own operator gets no parentheses, so the text does not show that the
  // pair was nested on the right.
  EXPECT_EQ(Expression(OrExpression{mit, orPair}).String(), "MIT OR MIT OR Apache-2.0");
  EXPECT_EQ(Expression(AndExpression{andPair, mit}).String(), "MIT AND Apache-2.0 AND MIT");
  // A leaf with an exception is enclosed under OR but left bare under AND, as the next expectation
  // shows.
  EXPECT_EQ(Expression(OrExpression{gplWith, mit}).String(), "(GPL-2.0-only WITH Classpath-exception-2.0) OR MIT");
  EXPECT_EQ(Expression(AndExpression{gplWith, mit}).String(), "GPL-2.0-only WITH Classpath-exception-2.0 AND MIT");
}

// The rendering as a recursive reading of the grouping rules states it, for
// the small random trees below.
std::string referenceRendering(const Expression& e) {
  // Renders one operand and encloses it when its kind calls for that under the given parent. An
  // AND encloses only OR children; an OR encloses AND children and licenses that carry an
  // exception.
  const auto side = [](const Expression& child, bool underAnd) {
    const bool enclosed = underAnd ? child.GetKind() == Expression::Kind::Or
                                   : child.GetKind() == Expression::Kind::And ||
                                         (child.As<License>() && !child.As<License>()->Exception.empty());
    return enclosed ? "(" + referenceRendering(child) + ")" : referenceRendering(child);
  };
  if (const auto* a = e.As<AndExpression>()) return side(a->Left, true) + " AND " + side(a->Right, true);
  if (const auto* o = e.As<OrExpression>()) return side(o->Left, false) + " OR " + side(o->Right, false);
  // Leaves go through String() itself, so comparing with this function checks grouping and
  // operators but not the leaf text, which RendersLeaves pins down.
  return e.String();
}

// Trees of every shape: leaves of each kind on either side, branches on
// one side or both, at every depth.
TEST(Tree, RendersEveryShapeAsTheGroupingRulesSay) {
  // The second leaf has an exception, so the rule that encloses such a leaf under OR comes up in
  // the random trees too.
  const Expression leaves[] = {License{"MIT"}, License{"GPL-2.0-only", true, "Classpath-exception-2.0"},
                               LicenseRef{"doc", "x"}, SpecialValue{"NONE"}};
  // The seed is fixed and the standard defines this generator's sequence, so a failing tree comes
  // up again on the next run.
  std::mt19937 random(7);
  // A lambda cannot name itself, so it takes itself as a parameter to recurse. At depth zero, or
  // else for one draw in four, it stops at a leaf.
  const auto grow = [&](auto& self, int depth) -> Expression {
    if (depth == 0 || random() % 4 == 0) return leaves[random() % 4];
    // The two sides are grown in separate statements to keep the order of random draws fixed. As
    // arguments of one call they could be evaluated in either order, giving different trees.
    Expression left = self(self, depth - 1);
    Expression right = self(self, depth - 1);
    if (random() % 2 == 0) return AndExpression{std::move(left), std::move(right)};
    return OrExpression{std::move(left), std::move(right)};
  };
  for (int i = 0; i < 2000; ++i) {
    // The depth limit runs from 1 to 9, which also bounds the recursion in referenceRendering.
    const Expression tree = grow(grow, 1 + i % 9);
    ASSERT_EQ(tree.String(), referenceRendering(tree));
  }
}

TEST(Tree, ListsLicensesLeftToRight) {
  const Expression tree = OrExpression{AndExpression{License{"MIT"}, LicenseRef{"doc", "x"}},
                                       OrExpression{SpecialValue{"NONE"}, License{"MIT", true, "LLVM-exception"}}};
  // Names come out bare, without plus or exception, so the last leaf is listed as MIT. Repeats are
  // kept, and the special value NONE is left out.
  EXPECT_EQ(tree.Licenses(), (Strings{"MIT", "DocumentRef-doc:LicenseRef-x", "MIT"}));
  EXPECT_TRUE(Expression(SpecialValue{"NOASSERTION"}).Licenses().empty());
}

TEST(Tree, KindsAndFieldsAreReachable) {
  const Expression tree = AndExpression{License{"MIT"}, SpecialValue{"NONE"}};
  ASSERT_EQ(tree.GetKind(), Expression::Kind::And);
  const AndExpression* node = tree.As<AndExpression>();
  ASSERT_NE(node, nullptr);
  // Asking for the wrong kind gives a null pointer, which is what lets callers use As() as a test,
  // as referenceRendering does.
  EXPECT_EQ(tree.As<OrExpression>(), nullptr);
  EXPECT_EQ(node->Left.As<License>()->ID, "MIT");
  EXPECT_EQ(node->Right.As<SpecialValue>()->Value, "NONE");
}

// A kind's value is part of the interface: it may have been stored.
TEST(Tree, KindValuesAreFixed) {
  using Kind = Expression::Kind;
  // Checked while compiling, so reordering the enumerators or inserting one among them stops the
  // build.
  static_assert(static_cast<int>(Kind::License) == 0 && static_cast<int>(Kind::LicenseRef) == 1 &&
                static_cast<int>(Kind::And) == 2 && static_cast<int>(Kind::Or) == 3 &&
                static_cast<int>(Kind::SpecialValue) == 4);
  // The static_assert fixes only the numbers; these cases check that trees built by hand and by
  // the parser report the matching kind.
  const struct {
    Expression tree;
    Kind kind;
  } cases[] = {
      {License{"MIT"}, Kind::License},
      {LicenseRef{"", "x"}, Kind::LicenseRef},
      {*ParseStrict("MIT AND ISC"), Kind::And},
      {*ParseStrict("MIT OR ISC"), Kind::Or},
      {SpecialValue{"NONE"}, Kind::SpecialValue},
  };
  for (const auto& c : cases) EXPECT_EQ(c.tree.GetKind(), c.kind) << c.tree.String();
}

// Whatever it held, a moved-from Expression is the special value NONE, and
// says so through every accessor.
TEST(Tree, MovedFromIsNone) {
  // An ASSERT in here leaves only the lambda, and the calling test goes on, so each message
  // carries the text that the checked object started from.
  const auto expectNone = [](const Expression& e, const std::string& what) {
    EXPECT_EQ(e.GetKind(), Expression::Kind::SpecialValue) << what;
    ASSERT_NE(e.As<SpecialValue>(), nullptr) << what;
    EXPECT_EQ(e.As<SpecialValue>()->Value, "NONE") << what;
    EXPECT_EQ(e.As<AndExpression>(), nullptr) << what;
    EXPECT_EQ(e.As<OrExpression>(), nullptr) << what;
    EXPECT_EQ(e.As<License>(), nullptr) << what;
    EXPECT_EQ(e.String(), "NONE") << what;
    EXPECT_TRUE(e.Licenses().empty()) << what;
    EXPECT_TRUE(e == Expression(SpecialValue{"NONE"})) << what;
    EXPECT_TRUE(Expression(e) == e) << what;
  };
  // The texts cover every kind of tree. NOASSERTION is already a special value, yet it too must
  // turn into NONE once moved from.
  for (const char* text : {"MIT AND (ISC OR Zlib)", "MIT OR ISC", "GPL-2.0-only WITH Classpath-exception-2.0",
                           "LicenseRef-x", "NOASSERTION"}) {
    Expression source = *ParseStrict(text);
    const Expression moved = std::move(source);
    EXPECT_EQ(moved.String(), ParseStrict(text)->String());
    expectNone(source, std::string("constructed from ") + text);

    Expression assignedFrom = *ParseStrict(text);
    Expression target = License{"ISC"};
    // The target already holds a leaf, so unlike the construction above, this move has to replace
    // existing content.
    target = std::move(assignedFrom);
    EXPECT_EQ(target.String(), ParseStrict(text)->String());
    expectNone(assignedFrom, std::string("assigned from ") + text);
  }
  Expression self = *ParseStrict("MIT OR ISC");
  Expression& alias = self;
  // Both names mean the same object, so this is a move onto itself. The tree must survive it and
  // not become NONE like other moved-from values.
  self = std::move(alias);
  EXPECT_EQ(self.String(), "MIT OR ISC");
}

// Identifiers read like text; the list's spellings are views of the
// library's data, anything else a copy of its own.
TEST(Tree, IdentifiersReadLikeText) {
  // The leaf is copied out because the parse result is a temporary that dies with this statement;
  // a pointer from As() would be left dangling.
  const License parsed = *ParseStrict("gpl-2.0-only WITH classpath-exception-2.0")->As<License>();
  EXPECT_EQ(parsed.ID, "GPL-2.0-only");
  EXPECT_EQ(parsed.ID, std::string("GPL-2.0-only"));
  EXPECT_EQ(parsed.ID, std::string_view("GPL-2.0-only"));
  // Parsing accepted the lower-case spelling and replaced it with the list's, but comparing
  // identifiers is case-sensitive.
  EXPECT_NE(parsed.ID, "gpl-2.0-only");
  EXPECT_TRUE(parsed.ID < "MIT");
  EXPECT_EQ(std::string(parsed.ID.c_str()), "GPL-2.0-only");
  EXPECT_EQ(parsed.ID.size(), 12u);
  EXPECT_TRUE(parsed.ID.ends_with("-only"));
  EXPECT_EQ(parsed.ID + "+", "GPL-2.0-only+");
  const std::string copied = parsed.Exception;
  EXPECT_EQ(copied, "Classpath-exception-2.0");
  std::ostringstream printed;
  printed << parsed.ID << ' ' << parsed.Exception;
  EXPECT_EQ(printed.str(), "GPL-2.0-only Classpath-exception-2.0");
  EXPECT_TRUE(License{}.ID.empty());
  // Even a default identifier gives a usable empty C string, not a null pointer.
  EXPECT_STREQ(License{}.Exception.c_str(), "");

  // Text the list does not spell so: kept as given, and copies stay whole
  // after the original is gone.
  std::optional<License> own{License{"not-A-license", false, "mine"}};
  std::string text = "built-" + std::string(40, 'x');
  Identifier long_copy{text};
  // Overwrites the source text with as many question marks, which fit in its existing storage. An
  // identifier that only viewed that storage would now read as question marks.
  text.assign(text.size(), '?');
  const License copy = *own;
  own.reset();
  EXPECT_EQ(copy.ID, "not-A-license");
  EXPECT_EQ(copy.Exception, "mine");
  EXPECT_EQ(long_copy, "built-" + std::string(40, 'x'));
  EXPECT_STREQ(Identifier(long_copy).c_str(), ("built-" + std::string(40, 'x')).c_str());
  // Spelled as the list spells it, a hand-built leaf equals the parsed one.
  EXPECT_TRUE(Expression(License{"GPL-2.0-only", false, "Classpath-exception-2.0"}) == Expression(parsed));
  // Building a leaf by hand keeps the spelling as given, so a different case makes it unequal to
  // the parsed leaf.
  EXPECT_FALSE(Expression(License{"gpl-2.0-only", false, "Classpath-exception-2.0"}) == Expression(parsed));
}

// Copying, comparing, rendering, listing or destroying with one stack frame per level would need a
// million frames here and could overflow the stack. Destruction is tested when the trees go out of
// scope.
TEST(Tree, MillionDeepChainsCopyRenderListAndDie) {
  constexpr int kDepth = 1'000'000;
  Expression chain = License{"MIT"};
  // The tree so far moves into the new node as its left side, and the result is assigned back to
  // the moved-from variable.
  for (int i = 0; i < kDepth; ++i) chain = OrExpression{std::move(chain), License{"MIT"}};
  // Right-leaning too, as callers may build it.
  Expression right = License{"MIT"};
  for (int i = 0; i < kDepth; ++i) right = AndExpression{License{"MIT"}, std::move(right)};

  const Expression copy = chain;
  EXPECT_TRUE(copy == chain);
  // The first MIT takes 3 characters and each further " OR MIT" takes 7, so the length is
  // 7,000,003, with no parentheses in it.
  EXPECT_EQ(copy.String().size(), 3u + 7u * kDepth);
  EXPECT_EQ(right.Licenses().size(), std::size_t{kDepth} + 1);
  EXPECT_EQ(right.String().size(), 3u + 8u * kDepth);
}

// Trees where both sides of a node are branches, on every level or in turn
// down a zigzag, with leaves that own memory: freed under the leak checker, a
// node or leaf skipped or freed twice is reported. The parsed ones take most
// of their nodes from blocks, the built ones from the allocator.
TEST(Tree, EveryShapeFreesEveryNodeAndLeaf) {
  std::size_t listed = 0;  // the leaves Licenses() names: all but the special values
  // Each call also counts its leaf in listed, so it must be called exactly once for every leaf
  // that goes into a tree, and listed must be reset before each new tree.
  const auto leaf = [&](std::size_t i) -> Expression {
    listed += i % 4 != 3;
    switch (i % 4) {
      case 0: return License{"own-" + std::to_string(i) + std::string(30, 'x'), false, "mine"};
      case 1: return LicenseRef{"doc", "ref-" + std::to_string(i)};
      case 2: return License{"MIT", true, "Classpath-exception-2.0"};
      default: return SpecialValue{"NONE"};
    }
  };
  // Full trees, built level by level.
  for (int depth : {1, 2, 3, 10}) {
    listed = 0;
    std::vector<Expression> level;
    // Starting from a power of two means that every level pairs up with nothing left over. Depth
    // 10 gives 1024 leaves, of which 768 are listed.
    for (std::size_t i = 0; i < (std::size_t{1} << depth); ++i) level.push_back(leaf(i));
    while (level.size() > 1) {
      std::vector<Expression> up;
      for (std::size_t i = 0; i + 1 < level.size(); i += 2) {
        // The index advances by two, so the remainder alternates between 0 and 2, and AND and OR
        // nodes take turns along a level. The root, at index 0, is an AND.
        up.push_back(i % 4 == 0 ? Expression::And(std::move(level[i]), std::move(level[i + 1]))
                                : Expression::Or(std::move(level[i]), std::move(level[i + 1])));
      }
      level = std::move(up);
    }
    EXPECT_EQ(level[0].Licenses().size(), listed) << depth;
  }
  // A zigzag: each step puts the tree so far on the other side of a pair.
  listed = 0;
  Expression zigzag = leaf(0);
  for (std::size_t i = 1; i < 400; ++i) {
    // The two leaf calls may run in either order, but the count they add up to is the same.
    Expression pair = Expression::Or(leaf(i), leaf(i + 1));
    // Odd steps keep the tree on the left and even steps put it on the right, so the deep path
    // changes sides at each level.
    zigzag = i % 2 ? Expression::And(std::move(zigzag), std::move(pair))
                   : Expression::And(std::move(pair), std::move(zigzag));
  }
  EXPECT_EQ(zigzag.Licenses().size(), listed);
  // Parsed: groups of groups, nested 8 deep on both sides.
  std::string text = "LicenseRef-a";
  std::size_t terms = 1;
  for (int i = 0; i < 8; ++i) {
    text = "(" + text + " OR MIT) AND (DocumentRef-d:LicenseRef-b OR " + text + ")";
    // Each round uses the previous text twice and adds two more licenses: 1, 4, 10, 22 and so on,
    // up to 766 after eight rounds.
    terms = 2 * terms + 2;
  }
  auto parsed = ParseStrict(text);
  ASSERT_TRUE(parsed) << parsed.error().Message();
  EXPECT_EQ(parsed->Licenses().size(), terms);
  // The round trip can demand equality because AND and OR alternate from level to level, so the
  // rendering shows each grouping in parentheses.
  auto again = ParseStrict(parsed->String());
  ASSERT_TRUE(again);
  EXPECT_TRUE(*again == *parsed);
}

TEST(Errors, MessagesAndClassification) {
  EXPECT_EQ(Error::Bare(ErrEmptyExpression).Message(), "empty expression");
  const Error wrapped = Error::Wrapped(ErrUnexpectedToken, ")");
  EXPECT_EQ(wrapped.Message(), "unexpected token: )");
  EXPECT_TRUE(wrapped.Is(ErrUnexpectedToken));
  EXPECT_FALSE(wrapped.Is(ErrMissingOperand));
  // An error made from a LicenseError answers both ways: Is() matches the general cause, and
  // AsLicenseError() still gives the offending text.
  const Error license = Error::FromLicenseError(LicenseError{"FAKE", ErrInvalidLicenseID});
  EXPECT_EQ(license.Message(), "invalid license identifier: FAKE");
  EXPECT_TRUE(license.Is(ErrInvalidLicenseID));
  ASSERT_TRUE(license.AsLicenseError());
  EXPECT_EQ(license.AsLicenseError()->License, "FAKE");
  EXPECT_EQ((LicenseError{"X", ErrInvalidException}.Error()), "invalid exception identifier: X");
  const Error engine = Error::Engine("syntax error");
  EXPECT_EQ(engine.Message(), "syntax error");
  // An engine error carries only its message and has no cause to classify it by.
  EXPECT_FALSE(engine.Cause().has_value());
  // The two arrays are matched by index, so a new entry must go at the same place in both, and the
  // loop bounds of 7 must grow with them.
  const ErrorValue all[] = {ErrEmptyExpression,  ErrUnexpectedToken, ErrUnbalancedParens, ErrInvalidLicenseID,
                            ErrInvalidException, ErrMissingOperand,  ErrInvalidLicense};
  const char* texts[] = {"empty expression",
                         "unexpected token",
                         "unbalanced parentheses",
                         "invalid license identifier",
                         "invalid exception identifier",
                         "missing operand",
                         "invalid license"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(all[i].Text(), texts[i]);
    // Each value matches itself and none of the other six, even though "invalid license" is also
    // how the text of ErrInvalidLicenseID begins.
    for (int j = 0; j < 7; ++j) EXPECT_EQ(Error::Bare(all[i]).Is(all[j]), i == j);
  }
}

}  // namespace
}  // namespace spdxkit
