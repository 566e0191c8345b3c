// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lax/grouping.h"
#include "normalize/normalize.h"

namespace spdxkit::lax {
namespace {

WordRun runOf(const std::vector<std::string>& words) {
  WordRun run;
  for (const std::string& word : words) run.append(word);
  return run;
}

// The grouping as plainly described: every candidate from every position,
// longest first, nothing remembered and nothing bounded.
Result<std::string> referenceGrouping(const std::vector<std::string>& words) {
  std::string results;
  for (std::size_t first = 0; first < words.size();) {
    std::size_t last = words.size();
    std::string id;
    for (; last > first; --last) {
      std::string candidate = words[first];
      for (std::size_t i = first + 1; i < last; ++i) candidate += " " + words[i];
      id = normalize::normalizeName(candidate);
      if (id.empty() && candidate.ends_with('+')) {
        candidate.pop_back();
        const std::string base = normalize::normalizeName(candidate);
        if (!base.empty()) id = normalize::upgradeGPL(base + "+");
      }
      if (!id.empty()) break;
    }
    if (last == first) return tl::unexpected(Error::FromLicenseError({words[first], ErrInvalidLicenseID}));
    if (!results.empty()) results += " ";
    results += id;
    first = last;
  }
  return results;
}

std::string outcome(const Result<std::string>& result) {
  return result ? "ok " + *result : "error " + result.error().Message();
}

TEST(Grouping, OneWordRunsKeepSpecialValuesAndReferences) {
  struct Case {
    std::vector<std::string> words;
    std::string expected;
  } cases[] = {
      {{"none"}, "ok NONE"},
      {{"NoAssertion"}, "ok NOASSERTION"},
      {{"licenseRef-Mine"}, "ok licenseRef-Mine"},
      {{"DOCUMENTREF-d:LicenseRef-x"}, "ok DOCUMENTREF-d:LicenseRef-x"},
      // In longer runs they are words like any other.
      {{"NONE", "NONE"}, "error invalid license identifier: NONE"},
      {{"LicenseRef-a", "MIT"}, "ok MIT"},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome(normalizeLicenseWords(runOf(c.words))), c.expected);
}

TEST(Grouping, LongestCandidateFirstThenTheRest) {
  struct Case {
    std::vector<std::string> words;
    std::string expected;
  } cases[] = {
      {{"Apache", "License", "2.0"}, "ok Apache-2.0"},
      {{"Zed", "Vim"}, "ok Zed Vim"},
      {{"Zed", "License", "Vim", "License"}, "ok Zed Vim"},
      {{"GPL", "v2+"}, "ok GPL-2.0-or-later"},
      {{"ZED", "LICENSE+"}, "ok Zed+"},  // only the text without its "+" normalizes
      {{"Zed", "Qqqq", "Vim"}, "error invalid license identifier: Qqqq"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outcome(normalizeLicenseWords(runOf(c.words))), c.expected);
    EXPECT_EQ(outcome(referenceGrouping(c.words)), c.expected);
  }
}

// Runs of up to 32 words come out exactly as the plain grouping gives them,
// whatever the words: random runs of listed names, pieces of names, phrases
// that rewrite and words that map to nothing; a keyword anywhere makes the
// whole run one name, so only some runs get a few keywords.
TEST(Grouping, RunsOfUpTo32WordsMatchThePlainGrouping) {
  const std::vector<std::string> names = {"Zed",  "Vim", "NTP",  "Xnet",  "W3C",     "Ruby", "Libpng",
                                          "Zed+", "ZED", "Cube", "Intel", "VSL-1.0", "IJG",  "Crossword"};
  // Laid out by hand; clang-format would give each word a line of its own.
  // clang-format off
  const std::vector<std::string> pieces = {
      "License", "LICENSE",  "license", "-License", "2",      "2.0",       "1.1",     "v2",   "v3+",
      "+",       "Version",  ",",       "International", "Attribution", "NonCommercial", "CC", "BY",
      "Clause",  "clause",   "3",       "Modified", "Free",   "Net",       "Claude",  "Software",
      "The",     "Public",   "Universal", "Permissive", "or", "later",     "Qqqq",    "Lesser",
      "General", "v.",       "v",       "c",        "Info",   "ZIP",       "SNMP",    "Sax",  "path",
      ".",       "Zed.",     "Zed,",    "x-",       "\xE3\x80\x80", "I",     "BY-SA",   "Ic",
      "V2",      "v.2",      "Version2", "VERSION",  "ver\xC5\xBFion", "clause-3", "CLAUSE", "cla\xC5\xBF" "e",
      "International", "Internationally", "Interna", "Vi",
  };
  // clang-format on
  const std::vector<std::string> keywords = {"GPL", "MIT", "BSD", "Apache", "GNU", "LGPL", "Zlib", "GUN"};
  std::mt19937 random(20240601);
  std::uniform_int_distribution<std::size_t> length(1, kMaxCandidateWords);
  std::uniform_int_distribution<std::size_t> percent(0, 99);
  int splits = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> words(round < 20 ? kMaxCandidateWords : length(random));
    const bool withKeywords = round % 4 == 3;
    for (std::string& word : words) {
      const std::size_t p = percent(random);
      const auto& from = withKeywords && p < 5 ? keywords : p < 88 ? names : pieces;
      word = from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    }
    const auto expected = referenceGrouping(words);
    if (expected && expected->find(' ') != std::string::npos) ++splits;
    EXPECT_EQ(outcome(normalizeLicenseWords(runOf(words))), outcome(expected)) << runOf(words).joined();
  }
  EXPECT_GT(splits, 0);  // the runs do exercise the grouping, not only whole names
}

// A name that needs every one of 32 words is still found. In a run of 33
// words a candidate stops after 10 words, so the 11th word is looked at on
// its own, and then fails.
TEST(Grouping, LongRunsBoundTheirCandidates) {
  std::vector<std::string> words(kMaxCandidateWords, "License");
  words[0] = "Zed";
  EXPECT_EQ(outcome(normalizeLicenseWords(runOf(words))), "ok Zed");
  words.push_back("License");
  EXPECT_EQ(outcome(referenceGrouping(words)), "ok Zed");
  EXPECT_EQ(outcome(normalizeLicenseWords(runOf(words))), "error invalid license identifier: License");

  // Long runs of names that each stand alone group as before.
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back(i % 2 ? "Vim" : "Zed License");
  std::string expected;
  for (int i = 0; i < 40; ++i) expected += i % 2 ? " Vim" : " Zed";
  WordRun run;
  for (const std::string& name : names) {
    run.append(name.substr(0, 3));
    if (name.size() > 3) run.append("License");
  }
  EXPECT_EQ(outcome(normalizeLicenseWords(run)), "ok" + expected);
}

}  // namespace
}  // namespace spdxkit::lax
