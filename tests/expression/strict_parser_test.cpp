// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

#include <spdxkit/spdxkit.h>

#include "tests/support/error_span.h"

namespace spdxkit {
namespace {

// Checks ParseStrict through tables of texts: what it accepts and how the tree renders, which
// nodes it builds, and which message, cause and span a refused text gets. Valid is then held to
// the same verdicts on fixed, deeply nested and pseudo-random texts, with ParseStrict as the
// reference. The last test parses and renders inputs a million levels or operands long. Each test
// builds its own inputs, so their order does not matter.
TEST(ParseStrict, AcceptsAndRendersCanonically) {
  // Rendering adds parentheses where AND and OR meet and drops them where the operator stays the
  // same, so "MIT OR (Apache-2.0 OR BSD-3-Clause)" comes out flat. A DocumentRef without a
  // ":LicenseRef-" part is kept whole as the id of a LicenseRef, and a second WITH after a
  // parenthesized license replaces the first exception.
  struct Case {
    std::string input, rendered;
  } cases[] = {
      {"MIT", "MIT"},
      {"mit", "MIT"},
      {"GPL-3.0-only", "GPL-3.0-only"},
      {"MIT OR GPL-2.0-only AND Apache-2.0", "MIT OR (GPL-2.0-only AND Apache-2.0)"},
      {"((MIT OR Apache-2.0))", "MIT OR Apache-2.0"},
      {"(MIT OR GPL-2.0-only) AND Apache-2.0", "(MIT OR GPL-2.0-only) AND Apache-2.0"},
      {"mit OR gPL-2.0-only AND apAcHe-2.0+", "MIT OR (GPL-2.0-only AND Apache-2.0+)"},
      {"(Apache-2.0 OR MIT) AND (GPL-3.0-or-later OR BSD-2-Clause)",
       "(Apache-2.0 OR MIT) AND (GPL-3.0-or-later OR BSD-2-Clause)"},
      {"MIT OR (Apache-2.0 OR BSD-3-Clause)", "MIT OR Apache-2.0 OR BSD-3-Clause"},
      {"(((MiT)))", "MIT"},
      {"AGPL-3.0+", "AGPL-3.0+"},
      {"apache-2.0 +", "Apache-2.0+"},
      {"Gpl-2.0-ONLY WITH ClassPath-exception-2.0", "GPL-2.0-only WITH Classpath-exception-2.0"},
      {"epl-2.0 OR gpl-2.0-only WITH classpath-exception-2.0",
       "EPL-2.0 OR (GPL-2.0-only WITH Classpath-exception-2.0)"},
      {"mit and gpl-2.0-only Or isc", "(MIT AND GPL-2.0-only) OR ISC"},
      {"LicenseRef-custom", "LicenseRef-custom"},
      {"licenseref-mit-style-1", "LicenseRef-mit-style-1"},
      {"DocumentRef-something-1:LicenseRef-MIT-style-1", "DocumentRef-something-1:LicenseRef-MIT-style-1"},
      {"documentref-doc:licenseref-x", "DocumentRef-doc:LicenseRef-x"},
      {"DocumentRef-nothing", "LicenseRef-DocumentRef-nothing"},
      {"DocumentRef-:LicenseRef-x", "LicenseRef-x"},
      // Prefixes matched by upper-casing ("ı" and "ſ" are two-byte I and S)
      // are cut whole.
      // clang-format would break apart the literals split after an escape.
      // clang-format off
      {"l\xC4\xB1" "censeref-x", "LicenseRef-x"},
      {"licen\xC5\xBF" "eref-\xC3\xA0", "LicenseRef-\xC3\xA0"},
      // clang-format on
      {"none", "NONE"},
      {"MIT OR NOASSERTION", "MIT OR NOASSERTION"},
      {"(MIT) WITH Classpath-exception-2.0", "MIT WITH Classpath-exception-2.0"},
      {"(MIT WITH Classpath-exception-2.0) WITH LLVM-exception", "MIT WITH LLVM-exception"},
      {"\xC2\xA0 MIT\xE2\x80\x83", "MIT"},
      // clang-format off
      {"MIT\xC2\xA0OR\xC2\x85" "Apache-2.0", "MIT OR Apache-2.0"},
      // clang-format on
  };
  for (const Case& c : cases) {
    const auto tree = ParseStrict(c.input);
    // The streamed text is evaluated only when the assertion fails, so error() is not called on a
    // successful result. Stopping here also keeps the next line from dereferencing a failed one.
    ASSERT_TRUE(tree) << c.input << ": " << tree.error().Message();
    EXPECT_EQ(tree->String(), c.rendered) << c.input;
  }
}

// Rendered text cannot show how a chain of one operator is nested, so this test looks at the nodes
// themselves. As gives a null pointer when the node is of another type.
TEST(ParseStrict, BuildsTheGrammarsTree) {
  const auto tree = ParseStrict("MIT OR GPL-2.0-only AND Apache-2.0");
  ASSERT_TRUE(tree);
  const auto* top = tree->As<OrExpression>();
  ASSERT_NE(top, nullptr);
  // AND binds tighter than OR, so the text reads as MIT OR (GPL-2.0-only AND Apache-2.0) and the
  // AND node hangs on the right.
  EXPECT_NE(top->Right.As<AndExpression>(), nullptr);
  EXPECT_TRUE(*ParseStrict("mit AND gPL-2.0-only") == *ParseStrict("MIT AND GPL-2.0-only"));
  // Chains nest to the left.
  const auto chain = ParseStrict("MIT OR ISC OR Zlib");
  ASSERT_TRUE(chain);
  // The text groups as (MIT OR ISC) OR Zlib, which puts the inner OR on the left.
  EXPECT_NE(chain->As<OrExpression>()->Left.As<OrExpression>(), nullptr);
  const auto with = ParseStrict("Gpl-2.0-ONLY WITH ClassPath-exception-2.0");
  ASSERT_TRUE(with);
  // WITH makes no node of its own: the exception is a field of the License, next to the flag for
  // "+", which "-only" leaves false.
  EXPECT_EQ(*with->As<License>(), (License{"GPL-2.0-only", false, "Classpath-exception-2.0"}));
  const auto ref = ParseStrict("DocumentRef-doc:LicenseRef-custom");
  ASSERT_TRUE(ref);
  // The prefixes and the colon are cut off, so the node holds just the two names.
  EXPECT_EQ(*ref->As<LicenseRef>(), (LicenseRef{"doc", "custom"}));
  const auto special = ParseStrict("noassertion");
  ASSERT_TRUE(special);
  EXPECT_EQ(special->As<SpecialValue>()->Value, "NOASSERTION");
}

TEST(ParseStrict, ReportsTheFirstErrorWithItsDetail) {
  struct Case {
    std::string input, message;
    // The cause is checked apart from the wording, since several messages share one: "missing
    // operand" and "missing operand: expected exception after WITH" both match ErrMissingOperand.
    ErrorValue cause;
  } cases[] = {
      {"", "empty expression", ErrEmptyExpression},
      {"   ", "empty expression", ErrEmptyExpression},
      {"AND AND", "unexpected token: AND", ErrUnexpectedToken},
      {" AND ", "unexpected token: AND", ErrUnexpectedToken},
      {" WITH ", "unexpected token: WITH", ErrUnexpectedToken},
      {"MIT AND ", "missing operand", ErrMissingOperand},
      {"MIT AND", "missing operand", ErrMissingOperand},
      {"MIT OR FAKEYLICENSE", "invalid license identifier: FAKEYLICENSE", ErrInvalidLicenseID},
      {"MIT (MIT)", "unexpected token: (", ErrUnexpectedToken},
      {"MIT OR MIT AND OR", "unexpected token: OR", ErrUnexpectedToken},
      {"((MIT)", "unbalanced parentheses", ErrUnbalancedParens},
      {"(MIT))", "unexpected token: )", ErrUnexpectedToken},
      {"(MIT MIT)", "unbalanced parentheses", ErrUnbalancedParens},
      {"()", "unexpected token: )", ErrUnexpectedToken},
      {"Apache 2", "invalid license identifier: Apache", ErrInvalidLicenseID},
      {"Apache 2 OR MIT", "invalid license identifier: Apache", ErrInvalidLicenseID},
      {"MIT License", "unexpected token: License", ErrUnexpectedToken},
      {"GPL v3", "invalid license identifier: GPL", ErrInvalidLicenseID},
      {"LicenseRef-custom WITH Classpath-exception-2.0", "unexpected token: WITH can only follow a license",
       ErrUnexpectedToken},
      {"NONE WITH Classpath-exception-2.0", "unexpected token: WITH can only follow a license", ErrUnexpectedToken},
      {"(MIT OR Apache-2.0) WITH Classpath-exception-2.0", "unexpected token: WITH can only follow a license",
       ErrUnexpectedToken},
      {"MIT WITH", "missing operand: expected exception after WITH", ErrMissingOperand},
      {"MIT WITH (Classpath-exception-2.0)", "missing operand: expected exception after WITH", ErrMissingOperand},
      {"MIT WITH LicenseRef-x", "missing operand: expected exception after WITH", ErrMissingOperand},
      {"MIT WITH MIT", "invalid exception identifier: MIT", ErrInvalidException},
      {"MIT WITH Classpath-exception-2.0 WITH LLVM-exception", "unexpected token: WITH", ErrUnexpectedToken},
      {"MIT++", "unexpected token: +", ErrUnexpectedToken},
      {"NONE+", "unexpected token: +", ErrUnexpectedToken},
      {"LicenseRef-x+", "unexpected token: +", ErrUnexpectedToken},
      {"+", "unexpected token: +", ErrUnexpectedToken},
      // A no-break space separates words; the characters around it stay whole.
      // clang-format off
      {"MIT\xC2\xA0" "Apache-2.0", "unexpected token: Apache-2.0", ErrUnexpectedToken},
      // clang-format on
      {"MIT\xC3\xA0 OR ISC", "invalid license identifier: MIT\xC3\xA0", ErrInvalidLicenseID},
      {"MIT \xD0\xA0\xD1\x85", "unexpected token: \xD0\xA0\xD1\x85", ErrUnexpectedToken},
      {"MIT\xA0OR ISC\x85", "", ErrUnexpectedToken},  // stray bytes separate: accepted
  };
  for (const Case& c : cases) {
    const auto tree = ParseStrict(c.input);
    // An empty message marks a text that must parse. Its cause is never read, because the loop
    // moves on before the error checks.
    if (c.message.empty()) {
      EXPECT_TRUE(tree) << c.input;
      continue;
    }
    ASSERT_FALSE(tree) << c.input;
    EXPECT_EQ(tree.error().Message(), c.message) << c.input;
    EXPECT_TRUE(tree.error().Is(c.cause)) << c.input;
  }
}

// Each error points at the bytes of the caller's text where the parse
// stopped: the token it could not take, or the empty span at the end of the
// trimmed text when more was expected; a group the text never closes, at
// its "(".
TEST(ParseStrict, ErrorsPointAtTheFailingToken) {
  // Offsets count bytes of the text as passed in, before trimming: two spaces and "MIT OR " put
  // FAKEYLICENSE at 9, and a three-byte em space moves the end of "MIT AND" from 7 to 10. With
  // several groups left open the last one is named, so "(MIT OR (ISC) AND (0BSD" points at 18 and
  // not at 0. A blank text is covered whole.
  const testing_support::SpanCase cases[] = {
      {"", 0, ""},
      {" \t ", 0, " \t "},
      {"  MIT OR FAKEYLICENSE", 9, "FAKEYLICENSE"},
      {"mit and", 7, ""},
      {"MIT AND   ", 7, ""},
      {"\xE2\x80\x83MIT AND", 10, ""},  // an em space trimmed at the start
      {"MIT (MIT)", 4, "("},
      {"MIT or mit and or", 15, "or"},
      {"((MIT)", 0, "("},
      {"(MIT OR (ISC) AND (0BSD", 18, "("},
      {"  (MIT OR ISC  ", 2, "("},
      {"(MIT MIT)", 5, "MIT"},
      {"(MIT))", 5, ")"},
      {"MIT License", 4, "License"},
      {"NONE with X", 5, "with"},
      {"MIT WITH", 8, ""},
      {"MIT WITH (ISC)", 9, "("},
      {"MIT WITH mit", 9, "mit"},
      {"MIT++", 4, "+"},
      {"MIT\xC2\xA0\xC3\xA0pache", 5, "\xC3\xA0pache"},
  };
  testing_support::expectErrorsPointAt(cases, [](std::string_view text) { return ParseStrict(text); });
  // The message is the same with or without the span.
  EXPECT_EQ(ParseStrict("  MIT OR FAKEYLICENSE").error().Message(), "invalid license identifier: FAKEYLICENSE");
}

// Valid answers without building a tree; it must agree with ParseStrict on
// every text, WITH after groups above all.
TEST(ParseStrict, ValidAgreesWithTheParse) {
  // Laid out by hand; clang-format would give each text a line of its own.
  // clang-format off
  const std::string fixed[] = {
      "(MIT) WITH Classpath-exception-2.0", "((MIT)) WITH LLVM-exception", "((MIT) WITH LLVM-exception)",
      "((MIT) WITH LLVM-exception) WITH Classpath-exception-2.0", "(MIT OR ISC) WITH LLVM-exception",
      "((MIT OR ISC)) WITH LLVM-exception", "(MIT AND (ISC)) WITH LLVM-exception", "((MIT) OR ISC) WITH LLVM-exception",
      "(NONE) WITH LLVM-exception", "(LicenseRef-x) WITH LLVM-exception", "(MIT) WITH LLVM-exception WITH LLVM-exception",
      "((MIT) WITH LLVM-exception WITH LLVM-exception)", "(MIT) (ISC)", "MIT+ WITH LLVM-exception", "(MIT+) WITH LLVM-exception",
      "NONE+", "(", ")", "()", "MIT AND", "AND MIT", "MIT WITH", "((((MIT))))", "((((MIT)))", "MIT OR (ISC AND (Zlib))",
  };
  // clang-format on
  for (const std::string& text : fixed) EXPECT_EQ(Valid(text), ParseStrict(text).has_value()) << text;
  // Groups nested past a machine word, with the one operator at each depth.
  for (std::size_t depth : {63u, 64u, 65u, 130u}) {
    // The operator goes into the group at index orAt; depth 3 with orAt 1 would give "((ISC OR
    // (MIT)))". When orAt equals depth no group gets it, which happens at 63 = 7 * 9, and then the
    // text is a bare license in parentheses that WITH may follow.
    for (std::size_t orAt = 0; orAt <= depth; orAt += 9) {
      std::string text;
      for (std::size_t i = 0; i < depth; ++i) text += i == orAt ? "(ISC OR " : "(";
      text += "MIT";
      for (std::size_t i = 0; i < depth; ++i) text += ")";
      // The tails try the group alone, WITH right after the outermost group closes, and more text
      // after that WITH.
      for (const char* tail : {"", " WITH LLVM-exception", " WITH LLVM-exception OR Zlib"}) {
        EXPECT_EQ(Valid(text + tail), ParseStrict(text + tail).has_value()) << depth << " " << orAt << tail;
      }
    }
  }

  // Token soup: every short sequence the grammar could trip on.
  const char* tokens[] = {"MIT",  "mit", "NONE", "LicenseRef-x", "DocumentRef-d:LicenseRef-x",
                          "FAKE", "AND", "or",   "WITH",         "LLVM-exception",
                          "+",    "(",   ")",    "\xC2\xA0"};
  // The fixed seed gives the same 20000 texts on every run, so a disagreement can be reproduced.
  std::uint64_t state = 12345;
  std::size_t valid = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    const int length = 1 + n % 9;
    for (int i = 0; i < length; ++i) {
      // A linear congruential step; the unsigned product wraps modulo 2^64 by definition. The low
      // bits of such a generator repeat after short periods, so the lines below shift them away
      // before taking a remainder.
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      text += tokens[(state >> 33) % std::size(tokens)];
      // About one token in three is followed directly by the next, which yields both "MIT+" and
      // run-together words such as "MITAND".
      text += (state >> 20) % 3 ? " " : "";
    }
    const bool parsed = ParseStrict(text).has_value();
    valid += parsed;
    ASSERT_EQ(Valid(text), parsed) << text;
  }
  // If nearly all texts were refused, agreement would prove little. One text in nine is a single
  // token, 2223 in all, and 5 of the 14 tokens are valid alone, so these give about 790 on
  // average.
  EXPECT_GT(valid, 500u);  // the soup holds valid texts too
}

// A call per group or per operand would overflow the stack at this size. That goes for parsing,
// for String() and Licenses(), and for destroying the trees when the test ends.
TEST(ParseStrict, DeepNestingAndLongChainsNeedNoCallStack) {
  constexpr std::size_t kDepth = 1'000'000;
  const std::string nested = std::string(kDepth, '(') + "MIT" + std::string(kDepth, ')');
  const auto tree = ParseStrict(nested);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->String(), "MIT");
  // The failing path must cope as well, with a million groups still open when the text ends.
  EXPECT_FALSE(ParseStrict(std::string(kDepth, '(') + "MIT"));

  std::string chain = "MIT";
  std::string mixed = "MIT";
  for (std::size_t i = 0; i < kDepth; ++i) {
    chain += " OR MIT";
    // AND comes first, so the text pairs up as (MIT AND MIT) OR (MIT AND MIT) and so on: 500,000
    // pairs and a last MIT alone, joined by a long OR chain.
    mixed += i % 2 ? " OR MIT" : " AND MIT";
  }
  const auto long_tree = ParseStrict(chain);
  ASSERT_TRUE(long_tree);
  // A chain of one operator renders without parentheses and so matches its input. The mixed text
  // would gain them around each pair, which is why its licenses are counted instead.
  EXPECT_EQ(long_tree->String(), chain);
  const auto mixed_tree = ParseStrict(mixed);
  ASSERT_TRUE(mixed_tree);
  // A million operators join a million and one operands. All of them are MIT, so the count also
  // shows that Licenses() keeps duplicates.
  EXPECT_EQ(mixed_tree->Licenses().size(), kDepth + 1);
}

}  // namespace
}  // namespace spdxkit
