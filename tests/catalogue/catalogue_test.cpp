// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/list_data.h"
#include "spdxkit/spdxkit.h"
#include "unicode/text.h"

namespace spdxkit::catalogue {
namespace {

TEST(Catalogue, CarriesTheWholeList) {
  EXPECT_EQ(currentLicenseCount(), 695u);
  EXPECT_EQ(deprecatedLicenseCount(), 32u);
  EXPECT_EQ(exceptionRecords().size(), 84u);
  // No two identifiers fold to one key, and none holds white space: both are
  // assumptions of the lookups and of the name normalization.
  std::set<std::string> keys;
  for (const auto& r : licenseRecords()) {
    EXPECT_TRUE(keys.insert(unicode::toLower(r.ID)).second) << r.ID;
    EXPECT_EQ(r.ID.find(' '), std::string_view::npos);
  }
  for (const auto& r : exceptionRecords()) EXPECT_TRUE(keys.insert(unicode::toLower(r.ID)).second);
  const auto nokia = lookupException("nokia-qt-exception-1.1");
  EXPECT_EQ(nokia, "Nokia-Qt-exception-1.1");
}

TEST(Catalogue, LooksUpWithoutRegardToCase) {
  struct Case {
    std::string_view text, license, exception;
  } cases[] = {
      {"mit", "MIT", ""},
      {"MIT", "MIT", ""},
      {"Gpl-2.0-ONLY", "GPL-2.0-only", ""},
      {"apache-2.0", "Apache-2.0", ""},
      {"GPL-2.0", "GPL-2.0", ""},
      {"agpl-3.0", "AGPL-3.0", ""},
      {"gpl-2.0+", "GPL-2.0+", ""},
      {"apache-2.0+", "", ""},
      {"wxwindows", "wxWindows", ""},
      {"wxwindows-exception-3.1", "", "WxWindows-exception-3.1"},
      {"classpath-exception-2.0", "", "Classpath-exception-2.0"},
      {"NONE", "", ""},
      {"NOASSERTION", "", ""},
      {"", "", ""},
      {" MIT", "", ""},
      {"FAKEYLICENSE", "", ""},
      {"bsd-3-clause-no-nuclear-license-2014", "BSD-3-Clause-No-Nuclear-License-2014", ""},
      {"m\xC4\xB0t", "MIT", ""},  // capital I with dot above folds to i
      {"MIT\xFF", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lookupLicense(c.text), c.license) << c.text;
    EXPECT_EQ(lookupException(c.text), c.exception) << c.text;
  }
  // clang-format would break apart the literals split after an escape.
  // clang-format off
  EXPECT_EQ(lookupLicense("zp\xE2\x84\xAA" "-2.1"), "");  // Kelvin sign is no "l"
  EXPECT_EQ(lookupException("\xE2\x84\xAA" "iCad-libraries-exception"), "KiCad-libraries-exception");
  // clang-format on
}

// Full names are longer than the sixteen bytes a signature reads: the rest of
// the text decides, in any case, and nothing is trimmed.
TEST(Catalogue, LooksUpFullNamesWithoutRegardToCase) {
  struct Case {
    std::string_view text, license;
  } cases[] = {
      {"BSD Zero Clause License", "0BSD"},
      {"bsd zero clause license", "0BSD"},
      {"GNU GENERAL PUBLIC LICENSE V2.0 ONLY", "GPL-2.0-only"},
      {"gnu general public license v2.0 or later", "GPL-2.0-or-later"},
      {"gnu general public license v2.0 onlx", ""},  // the first sixteen bytes and the length agree
      {"GNU General Public License v2.0 on", ""},
      {"GNU General Public License v2.0 only ", ""},
      {"MIT License", "MIT"},
      {"MIT", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(lookupLicenseName(c.text), c.license) << c.text;
  // Other text folds by the full mapping: capital I with dot above is "i".
  // clang-format off
  EXPECT_EQ(lookupLicenseName("GNU General Publ\xC4\xB0" "c License v2.0 only"), "GPL-2.0-only");
  // clang-format on
  // The answer is the record's own field, as an identifier lookup gives it.
  EXPECT_EQ(findLicenseName("BSD Zero Clause License"), findLicense("0BSD"));
  EXPECT_EQ(findLicenseName("no such license name at all, surely"), nullptr);
  // Exceptions' names too; a deprecated one's is still its own.
  EXPECT_EQ(lookupExceptionName("macros and INLINE functions exception"), "mif-exception");
  EXPECT_EQ(lookupExceptionName("Nokia Qt LGPL exception 1.1"), "Nokia-Qt-exception-1.1");
  EXPECT_EQ(lookupExceptionName("mif-exception"), "");
}

// The fields a lookup answers with lead back to their records, deprecated
// ones too, which the precise mode reads the status of.
TEST(Catalogue, AnAnswerLeadsBackToItsRecord) {
  for (const LicenseRecord& r : licenseRecords()) {
    EXPECT_EQ(&recordOf(findLicense(r.ID)), &r) << r.ID;
    const LicenseRecord& named = recordOf(findLicenseName(r.Name));
    EXPECT_EQ(named.Name, r.Name) << r.ID;
    if (named.ID != r.ID) {
      EXPECT_FALSE(named.Deprecated()) << r.ID << ": a current license wins its name";
    }
  }
}

}  // namespace
}  // namespace spdxkit::catalogue
