// SPDX-License-Identifier: Apache-2.0
// Bytes that trip up text handling: NUL, invalid UTF-8, the separator
// characters U+0085 and U+00A0 and the characters whose encodings hold the
// bytes 0x85 or 0xA0. Separators are whole characters or stray bytes; no
// valid character is ever split, and no output holds invalid UTF-8 that the
// input did not.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <spdxkit/spdxkit.h>

#include "fuzz/checks.h"
#include "lax/tokenizer.h"

namespace spdxkit {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using checks::quote;

struct StrictCase {
  std::string input;
  std::string rendering;                 // expected on success
  std::optional<ErrorValue> error = {};  // expected failure instead
  std::string detail = {};
};

const StrictCase kStrictCases[] = {
    // NUL is an ordinary word byte, and no white space.
    {"MIT\0"s, "", ErrInvalidLicenseID, "MIT\0"s},
    {"\0"s, "", ErrInvalidLicenseID, "\0"s},
    {"MIT\0OR Apache-2.0"s, "", ErrInvalidLicenseID, "MIT\0OR"s},
    {"LicenseRef-a\0b"s, "LicenseRef-a\0b"s},
    // U+00A0 and U+0085 separate and are trimmed, as characters and as
    // stray bytes.
    // clang-format would break apart the literals split after an escape.
    // clang-format off
    {"MIT\xC2\xA0OR\xC2\xA0" "Apache-2.0", "MIT OR Apache-2.0"},
    {"MIT\xC2\x85" "AND\xC2\x85ISC", "MIT AND ISC"},
    {"MIT\xA0OR\x85" "Apache-2.0", "MIT OR Apache-2.0"},
    // clang-format on
    {"\xC2\xA0\xC2\x85MIT\xC2\xA0", "MIT"},
    {"\xE3\x80\x80MIT\xE2\x80\xA8", "MIT"},  // White_Space at the ends only
    {"MIT\xE3\x80\x80OR ISC", "", ErrInvalidLicenseID, "MIT\xE3\x80\x80OR"},
    {"\xA0", "", ErrMissingOperand},
    // Other White_Space characters belong to words: this rendering loses its
    // last character when parsed again, as any text is trimmed first.
    {"(LicenseRef-x\xE2\x80\xA8)",
     "LicenseRef-x\xE2\x80\xA8"},  // a stray byte is no White_Space: not trimmed, but it separates
    // Characters whose encoding holds 0x85 or 0xA0 stay whole.
    {"MIT OR \xC3\xA0", "", ErrInvalidLicenseID, "\xC3\xA0"},
    {"\xC3\x85 AND MIT", "", ErrInvalidLicenseID, "\xC3\x85"},
    {"LicenseRef-\xC3\xA0\xC3\x85\xD0\xA0\xD1\x85", "LicenseRef-\xC3\xA0\xC3\x85\xD0\xA0\xD1\x85"},
    {"LicenseRef-\xE2\x82\xA0x OR MIT", "LicenseRef-\xE2\x82\xA0x OR MIT"},
    {"DocumentRef-\xD0\xA0:LicenseRef-\xD1\x85", "DocumentRef-\xD0\xA0:LicenseRef-\xD1\x85"},
    // Invalid UTF-8 is kept byte for byte in words; its stray 0x85 and 0xA0
    // bytes separate.
    {"\x80MIT", "", ErrInvalidLicenseID, "\x80MIT"},
    {"MIT\xC3", "", ErrInvalidLicenseID, "MIT\xC3"},
    {"\xC0\xAF OR MIT", "", ErrInvalidLicenseID, "\xC0\xAF"},
    {"\xED\xA0\x80", "", ErrInvalidLicenseID, "\xED"},  // 0xA0 of the surrogate is stray
    {"LicenseRef-\xF4\x90\x80\x80", "LicenseRef-\xF4\x90\x80\x80"},
    {"LicenseRef-x\xE2\xA0MIT", "", ErrUnexpectedToken, "MIT"},  // truncated: E2 alone, A0 stray
    {"LicenseRef-\xFF\xFE", "LicenseRef-\xFF\xFE"},
    // Case mapping that reaches ASCII: dotless i upper-cases to I.
    {"MIT w\xC4\xB1th Classpath-exception-2.0", "MIT WITH Classpath-exception-2.0"},
    {"MIT \xC4\xB1", "", ErrUnexpectedToken, "\xC4\xB1"},
};

TEST(HostileBytes, StrictParse) {
  for (const auto& c : kStrictCases) {
    SCOPED_TRACE("input " + quote(c.input));
    const auto tree = ParseStrict(c.input);
    if (!c.error) {
      ASSERT_TRUE(tree) << tree.error().Message();
      EXPECT_EQ(quote(tree->String()), quote(c.rendering));
    } else {
      ASSERT_FALSE(tree) << tree->String();
      EXPECT_TRUE(tree.error().Is(*c.error)) << tree.error().Message();
      EXPECT_EQ(quote(tree.error().Detail()), quote(c.detail));
    }
    // And everything the fuzz targets demand of any input.
    EXPECT_EQ(checks::checkParseStrict(c.input), "");
    EXPECT_EQ(checks::checkTokenizer(c.input), "");
#ifdef SPDXKIT_CHECK_PARSE
    EXPECT_EQ(checks::checkParse(c.input), "");
#endif
#ifdef SPDXKIT_CHECK_NORMALIZE
    EXPECT_EQ(checks::checkNormalize(c.input), "");
#endif
#ifdef SPDXKIT_CHECK_EXTRACT
    EXPECT_EQ(checks::checkExtract(c.input), "");
#endif
  }
}

struct TokenCase {
  std::string input;
  std::vector<std::string_view> tokens;
};

const TokenCase kTokenCases[] = {
    {"MIT\0OR+"s, {"MIT\0OR"sv, "+"}},
    // clang-format off
    {"\xC2\xA0" "a\xC2\x85" "b\x85" "c\xA0", {"a", "b", "c"}},
    // clang-format on
    {"\xC3\xA0\xC3\x85(\xD0\xA0\xD1\x85)", {"\xC3\xA0\xC3\x85", "(", "\xD0\xA0\xD1\x85", ")"}},
    {"x\xE2\xA0y", {"x\xE2", "y"}},
    {"\xC2\xC2\xA0z", {"\xC2", "z"}},  // the first C2 is stray, the pair a no-break space
    // clang-format off
    {"a\xED\xA0\x80" "b", {"a\xED", "\x80" "b"}},
    // clang-format on
    {"gpl w\xC4\xB1th x", {"gpl", "WITH", "x"}},
};

TEST(HostileBytes, Tokenizer) {
  for (const auto& c : kTokenCases) {
    SCOPED_TRACE("input " + quote(c.input));
    std::vector<std::string> got;
    for (const auto& token : lax::tokenizeForNormalization(c.input)) got.push_back(quote(token.value));
    std::vector<std::string> expected;
    for (auto token : c.tokens) expected.push_back(quote(token));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(checks::checkTokenizer(c.input), "");
  }
}

// The other operations: the lenient parse separates like the strict one,
// Normalize trims whole White_Space characters, and the reference engine
// separates at blanks alone, quoting what it could not read byte for byte.
TEST(HostileBytes, OtherOperations) {
  // clang-format off
  const auto lax = Parse("MIT\xC2\xA0OR\xC2\xA0" "Apache 2\xC2\x85");
  // clang-format on
  ASSERT_TRUE(lax) << lax.error().Message();
  EXPECT_EQ(lax->String(), "MIT OR Apache-2.0");

  const auto unmapped = Parse("\xC3\xA0pache 2");
  ASSERT_FALSE(unmapped);
  ASSERT_TRUE(unmapped.error().AsLicenseError());
  EXPECT_EQ(quote(unmapped.error().AsLicenseError()->License), quote("\xC3\xA0pache"));

  const auto name = Normalize("\xC2\xA0\xE3\x80\x80MIT\xC2\x85");
  ASSERT_TRUE(name) << name.error().Message();
  EXPECT_EQ(*name, "MIT");

  const auto extracted = ExtractLicenses("MIT\xC2\xA0OR Apache-2.0");
  ASSERT_FALSE(extracted);
  EXPECT_EQ(quote(extracted.error().Message()), quote("unknown license 'MIT\xC2\xA0OR' at offset 0"));
  const auto stray = ExtractLicenses("Apache-2.0 AND \xFF");
  ASSERT_FALSE(stray);
  EXPECT_EQ(quote(stray.error().Message()), quote("unknown license '\xFF' at offset 15"));
}

}  // namespace
}  // namespace spdxkit
