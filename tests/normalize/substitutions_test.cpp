// SPDX-License-Identifier: Apache-2.0
// The substitution tables, their order of trial, the correction of a name by
// one row, and the facts about the catalogue the stages rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "catalogue/list_data.h"
#include "normalize/substitutions.h"
#include "unicode/text.h"

namespace spdxkit::normalize {
namespace {

// Each declared row's place in the order of trial, row by row as declared.
constexpr int kSubstitutionTried[] = {
    1,  11, 5,  16, 17, 20, 25, 4,  7,  3,  2,  6,  9,  10, 14, 13, 8,  12, 18, 19, 24, 23, 22, 15, 21,
    27, 28, 26, 31, 34, 35, 33, 32, 29, 30, 37, 38, 41, 39, 40, 45, 46, 47, 42, 43, 44, 48, 36, 49,
};
constexpr int kKeywordTried[] = {
    7,  8,  9,  10, 5,  1,  3,  44, 42, 58, 4,  43, 41, 57, 39, 38, 54, 53, 65, 66, 20, 21, 22, 23, 29, 52, 25, 28,
    26, 33, 31, 34, 32, 62, 47, 45, 48, 46, 71, 70, 30, 16, 15, 14, 13, 12, 11, 24, 55, 40, 67, 68, 56, 27, 69, 60,
    74, 75, 63, 79, 80, 81, 64, 61, 72, 73, 17, 76, 50, 77, 2,  51, 78, 37, 36, 49, 35, 82, 6,  59, 19, 18,
};

TEST(SubstitutionTables, AreTriedInTheirFixedOrder) {
  const auto declared = declaredSubstitutions();
  const auto sorted = sortedSubstitutions();
  ASSERT_EQ(declared.size(), std::size(kSubstitutionTried));
  ASSERT_EQ(sorted.size(), declared.size());
  for (std::size_t i = 0; i < declared.size(); ++i) {
    const SubstitutionRow& row = sorted[kSubstitutionTried[i] - 1];
    EXPECT_EQ(row.from, declared[i].from) << "row " << i + 1;
    EXPECT_EQ(row.to, declared[i].to) << "row " << i + 1;
  }
  const auto declaredRows = declaredKeywords();
  const auto sortedRows = sortedKeywords();
  ASSERT_EQ(declaredRows.size(), std::size(kKeywordTried));
  ASSERT_EQ(sortedRows.size(), declaredRows.size());
  for (std::size_t i = 0; i < declaredRows.size(); ++i) {
    const KeywordRow& row = sortedRows[kKeywordTried[i] - 1];
    EXPECT_EQ(row.keyword, declaredRows[i].keyword) << "row " << i + 1;
    EXPECT_EQ(row.license, declaredRows[i].license) << "row " << i + 1;
  }
}

TEST(SubstitutionTables, KeywordsAreUpperCase) {
  for (const KeywordRow& row : declaredKeywords()) {
    EXPECT_EQ(unicode::toUpper(row.keyword), row.keyword);
  }
}

// The stages skip work on these facts: a text holding white space, or longer
// than the longest identifier, is no identifier.
TEST(SubstitutionTables, CatalogueIdentifiersAreAsciiWithoutWhiteSpace) {
  for (const catalogue::LicenseRecord& r : catalogue::licenseRecords()) {
    EXPECT_TRUE(unicode::isAscii(r.ID)) << r.ID;
    const auto isSpace = [](char c) { return unicode::isAsciiSpace(static_cast<unsigned char>(c)); };
    EXPECT_TRUE(std::none_of(r.ID.begin(), r.ID.end(), isSpace)) << r.ID;
  }
}

TEST(Correction, AppliesInExactCaseOrUpperCased) {
  const SubstitutionRow license{" License", ""};
  EXPECT_TRUE(applies("MIT License", license));
  EXPECT_TRUE(applies("MIT LICENSE", license));
  // clang-format would break apart the literals split after an escape.
  // clang-format off
  EXPECT_TRUE(applies("MIT licen\xC5\xBF" "e", license));  // long s upper-cases to S
  // clang-format on
  EXPECT_FALSE(applies("MIT-License", license));
  EXPECT_FALSE(applies("MITLicense", license));
}

TEST(Correction, ExactOccurrencesFirstThenCaseFolded) {
  struct Case {
    std::string_view s;
    SubstitutionRow row;
    std::string_view corrected;
  } cases[] = {
      {"MIT License", {" License", ""}, "MIT"},
      {"MIT LICENSE", {" License", ""}, "MIT"},
      {"A License B LICENSE", {" License", ""}, "A B LICENSE"},  // exact only
      {"NOT-A-LICENSE", {"-License", ""}, "NOT-A"},
      {"gnu gpl v3", {"GNU GPL", "GPL"}, "GPL v3"},
      {"gpl+gpl+", {"+", ""}, "gplgpl"},
      {"x", {"y", "z"}, "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(correct(c.s, c.row), c.corrected) << c.s;
}

TEST(Correction, CaseFoldedReplacementIsLiteralLeftToRightWithoutOverlap) {
  struct Case {
    std::string_view s, from, to, out;
  } cases[] = {
      {"GNUGnUgnu", "gnu", "GPL", "GPLGPLGPL"},
      {"aaaa", "aa", "b", "bb"},
      {"aaa", "aa", "b", "ba"},
      // clang-format off
      {"\xE2\x84\xAA" "ISS", "kiss", "!", "!"},   // Kelvin sign folds to k
      {"LICEN\xC5\xBF" "E", "license", "-", "-"},  // long s folds to s
      {"L\xC4\xB0" "CENSE", "license", "-", "L\xC4\xB0" "CENSE"},  // dotted I does not fold to i
      {"\xFF" "AB\xFF", "ab", "x", "\xFFx\xFF"},  // stray bytes never match, stay as they are
      // clang-format on
      {"GNU\xE2\x84", "gnu", "x", "x\xE2\x84"},
      {"A.B", "a.b", "$1\\", "$1\\"},  // both sides literal
      {"a.b", "A+B", "x", "a.b"},
  };
  for (const Case& c : cases) EXPECT_EQ(replaceIgnoringCase(c.s, c.from, c.to), c.out) << c.s;
}

TEST(Stages, SubstitutionsAndKeywords) {
  EXPECT_EQ(trySubstitutions("MIT License"), "MIT");
  EXPECT_EQ(trySubstitutions("GNU GPL v3"), "GPL-3.0-or-later");
  EXPECT_EQ(trySubstitutions("Zed Vim"), "");
  EXPECT_EQ(tryKeywords("mit +no-false-attribs"), "MITNFA");
  EXPECT_EQ(tryKeywords("lgplv1"), "LGPL-1.0-only");
  EXPECT_EQ(tryKeywords("Zed Vim"), "");
  EXPECT_EQ(trySubstitutionsWithKeywords("GUN"), "GPL-3.0-or-later");
  EXPECT_EQ(trySubstitutionsWithKeywords("WTHPL"), "WTFPL");
  EXPECT_EQ(trySubstitutionsWithKeywords("Zed Vim"), "");
}

}  // namespace
}  // namespace spdxkit::normalize
