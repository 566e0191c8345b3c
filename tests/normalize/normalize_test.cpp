// SPDX-License-Identifier: Apache-2.0
// Normalize end to end: the cascade's order, the GNU upgrade, and the names
// each stage is there for.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include <spdxkit/spdxkit.h>

#include "catalogue/list_data.h"
#include "normalize/normalize.h"

#include "tests/support/run_together.h"

namespace spdxkit {
namespace {

// Both members are views and own nothing, so a row has to point at text that outlives the call, as
// the string literals in these tables do.
struct Case {
  std::string_view input;
  std::string_view expected;  // empty: fails with ErrInvalidLicense
};

// Runs the public Normalize on each row. The ASSERT checks leave this helper, not the calling
// test, so a row that succeeds where it should fail, or the reverse, skips the rest of its table,
// while a wrong identifier is reported and the loop goes on. A failure is reported at a line in
// here, so the input streamed into the message is what tells the rows apart.
void expectNormalizes(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    const Result<std::string> result = Normalize(c.input);
    if (c.expected.empty()) {
      // The result is dereferenced only when the assertion fails, which is just when it holds a
      // value. Past this line error() may be read.
      ASSERT_FALSE(result.has_value()) << c.input << " gave " << *result;
      EXPECT_EQ(result.error().GetForm(), Error::Form::Bare) << c.input;
      EXPECT_TRUE(result.error().Is(ErrInvalidLicense)) << c.input;
      EXPECT_EQ(result.error().Message(), "invalid license");
    } else {
      ASSERT_TRUE(result.has_value()) << c.input << " failed";
      EXPECT_EQ(*result, c.expected) << c.input;
    }
  }
}

// Without a "+", versions 1.0, 2.0 and 2.1 become "-only" but 3.0 becomes "-or-later"; with a "+",
// each listed version becomes "-or-later". The tables further down rely on this split, as where
// "GPL 2" gives GPL-2.0-only and "GPL 3" gives GPL-3.0-or-later.
TEST(UpgradeGPL, RewritesTheSixteenUnqualifiedIdentifiersOnly) {
  const std::pair<std::string_view, std::string_view> table[] = {
      {"GPL-1.0", "GPL-1.0-only"},        {"GPL-2.0", "GPL-2.0-only"},        {"AGPL-1.0", "AGPL-1.0-only"},
      {"LGPL-2.0", "LGPL-2.0-only"},      {"LGPL-2.1", "LGPL-2.1-only"},      {"GPL-3.0", "GPL-3.0-or-later"},
      {"AGPL-3.0", "AGPL-3.0-or-later"},  {"LGPL-3.0", "LGPL-3.0-or-later"},  {"GPL-1.0+", "GPL-1.0-or-later"},
      {"GPL-2.0+", "GPL-2.0-or-later"},   {"GPL-3.0+", "GPL-3.0-or-later"},   {"AGPL-1.0+", "AGPL-1.0-or-later"},
      {"AGPL-3.0+", "AGPL-3.0-or-later"}, {"LGPL-2.0+", "LGPL-2.0-or-later"}, {"LGPL-2.1+", "LGPL-2.1-or-later"},
      {"LGPL-3.0+", "LGPL-3.0-or-later"},
  };
  for (const auto& [from, to] : table) EXPECT_EQ(normalize::upgradeGPL(from), to) << from;
  // The whole name must match byte for byte: another case, a trailing blank, a longer name or an
  // unlisted version comes back as it was. Callers therefore have to trim and look up the
  // catalogue's spelling first.
  for (std::string_view same : {"GPL-2.0-only", "GPL-3.0-or-later", "gpl-2.0", "GPL-2.0 ",
                                "GPL-2.0-with-GCC-exception", "GFDL-1.3", "MIT+", "", "LGPL-1.0"}) {
    EXPECT_EQ(normalize::upgradeGPL(same), same);
  }
}

// A "+" on a listed identifier is taken off for the look-up and put back on the result. "GPL-2.0+"
// then has a modern form to move to, while "Apache-2.0+" and "GPL-2.0-only+" have none and keep
// the sign. Names that are empty once trimmed fail like unknown ones.
TEST(Normalize, ExactLookupsAndFailures) {
  expectNormalizes({
      {"MIT", "MIT"},
      {"mit", "MIT"},
      {"MiT", "MIT"},
      {" MIT ", "MIT"},
      {"\xE2\x80\x83MIT\xC2\xA0", "MIT"},  // Unicode white space at the ends
      {"apache-2.0", "Apache-2.0"},
      {"Cc-by-3.0", "CC-BY-3.0"},
      {"", ""},
      {"   ", ""},
      {"\t\n\v\f\r", ""},
      {"UNKNOWN-LICENSE", ""},
      {"FAKEYLICENSE", ""},
      {"NOT-A-LICENSE", ""},
      {"NONE", ""},
      {"NOASSERTION", ""},
      {"LicenseRef-custom", ""},
      {"+", ""},
      {"GPL-3.0-only", "GPL-3.0-only"},
      {"gpl-3.0-only", "GPL-3.0-only"},
      {"Gpl-2.0", "GPL-2.0-only"},
      {"Gpl-3.0", "GPL-3.0-or-later"},
      {"AGPL-1.0", "AGPL-1.0-only"},
      {"GPL-2.0+", "GPL-2.0-or-later"},
      {"GPL-1.0+", "GPL-1.0-or-later"},
      {"LGPL-2.1+", "LGPL-2.1-or-later"},
      {"AGPL-3.0+", "AGPL-3.0-or-later"},  // found only without the "+"
      {"AGPL-1.0+", "AGPL-1.0-or-later"},
      {"Apache-2.0+", "Apache-2.0+"},
      {"MIT+", "MIT+"},
      {"GPL-2.0-only+", "GPL-2.0-only+"},
      {"GPL-2.0-with-GCC-exception", "GPL-2.0-with-GCC-exception"},
      {"MIT OR Apache-2.0", "Apache-2.0"},  // one name: "APACHE" is tried before "MIT"
      {"Apache-2.0 AND MIT", "Apache-2.0"},
  });
}

// The last row shows the price of reaching the later stages: the name says version 2, yet the
// answer is GPL-3.0-or-later. Moving a stage earlier or later changes such answers, so this table
// is the quick check on the order.
TEST(Normalize, EachStageInItsTurn) {
  expectNormalizes({
      {"Apache 2", "Apache-2.0"},                     // transform
      {"Apache License, Version 2.0", "Apache-2.0"},  // substitution
      {"Apache License", "Apache-2.0"},               // keyword
      {"GUN", "GPL-3.0-or-later"},                    // substitution, then keyword
      {"GNU GPL v2 or later", "GPL-3.0-or-later"},    // one substitution at a time
  });
}

// A name ending in "+" is also tried without it, and the sign goes back on before the GNU upgrade:
// "GPLv2+" is tried as "GPLv2", that gives GPL-2.0, and "GPL-2.0+" becomes GPL-2.0-or-later. The
// two failing rows at the end mark the limit: "Attribution-NonCommercial" resolves with its hyphen
// but not with a blank.
TEST(Normalize, Transforms) {
  expectNormalizes({
      {"M.I.T", "MIT"},
      {"M.I.T.", "MIT"},
      {"Apache 2.0", "Apache-2.0"},
      {"APACHE 2.0", "Apache-2.0"},
      {"BSD 2-clause", "BSD-2-Clause"},
      {"LGPLv2.1", "LGPL-2.1-only"},
      {"MPLv2.0", "MPL-2.0"},
      {"APACHE2", "Apache-2.0"},
      {"Apache2", "Apache-2.0"},
      {"GPL 2", "GPL-2.0-only"},
      {"GPL2", "GPL-2.0-only"},
      {"GPL 3", "GPL-3.0-or-later"},
      {"GPL3", "GPL-3.0-or-later"},
      {"LGPL3", "LGPL-3.0-or-later"},
      {"Apache v2.0", "Apache-2.0"},
      {"Apache Version 2.0", "Apache-2.0"},
      {"GPL V3.0", "GPL-3.0-or-later"},
      {"GPL v3", "GPL-3.0-or-later"},
      {"GPLv3", "GPL-3.0-or-later"},
      {"GPL Version 3", "GPL-3.0-or-later"},
      {"GPL v2", "GPL-2.0-only"},
      {"GPL v.2", "GPL-2.0-only"},
      {"GPLV2", "GPL-2.0-only"},
      {"Apache v. 2", "Apache-2.0"},
      {"AGPLv3", "AGPL-3.0-or-later"},
      {"MPL/2.0", "MPL-2.0"},
      {"GPL-2.0-", "GPL-2.0-only"},
      {"BSD 3", "BSD-3-Clause"},
      {"BSD-3", "BSD-3-Clause"},
      {"BSD3", "BSD-3-Clause"},
      {"BSD clause 3", "BSD-3-Clause"},
      {"New BSD", "BSD-3-Clause"},
      {"Modified BSD", "BSD-3-Clause"},
      {"Simplified BSD", "BSD-2-Clause"},
      {"Clear BSD License", "BSD-3-Clause-Clear"},
      {"Old BSD", "BSD-4-Clause"},
      {"Original BSD License", "BSD-4-Clause"},
      {"FreeBSD", "BSD-2-Clause-FreeBSD"},
      {"Free BSD", "BSD-2-Clause-FreeBSD"},
      {"NetBSD", "BSD-2-Clause-NetBSD"},
      {"CC BY 4.0", "CC-BY-4.0"},
      {"CC-BY 4.0 International", "CC-BY-4.0"},
      {"Attribution-NonCommercial", "CC-BY-NC-4.0"},
      {"GPLv2+", "GPL-2.0-or-later"},
      {"GPL2+", "GPL-2.0-or-later"},
      {"GPL v3+", "GPL-3.0-or-later"},
      {"GPLv3+", "GPL-3.0-or-later"},
      {"LGPL3+", "LGPL-3.0-or-later"},
      {"LGPL v2+", "LGPL-2.0-or-later"},
      {"AGPLv3+", "AGPL-3.0-or-later"},
      {"Apache 2+", "Apache-2.0+"},
      {"gpl-3.0 +", "GPL-3.0-or-later"},
      {"Attribution NonCommercial", ""},
      {"Creative Commons Attribution 4.0", ""},
  });
}

// A corrected name need not be an identifier yet, as it goes through the transforms too; this is
// how a spelled-out name followed by "v3" gets its version. Without a version the spelled-out
// Lesser GPL gives LGPL-2.1-only, whereas the bare "LGPL" among the keywords gives
// LGPL-3.0-or-later.
TEST(Normalize, Substitutions) {
  expectNormalizes({
      {"Apache License, Version 2.0", "Apache-2.0"},
      {"GNU Lesser General Public License v2.1", "LGPL-2.1-only"},
      {"GNU Lesser General Public License v3", "LGPL-3.0-or-later"},
      {"GNU Lesser General Public License v2", "LGPL-2.0-only"},
      {"GNU LESSER GENERAL PUBLIC LICENSE", "LGPL-2.1-only"},
      {"LESSER GENERAL PUBLIC LICENSE", "LGPL-2.1-only"},
      {"MIT License", "MIT"},
      {"MIT license", "MIT"},
      {"MIT LICENSE", "MIT"},
      {"MIT-LICENSE", "MIT"},
      {"MIT-License", "MIT"},
      {"BSD-3-Claude", "BSD-3-Clause"},
      {"WTFGPL", "WTFPL"},
      {"ISD", "ISC"},
      {"IST", "ISC"},
      {"MTI", "MIT"},
      {"Apache License 2.0", "Apache-2.0"},
      {"Apache Software License 2.0", "Apache-2.0"},
      {"GNU GPL v3", "GPL-3.0-or-later"},
      {"GNU/GPLv2", "GPL-2.0-only"},
      {"Mozilla Public License, v. 2.0", "MPL-2.0"},
      {"Mozilla Public License 1.1", "MPL-1.1"},
      {"APL2", "Apache-2.0"},
      {"APLv2", "Apache-2.0"},
      {"Gnu public license v2.0", "GPL-2.0-only"},
  });
}

// A keyword may stand anywhere in the upper-cased name, and longer keywords are tried first. A new
// keyword can thus change the answer for names that merely contain it, so rows with two
// candidates, such as "MIT/GPL", are the ones to watch when the table grows.
TEST(Normalize, Keywords) {
  expectNormalizes({
      {"Apache", "Apache-2.0"},
      {"Apache License", "Apache-2.0"},
      {"Apache-v2", "Apache-2.0"},
      {"GPL", "GPL-3.0-or-later"},
      {"GPL-3", "GPL-3.0-or-later"},
      {"GPL3.0", "GPL-3.0-or-later"},
      {"GPL-2", "GPL-2.0-only"},
      {"GPL-1", "GPL-1.0-only"},
      {"license GPLv2", "GPL-2.0-only"},
      {"LGPL", "LGPL-3.0-or-later"},
      {"LGPL2.1+", "LGPL-2.1-or-later"},
      {"LGPL2.1", "LGPL-2.1-only"},
      {"AGPL", "AGPL-3.0-or-later"},
      {"Affero GPL", "AGPL-3.0-or-later"},
      {"GNU Affero GPL v3", "AGPL-3.0-or-later"},
      {"BSD", "BSD-2-Clause"},
      {"3-Clause BSD", "BSD-3-Clause"},
      {"Standard 3-clause BSD", "BSD-3-Clause"},
      {"GNU GPL", "GPL-3.0-or-later"},
      {"GNU General Public License", "GPL-3.0-or-later"},
      {"GNU", "GPL-3.0-or-later"},
      {"MIT/BSD", "BSD-2-Clause"},  // equal lengths: byte order decides
      {"BSD/MIT", "BSD-2-Clause"},
      {"MIT/GPL", "GPL-3.0-or-later"},
      {"Unlicensed", "Unlicense"},
      {"UNLICNSE", "Unlicense"},
      {"The Unlicense", "Unlicense"},
      {"Public Domain (Unlicense)", "Unlicense"},
      {"MIT +no-false-attribs", "MITNFA"},
      {"MIT-Style", "MIT"},
      {"MIT/X11", "MIT"},
      {"LICENSE-MIT", "MIT"},
      {"Zlib/libpng", "Zlib"},
      {"Boost", "BSL-1.0"},
      {"CDDL", "CDDL-1.1"},
      {"Eclipse Public License", "EPL-1.0"},
      {"Artistic License", "Artistic-2.0"},
      {"DWTFYW", "WTFPL"},
      {"CC0", "CC0-1.0"},
      {"LGPLv1", "LGPL-1.0-only"},   // not a catalogue identifier, returned as it stands
      {"AGPL-2.0", "GPL-2.0-only"},  // "GPL-2" is longer than "AGPL"
  });
}

// These names need a correction before a keyword can be found in them. Each correction starts
// again from the name as given, so two misspellings that need two different rows are not repaired
// together.
TEST(Normalize, SubstitutionThenLastResort) {
  expectNormalizes({
      {"GUN", "GPL-3.0-or-later"},
      {"GLP", "GPL-3.0-or-later"},
      {"APL", "Apache-2.0"},
      {"WTHPL v1.0.0", "WTFPL"},
      {"Universal Permissive License", "UPL-1.0"},
      {"Mozilla Public License", "MPL-2.0"},
      {"GNU GPL v2 or later", "GPL-3.0-or-later"},
      {"NOT-A-LICENSE", ""},  // "-License" gives "NOT-A", which nothing resolves
  });
}

// Two deliberate departures from the plain cascade: a trailing "+" is never
// read as "-only", and the list's own full names map to their identifier.
TEST(Normalize, TrailingPlusStaysOrLater) {
  // For "GPL-2+" the fuzzy stages answer GPL-2.0-only; as the name ends in "+", the "-only" is
  // exchanged for "-or-later", provided that the list has that identifier as a current one. "MIT+"
  // is settled by the exact look-up before this step.
  expectNormalizes({
      {"GPL-2+", "GPL-2.0-or-later"},
      {"LGPL-2+", "LGPL-2.0-or-later"},
      {"GPL-1+", "GPL-1.0-or-later"},
      {"GPLV1 +", "GPL-1.0-or-later"},
      {"GPL-2", "GPL-2.0-only"},     // no "+": unchanged
      {"LGPLv1+", "LGPL-1.0-only"},  // no current "-or-later" form to move to
      {"MIT+", "MIT+"},              // not a fuzzy result
  });
  // The same rule has to hold for a name inside an expression, where the "+" belongs to "GPL-1"
  // alone. The lower-case "or" comes back as the operator "OR".
  const Result<std::string> text = NormalizeExpression("Artistic-1.0-Perl or GPL-1+");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, "Artistic-1.0-Perl OR GPL-1.0-or-later");
}

