// SPDX-License-Identifier: Apache-2.0
// The transform stage: the regular-expression dialect the transforms rely
// on, each transform's rewrite, and the rules of trying them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "normalize/text_facts.h"
#include "normalize/transforms.h"
#include "tests/normalize/reference_patterns.h"
#include "unicode/text.h"

namespace spdxkit::normalize {
namespace {

std::string replaceAll(const RE2& re, std::string_view text, std::string_view dollarTemplate) {
  std::string out;
  replaceMatches(re, text, toRewrite(dollarTemplate), Matches::kAll, out);
  return out;
}

bool found(const RE2& re, std::string_view text) {
  return RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), re);
}

TEST(TransformDialect, WhiteSpaceIsTheFiveAsciiCharactersWithoutVerticalTab) {
  const ReferencePatterns& re = referencePatterns();
  EXPECT_EQ(replaceAll(re.reWhitespace, "a b\tc\nd\fe\rf", ""), "abcdef");
  EXPECT_FALSE(found(re.reWhitespace, "a\vb"));
  // clang-format would break apart the literals split after an escape.
  // clang-format off
  EXPECT_FALSE(found(re.reWhitespace, "a\xC2\xA0" "b"));  // no-break space
  EXPECT_FALSE(found(re.reWhitespace, "a\xC2\x85" "b"));  // next line
  // clang-format on
}

TEST(TransformDialect, DigitsAreAsciiOnly) {
  const ReferencePatterns& re = referencePatterns();
  EXPECT_TRUE(found(re.reTrailingDigit, "GPL9"));
  EXPECT_FALSE(found(re.reTrailingDigit, "GPL\xD9\xA3"));      // Arabic-Indic three
  EXPECT_FALSE(found(re.reTrailingDigit, "GPL\xEF\xBC\x93"));  // fullwidth three
}

TEST(TransformDialect, WordBoundaryIsAscii) {
  // é is no ASCII word character, so "New" after it starts a word.
  EXPECT_EQ(replaceAll(patterns().reNewBSD, "\xC3\xA9New BSD", "X"), "\xC3\xA9X");
  EXPECT_EQ(replaceAll(patterns().reNewBSD, "ReNew BSD", "X"), "ReNew BSD");
  EXPECT_EQ(replaceAll(patterns().reNewBSD, "_New BSD", "X"), "_New BSD");
  EXPECT_EQ(replaceAll(patterns().reNewBSD, "-New BSD", "X"), "-X");
}

TEST(TransformDialect, EndAnchorIsTheVeryEnd) {
  const ReferencePatterns& re = referencePatterns();
  EXPECT_TRUE(found(re.reDigitEnd, "GPL 3"));
  EXPECT_FALSE(found(re.reDigitEnd, "GPL 3\n"));
  EXPECT_FALSE(found(re.reTrailingDigit, "MPL2\n"));
  EXPECT_FALSE(found(re.reVersionEnd, "GPL v3\n"));
  EXPECT_FALSE(found(re.reBSDNum, "BSD 3\n3x"));  // no multi-line mode
}

TEST(TransformDialect, CaseInsensitivityUsesSimpleCaseFolding) {
  const ReferencePatterns& re = referencePatterns();
  EXPECT_TRUE(found(re.reBSDClause, "BSD-CLAUSE-3"));
  // clang-format off
  EXPECT_TRUE(found(re.reBSDClause, "BSD-clau\xC5\xBF" "e-3"));  // long s folds to s
  EXPECT_TRUE(found(patterns().reNewBSD, "nEw b\xC5\xBF" "d"));
  // clang-format on
  EXPECT_FALSE(found(re.reBSDClause, "BSD-cl\xC3\xA0use-3"));
  // Dotless and dotted i are no simple case variants of i.
  EXPECT_FALSE(found(re.reVersion, "vers\xC4\xB1on 2"));
  EXPECT_FALSE(found(re.reVersion, "VERS\xC4\xB0ON 2"));
  // Case-sensitive patterns stay so.
  EXPECT_FALSE(found(re.reCCVersion, "a.b"));
}

