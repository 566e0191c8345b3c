// SPDX-License-Identifier: Apache-2.0
// ValidateLicenses judges each entry on the reference engine's own terms,
// which are stricter than ParseStrict's in letter case, separators and the
// special values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <spdxkit/spdxkit.h>

namespace spdxkit {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ValidateLicenses, AllValidListIsValid) {
  const Validation result = ValidateLicenses({"MIT", "Apache-2.0", "GPL-3.0-only"});
  EXPECT_TRUE(result.Valid);
  EXPECT_THAT(result.Invalid, IsEmpty());
  EXPECT_TRUE(ValidateLicenses(std::initializer_list<std::string_view>{}).Valid);
}

TEST(ValidateLicenses, ListsFailingEntriesInOrderWithDuplicates) {
  const Validation result = ValidateLicenses({"MIT", "FAKEYLICENSE", "Apache-2.0", "", "FAKEYLICENSE", "MIT AND"});
  EXPECT_FALSE(result.Valid);
  EXPECT_THAT(result.Invalid, ElementsAre("FAKEYLICENSE", "", "FAKEYLICENSE", "MIT AND"));

  // The overload for owned strings gives the same answer.
  const std::vector<std::string> owned = {"MIT", "NONE"};
  EXPECT_THAT(ValidateLicenses(std::span<const std::string>(owned)).Invalid, ElementsAre("NONE"));
}

// Each of these is accepted by the library's strict parser, not by the engine.
TEST(ValidateLicenses, StricterThanTheLibrarysParser) {
  for (const std::string_view text :
       {"NONE", "NOASSERTION", "MIT and Apache-2.0", "MIT or ISC", "MIT with LLVM-exception", "Apache-2.0 +",
        "MIT\tOR ISC", " MIT\xC2\xA0", "licenseref-custom", "MIT OR none"}) {
    EXPECT_TRUE(Valid(text)) << text;
    EXPECT_FALSE(ValidateLicenses({text}).Valid) << text;
  }
}

TEST(ValidateLicenses, AcceptsTheEnginesSyntax) {
  for (const std::string_view text :
       {"MIT", "mit", " MIT ", "MIT  OR  ISC", "GPL-2.0+", "Apache-2.0-only", "Apache-2.0-or-later", "GPL-2.0",
        "(MIT OR ISC) AND Zlib", "((((MIT))))", "MIT+ WITH LLVM-exception", "LicenseRef-custom",
        "DocumentRef-doc-1.0:LicenseRef-x.y", "(MIT)OR(ISC)"}) {
    EXPECT_TRUE(ValidateLicenses({text}).Valid) << text;
  }
}

}  // namespace
}  // namespace spdxkit
