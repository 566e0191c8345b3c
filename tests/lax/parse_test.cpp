// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <spdxkit/spdxkit.h>

#include "lax/lax.h"
#include "tests/support/error_span.h"

namespace spdxkit {
namespace {

// Drives the lenient parser through tables of texts and expected outcomes. Parsing has two stages:
// a pre-pass rewrites informal names into identifiers, then the strict parser reads the rewritten
// text, so an error can come from either. The tests look in turn at the rendered tree, the
// rewritten text, the error with its form and message, and the place it points at in the caller's
// text. The last ones check that calls do not influence one another, that NormalizeExpression
// agrees, and that deep nesting is accepted. The two tables run through Parse and ParseLax must
// give matching outcomes from both.
TEST(Parse, MapsInformalNamesAndRendersCanonically) {
  // A plus after a GNU name means "-or-later", even behind a blank, as in "GPL v2 +"; after a
  // closing parenthesis or before a name it is dropped. Without a plus the version decides: "GPL
  // v2" becomes "-only", "GPL v3" "-or-later". A slash is no operator, so "MIT/Apache-2.0" is read
  // as one name and gives a single license.
  struct Case {
    std::string input, rendered;
  } cases[] = {
      {"mit OR apache 2", "MIT OR Apache-2.0"},
      {"Apache 2 OR MIT License", "Apache-2.0 OR MIT"},
      {"GPL v3 AND BSD", "GPL-3.0-or-later AND BSD-2-Clause"},
      {"GPL v2 OR LGPL v3", "GPL-2.0-only OR LGPL-3.0-or-later"},
      {"  Apache 2 \t OR \n MIT  ", "Apache-2.0 OR MIT"},
      {"(Apache 2 OR MIT) AND (GPL v3 OR BSD)", "(Apache-2.0 OR MIT) AND (GPL-3.0-or-later OR BSD-2-Clause)"},
      {"(MIT License) OR (Apache 2)", "MIT OR Apache-2.0"},
      {"MIT OR Apache 2 AND GPL v3", "MIT OR (Apache-2.0 AND GPL-3.0-or-later)"},
      {"Apache 2 AND MIT OR GPL v3", "(Apache-2.0 AND MIT) OR GPL-3.0-or-later"},
      {"GPL v3 AND BSD 3-Clause OR MIT", "(GPL-3.0-or-later AND BSD-3-Clause) OR MIT"},
      {"(Apache License 2.0 OR MIT) AND (GPL v2 OR BSD)", "(Apache-2.0 OR MIT) AND (GPL-2.0-only OR BSD-2-Clause)"},
      {"GPL v2+ OR MIT", "GPL-2.0-or-later OR MIT"},
      {"GPL v2 + OR MIT", "GPL-2.0-or-later OR MIT"},
      {"MIT OR GPLv3+", "MIT OR GPL-3.0-or-later"},
      {"LGPL 2.1+ AND MIT", "LGPL-2.1-or-later AND MIT"},
      {"(GPL v2)+", "GPL-2.0-only"},
      {"+MIT", "MIT"},
      {"GPL-2.0-only WITH Classpath-exception-2.0 OR MIT", "(GPL-2.0-only WITH Classpath-exception-2.0) OR MIT"},
      {"Apache-2.0 with LLVM exception", "Apache-2.0 WITH LLVM-exception"},
      {"mit with classpath exception 2.0 and isc", "MIT WITH Classpath-exception-2.0 AND ISC"},
      {"(MIT) WITH LLVM-exception", "MIT WITH LLVM-exception"},
      {"none", "NONE"},
      {"NoAssertion OR mit", "NOASSERTION OR MIT"},
      {"LicenseRef-custom OR MIT", "LicenseRef-custom OR MIT"},
      {"MIT OR licenseref-my-license", "MIT OR LicenseRef-my-license"},
      {"DocumentRef-doc:LicenseRef-x", "DocumentRef-doc:LicenseRef-x"},
      {"MIT/Apache-2.0", "Apache-2.0"},
      // Strict text comes out as ParseStrict gives it, but for the GNU family.
      {"MIT OR Apache-2.0", "MIT OR Apache-2.0"},
      {"GPL-2.0", "GPL-2.0-only"},
      {"LGPL-2.1+", "LGPL-2.1-or-later"},
      {"Apache-2.0+", "Apache-2.0+"},
      {"\xC2\xA0MIT\xC2\xA0OR\xC2\x85ISC\xE2\x80\x83", "MIT OR ISC"},
  };
  for (const Case& c : cases) {
    const auto tree = Parse(c.input);
    ASSERT_TRUE(tree) << c.input << ": " << tree.error().Message();
    // Parentheses are written anew from the tree: an AND or a WITH inside an OR gets them, a WITH
    // inside an AND does not, and redundant ones from the input are gone.
    EXPECT_EQ(tree->String(), c.rendered) << c.input;
    const auto lax = ParseLax(c.input);
    ASSERT_TRUE(lax) << c.input;
    // ParseLax must build an equal tree, not merely succeed.
    EXPECT_TRUE(*lax == *tree) << c.input;
  }
}

// Looks at the text between the two stages. The pre-pass maps names but does not judge grammar, so
// "OR(MIT)" and "MIT with" succeed here and are refused by the strict parser later. It also keeps
// redundant parentheses, which the tree drops. A plus with no name before it vanishes, so "+++"
// leaves an empty text.
TEST(Parse, WritesStrictTextInItsCanonicalShape) {
  struct Case {
    std::string input, text;
  } cases[] = {
      {"(MIT License) OR (Apache 2)", "(MIT) OR (Apache-2.0)"},
      {"( MIT )AND( ISC )", "(MIT) AND (ISC)"},
      {"MIT(ISC)", "MIT (ISC)"},
      {"OR(MIT)", "OR (MIT)"},
      {"((MIT))", "((MIT))"},
      {"and MIT", "AND MIT"},
      {"MIT with", "MIT WITH"},
      {"MIT WITH WITH LLVM exception", "MIT WITH WITH LLVM-exception"},
      {"MIT \t  License", "MIT"},  // words reach the normalization with single blanks
      {"Zed Vim", "Zed Vim"},
      {"ZED LICENSE+", "Zed+"},  // the whole fails; without its "+" it is Zed
      {"LGPLv1 OR MIT", "LGPL-1.0-only OR MIT"},
      {"+ ( + ) +", "()"},
      {"+++", ""},
  };
  for (const Case& c : cases) {
    const auto text = lax::normalizeExpressionString(c.input);
    ASSERT_TRUE(text) << c.input << ": " << text.error().Message();
    EXPECT_EQ(*text, c.text) << c.input;
  }
}

// Within the pre-pass the first bad name in reading order wins: "INVALID AND FAKE" names INVALID,
// and "NOTAREALLICENSE WITH MIT" names the license although MIT is no exception either. Text of
// blanks alone, the three-byte em space included, is an empty expression, while "+++" is a missing
// operand.
TEST(Parse, ReportsTheFirstFailure) {
  using Form = Error::Form;
  struct Case {
    std::string input;
    ErrorValue value;
    // In this table License marks a name the pre-pass could not map, Bare a message that is the
    // value's own text, and Wrapped a value with detail added by the strict parser. The message
    // alone cannot tell the stages apart: "LGPLv1 OR MIT" reads like a pre-pass failure, but its
    // rewritten LGPL-1.0-only was refused by the strict parser, so its form is Wrapped.
    Form form;
    std::string message;
  } cases[] = {
      {"", ErrEmptyExpression, Form::Bare, "empty expression"},
      {" \t\xE2\x80\x83 ", ErrEmptyExpression, Form::Bare, "empty expression"},
      {"+++", ErrMissingOperand, Form::Bare, "missing operand"},
      // The pre-pass's own failures name the text it could not map.
      {"MIT OR NOTAREALLICENSE", ErrInvalidLicenseID, Form::License, "invalid license identifier: NOTAREALLICENSE"},
      {"INVALID AND FAKE", ErrInvalidLicenseID, Form::License, "invalid license identifier: INVALID"},
      {"TOTALLYINVALIDLICENSE", ErrInvalidLicenseID, Form::License,
       "invalid license identifier: TOTALLYINVALIDLICENSE"},
      {"Zed Qqqq OR MIT", ErrInvalidLicenseID, Form::License, "invalid license identifier: Qqqq"},
      {"NONE NONE", ErrInvalidLicenseID, Form::License, "invalid license identifier: NONE"},
      {"MIT WITH MIT", ErrInvalidException, Form::License, "invalid exception identifier: MIT"},
      {"GPL-2.0-only WITH Classpath  exception", ErrInvalidException, Form::License,
       "invalid exception identifier: Classpath exception"},
      {"MIT WITH LLVM-exception+", ErrInvalidException, Form::License,
       "invalid exception identifier: LLVM-exception+"},
      {"NOTAREALLICENSE WITH MIT", ErrInvalidLicenseID, Form::License,
       "invalid license identifier: NOTAREALLICENSE"},
      // Everything else is the strict parser's finding in the rewritten text.
      {"MIT WITH", ErrMissingOperand, Form::Wrapped, "missing operand: expected exception after WITH"},
      {"MIT WITH (ISC)", ErrMissingOperand, Form::Wrapped, "missing operand: expected exception after WITH"},
      {"WITH", ErrUnexpectedToken, Form::Wrapped, "unexpected token: WITH"},
      {"AND OR", ErrUnexpectedToken, Form::Wrapped, "unexpected token: AND"},
      {"or MIT", ErrUnexpectedToken, Form::Wrapped, "unexpected token: OR"},
      {"MIT AND", ErrMissingOperand, Form::Bare, "missing operand"},
      {"((MIT)", ErrUnbalancedParens, Form::Bare, "unbalanced parentheses"},
      {"(MIT))", ErrUnexpectedToken, Form::Wrapped, "unexpected token: )"},
      {"Zed Vim", ErrUnexpectedToken, Form::Wrapped, "unexpected token: Vim"},
      {"LGPLv1 OR MIT", ErrInvalidLicenseID, Form::Wrapped, "invalid license identifier: LGPL-1.0-only"},
      {"LicenseRef-x+", ErrUnexpectedToken, Form::Wrapped, "unexpected token: +"},
      {"NONE WITH LLVM exception", ErrUnexpectedToken, Form::Wrapped,
       "unexpected token: WITH can only follow a license"},
  };
  for (const Case& c : cases) {
    const auto tree = Parse(c.input);
    // Stops the test if the text parses, because a successful result holds no error to read below.
    ASSERT_FALSE(tree) << c.input << " parsed as " << tree->String();
    const Error& error = tree.error();
    EXPECT_TRUE(error.Is(c.value)) << c.input << ": " << error.Message();
    EXPECT_EQ(error.GetForm(), c.form) << c.input;
    EXPECT_EQ(error.Message(), c.message) << c.input;
    const auto lax = ParseLax(c.input);
    ASSERT_FALSE(lax) << c.input;
    EXPECT_EQ(lax.error().Message(), c.message) << c.input;
  }
}

TEST(Parse, LicenseErrorCarriesTheUnmappedText) {
  const auto tree = Parse("Apache 2 OR Zed Qqqq");
  ASSERT_FALSE(tree);
  const std::optional<LicenseError> error = tree.error().AsLicenseError();
  ASSERT_TRUE(error);
  // The run before the end is "Zed Qqqq". Zed maps on its own, so the error carries the one word
  // left over, not the run.
  EXPECT_EQ(error->License, "Qqqq");
  EXPECT_EQ(error->Err, ErrInvalidLicenseID);
  EXPECT_EQ(error->Error(), "invalid license identifier: Qqqq");

  const auto exception = Parse("MIT WITH no such\texception");
  ASSERT_FALSE(exception);
  ASSERT_TRUE(exception.error().AsLicenseError());
  // The words after WITH are taken together as one name and joined with single blanks, so the tab
  // of the input does not show up here.
  EXPECT_EQ(exception.error().AsLicenseError()->License, "no such exception");
  EXPECT_EQ(exception.error().AsLicenseError()->Unwrap(), ErrInvalidException);
}

// Errors point at the caller's words, whether the pre-pass or the strict
// parser found them: the strict parser's position in the rewritten text is
// mapped back to the words the rewritten piece came from.
TEST(Parse, ErrorsPointAtTheWordsInTheCallersText) {
  // Each case gives the text, the byte offset and the words expected there. In "gpl v2 or Zed Vim"
  // the strict parser meets Vim at byte 20 of "GPL-2.0-only OR Zed Vim", and it must be reported
  // at byte 14. A span is a slice of the caller's text, so it keeps the raw blanks that messages
  // reduce to one, and a no-break space counts as two bytes. An operand missing at the end gives
  // an empty span at the text's length, 8 for "MIT with".
  const testing_support::SpanCase cases[] = {
      {"", 0, ""},
      {" \t", 0, " \t"},
      // The pre-pass's failures: the word no candidate starts from, or the
      // words after WITH.
      {"  Apache 2 OR Zed Qqqq", 18, "Qqqq"},
      {"MIT OR NOTAREALLICENSE AND ISC", 7, "NOTAREALLICENSE"},
      {"GPL-2.0-only WITH Classpath \t exception+ OR MIT", 18, "Classpath \t exception+"},
      {"(mit) with no\xC2\xA0such", 11, "no\xC2\xA0such"},
      // The strict parser's failures, at the words they were rewritten from.
      {"Zed Vim", 4, "Vim"},
      {"gpl v2 or Zed Vim", 14, "Vim"},
      {"LGPLv1 OR MIT", 0, "LGPLv1"},
      {"mit or ( apache 2", 7, "("},
      {"(MIT))", 5, ")"},
      {"  and OR", 2, "and"},
      {"MIT with", 8, ""},
      {"MIT WITH (ISC)", 9, "("},
      {"LicenseRef-x +", 13, "+"},
      {"NONE with LLVM exception", 5, "with"},
      {"+++", 3, ""},
      {"Apache License 2.0 (MIT)", 19, "("},
  };
  testing_support::expectErrorsPointAt(cases, [](std::string_view text) { return Parse(text); });
  const auto license = Parse("  Apache 2 OR Zed Qqqq");
  // The license error carries the span too: two blanks, "Apache 2 OR Zed " and so byte 18, with
  // the four bytes of Qqqq.
  EXPECT_EQ(license.error().AsLicenseError()->Where, (Span{18, 4}));
  EXPECT_EQ(license.error().Message(), "invalid license identifier: Qqqq");
}

// Each thread rewrites into buffers it keeps from call to call: whatever one
// call leaves there (a long text, a run cut short by its error, an exception
// half written) must not reach the next. Each text gives on a thread that
// has parsed all the others just what it gives on a thread of its own.
TEST(Parse, NoCallSeesWhatTheCallBeforeLeft) {
  std::string longText;
  // Each turn adds 20 bytes, which makes 100,003 with the final MIT. This text comes first in the
  // list, so the short ones after it run in buffers that a far longer text has used.
  for (int i = 0; i < 5000; ++i) longText += "Zed Vim NTP Xnet OR ";
  longText += "MIT";
  const std::string texts[] = {
      longText,
      "GPL-2.0-only WITH Classpath exception 2.0 AND Qqqq",  // fails at the end
      "MIT WITH No Such Exception OR ISC",                   // fails in an exception
      "Qqqq Zed OR MIT",                                     // fails at its first run
      "  Apache 2 OR Zed Qqqq",
      "Zed Vim",  // fails in the strict parser
      "GPL v2 + OR mit license",
      "Apache-2.0 WITH LLVM exception",
      "MIT",
      "",
  };
  // Folds a result into one string for comparison. The position is part of it, so a stale offset
  // shows even where the message is right. An error without a position would read as 0+0.
  const auto outcome = [](std::string_view text) {
    const Result<Expression> tree = Parse(text);
    if (tree) return "ok " + tree->String();
    const Span where = tree.error().Where().value_or(Span{});
    return tree.error().Message() + " at " + std::to_string(where.Offset) + "+" + std::to_string(where.Length);
  };
  std::vector<std::string> alone;
  for (const std::string& text : texts) {
    // A new thread starts with fresh buffers. Joining it before the next one starts keeps the
    // writes to the shared vector apart and its order that of the texts, which the index below
    // relies on.
    std::thread([&] { alone.push_back(outcome(text)); }).join();
  }
  // The second round puts the long text after the short and failing ones, an order the first round
  // does not reach.
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(outcome(texts[i]), alone[i]) << texts[i];
  }
  // Pins one outcome to a known value, since the loop above compares the parser just with itself.
  EXPECT_EQ(alone.back(), "empty expression at 0+0");
}

TEST(Parse, NormalizeExpressionRendersTheLenientTree) {
  // The text is rendered from the tree, so the parentheses around the single license disappear;
  // the pre-pass alone would have kept them.
  EXPECT_EQ(NormalizeExpression("gpl v2+ or (mit license)").value(), "GPL-2.0-or-later OR MIT");
  EXPECT_EQ(NormalizeExpression("MIT OR FAKEY").error().Message(), "invalid license identifier: FAKEY");
}

TEST(Parse, DeepNestingNeedsNoStack) {
  // A parser that called itself once per parenthesis would risk running out of stack at this
  // depth.
  constexpr std::size_t kDepth = 200'000;
  // The informal name in the middle has to be rewritten, so the pre-pass must cope with the
  // 400,011 bytes and their nesting as well as the strict parser.
  const std::string text = std::string(kDepth, '(') + "mit license" + std::string(kDepth, ')');
  const auto tree = Parse(text);
  ASSERT_TRUE(tree) << tree.error().Message();
  EXPECT_EQ(tree->String(), "MIT");
}

}  // namespace
}  // namespace spdxkit