// Full names have to be tried before the fuzzy stages, which would settle for a keyword inside the
// name and could lose its version or its "only".
TEST(Normalize, FullNamesOfTheList) {
  expectNormalizes({
      {"GNU General Public License v2.0 only", "GPL-2.0-only"},
      {"GNU Affero General Public License v3.0 only", "AGPL-3.0-only"},
      {"gnu affero general public license v3.0 ONLY", "AGPL-3.0-only"},
      {"  BSD Zero Clause License ", "0BSD"},
      {"GNU General Public License v2.0 or later", "GPL-2.0-or-later"},  // current wins over GPL-2.0+
      {"eCos license version 2.0", "eCos-2.0"},                          // a deprecated identifier's own name
  });
  // Every current license's own name leads back to it.
  for (const catalogue::LicenseRecord& r : catalogue::licenseRecords()) {
    // A deprecated record may share its name with a current one, which then wins: the name of
    // GPL-2.0+ leads to GPL-2.0-or-later. Such names cannot be expected to lead back to their own
    // record.
    if (r.Deprecated()) continue;
    const Result<std::string> id = Normalize(r.Name);
    ASSERT_TRUE(id.has_value()) << r.Name;
    // This holds only while no two current records have names that are equal when case is ignored,
    // so an update of the list that breaks this shows up here.
    EXPECT_EQ(*id, r.ID) << r.Name;
  }
}

