// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>

#include "selfcheck/format.h"

namespace spdxkit::selfcheck {
namespace {

// Checks how format fills its verbs: %q puts text in quotes, %d prints integers, %v prints text,
// errors and lists plainly, and %% gives one percent sign. Different string types and integer
// widths go through the same call.
TEST(Format, QuotesPrintsAndCounts) {
  EXPECT_EQ(format("ParseLax(%q) = %q, want %q", "MIT ", std::string("MIT"), std::string_view("Apache-2.0")),
            R"(ParseLax("MIT ") = "MIT", want "Apache-2.0")");
  // The argument is an unsigned std::size_t of 1, while the next check passes a negative int to
  // the same verb.
  EXPECT_EQ(format("  ... and %d more", std::size_t{51} - 50), "  ... and 1 more");
  EXPECT_EQ(format("%d%%", -3), "-3%");
  EXPECT_EQ(format("%v", "as is \""), "as is \"");
  EXPECT_EQ(format("no arguments"), "no arguments");
}

TEST(Format, PrintsErrorsByTheirMessage) {
  EXPECT_EQ(format("returned error: %v", Error::Bare(ErrEmptyExpression)), "returned error: empty expression");
  // A detail follows the message after a colon, so ErrUnexpectedToken with ")" reads "unexpected
  // token: )".
  EXPECT_EQ(format("%v", Error::Wrapped(ErrUnexpectedToken, ")")), "unexpected token: )");
  EXPECT_EQ(format("%v", Error::FromLicenseError({"GPL v9", ErrInvalidLicenseID})),
            "invalid license identifier: GPL v9");
  EXPECT_EQ(format("%v", Error::Engine("no tokens to parse")), "no tokens to parse");
}

TEST(Format, PrintsListsInBrackets) {
  EXPECT_EQ(format("%v", StringList{"MIT", "Apache-2.0", "GPL-2.0-only"}), "[MIT Apache-2.0 GPL-2.0-only]");
  EXPECT_EQ(format("%v", StringList{"FAKEYLICENSE"}), "[FAKEYLICENSE]");
  EXPECT_EQ(format("returned invalid: %v", StringList{}), "returned invalid: []");
  // Entries are printed as they are, blanks included.
  EXPECT_EQ(format("%v", StringList{"MIT License", ""}), "[MIT License ]");
}

}  // namespace
}  // namespace spdxkit::selfcheck
