// SPDX-License-Identifier: Apache-2.0
// Single names in the precise mode: what each rule accepts, and what is
// refused because the text leaves it open.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/list_data.h"
#include "precise/names.h"

namespace spdxkit::precise {
namespace {

struct Case {
  std::string_view input;
  std::string_view expected;
  How how;
};

void expectReadings(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    const NameResult r = resolveName(c.input);
    ASSERT_TRUE(r.has_value()) << c.input << " was refused";
    EXPECT_EQ(render(*r), c.expected) << c.input;
    EXPECT_EQ(static_cast<int>(r->how), static_cast<int>(c.how)) << c.input;
  }
}

void expectRefused(std::initializer_list<std::string_view> inputs, Doubt doubt) {
  for (const std::string_view input : inputs) {
    const NameResult r = resolveName(input);
    ASSERT_FALSE(r.has_value()) << input << " gave " << render(*r);
    EXPECT_EQ(static_cast<int>(r.error().doubt), static_cast<int>(doubt)) << input;
  }
}

TEST(PreciseNames, IdentifiersInAnyCaseAndWithAPlus) {
  expectReadings({
      {"MIT", "MIT", How::Identifier},
      {"  mit ", "MIT", How::Identifier},
      {"gpl-2.0-ONLY", "GPL-2.0-only", How::Identifier},
      {"Ms-PL", "MS-PL", How::Identifier},
      {"Apache-2.0+", "Apache-2.0+", How::Identifier},
      // A "+" on a GNU "-only" is its "-or-later".
      {"LGPL-2.1-only+", "LGPL-2.1-or-later", How::Identifier},
  });
}

TEST(PreciseNames, DeprecatedIdentifiersAsTheListWritesThemToday) {
  expectReadings({
      {"GPL-2.0", "GPL-2.0-only", How::DeprecatedIdentifier},
      // Unlike the compatible mode's upgrade, a bare 3.0 is "only" too.
      {"GPL-3.0", "GPL-3.0-only", How::DeprecatedIdentifier},
      {"gpl-2.0+", "GPL-2.0-or-later", How::DeprecatedIdentifier},
      {"AGPL-3.0+", "AGPL-3.0-or-later", How::DeprecatedIdentifier},
      {"GPL-2.0-with-classpath-exception", "GPL-2.0-only WITH Classpath-exception-2.0", How::DeprecatedIdentifier},
      {"wxWindows", "GPL-2.0-or-later WITH WxWindows-exception-3.1", How::DeprecatedIdentifier},
      {"BSD-2-Clause-netbsd", "BSD-2-Clause", How::DeprecatedIdentifier},
      // No replacement is named: the identifier is valid as it stands.
      {"Net-SNMP", "Net-SNMP", How::DeprecatedIdentifier},
  });
}

TEST(PreciseNames, FullNamesAndTheirWrittenForms) {
  expectReadings({
      {"BSD Zero Clause License", "0BSD", How::FullName},
      {"gnu affero general public license v3.0 ONLY", "AGPL-3.0-only", How::FullName},
      {"The Apache License, Version 2.0", "Apache-2.0", How::VersionForm},
      {"Apache License 2", "Apache-2.0", How::VersionForm},
      {"Mozilla Public Licence v2.0", "MPL-2.0", How::VersionForm},
      {"GNU General Public License version 2 or any later version", "GPL-2.0-or-later", How::VersionForm},
      {"GNU Lesser General Public License, Version 2.1 only", "LGPL-2.1-only", How::VersionForm},
      {"GNU Library General Public License v2 or later", "LGPL-2.0-or-later", How::FullName},
      {"GNU LGPL v2+", "LGPL-2.0-or-later", How::VersionForm},
      {"The MIT License (MIT)", "MIT", How::VersionForm},
      {"3-Clause BSD License", "BSD-3-Clause", How::VersionForm},
      {"CC-BY-SA-3.0-Unported", "CC-BY-SA-3.0", How::VersionForm},
  });
}

TEST(PreciseNames, ShortVersionsAndGluedVersions) {
  expectReadings({
      {"GPL-2", "GPL-2.0-only", How::VersionForm},
      {"GPL-2+", "GPL-2.0-or-later", How::VersionForm},
      {"LGPL-3", "LGPL-3.0-only", How::VersionForm},
      {"AGPL-3+", "AGPL-3.0-or-later", How::VersionForm},
      {"GFDL-1.2+", "GFDL-1.2-or-later", How::DeprecatedIdentifier},
      {"Apache-2", "Apache-2.0", How::VersionForm},
      {"GPLv2+", "GPL-2.0-or-later", How::VersionForm},
      {"LGPLv2.1+", "LGPL-2.1-or-later", How::VersionForm},
      {"MPL 2.0", "MPL-2.0", How::VersionForm},
  });
}

TEST(PreciseNames, JoinedParenthesisedAndVendorForms) {
  expectReadings({
      // A license and its exception in one word.
      {"GPL-2+-autoconf-exception", "GPL-2.0-or-later WITH Autoconf-exception-2.0", How::VersionForm},
      {"GPL-3+-WITH-BISON-EXCEPTION", "GPL-3.0-or-later WITH Bison-exception-2.2", How::VersionForm},
      {"APACHE-2-LLVM-EXCEPTIONS", "Apache-2.0 WITH LLVM-exception", How::VersionForm},
      {"Expat-with-LLVM-exception", "MIT WITH LLVM-exception", How::Alias},  // "expat" is in no exception
      {"GPL-2+-389-exception", "GPL-2.0-or-later WITH 389-exception", How::VersionForm},
      // A name with its abbreviation or identifier.
      {"ISC License (ISCL)", "ISC", How::FullName},
      {"Mozilla Public License 1.0 (MPL)", "MPL-1.0", How::FullName},
      {"Some Foundation's License (CeCILL-2.1)", "CECILL-2.1", How::Identifier},
      // Spelled-out clause counts, the OpenLDAP Foundation's name.
      {"Three-Clause BSD", "BSD-3-Clause", How::VersionForm},
      {"BSD-0-Clause", "0BSD", How::VersionForm},
      {"OpenLDAP-2.8", "OLDAP-2.8", How::VersionForm},
      {"License :: OSI Approved :: MIT License", "MIT", How::FullName},
      {"Creative Commons Attribution-ShareAlike 4.0", "CC-BY-SA-4.0", How::VersionForm},
      {"CC BY-NC 3.0", "CC-BY-NC-3.0", How::VersionForm},
      {"ASL2", "Apache-2.0", How::Alias},
      // Addresses that name the license.
      {"https://opensource.org/licenses/MIT", "MIT", How::Identifier},
      {"http://www.apache.org/licenses/LICENSE-2.0.txt", "Apache-2.0", How::Identifier},
      {"https://spdx.org/licenses/GPL-2.0-or-later.html", "GPL-2.0-or-later", How::Identifier},
  });
  // A parenthesis that contradicts the name, or a version it does not pick.
  expectRefused({"MIT License (BSD-3-Clause)", "MIT (modified)", "Sun Industry Standards Source License (SISSL)",
                 "GNU General Public License v2 (GPLv2)", "OpenLDAP"},
                Doubt::Ambiguous);
  expectRefused({"https://github.com/x/y/blob/master/LICENSE", "https://opensource.org/licenses/",
                 "Apache-2.0-with-GPL2-LGPL2-Exception", "GPL-2+ with OpenSSL exception", "MIT-directory-exception",
                 "GPL-2.0-with-Directory-Server-exception", "License :: Other/Proprietary License",
                 "License :: OSI Approved"},
                Doubt::Unknown);
}

TEST(PreciseNames, RefusesWhatTheTextLeavesOpen) {
  // GNU versions without "only" or "or later" outside Debian's short names,
  // and families without a version.
  expectRefused({"LGPLv3", "GNU General Public License v2", "GPL", "LGPL", "GNU GPL", "MPL", "Apache"},
                Doubt::Ambiguous);
  expectRefused(
      {"", "   ", "MIT-like", "BSD-3-clause-variant", "custom", "GPL-4", "Public-Domain", "MIT OR Apache-2.0"},
      Doubt::Unknown);
}

TEST(PreciseNames, AmbiguityListsItsCandidates) {
  const NameResult r = resolveName("GNU General Public License v3");
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().candidates, (std::vector<std::string>{"GPL-3.0-only", "GPL-3.0-or-later"}));
}