// The look-ups without the rest of the cascade answer exactly as the cascade
// for every listed identifier, in any case, with a "+", with white space;
// and they answer nothing for names only the fuzzy stages know.
TEST(Normalize, ListedIdentifiersAloneAgreeWithTheCascade) {
  // clang-format would break apart the literals split after an escape.
  // clang-format off
  std::vector<std::string> names = {"Apache 2", "GPL-2+", "MIT License", "NONE", "+", "", " ", "GPL-2.0 +",
                                    "LicenseRef-x", "\xE2\x84\xAA" "azlib"};
  // clang-format on
  for (const catalogue::LicenseRecord& r : catalogue::licenseRecords()) {
    const std::string id(r.ID);
    std::string lower = id;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // With two plus signs only one is taken off, so "GPL-2.0++" is found through the listed
    // "GPL-2.0+", while "MIT++" is not found.
    for (const std::string& name : {id, lower, id + "+", lower + "+", id + "++", " " + id + "+\xC2\xA0"}) {
      names.push_back(name);
    }
  }
  int listed = 0;
  for (const std::string& name : names) {
    // The text already in the buffer proves two things: a hit appends instead of overwriting, and
    // a miss leaves the buffer untouched.
    std::string out = "kept ";
    if (normalize::appendListedIdentifier(name, out)) {
      ++listed;
      EXPECT_EQ(out, "kept " + normalize::normalizeName(name)) << name;
    } else {
      EXPECT_EQ(out, "kept ") << name;
      // A miss is right only if the full cascade did not settle the name by an identifier look-up
      // either; a fuzzy rule or a full name may still have answered.
      const normalize::Rule rule = normalize::explainName(name).rule;
      EXPECT_NE(rule, normalize::Rule::Identifier) << name;
      EXPECT_NE(rule, normalize::Rule::DeprecatedIdentifier) << name;
    }
  }
  // Guards against a look-up that refuses everything, which would pass the loop. Five of the six
  // forms should be found for each record, all but the one with two plus signs, so the count
  // should clear four times the list.
  EXPECT_GT(listed, 4 * static_cast<int>(catalogue::licenseRecords().size()));
}

