// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>

#include "selfcheck/quote.h"

namespace spdxkit::selfcheck {
namespace {

TEST(Quote, EscapesWhatCannotBeSeen) {
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"", R"("")"},
      {"MIT", R"("MIT")"},
      {" MIT ", R"(" MIT ")"},
      {R"(say "hi")", R"("say \"hi\"")"},
      {R"(a\b)", R"("a\\b")"},
      {"\a\b\f\n\r\t\v", R"("\a\b\f\n\r\t\v")"},
      {std::string("a\0b", 3), R"("a\x00b")"},
      {"\x1f\x7f", R"("\x1f\x7f")"},
      // Printable characters beyond ASCII stay as they are.
      {"Lizenz \xC3\xA9t\xC3\xA9", "\"Lizenz \xC3\xA9t\xC3\xA9\""},
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},  // U+1F600, a symbol
      {"\xEF\xBF\xBD", "\"\xEF\xBF\xBD\""},          // U+FFFD itself is printable
      // Bytes that start no valid sequence, one escape each; the byte after a
      // stray one is read afresh.
      {"\xFF", R"("\xff")"},
      {"\xE2\x84", R"("\xe2\x84")"},  // truncated
      {"\xC3(", R"("\xc3(")"},
      {"\xC0\x80", R"("\xc0\x80")"},                  // overlong
      {"\xED\xA0\x80", R"("\xed\xa0\x80")"},          // encoded surrogate
      {"\xF4\x90\x80\x80", R"("\xf4\x90\x80\x80")"},  // above U+10FFFF
      // Valid but not printable: spaces other than the blank, controls,
      // format characters, private use, unassigned.
      {"\xC2\xA0", R"("\u00a0")"},
      {"\xC2\x85", R"("\u0085")"},
      {"\xE2\x80\x8B", R"("\u200b")"},
      // clang-format would break apart the literals split after an escape.
      // clang-format off
      {"\xEF\xBB\xBF" "MIT", R"("\ufeffMIT")"},
      // clang-format on
      {"\xEE\x80\x80", R"("\ue000")"},
      {"\xF3\xA0\x80\x81", R"("\U000e0001")"},
      {"\xF4\x8F\xBF\xBF", R"("\U0010ffff")"},
  };
  for (const auto& c : cases) EXPECT_EQ(quote(c.text), c.quoted);
}

TEST(Quote, AppendsToWhatIsThere) {
  std::string out = "ParseLax(";
  appendQuoted(out, "MIT\n");
  EXPECT_EQ(out, R"(ParseLax("MIT\n")");
}

}  // namespace
}  // namespace spdxkit::selfcheck
