// SPDX-License-Identifier: Apache-2.0
// ExtractLicenses: identifiers resolved on the engine's terms, expansion into
// disjunctive normal form, the two sorts and the final de-duplication.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <spdxkit/spdxkit.h>

namespace spdxkit {
namespace {

struct Case {
  std::string_view input;
  std::vector<std::string> licenses;
};

void expectExtracts(std::span<const Case> cases) {
  for (const Case& c : cases) {
    const auto licenses = ExtractLicenses(c.input);
    ASSERT_TRUE(licenses) << c.input << ": " << licenses.error().Message();
    EXPECT_EQ(*licenses, c.licenses) << c.input;
    EXPECT_TRUE(ValidateLicenses({c.input}).Valid) << c.input;
  }
}

TEST(ExtractLicenses, ResolvesIdentifiersInOrderOfTheRules) {
  const Case cases[] = {
      {"MIT", {"MIT"}},
      {"gpl-2.0-ONLY", {"GPL-2.0-only"}},   // current, any case
      {"Apache-2.0-only", {"Apache-2.0"}},  // a current id and "-only"
      {"apache-2.0-only", {"Apache-2.0"}},
      {"GPL-2.0+", {"GPL-2.0-or-later"}},  // "-or-later" listed: takes the "+"
      {"lgpl-2.1+ AND MIT", {"LGPL-2.1-or-later", "MIT"}},
      {"Apache-2.0+", {"Apache-2.0+"}},          // current: the "+" stays a mark
      {"Apache-2.0-or-later", {"Apache-2.0+"}},  // stands for the id with "+"
      {"Apache-2.0-OR-LATER", {"Apache-2.0+"}},
      {"Apache-2.0-or-later+", {"Apache-2.0+"}},    // the text after the word is read on
      {"GPL-3.0-or-later+", {"GPL-3.0-or-later"}},  // no "+" after "-or-later"
      {"GPL-2.0", {"GPL-2.0"}},                     // deprecated, last
      {"wxwindows", {"wxWindows"}},
      {"GPL-2.0-with-GCC-exception", {"GPL-2.0-with-GCC-exception"}},
      {"MIT+ WITH llvm-exception", {"MIT+ WITH LLVM-exception"}},
      {"GPL-2.0+ WITH Classpath-exception-2.0", {"GPL-2.0-or-later WITH Classpath-exception-2.0"}},
      {"LicenseRef-MIT-style.1", {"LicenseRef-MIT-style.1"}},
      {"DocumentRef-spdx-tool-1.2:LicenseRef-x", {"DocumentRef-spdx-tool-1.2:LicenseRef-x"}},
  };
  expectExtracts(cases);
}

TEST(ExtractLicenses, ExpandsSortsAndDeduplicates) {
  const Case cases[] = {
      {"MIT OR Apache-2.0 AND GPL-2.0-only", {"Apache-2.0", "GPL-2.0-only", "MIT"}},
      {"GPL-2.0-only WITH Classpath-exception-2.0", {"GPL-2.0-only WITH Classpath-exception-2.0"}},
      {"GPL-2.0-only WITH Classpath-exception-2.0 OR GPL-2.0-only",
       {"GPL-2.0-only", "GPL-2.0-only WITH Classpath-exception-2.0"}},
      {"MIT OR MIT AND mit", {"MIT"}},
      // Terms are ordered, not the whole list: [Apache-2.0 Zlib] < [BSD-3-Clause].
      {"Zlib AND Apache-2.0 OR BSD-3-Clause", {"Apache-2.0", "Zlib", "BSD-3-Clause"}},
      // Byte order: upper case before lower case.
      {"bzip2-1.0.6 AND MIT", {"MIT", "bzip2-1.0.6"}},
      // An AND inside an OR contributes every combination.
      {"(MIT AND (ISC OR Zlib)) OR Apache-2.0", {"Apache-2.0", "ISC", "MIT", "Zlib"}},
      // Terms [Apache ISC] [Apache Zlib] [ISC MIT] [MIT Zlib] list Zlib before MIT.
      {"(Zlib OR ISC) AND (MIT OR Apache-2.0)", {"Apache-2.0", "ISC", "Zlib", "MIT"}},
      // A term keeps an item it holds twice until the end: [Apache Apache Zlib]
      // sorts before [Apache BSD], which puts Zlib before BSD-3-Clause.
      {"(Apache-2.0 AND Apache-2.0 AND Zlib) OR (Apache-2.0 AND BSD-3-Clause)",
       {"Apache-2.0", "Zlib", "BSD-3-Clause"}},
      // "+" and a "-or-later" spelling of the same license are one text.
      {"GPL-2.0+ OR GPL-2.0-or-later OR gpl-2.0-or-later", {"GPL-2.0-or-later"}},
  };
  expectExtracts(cases);
}

}  // namespace
}  // namespace spdxkit