// Bytes that are not valid UTF-8 must neither stop the cascade nor hide a keyword beside them. The
// name with a NUL inside gives its length, since a view made from the literal alone would end at
// "M".
TEST(Normalize, HostileBytesAreNames) {
  expectNormalizes({
      {"\xFF\xFE", ""},
      {"MIT\xFF", "MIT"},  // keyword; the stray byte is kept out of the way
      {std::string_view("M\0T", 3), ""},
      // clang-format would break apart the literals split after an escape.
      // clang-format off
      {"\xE2\x84\xAA" "ISC", "ISC"},  // Kelvin sign before a keyword
      // clang-format on
  });
}

// The three names take different ways through the cascade: two resolve and one fails after every
// stage has been tried. All threads ask for the same names, so any state the calls share is used
// by several at once.
TEST(Normalize, ManyThreadsAtOnce) {
  const int wrong = testing_support::failuresAcrossThreads(16, [](int) {
    int failures = 0;
    // Failures are counted here and checked once after the threads are done, which keeps the
    // assertions out of the threads.
    for (int i = 0; i < 50; ++i) {
      if (Normalize("GNU GPL v3").value_or("") != "GPL-3.0-or-later") ++failures;
      if (Normalize("BSD-3-Claude").value_or("") != "BSD-3-Clause") ++failures;
      if (Normalize("Zed Vim NTP Xnet").has_value()) ++failures;
    }
    return failures;
  });
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace spdxkit
