// SPDX-License-Identifier: Apache-2.0
// Which of the engine's messages each kind of malformed input gets.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <spdxkit/spdxkit.h>

#include "tests/support/error_span.h"

namespace spdxkit {
namespace {

// Feeds malformed texts to ExtractLicenses and checks both the wording of the error and the place
// it points at. The first test walks a table of inputs with their full messages and puts the same
// inputs to ValidateLicenses, so the two entry points must agree on what is refused. The second
// hands span cases and a callable to a shared helper, and the third uses texts with two faults to
// fix which one wins. The tests share no state and can run in any order.
TEST(ExtractLicenses, ReportsTheEnginesMessages) {
  // Both members are views of string literals, which outlive the table. A view built from a
  // literal ends at its first NUL, so a row with an embedded NUL would be cut short unnoticed.
  // Offsets inside the messages count bytes from zero: in "DocumentRef-doc:LicenseRef-" the id is
  // expected at 12 + 3 + 1 + 11 = 27.
  struct Case {
    std::string_view input, message;
  } cases[] = {
      {"", "parse error - cannot parse empty string"},
      {"   ", "no tokens to parse"},
      // Words that no rule resolves, quoted with their byte offset.
      {"MIT OR FAKEYLICENSE", "unknown license 'FAKEYLICENSE' at offset 7"},
      {"NONE", "unknown license 'NONE' at offset 0"},
      {"MIT OR NOASSERTION", "unknown license 'NOASSERTION' at offset 7"},
      {"MIT and ISC", "unknown license 'and' at offset 4"},
      {"MIT\tOR ISC", "unknown license 'MIT\tOR' at offset 0"},
      {"MIT OR \xFF", "unknown license '\xFF' at offset 7"},
      {"Apache-2.0-ONLY", "unknown license 'Apache-2.0-ONLY' at offset 0"},
      {"FAKE+", "unknown license 'FAKE' at offset 0"},
      {"licenseref-x", "unknown license 'licenseref-x' at offset 0"},
      {"LicenseRef-a,b", "unknown license 'LicenseRef-a,b' at offset 0"},
      {"Classpath-exception-2.0", "unknown license 'Classpath-exception-2.0' at offset 0"},
      {"MIT WITH FAKE-exception", "unknown license 'FAKE-exception' at offset 9"},
      // References.
      {"LicenseRef-", "expected id at offset 11"},
      {"MIT OR LicenseRef-(ISC)", "expected id at offset 18"},
      {"DocumentRef-:LicenseRef-x", "expected id at offset 12"},
      {"DocumentRef-doc:LicenseRef-", "expected id at offset 27"},
      {"DocumentRef-doc", "expected ':' after 'DocumentRef-...'"},
      {"DocumentRef-d!c:LicenseRef-x", "expected ':' after 'DocumentRef-...'"},
      {"DocumentRef-doc:MIT", "expected 'LicenseRef-...' after 'DocumentRef-...'"},
      {"DocumentRef-doc:licenseref-x", "expected 'LicenseRef-...' after 'DocumentRef-...'"},
      // "+" and WITH.
      {"MIT +", "unexpected space before +"},
      {"MIT WITH", "expected exception after 'WITH'"},
      {"MIT WITH Apache-2.0", "expected exception after 'WITH'"},
      {"MIT WITH (LLVM-exception)", "expected exception after 'WITH'"},
      {"(MIT) WITH LLVM-exception", "syntax error"},
      {"LicenseRef-x WITH LLVM-exception", "syntax error"},
      {"MIT WITH LLVM-exception WITH LLVM-exception", "syntax error"},
      {"WITH LLVM-exception", "syntax error"},
      {"+MIT", "syntax error"},
      {"MIT++", "syntax error"},
      {"GPL-2.0++", "syntax error"},
      {"LicenseRef-x+", "syntax error"},
      {"(MIT)+", "syntax error"},
      // Parentheses.
      {"(MIT", "open parenthesis does not have a matching close parenthesis"},
      {"MIT AND (", "open parenthesis does not have a matching close parenthesis"},
      {"((MIT)", "open parenthesis does not have a matching close parenthesis"},
      {"MIT)", "close parenthesis does not have a matching open parenthesis"},
      {"(MIT))", "close parenthesis does not have a matching open parenthesis"},
      // Operators without operands.
      {"MIT OR", "expected expression following OR, but found none"},
      {"MIT AND ", "expected expression following AND, but found none"},
      {"OR MIT", "expression starts with OR"},
      {"AND AND", "expression starts with AND"},
      {") MIT", "expression starts with close parenthesis"},
      {"MIT OR OR ISC", "expected license or expression, but found OR"},
      {"(AND MIT)", "expected license or expression, but found AND"},
      {"()", "expected license or expression, but found close parenthesis"},
      {"MIT AND )", "expected license or expression, but found close parenthesis"},
      // Operands without operators.
      {"MIT ISC", "licenses or expressions are not separated by an operator"},
      {"MIT (ISC)", "licenses or expressions are not separated by an operator"},
      {"(MIT)(ISC)", "licenses or expressions are not separated by an operator"},
      {"MIT LLVM-exception", "licenses or expressions are not separated by an operator"},
  };
  for (const Case& c : cases) {
    const auto licenses = ExtractLicenses(c.input);
    // An accepted input ends the test here, because the lines below call error(), which needs a
    // failed result. The checks after it are EXPECTs, so one wrong message does not hide the other
    // rows.
    ASSERT_FALSE(licenses) << c.input;
    EXPECT_EQ(licenses.error().GetForm(), Error::Form::Engine) << c.input;
    // These errors carry no cause, unlike those of ParseStrict, which are matched against an Err
    // value; the form and the text are what identifies them.
    EXPECT_FALSE(licenses.error().Cause()) << c.input;
    EXPECT_EQ(licenses.error().Message(), c.message) << c.input;
    // The braces make a list of one entry. For the first row that is a list holding an empty
    // string, which is invalid, and not a list without entries, which is valid.
    EXPECT_FALSE(ValidateLicenses({c.input}).Valid) << c.input;
  }
}

// Each error points at the word or token the engine stopped at, the end of
// the text when more was expected.
TEST(ExtractLicenses, ErrorsPointAtTheFailingWord) {
  // Each row holds the text, the byte offset of the span and the bytes it covers. The span can
  // start elsewhere than the offset in the message: for "MIT OR LicenseRef-(ISC)" the message says
  // 18, where the id is missing, while the span starts at 7 and covers the whole "LicenseRef-".
  const testing_support::SpanCase cases[] = {
      {"", 0, ""},
      {"   ", 3, ""},
      {"MIT OR FAKEYLICENSE", 7, "FAKEYLICENSE"},
      {"FAKE+ OR MIT", 0, "FAKE"},
      {"MIT OR LicenseRef-(ISC)", 7, "LicenseRef-"},
      {"DocumentRef-doc:MIT", 0, "DocumentRef-doc:MIT"},
      {"MIT +", 4, "+"},
      {"MIT WITH Apache-2.0", 9, "Apache-2.0"},
      {"MIT OR", 6, ""},
      {"(MIT", 4, ""},
      {"MIT AND )", 8, ")"},
      {"(MIT)(ISC)", 5, "("},
      {"MIT WITH LLVM-exception WITH X", 24, "WITH"},
  };
  testing_support::expectErrorsPointAt(cases, [](std::string_view text) { return ExtractLicenses(text); });
}

// The first problem in reading order is the one reported.
TEST(ExtractLicenses, ReportsTheFirstProblem) {
  // The unknown word at offset 3 goes unmentioned, so words must not be resolved in a pass of
  // their own ahead of the grammar checks.
  EXPECT_EQ(ExtractLicenses("OR FAKE").error().Message(), "expression starts with OR");
  EXPECT_EQ(ExtractLicenses("FAKE OR").error().Message(), "unknown license 'FAKE' at offset 0");
  // The parenthesis opens at offset 0, but that it stays open is known only at the end of the
  // text, so the unknown word at offset 8 comes first.
  EXPECT_EQ(ExtractLicenses("(MIT OR FAKE").error().Message(), "unknown license 'FAKE' at offset 8");
}

}  // namespace
}  // namespace spdxkit