TEST(TransformDialect, AlternativesAreTriedLeftToRight) {
  const ReferencePatterns& re = referencePatterns();
  EXPECT_FALSE(re.reVersion.options().longest_match());
  struct Case {
    std::string_view text;
    std::string_view group1;
  } cases[] = {{"v2", "v"}, {"V.2", "V."}, {"Version 2", "Version"}, {"v. 2", "v."}};
  for (const Case& c : cases) {
    std::string group1;
    EXPECT_TRUE(RE2::PartialMatch(re2::StringPiece(c.text.data(), c.text.size()), re.reVersion, &group1)) << c.text;
    EXPECT_EQ(group1, c.group1) << c.text;
  }
}

TEST(TransformDialect, ReplaceAllIsLeftToRightWithoutOverlapAndEmptyForAbsentGroups) {
  const ReferencePatterns& re = referencePatterns();
  EXPECT_EQ(replaceAll(re.reDigit, "a, 1 2,3", "-$1"), "a-1-2-3");
  EXPECT_EQ(replaceAll(re.reVersion, "x v1, Version 2", "-$2"), "x-1-2");
  EXPECT_EQ(replaceAll(re.reBSDNum, "BSD3", "-$2-Clause"), "BSD-3-Clause");  // $1 took no part
  EXPECT_EQ(replaceAll(re.reBSDNum, "BSD 3", "[$1]"), "BSD[ ]");
  EXPECT_EQ(replaceAll(re.reCCSpaceDigit, "BY  4 . 0  1", "-$1"), "BY-4 .-0-1");
  EXPECT_EQ(replaceAll(re.reWhitespace, "  a  b  ", "-"), "-a-b-");
  std::string first;
  replaceMatches(re.reDigit, "1 2", toRewrite("<$1>"), Matches::kFirst, first);
  EXPECT_EQ(first, "<1> 2");
}

TEST(TransformDialect, TemplatesTranslateToRewritesOnce) {
  EXPECT_EQ(toRewrite("-$1.0"), "-\\1.0");
  EXPECT_EQ(toRewrite("-$2-Clause"), "-\\2-Clause");
  EXPECT_EQ(toRewrite("a\\b$"), "a\\\\b$");
  EXPECT_EQ(replaceAll(referencePatterns().reTrailingDigit, "MPL2", "\\$1$"), "MPL\\2$");
}

