// SPDX-License-Identifier: Apache-2.0
// The account of a normalization: which step found the identifier, with which
// row, and whether the "+" or the GNU upgrade took part.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "normalize/normalize.h"
#include "normalize/substitutions.h"
#include "normalize/transforms.h"
#include "unicode/text.h"

namespace spdxkit::normalize {
namespace {

// Each name goes through explainName, and every field of the account is compared with the row
// written by hand, so a change in which stage answers first shows up even when the identifier
// stays the same.
TEST(Account, NamesTheStepAndItsRow) {
  struct Case {
    std::string_view name;
    std::string_view id;
    Rule rule;
    // Row numbers count from 1, and 0 means that no row of that kind took part. Inserting a row
    // into a declared table shifts the numbers after it and so the expectations here.
    int transform, substitution, keyword;
    // The last flag has a default so that only the case that sets it, "GPL-2+", has to spell it
    // out.
    bool withoutPlus, gnuUpgrade, keptOrLater = false;
  } cases[] = {
      {"mit", "MIT", Rule::Identifier, 0, 0, 0, false, false},
      {"Apache-2.0+", "Apache-2.0+", Rule::Identifier, 0, 0, 0, true, false},
      {"GPL-2.0-only", "GPL-2.0-only", Rule::Identifier, 0, 0, 0, false, false},
      {"gpl-2.0", "GPL-2.0-only", Rule::DeprecatedIdentifier, 0, 0, 0, false, true},
      {"GPL-2.0+", "GPL-2.0-or-later", Rule::DeprecatedIdentifier, 0, 0, 0, false, true},
      {"AGPL-3.0+", "AGPL-3.0-or-later", Rule::DeprecatedIdentifier, 0, 0, 0, true, true},
      {"Apache 2", "Apache-2.0", Rule::Transform, 8, 0, 0, false, false},
      {"M.I.T.", "MIT", Rule::Transform, 3, 0, 0, false, false},
      {"GPLv2+", "GPL-2.0-or-later", Rule::Transform, 10, 0, 0, true, true},
      {"Apache License, Version 2.0", "Apache-2.0", Rule::Substitution, 0, 4, 0, false, false},
      {"apache license 2.0", "Apache-2.0", Rule::FullName, 0, 0, 0, false, false},
      {"GNU General Public License v2.0 only", "GPL-2.0-only", Rule::FullName, 0, 0, 0, false, false},
      {"Apache License 2", "Apache-2.0", Rule::Substitution, 8, 34, 0, false, false},
      {"GPL-2+", "GPL-2.0-or-later", Rule::Keyword, 0, 0, 38, false, false, true},
      {"GNU Lesser General Public License v2.1", "LGPL-2.1-only", Rule::Substitution, 0, 10, 0, false, true},
      {"Apache License", "Apache-2.0", Rule::Keyword, 0, 0, 41, false, false},
      {"MIT +no-false-attribs", "MITNFA", Rule::Keyword, 0, 0, 1, false, false},
      {"GUN", "GPL-3.0-or-later", Rule::SubstitutionAndKeyword, 0, 45, 39, false, false},
      {"NOT-A-LICENSE", "", Rule::None, 0, 0, 0, false, false},
      {"  ", "", Rule::None, 0, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    const NameAccount account = explainName(c.name);
    EXPECT_EQ(account.id, c.id) << c.name;
    EXPECT_EQ(account.rule, c.rule) << c.name;
    EXPECT_EQ(account.transform, c.transform) << c.name;
    EXPECT_EQ(account.substitution, c.substitution) << c.name;
    EXPECT_EQ(account.keyword, c.keyword) << c.name;
    EXPECT_EQ(account.withoutPlus, c.withoutPlus) << c.name;
    EXPECT_EQ(account.gnuUpgrade, c.gnuUpgrade) << c.name;
    EXPECT_EQ(account.keptOrLater, c.keptOrLater) << c.name;
    // The account and the plain normalization must agree, also for names without a match, where
    // both give an empty identifier.
    EXPECT_EQ(account.id, normalizeName(c.name)) << c.name;
  }
}

// The text a transform, a substitution row and the "+" leave, as the
// account says they were used.
std::string replay(std::string_view name, const NameAccount& account) {
  // The order matters: the substitution sees the name with its "+" still on, the "+" goes next,
  // and the transform works on what is left.
  std::string text(unicode::trimSpace(name));
  if (account.substitution != 0) {
    text = correct(text, declaredSubstitutions()[account.substitution - 1]);
  }
  // Only the last byte goes, so a blank that stood before the "+" is still there when the
  // transform runs; the trim after it removes any left at the edges.
  if (account.withoutPlus) text.pop_back();
  if (account.transform != 0) {
    std::string out;
    applyTransform(account.transform, text, out);
    text = unicode::trimSpace(out);
  }
  return text;
}

// Replaying the rows an account names gives its identifier back: the row
// numbers are the declared ones, whatever order the stages try them in.
TEST(Account, ReplayingItsRowsGivesTheIdentifier) {
  // Laid out by hand; clang-format would give each text a line of its own.
  // clang-format off
  constexpr std::string_view kNames[] = {
      "Apache 2",      "GPL v3",        "LGPL 2.1+",      "BSD 3",        "New BSD License",
      "CC BY 4.0",     "GNU GPL v2",    "Mozilla Public License 1.1", "MIT License",  "APLv2",
      "Gnu public license v2.0",       "WTHPL v1.0.0",   "GLP",          "Boost",        "LGPLv1",
      "Zlib/libpng",   "ISD",          "GPL-2+",         "LGPLv2.1 +",           "BSD-3-Claude",   "GPL-2",        "Attribution-ShareAlike 3.0",
  };
  // clang-format on
  for (const std::string_view name : kNames) {
    const NameAccount account = explainName(name);
    // Rule::None would leave nothing to replay, so each name in the list has to be one that
    // normalizes.
    ASSERT_NE(account.rule, Rule::None) << name;
    EXPECT_EQ(account.id, normalizeName(name)) << name;
    const std::string text = replay(name, account);
    // A keyword row names its license outright: it is enough that the keyword occurs in the
    // upper-cased replayed text, and no catalogue lookup follows.
    if (account.keyword != 0) {
      const KeywordRow& keyword = declaredKeywords()[account.keyword - 1];
      EXPECT_NE(unicode::toUpper(text).find(keyword.keyword), std::string::npos) << name;
      EXPECT_EQ(account.id, account.keptOrLater ? account.id : upgradeGPL(keyword.license)) << name;
      continue;
    }
    // A full-name match is looked up among the license names; the other rules reaching this point
    // end in an identifier lookup.
    std::string found(account.rule == Rule::FullName ? catalogue::lookupLicenseName(text)
                                                     : catalogue::lookupLicense(text));
    ASSERT_FALSE(found.empty()) << name << " replays to " << text;
    // The "+" returns before the upgrade, since upgradeGPL has to see it to choose between the
    // "-only" and "-or-later" forms.
    if (account.withoutPlus) found += '+';
    // The flag is true exactly when upgradeGPL changes the identifier, so one that is already
    // current must report false.
    EXPECT_EQ(account.gnuUpgrade, upgradeGPL(found) != found) << name;
    std::string id = upgradeGPL(found);
    if (account.keptOrLater) {
      ASSERT_TRUE(id.ends_with("-only")) << name;
      // The 5 is the length of "-only": "GPL-2.0-only" has 12 characters, the first 7 give
      // "GPL-2.0", and the result is "GPL-2.0-or-later". The assertion before it keeps the
      // subtraction from cutting into another ending.
      id = id.substr(0, id.size() - 5) + "-or-later";
    }
    EXPECT_EQ(account.id, id) << name;
  }
}

}  // namespace
}  // namespace spdxkit::normalize
