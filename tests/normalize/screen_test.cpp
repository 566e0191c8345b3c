// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "normalize/normalize.h"
#include "normalize/screen.h"

namespace spdxkit::normalize {
namespace {

// Listed names, pieces that join into listed names ("Info ZIP", "Sax path"),
// pieces that rewrites take blanks away around ("v2", "Version 2", "clause
// 3", "International", dots, commas), phrases and misspellings that rows
// correct (" License", "Claude", "GUN"), pieces that a correction joins into
// a keyword ("GP LicenseL"), white space that is no separator, and a few
// keywords.
const std::vector<std::string>& vocabulary() {
  // Laid out by hand; clang-format would give each word a line of its own.
  // clang-format off
  static const std::vector<std::string> words = {
      "Zed",      "Vim",     "NTP",     "Xnet",    "W3C",     "Cube",     "Intel",     "IJG",
      "VSL-1.0",  "Info",    "ZIP",     "Sax",     "path",    "Net",      "SNMP",      "Zed+",
      "ZED",      "License", "LICENSE", "license", "-License", "Licensed", "v2",       "V2",
      "v.2",      "v",       "Vi",      "Version", "Version2", "ver\xC5\xBFion", "2", "2.0",
      "3",        "clause",  "CLAUSE",  "clause-3", "cla\xC5\xBF" "e", "International", "Interna",
      ".",        "Zed.",    ",",       "Zed,",    "x-",      "\xE3\x80\x80", "Zed\xE3\x80\x80",
      "Claude",   "GUN",     "WTH",     "ISD",     "+",       "GP",       "L",         "MI",
      "T",        "LicenseL", "LicenseT", "or",      "later",   "Attribution", "CC", "BY",     "Free",      "GPL",
      "MIT",      "BSD",     "Apache",  "\xC3",    "\xA9",    "K\xE2\x84\xAA", "Vim.",  "..",
      "3D-Slicer-1.0", ".Zed",  "Version.", "a,",
  };
  // clang-format on
  return words;
}

WordRun randomRun(std::mt19937& random, std::size_t length) {
  std::uniform_int_distribution<std::size_t> pick(0, vocabulary().size() - 1);
  WordRun run;
  for (std::size_t i = 0; i < length; ++i) {
    const std::string& word = vocabulary()[pick(random)];
    if (word == "+" && !run.empty()) {
      run.appendPlus();  // a plus mark glues to the word before it
    } else {
      run.append(word);
    }
  }
  return run;
}

struct Tally {
  std::size_t screened = 0, failing = 0;
};

// Checks every candidate of the run, longest first from each word as the
// grouping asks for them (the screen carries what it learns from a longer
// candidate over to the shorter ones), as a whole and without a final "+".
void expectScreensOnlyFailures(const WordRun& run, Tally& tally) {
  const CandidateScreen screen(run);
  for (std::size_t first = 0; first < run.size(); ++first) {
    for (std::size_t last = run.size(); last >= first + 2; --last) {
      const std::string_view candidate = run.words(first, last);
      const bool fails = normalizeName(candidate).empty();
      tally.failing += fails;
      if (screen.certainlyFails(first, last, Plus::kAsWritten)) {
        ++tally.screened;
        EXPECT_TRUE(fails) << "screened \"" << candidate << "\" of \"" << run.joined() << "\" normalizes to "
                           << normalizeName(candidate);
      }
      if (candidate.ends_with('+') && screen.certainlyFails(first, last, Plus::kDropped)) {
        const std::string_view base = candidate.substr(0, candidate.size() - 1);
        EXPECT_TRUE(normalizeName(base).empty()) << "screened \"" << base << "\"";
      }
    }
  }
}

// Whatever the screen rejects, the normalization rejects too.
TEST(CandidateScreen, RejectsOnlyWhatNormalizationRejects) {
  std::mt19937 random(42);
  std::uniform_int_distribution<std::size_t> length(2, 12);
  Tally tally;
  for (int round = 0; round < 400; ++round) expectScreensOnlyFailures(randomRun(random, length(random)), tally);
  // The screen does its work: most failing candidates are proven so.
  EXPECT_GT(tally.screened, tally.failing / 2) << tally.screened << " of " << tally.failing;
}

// Runs where a shorter candidate's correction differs in kind from the
// longer one's: it joins into a name, a phrase runs past its end, it has
// no exact occurrence left, a keyword appears.
TEST(CandidateScreen, CarriesCorrectionsOverOnlyWhereTheyHold) {
  const std::vector<std::vector<std::string>> runs = {
      {"Info", "License", "ZIP", "License", "Zed", "License"},
      {"Zed", "License", "Info", "License", "ZIP", "License", "Vim"},
      {"Sax", "License", "path", "License", "Vim", "License"},
      {"Info", "License", "ZIP+", "License", "Vim"},
      {"Zed", "or", "later", "or", "later", "Vim", "or", "later"},
      {"Info", "or", "later", "ZIP", "or"},
      {"Zed", "LICENSE", "Vim", "License", "Xnet", "LICENSE"},
      {"Info", "LICENSE", "ZIP", "License", "Vim", "License"},
      {"ZED", "LICENSE", "INFO", "LICENSE", "ZIP", "LICENSE"},
      {"GP", "LicenseL", "License", "Zed", "License"},
      {"GP", "LICENSEL", "Zed", "Vim", "License"},
      {"Zed", "License", "GP", "LicenseL", "Vim", "License"},
      {"Zed", "Licensed", "Vim", "License", "v2", "License"},
      {"Zed", "Claude", "Vim", "Claude", "Info", "Claude"},
      {"Zed", "-License", "Vim", "-License", "Info", "ZIP", "-License"},
      {"Zed", "International", "Info", "International", "ZIP", "International"},
      {"Info+", "ZIP+", "Vim+"},
      {"Zed", "Sax+", "path+", "License"},
      {"Zed", "or", "later", "Info", "or", "later", "ZIP", "or", "later"},
  };
  Tally tally;
  for (const auto& words : runs) {
    WordRun run;
    for (const std::string& word : words) run.append(word);
    expectScreensOnlyFailures(run, tally);
  }
  EXPECT_GT(tally.screened, tally.failing / 2) << tally.screened << " of " << tally.failing;
}

TEST(CandidateScreen, KnowsWhatRewritesCanJoin) {
  struct Case {
    std::vector<std::string> words;
    bool screened;
  } cases[] = {
      {{"Zed", "Vim"}, true},
      {{"Zed", "License", "Vim", "License"}, true},
      {{"Info", "ZIP"}, false},  // "Info-ZIP" is listed
      {{"Sax", "path"}, false},  // so is "Saxpath"
      {{"Zed", "v2"}, false},    // "Zed-2" would be worth a look
      {{"Zed", "Version"}, false},
      {{"Zed", "clause"}, false},
      {{"Zed", "International"}, false},
      {{"Zed", "Intel"}, true},
      {{".", "Zed"}, false},           // the dot goes, and with it the blank
      {{"GP", "License", "L"}, true},  // the correction makes "GP L"
      {{"GP", "LicenseL"}, false},     // and here "GPL"
      {{"Zed", "MIT"}, false},         // a keyword names it
  };
  for (const Case& c : cases) {
    WordRun run;
    for (const std::string& word : c.words) run.append(word);
    EXPECT_EQ(CandidateScreen(run).certainlyFails(0, run.size(), Plus::kAsWritten), c.screened) << run.joined();
  }
}

}  // namespace
}  // namespace spdxkit::normalize