TEST(Transforms, EachRewritesItsOwnWording) {
  struct Case {
    int number;
    std::string_view text;
    std::string_view output;
  } cases[] = {
      {1, "mit", "MIT"},
      {1, "a\xFF", "A\xEF\xBF\xBD"},
      {2, " MIT\xE2\x80\x83", "MIT"},
      {3, "M.I.T.", "MIT"},
      {4, "Beer ware", "Beerware"},
      {4, "a\vb", "a\vb"},
      {5, "Apache 2.0", "Apache-2.0"},
      {5, "a \t b", "a-b"},
      {6, "LGPLv2.1", "LGPL-2.1"},
      {6, "vv V", "-v V"},
      {7, "BSD, 3-Clause", "BSD-3-Clause"},
      {8, "Apache 2", "Apache-2.0"},
      {8, "GPL3", "GPL-3.0"},
      {8, "GPL 3 2", "GPL 3-2.0"},
      {9, "Apache v2.0", "Apache-2.0"},
      {9, "GPL Version 3, v. 2", "GPL-3-2"},
      {10, "GPL v3", "GPL-3.0"},
      {10, "GPL v3 v2", "GPL v3-2.0"},
      {11, "mit", "Mit"},
      {11, "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {11, "", ""},
      {12, "MPL/2.0", "MPL-2.0"},
      {13, "GFDL-1.3-no-invariants", "GFDL-1.3-no-invariants-only"},
      {13, "GPL-3.0", "GPL-3.0-or-later"},
      {14, "GPL-2.0-", "GPL-2.0-only"},
      {14, "GPL-2.0", "GPL-2.0"},
      {15, "MPL2", "MPL-2.0"},
      {16, "BSD 3", "BSD-3-Clause"},
      {16, "BSD-3", "BSD-3-Clause"},
      {16, "BSD3", "BSD-3-Clause"},
      {17, "BSD clause 3", "BSD-3-Clause"},
      {17, "BSD-Clause-2", "BSD-2-Clause"},
      {18, "New BSD", "BSD-3-Clause"},
      {18, "Revised-BSD-license", "BSD-3-Clause"},
      {19, "Simplified BSD", "BSD-2-Clause"},
      {20, "Free BSD", "BSD-2-Clause-FreeBSD"},
      {20, "FreeBSD", "BSD-2-Clause-FreeBSD"},
      {20, "NetBSD", "BSD-2-Clause-NetBSD"},
      {20, "NET BSD Licence and more", "BSD-2-Clause-NetBSD"},
      {20, "BSD", "BSD"},
      {21, "Clear BSD License", "BSD-3-Clause-Clear"},
      {22, "Original BSD License", "BSD-4-Clause"},
      {22, "Old BSD", "BSD-4-Clause"},
      {23, "by-nc-4.0", "CC-by-nc-4.0"},
      {23, "nc-by-4.0", "nc-by-4.0"},
      {24, "Attribution-NonCommercial", "CC-BY-NC-4.0"},
      {24, "CC-BY 4.0 International", "CC-BY-4.0"},
      {24, "Attribution-ShareAlike 3.0", "CC-BY-SA-3.0"},
      {24, "Attribution-NoDerivatives", "CC-BY-ND-4.0"},
      {24, "MIT", "MIT"},
      {24, "x 1", "CC-x-1-4.0"},
  };
  std::string out;
  for (const Case& c : cases) {
    applyTransform(c.number, c.text, out);
    EXPECT_EQ(out, c.output) << "transform " << c.number << " on " << c.text;
  }
}

TEST(Transforms, StageRules) {
  struct Case {
    std::string_view input;
    std::string_view result;
  } cases[] = {
      {"MIT", ""},                     // unchanged outputs never count
      {"mit", "MIT"},                  // transform 1
      {" MIT ", "MIT"},                // trimming counts as a change
      {" gpl-2.0", "GPL-2.0-only"},    // through upgradeGPL
      {"GPLv2+", "GPL-2.0-or-later"},  // the base, "+" before the upgrade
      {"Apache 2+", "Apache-2.0+"},
      {"gpl-3.0 +", "GPL-3.0-or-later"},  // base with a trailing blank
      {"Attribution NonCommercial", ""},
      {"Creative Commons Attribution 4.0", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(tryTransforms(c.input), c.result) << c.input;
}

// Transform `number` writes the listed `id` from `text`, and its judge
// does not rule `text` out.
void expectWrittenAndLetThrough(int number, const std::string& text, std::string_view id) {
  const std::size_t longest = catalogue::longestLicenseLength();
  std::string out;
  applyTransform(number, text, out);
  EXPECT_EQ(catalogue::lookupLicense(out), id) << number << " " << text;
  const Transform& row = transforms()[static_cast<std::size_t>(number - 1)];
  EXPECT_NE(row.judge(TextFacts(text, longest), longest), Verdict::kNoIdentifier) << number << " " << text;
}

// Transform 13's judge rules a text out by the listed parts before "-only"
// and "-or-later": each such part, in either case, must still be let through
// when the transform writes that identifier from it.
TEST(Transforms, AppendingJudgeLetsEveryListedStemThrough) {
  const Transform& append = transforms()[12];
  const std::size_t longest = catalogue::longestLicenseLength();
  int stems = 0;
  for (const catalogue::LicenseRecord& record : catalogue::licenseRecords()) {
    const std::string_view id = record.ID;
    const bool orLater = id.ends_with("-or-later");
    if (!orLater && !id.ends_with("-only")) continue;
    const std::string stem(id.substr(0, id.size() - (orLater ? 9 : 5)));
    if ((stem.find("3.0") != std::string::npos) != orLater) continue;  // the transform appends the other
    ++stems;
    for (const std::string& text : {stem, unicode::toLower(stem), unicode::toUpper(stem)}) {
      expectWrittenAndLetThrough(13, text, id);
    }
  }
  EXPECT_GT(stems, 10);
  // Texts the judge rules out, and ones it must leave alone.
  EXPECT_EQ(append.judge(TextFacts("GPL-2+", longest), longest), Verdict::kNoIdentifier);
  EXPECT_EQ(append.judge(TextFacts("MIT", longest), longest), Verdict::kNoIdentifier);
  EXPECT_EQ(tryTransforms("gpl-2.1"), "");
  EXPECT_EQ(tryTransforms("GFDL-1.3-invariants"), "GFDL-1.3-invariants-only");
}

// Transform 16 rules a text out by what it keeps before the "-2-Clause" it
// writes: every listed identifier it can write must still be let through.
TEST(Transforms, ClauseJudgeLetsEveryListedStemThrough) {
  const Transform& clause = transforms()[15];
  const std::size_t longest = catalogue::longestLicenseLength();
  int stems = 0;
  for (const catalogue::LicenseRecord& record : catalogue::licenseRecords()) {
    const std::string id(record.ID);
    const std::size_t n = id.size();
    if (n < 10 || !id.ends_with("-Clause") || !unicode::isAsciiDigit(id[n - 8]) || id[n - 9] != '-') continue;
    ++stems;
    const std::string stem = id.substr(0, n - 9);
    for (const std::string& text :
         {stem + id[n - 8], stem + '-' + id[n - 8], unicode::toLower(stem) + ' ' + id[n - 8]}) {
      expectWrittenAndLetThrough(16, text, id);
    }
  }
  EXPECT_GT(stems, 3);
  EXPECT_EQ(clause.judge(TextFacts("GPL-2", longest), longest), Verdict::kNoIdentifier);
}

// Transforms 7, 8 and 15 rule a text out by the byte before a digit they
// write "-" in front of; every listed identifier they can write must still
// be let through.
TEST(Transforms, HyphenDigitJudgesLetEveryListedIdentifierThrough) {
  const std::size_t longest = catalogue::longestLicenseLength();
  int written = 0;
  for (const catalogue::LicenseRecord& record : catalogue::licenseRecords()) {
    const std::string id(record.ID);
    const std::size_t n = id.size();
    // "X-2.0" from "X2" by the final-digit rewrites.
    if (n > 4 && id[n - 4] == '-' && unicode::isAsciiDigit(id[n - 3]) && id.ends_with(".0")) {
      const std::string text = id.substr(0, n - 4) + id[n - 3];
      expectWrittenAndLetThrough(8, text, id);
      expectWrittenAndLetThrough(15, text, id);
      ++written;
    }
    // "A-1-B-2" from "A1-B2" when every digit has a "-" before it.
    std::string joined;
    bool everyDigitHyphenated = true;
    for (std::size_t i = 0; i < n; ++i) {
      if (unicode::isAsciiDigit(id[i])) everyDigitHyphenated = everyDigitHyphenated && i > 0 && id[i - 1] == '-';
      if (id[i] == '-' && i + 1 < n && unicode::isAsciiDigit(id[i + 1])) continue;
      joined += id[i];
    }
    if (everyDigitHyphenated && joined != id) {
      expectWrittenAndLetThrough(7, joined, id);
      expectWrittenAndLetThrough(7, unicode::toLower(joined), id);
      ++written;
    }
  }
  EXPECT_GT(written, 50);
  // What they rule out: a digit after "-", as in the everyday "GPL-2+".
  for (const int number : {7, 8, 15}) {
    const Transform& row = transforms()[static_cast<std::size_t>(number - 1)];
    EXPECT_EQ(row.judge(TextFacts("GPL-2", longest), longest), Verdict::kNoIdentifier) << number;
  }
}

// The "BY-" transform and the screen read a text's first byte alone to rule
// it out: no character outside ASCII upper-cases to "B".
TEST(Transforms, OnlyAsciiLettersUpperCaseToB) {
  for (char32_t c = 0x80; c <= 0x10FFFF; ++c) ASSERT_NE(unicode::simpleUpper(c), U'B') << std::hex << +c;
  EXPECT_EQ(tryTransforms("by-4.0"), "CC-BY-4.0");
  EXPECT_EQ(tryTransforms("\u00E9BY-4.0"), "");
}

}  // namespace
}  // namespace spdxkit::normalize