TEST(PreciseExceptions, NamedOrNarrowedByTheListsPairings) {
  struct ExceptionCase {
    std::string_view words;
    std::string_view license;
    std::string_view expected;  // empty: refused
  };
  const ExceptionCase cases[] = {
      {"Classpath-exception-2.0", "GPL-2.0-only", "Classpath-exception-2.0"},
      {"classpath exception", "GPL-2.0-only", "Classpath-exception-2.0"},
      {"Autoconf exception", "GPL-2.0-or-later", "Autoconf-exception-2.0"},
      {"AutoConf exception", "GPL-3.0-or-later", "Autoconf-exception-3.0"},
      {"GCC-Runtime-3.1 exception", "GPL-3.0-or-later", "GCC-exception-3.1"},
      {"Bison exception", "GPL-3.0-or-later", "Bison-exception-2.2"},
      {"Bison-2.2 exception", "GPL-3.0-or-later", "Bison-exception-2.2"},
      {"Libtool exception", "GPL-2.0-or-later", "Libtool-exception"},
      {"LLVM-EXCEPTIONS", "Apache-2.0", "LLVM-exception"},
      {"Nokia-Qt-exception-1.1", "LGPL-2.1-only", "Qt-LGPL-exception-1.1"},
      // Several OpenSSL exceptions are listed, none of them just "OpenSSL".
      {"OpenSSL exception", "GPL-2.0-or-later", ""},
      {"staticLink exception", "LGPL-2.1-or-later", ""},
      {"Autoconf exception", "MIT", ""},
      // An identifier with no word but its number is named by that number:
      // the other words of its name alone are a guess.
      {"389-exception", "MIT", "389-exception"},
      {"389 exception", "GPL-2.0-only", "389-exception"},
      {"389 Directory Server Exception", "GPL-2.0-only", "389-exception"},
      {"389-Directory-Server-exception", "MIT", "389-exception"},
      {"389 Server exception", "MIT", "389-exception"},
      {"directory exception", "MIT", ""},
      {"server exception", "GPL-2.0-only", ""},
      {"Directory Server exception", "GPL-2.0-only", ""},
      {"Directory Server", "MIT", ""},
      // A number that is not the identifier's still names nothing.
      {"388 Directory Server exception", "MIT", ""},
      // Identifiers with a word keep fitting by it, without their number.
      {"WxWindows Library exception", "GPL-2.0-or-later", "WxWindows-exception-3.1"},
      {"Universal FOSS exception", "GPL-2.0-only", "Universal-FOSS-exception-1.0"},
      // Every number the text writes is one the exception carries, in its
      // identifier or its name; none is dropped.
      {"3.0 389 exception", "MIT", ""},
      {"389 3.0 exception", "MIT", ""},
      {"389-exception 1.0", "MIT", ""},
      {"Classpath 1.0 2.0 exception", "GPL-2.0-only", ""},
      {"Classpath exception 2.0 3.0", "GPL-2.0-only", ""},
      {"GCC exception 2.0 3.1", "GPL-3.0-or-later", ""},
      {"GPL-2.0 389 DS Base exception", "GPL-2.0-only", ""},  // its name says GPL-3.0
      {"LLVM 2.0 exception", "Apache-2.0", ""},
      {"GPL-3.0 389 DS Base Exception", "MIT", "GPL-3.0-389-ds-base-exception"},
      {"GPL-3.0-389-ds-base-exception", "GPL-3.0-only", "GPL-3.0-389-ds-base-exception"},
      {"INRIA QPL 1.0 2004 variant exception", "QPL-1.0-INRIA-2004", "QPL-1.0-INRIA-2004-exception"},
      {"389 389-exception", "MIT", "389-exception"},  // one number, written twice
      {"Classpath exception 2.0", "GPL-2.0-only", "Classpath-exception-2.0"},
      {"GCC exception 3.1", "GPL-2.0-only", "GCC-exception-3.1"},
      {"GCC-exception-3.1", "GPL-3.0-or-later", "GCC-exception-3.1"},
      {"Autoconf exception 3.0", "GPL-2.0-or-later", "Autoconf-exception-3.0"},
      {"Font exception 2.0", "GPL-2.0-or-later", "Font-exception-2.0"},
      {"Qt LGPL exception 1.1", "LGPL-2.1-only", "Qt-LGPL-exception-1.1"},
      {"Qt-GPL-exception-1.0", "GPL-3.0-only", "Qt-GPL-exception-1.0"},
      {"Universal FOSS Exception, Version 1.0", "GPL-2.0-only", "Universal-FOSS-exception-1.0"},
      {"WxWindows Library Exception 3.1", "GPL-2.0-or-later", "WxWindows-exception-3.1"},
      // The list's full names, in any case, whose words leave out their
      // identifier's; a deprecated one's name gives its successor.
      {"Macros and Inline Functions Exception", "GPL-2.0-only", "mif-exception"},
      {"unmodified binary distribution EXCEPTION", "MIT", "UBDL-exception"},
      {"PS/PDF font exception (2017-08-17)", "GPL-2.0-only", "PS-or-PDF-font-exception-20170817"},
      {"Solderpad Hardware License v2.0", "Apache-2.0", "SHL-2.0"},
      {"Autoconf generic exception", "GPL-3.0-only", "Autoconf-exception-generic"},
      {"Nokia Qt LGPL exception 1.1", "LGPL-2.1-only", "Qt-LGPL-exception-1.1"},
      {"Macros and Inline Functions", "GPL-2.0-only", ""},
  };
  for (const ExceptionCase& c : cases) {
    const auto r = resolveException(c.words, c.license);
    if (c.expected.empty()) {
      EXPECT_FALSE(r.has_value()) << c.words << " gave " << *r;
    } else {
      ASSERT_TRUE(r.has_value()) << c.words << " was refused";
      EXPECT_EQ(*r, c.expected) << c.words;
    }
  }
}

