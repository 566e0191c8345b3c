// SPDX-License-Identifier: Apache-2.0
// The transforms' facts against what the transforms do: on generated texts,
// and on those texts as every substitution row corrects them, no transform
// takes away a blank that the fixed-blank rule (built from the facts) calls
// fixed, the joining transforms give the two joined forms, a keyword-only
// transform leaves keyword-free text alone, a case-only transform changes
// letter case alone, and the punctuation and digits a transform deletes or
// inserts are those its row lists.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "normalize/keyword_scan.h"
#include "normalize/screen_rules.h"
#include "normalize/substitutions.h"
#include "normalize/transforms.h"
#include "unicode/ascii.h"
#include "unicode/text.h"

namespace spdxkit::normalize {
namespace {

// Words at each edge of the transforms' patterns and takers: version words
// in each spelling and case (with the long s, which folds to "s"), "clause",
// "International" and near misses, digits, dots, commas, hyphens, slashes,
// Creative Commons words, phrases the rows replace, Unicode white space and
// look-alikes.
const std::vector<std::string>& vocabulary() {
  // Laid out by hand; clang-format would give each word a line of its own.
  // clang-format off
  static const std::vector<std::string> words = {
      "Zed",     "Vim",      "Info",     "ZIP",      "Sax",      "path",     "v",
      "V",       "v2",       "V.2",      "v.",       "Vi",       "vim",      "Version",
      "VERSION", "version2", "ver\xC5\xBFion",       "Versio",   "2",        "2.0",
      "3",       ",2",       "2,",       "clause",   "CLAUSE",   "Clause-3", "clau\xC5\xBF" "e",
      "claus",   "International",        "international",        "Interna",  "ShareAlike",
      "Attribution",         "NonCommercial",        "NoDerivatives",        ".",
      "..",      "Zed.",     ".Zed",     ",",        "a,",       "x-",       "-3",
      "-",       "/",        "a/b",      "BY-",      "by-sa",    "\xE3\x80\x80",
      "Zed\xC2\xA0Vim",      "\xC3\xA9t\xC3\xA9",    "K\xE2\x84\xAA",         "License",
      "-License",            "Licensed", "Claude",   "or",       "later",    "-or-later",
      "The",     "Apache",   "Software", "GUN",      "WTH",      "ISD",      "Lesser",
      "General", "Public",   "Mozilla",  "Gnu",      "public",   "license",  "x",
  };
  // clang-format on
  return words;
}

std::string randomText(std::mt19937& random) {
  std::uniform_int_distribution<std::size_t> pick(0, vocabulary().size() - 1);
  std::uniform_int_distribution<int> length(2, 6);
  std::string text;
  for (int i = length(random); i > 0; --i) {
    if (!text.empty()) text += ' ';
    text += vocabulary()[pick(random)];
  }
  if (random() % 5 == 0) text += '+';
  return text;
}

bool holdsKeyword(std::string_view text) {
  std::string upper;
  upperCase(text, upper);
  return firstKeyword(upper) >= 0;
}

bool hasInnerWhiteSpace(std::string_view text) {
  const std::string_view trimmed = unicode::trimSpace(text);
  for (const char c : trimmed) {
    if (unicode::isAsciiSpace(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

// The blanks deleted, or each run made "-".
std::string joined(std::string_view text, std::string_view glue) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!unicode::isPatternSpace(text[i])) {
      out += text[i];
    } else if (i == 0 || !unicode::isPatternSpace(text[i - 1])) {
      out += glue;
    }
  }
  return out;
}

std::string asciiLowerCased(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = unicode::asciiLower(c);
  return out;
}

std::array<int, 128> asciiCounts(std::string_view text) {
  std::array<int, 128> counts{};
  for (const char c : text) {
    if (unicode::isAsciiByte(static_cast<unsigned char>(c))) ++counts[static_cast<unsigned char>(c)];
  }
  return counts;
}

// Checks one keyword-free text against every transform; returns how many
// (transform, text) pairs had a fixed blank to keep.
int expectFactsHold(std::string_view text) {
  const bool fixed = hasFixedBlank(text);
  int kept = 0;
  std::string out;
  for (std::size_t row = 0; row < transforms().size(); ++row) {
    const Transform& transform = transforms()[row];
    const TransformFacts& facts = transform.facts;
    transform.apply(text, out);
    const std::string context =
        "transform " + std::to_string(row + 1) + " on \"" + std::string(text) + "\" gave \"" + out + "\"";
    if (!facts.onlyWithKeyword.empty()) {
      EXPECT_EQ(out, text) << context;
      continue;
    }
    if (facts.joinsWords) {
      const bool isJoined = out == joined(text, "") || out == joined(text, "-");
      EXPECT_TRUE(isJoined) << context;
      continue;
    }
    if (facts.caseOnly == CaseOnly::kAlways ||
        (facts.caseOnly == CaseOnly::kOnAsciiText && unicode::isAscii(text))) {
      EXPECT_EQ(asciiLowerCased(out), asciiLowerCased(text)) << context << ": more than letter case changed";
    }
    if (fixed) {
      ++kept;
      EXPECT_TRUE(hasInnerWhiteSpace(out)) << context << ": a fixed blank went";
    }
    const std::array<int, 128> before = asciiCounts(text);
    const std::array<int, 128> after = asciiCounts(out);
    for (int c = 0; c < 128; ++c) {
      const char byte = static_cast<char>(c);
      if (unicode::isAsciiLetter(byte) || unicode::isAsciiSpace(static_cast<unsigned char>(c))) continue;
      if (after[c] > before[c]) {
        EXPECT_NE(facts.inserts.find(byte), std::string_view::npos) << context << ": inserted " << byte;
      }
      if (after[c] < before[c]) {
        EXPECT_NE(facts.deletes.find(byte), std::string_view::npos) << context << ": deleted " << byte;
      }
    }
  }
  return kept;
}

TEST(FixedBlankRule, EveryTransformAndSubstitutionRowKeepsWhatTheRuleCallsFixed) {
  std::mt19937 random(7);
  int texts = 0;
  int keptBlanks = 0;
  for (int round = 0; round < 4000; ++round) {
    const std::string text = randomText(random);
    std::vector<std::string> corrected = {text};
    for (const SubstitutionRow& row : declaredSubstitutions()) {
      if (applies(text, row)) corrected.push_back(correct(text, row));
    }
    for (const std::string& candidate : corrected) {
      if (candidate.empty() || holdsKeyword(candidate)) continue;
      ++texts;
      keptBlanks += expectFactsHold(candidate);
    }
  }
  // The texts reach the rule's every side: many keyword-free texts, many
  // with a fixed blank.
  EXPECT_GT(texts, 3000);
  EXPECT_GT(keptBlanks, 10000);
}

// Each taker stands for a blank that some transform does take away: without
// it the rule would call that blank fixed.
TEST(FixedBlankRule, EachTakerIsNeeded) {
  struct Case {
    std::string_view text;
    int transform;
  } cases[] = {
      {"Zed 2", 7},   {"Zed v2", 9},        {"Zed Version 2", 9},      {"Zed v 2", 9},
      {"Zed V.2", 9}, {"Zed clause 3", 17}, {"Zed International", 24},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(hasFixedBlank(c.text)) << c.text;
    std::string out;
    applyTransform(c.transform, c.text, out);
    EXPECT_FALSE(hasInnerWhiteSpace(out)) << c.text << " gave " << out;
  }
  EXPECT_TRUE(hasFixedBlank("Zed Vi"));
  EXPECT_TRUE(hasFixedBlank("Zed international"));
  EXPECT_TRUE(hasFixedBlank("Zed claus"));
}

}  // namespace
}  // namespace spdxkit::normalize
