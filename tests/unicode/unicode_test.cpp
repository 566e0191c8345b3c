// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>

#include "unicode/text.h"

namespace spdxkit::unicode {
namespace {

TEST(Unicode, DecodesValidSequencesAndSplitsNothingElse) {
  struct Case {
    std::string text;
    char32_t codePoint;
    int length;
    bool valid;
  } cases[] = {
      {"A", U'A', 1, true},
      {"\xC3\xA0", 0xE0, 2, true},        // à
      {"\xE2\x84\xAA", 0x212A, 3, true},  // Kelvin sign
      {"\xF0\x9F\x98\x80", 0x1F600, 4, true},
      {"\xC0\x80", kReplacement, 1, false},          // overlong
      {"\xED\xA0\x80", kReplacement, 1, false},      // encoded surrogate
      {"\xF4\x90\x80\x80", kReplacement, 1, false},  // above U+10FFFF
      {"\xE2\x84", kReplacement, 1, false},          // truncated
      {"\x85", kReplacement, 1, false},              // lone continuation
  };
  for (const Case& c : cases) {
    const Unit unit = decodeUnit(c.text, 0);
    EXPECT_EQ(unit.codePoint, c.codePoint) << c.text;
    EXPECT_EQ(unit.length, c.length) << c.text;
    EXPECT_EQ(unit.valid, c.valid) << c.text;
  }
}

TEST(Unicode, SimpleCaseMappingPerCodePoint) {
  EXPECT_EQ(toUpper("mit-ß"), "MIT-ß");     // simple mapping: ß has no single upper case
  EXPECT_EQ(toLower("\xE2\x84\xAA"), "k");  // Kelvin sign
  EXPECT_EQ(toLower("\xC4\xB0"), "i");      // capital I with dot above
  // clang-format would break apart the literals split after an escape.
  // clang-format off
  EXPECT_EQ(toUpper("a\xFF" "b"), "A\xEF\xBF\xBD" "B");  // stray byte becomes U+FFFD
  // clang-format on
  EXPECT_TRUE(upperEquals("w\xC4\xB1th", "WITH"));  // dotless i upper-cases to I
  EXPECT_TRUE(upperStartsWith("licenseref-x", "LICENSEREF-"));
  EXPECT_FALSE(upperEquals("ORR", "OR"));
}

TEST(Unicode, TrimsWhiteSpaceCharactersOnly) {
  EXPECT_EQ(trimSpace(" \t\n MIT \r\v\f"), "MIT");
  EXPECT_EQ(trimSpace("\xC2\xA0MIT\xC2\x85"), "MIT");
  EXPECT_EQ(trimSpace("\xE2\x80\x83MIT\xE3\x80\x80"), "MIT");  // em space, ideographic space
  EXPECT_EQ(trimSpace("\xA0MIT\x85"), "\xA0MIT\x85");          // stray bytes are not characters
  EXPECT_EQ(trimSpace("MIT\xC3\xA0"), "MIT\xC3\xA0");          // à is not trimmed
  EXPECT_EQ(trimSpace("   "), "");
}

TEST(Unicode, SeparatorsNeverSplitACharacter) {
  struct Case {
    std::string text;
    std::size_t length;
  } cases[] = {
      {" ", 1},    {"\t", 1},   {"\x0B", 1}, {"\r", 1},       {"\xC2\xA0", 2}, {"\xC2\x85", 2},
      {"\xA0", 1}, {"\x85", 1}, {"a", 0},    {"\xC3\xA0", 0}, {"\xC3\x85", 0}, {"\xC2", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(separatorLength(c.text, 0), c.length) << c.text;
}

}  // namespace
}  // namespace spdxkit::unicode
