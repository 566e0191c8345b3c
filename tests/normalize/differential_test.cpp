// SPDX-License-Identifier: Apache-2.0
// The library's cascade skips work it can prove useless; here it must agree
// with the plain cascade on names built to sit near every shortcut's edge:
// phrases, keywords, versions, white space of every kind, characters that
// fold or upper-case to ASCII, stray bytes, and lengths around the longest
// identifier.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/list_data.h"
#include "normalize/normalize.h"
#include "normalize/substitutions.h"
#include "reference_cascade.h"

namespace spdxkit::normalize {
namespace {

std::vector<std::string> fragments() {
  // Laid out by hand; clang-format would give each word a line of its own.
  // clang-format off
  std::vector<std::string> all = {
      " ", "  ", "\t", "\v", "\n", "\xC2\xA0", "\xE2\x80\x83", "-", "/", ",", ".", "+", "_",
      "0", "1", "2", "3", "2.0", "2.1", "3.0", "1.0.0", "v", "V", "v.", "Version", "version",
      "clause", "Clause", "New", "Modified", "Revised", "Simplified", "Free", "Net", "Clear",
      "Old", "Original", "BSD", "bsd", "Licence", "License", "Attribution", "NonCommercial",
      "NoDerivatives", "ShareAlike", " International", "CC", "BY-", "by-", "only", "or-later",
      "Zed", "Vim", "NTP", "Xnet", "x", "\xC5\xBF",  // long s
      "\xE2\x84\xAA",                                // Kelvin sign
      "\xC4\xB1", "\xC4\xB0",                        // dotless i, dotted capital I
      "\xFF", "\xE2\x84", "\xAA", "\xC3\xA9",
  };
  // clang-format on
  for (const SubstitutionRow& row : declaredSubstitutions()) {
    all.emplace_back(row.from);
    all.emplace_back(row.to);
  }
  for (const KeywordRow& row : declaredKeywords()) all.emplace_back(row.keyword);
  const auto records = catalogue::licenseRecords();
  for (std::size_t i = 0; i < records.size(); i += 9) all.emplace_back(records[i].ID);
  return all;
}

std::string recase(std::string text, std::mt19937& random) {
  for (char& c : text) {
    const unsigned roll = random() % 8;
    if (roll == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (roll == 1 && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

// Counts a name on which the library and the plain cascade disagree, and
// reports the first twenty.
void compare(const std::string& name, int& disagreements) {
  const std::string expected = reference::normalizeName(name);
  const std::string actual = normalizeName(name);
  if (actual != expected && ++disagreements <= 20) {
    ADD_FAILURE() << "name \"" << name << "\": expected \"" << expected << "\", got \"" << actual << "\"";
  }
}

TEST(Differential, AgreesWithThePlainCascade) {
  const std::vector<std::string> parts = fragments();
  std::mt19937 random(20261222);
  int disagreements = 0;
  for (int i = 0; i < 12000; ++i) {
    // Mostly short names; some long enough that only the bounds decide.
    const std::size_t pieces = i % 10 == 0 ? 8 + random() % 24 : 1 + random() % 6;
    std::string name;
    for (std::size_t p = 0; p < pieces; ++p) {
      name += recase(parts[random() % parts.size()], random);
      if (random() % 3 == 0) name += ' ';
    }
    compare(name, disagreements);
  }
  EXPECT_EQ(disagreements, 0);
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size()) {
    text.replace(pos, from.size(), to);
  }
  return text;
}

// Identifiers spelled out at length, so that a transform has to delete many
// characters to find them again: these sit right at the length bounds.
TEST(Differential, AgreesOnIdentifiersSpelledOutAtLength) {
  int disagreements = 0;
  for (const catalogue::LicenseRecord& record : catalogue::licenseRecords()) {
    const std::string id(record.ID);
    std::string dotted;
    for (const char c : id) (dotted += c) += '.';
    std::string versioned = id;
    for (char d = '0'; d <= '9'; ++d) {
      versioned = replaced(versioned, std::string("-") + d, std::string(" Version ") + d);
    }
    std::string creative = replaced(replaced(id, "BY", "Attribution"), "NC", "NonCommercial");
    creative = replaced(replaced(creative, "ND", "NoDerivatives"), "SA", "ShareAlike");
    const std::string names[] = {
        dotted,
        versioned,
        versioned + "+",
        creative,
        replaced(creative, "-4.0", " 4.0 International"),
        replaced(id, "BSD-3-Clause", "Modified-BSD-License"),
        replaced(id, "BSD-2-Clause", "Simplified BSD License"),
        replaced(id, "BSD-4-Clause", "Original BSD License"),
        replaced(id, "-", " \t "),
        "The " + id + " License",
    };
    for (const std::string& name : names) {
      compare(name, disagreements);
    }
  }
  EXPECT_EQ(disagreements, 0);
}

// Names whose final "+" a substitution row drops, leaving the base the
// transform stage tried with the name; some reach an identifier only later.
TEST(Differential, AgreesWhereARowDropsTheFinalPlus) {
  const std::string names[] = {
      "GPL-2+",
      "LGPL-3+",
      "GPL 2+",
      "GPLv2+",
      "gpl-2+",
      "GFDL-NIV-1.3+",
      "MIT+",
      "mit +",
      "BSD-3+",
      "Apache 2+",
      "GPL-2++",
      "GPL+",
      "+",
      "x+",
      "2+",
      "GPL-2.0 +",
      "Gpl-2+",
      "GNU GPL v2+",
      "GPL-2 or later+",
      "LGPL-2.1-or-later+",
  };
  int disagreements = 0;
  for (const std::string& name : names) compare(name, disagreements);
  EXPECT_EQ(disagreements, 0);
}

// Names holding one character hundreds of times, past what the facts count
// exactly: the deletions and blanks they bound must still be found.
TEST(Differential, AgreesWhereOneCharacterRunsLong) {
  const std::string many = std::string(300, '.');
  const std::string blanks(300, ' ');
  const std::string tabs(300, '\v');
  const std::string names[] = {
      "M" + many + "IT",
      "M.I.T" + many,
      "GPL" + blanks + "v3",
      "GPL" + blanks + "3",
      "Apache" + blanks + "2.0",
      "GPL" + tabs + "v3",
      "BSD" + std::string(300, '-') + "3",
      "Apache-2.0" + std::string(300, '+'),
      std::string(300, 'V') + "ersion 2",
  };
  int disagreements = 0;
  for (const std::string& name : names) compare(name, disagreements);
  EXPECT_EQ(disagreements, 0);
  EXPECT_EQ(normalizeName("M" + many + "IT"), "MIT");
  EXPECT_EQ(normalizeName("GPL" + blanks + "v3"), "GPL-3.0-or-later");
}

}  // namespace
}  // namespace spdxkit::normalize