// Every listed exception is named by its full name, whatever its words fit.
TEST(PreciseExceptions, TheListsFullNamesNameTheirOwn) {
  for (const catalogue::ExceptionRecord& r : catalogue::exceptionRecords()) {
    const std::string_view own = r.Deprecated() ? r.Replacement : r.ID;
    for (const std::string_view license : {"MIT", "GPL-2.0-only", "GPL-3.0-or-later"}) {
      const auto found = resolveException(r.Name, license);
      ASSERT_TRUE(found.has_value()) << r.Name << " was refused";
      EXPECT_EQ(*found, own) << r.Name;
    }
    // The identifier a reading holds is the list's own field, as the text would make it.
    const Identifier held = exceptionIdentifier(own);
    EXPECT_EQ(held, Identifier(own)) << own;
    EXPECT_EQ(held.view().data(), Identifier(own).view().data()) << own;
  }
  EXPECT_EQ(exceptionIdentifier("Not-An-Exception").view(), "Not-An-Exception");
}

// Words that are a part of several exceptions' names, and fit none, leave
// the choice open; the candidates are all of those exceptions, never one.
TEST(PreciseExceptions, WordsOfSeveralExceptionsAreAmbiguous) {
  struct HoldCase {
    std::string_view words;
    Doubt doubt;
    std::vector<std::string> candidates;
  };
  const std::vector<std::string> openssl = {"cryptsetup-OpenSSL-exception", "kvirc-openssl-exception",
                                            "openvpn-openssl-exception",    "sqlitestudio-OpenSSL-exception",
                                            "vsftpd-openssl-exception",     "x11vnc-openssl-exception"};
  const HoldCase cases[] = {
      {"OpenSSL exception", Doubt::Ambiguous, openssl},
      {"openssl-exceptions", Doubt::Ambiguous, openssl},
      {"Distribution exception", Doubt::Ambiguous, {"Bootloader-exception", "UBDL-exception"}},
      // A number none of them carries, a word of one alone, no word at all,
      // or a license's "only": no exception is named by the text.
      {"OpenSSL exception 2.0", Doubt::Unknown, {}},
      {"directory exception", Doubt::Unknown, {}},
      {"exception", Doubt::Unknown, {}},
      {"2.0 exception", Doubt::Unknown, {}},
      {"GPL-3.0-only", Doubt::Unknown, {}},
      {"OpenSSL staticLink exception", Doubt::Unknown, {}},
  };
  for (const HoldCase& c : cases) {
    const auto r = resolveException(c.words, "GPL-2.0-or-later");
    ASSERT_FALSE(r.has_value()) << c.words << " gave " << *r;
    EXPECT_EQ(r.error().doubt, c.doubt) << c.words;
    EXPECT_EQ(r.error().candidates, c.candidates) << c.words;
  }
}

}  // namespace
}  // namespace spdxkit::precise
