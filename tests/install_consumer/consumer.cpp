// SPDX-License-Identifier: Apache-2.0
// Calls every public operation through the installed headers and library, so
// that a symbol a shared build fails to export breaks the link.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <spdxkit/metadata.h>
#include <spdxkit/policy.h>
#include <spdxkit/simplify.h>
#include <spdxkit/spdxkit.h>

namespace {

// Makes one straight run of calls in main and hands each outcome to expect, which counts failures
// instead of stopping, so a single run can report several broken operations. Results made early,
// such as the strict tree, the precise options and the license set, serve as arguments further
// down, so their order matters. The counter decides the exit status.
int failures = 0;

void expect(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "consumer: %s failed\n", what);
    ++failures;
  }
}

}  // namespace

int main() {
  using Strings = std::vector<std::string>;
  const auto strict = spdxkit::ParseStrict("mit OR apache-2.0");
  // The && tests the result before it is dereferenced, so a failed parse is reported by name
  // instead of being read.
  expect(strict && strict->String() == "MIT OR Apache-2.0", "ParseStrict");
  // Licenses come in the order of the text, MIT first; ExtractLicenses below gives the same two
  // names sorted, Apache-2.0 first.
  expect(strict && strict->Licenses() == Strings{"MIT", "Apache-2.0"}, "Licenses");
  expect(strict && strict->As<spdxkit::OrExpression>() != nullptr, "As");

  const auto lax = spdxkit::Parse("Apache 2 AND GPL v2+");
  expect(lax && lax->String() == "Apache-2.0 AND GPL-2.0-or-later", "Parse");
  expect(spdxkit::ParseLax("MIT License").has_value(), "ParseLax");
  const auto copy = *lax;
  // Covers both answers of ==: equal to its source, and different from a tree of other licenses.
  expect(copy == *lax && !(copy == *strict), "copy and ==");

  const auto id = spdxkit::Normalize("GNU Lesser General Public License v2.1");
  expect(id && *id == "LGPL-2.1-only", "Normalize");
  const auto text = spdxkit::NormalizeExpression("mit or apache 2");
  expect(text && *text == "MIT OR Apache-2.0", "NormalizeExpression");
  // Valid holds to strict identifiers: "MIT License", which ParseLax accepts above, is refused
  // here.
  expect(spdxkit::Valid("MIT") && !spdxkit::Valid("MIT License"), "Valid");

  // Holds one unknown name, so that ValidateLicenses is seen to refuse as well as accept across
  // its three argument forms.
  const Strings owned{"MIT", "FAKEYLICENSE"};
  const std::vector<std::string_view> views{"MIT", "Apache-2.0"};
  expect(!spdxkit::ValidateLicenses(owned).Valid, "ValidateLicenses(strings)");
  expect(spdxkit::ValidateLicenses(views).Valid, "ValidateLicenses(views)");
  expect(spdxkit::ValidateLicenses({"MIT"}).Valid, "ValidateLicenses(list)");
  const auto extracted = spdxkit::ExtractLicenses("MIT OR Apache-2.0");
  expect(extracted && *extracted == Strings{"Apache-2.0", "MIT"}, "ExtractLicenses");

  const auto error = spdxkit::ParseStrict("MIT AND");
  expect(!error && !error.error().Message().empty(), "Error");
  expect(spdxkit::kLicenseListVersion == SPDXKIT_LICENSE_LIST_VERSION && !spdxkit::kVersion.empty(), "version");

  expect(spdxkit::LicenseListVersion() == spdxkit::kLicenseListVersion, "LicenseListVersion");
  // The plus belongs to the identifier looked up: this is a deprecated entry of its own, which
  // names its replacement.
  const auto* gpl = spdxkit::FindLicense("gpl-2.0+");
  expect(gpl && gpl->Deprecated() && gpl->Replacement == "GPL-2.0-or-later", "FindLicense");
  const auto* classpath = spdxkit::FindException("classpath-exception-2.0");
  expect(classpath && classpath->ID == "Classpath-exception-2.0", "FindException");
  expect(!spdxkit::AllLicenses().empty() && !spdxkit::AllExceptions().empty(), "All*");
  const auto upgraded = spdxkit::UpgradeDeprecated("GPL-2.0+");
  expect(upgraded && upgraded->String() == "GPL-2.0-or-later", "UpgradeDeprecated(text)");
  // Without the plus the upgrade gives "-only", where "GPL-2.0+" above became "-or-later".
  const auto upgradedTree = spdxkit::UpgradeDeprecated(*spdxkit::ParseStrict("GPL-2.0"));
  expect(upgradedTree && upgradedTree->String() == "GPL-2.0-only", "UpgradeDeprecated(tree)");

  const spdxkit::Options precise{spdxkit::Mode::Precise};
  const auto preciseId = spdxkit::NormalizeWith("GPL-2+", precise);
  expect(preciseId && *preciseId == "GPL-2.0-or-later", "NormalizeWith");
  const auto preciseTree = spdxkit::ParseWith("Expat or GPL-2+", precise);
  expect(preciseTree && preciseTree->String() == "MIT OR GPL-2.0-or-later", "ParseWith");
  const auto preciseText = spdxkit::NormalizeExpressionWith("Expat", precise);
  expect(preciseText && *preciseText == "MIT", "NormalizeExpressionWith");
  // A bare "GPL" states no version, which is an error in this mode. The size is checked before the
  // first refusal is read.
  const auto refused = spdxkit::NormalizeWith("GPL", precise);
  expect(!refused && refused.error().Refusals().size() == 1 && !refused.error().Refusals()[0].Message().empty(),
         "Refusal");
  const auto account = spdxkit::Explain("Apache 2");
  expect(account && account->License == "Apache-2.0" && !spdxkit::RuleName(account->How).empty(),
         "Explain, RuleName");
  const auto explanation = spdxkit::ExplainExpression("MIT OR Expat", precise);
  // Expat stands for MIT, yet both operands keep their own entry: two, not one.
  expect(explanation && explanation->Licenses.size() == 2, "ExplainExpression");

  const auto allowed = spdxkit::LicenseSet::Of({"MIT", "Apache-2.0"});
  const Strings entries{"MIT"};
  const std::vector<std::string_view> entryViews{"MIT"};
  expect(allowed && allowed->Entries().size() == 2 && !allowed->Options().IgnoreExceptions, "LicenseSet");
  expect(spdxkit::LicenseSet::Of(entries) && spdxkit::LicenseSet::Of(entryViews), "LicenseSet::Of");
  // One permitted side of an OR is enough: MIT is in the set, GPL-2.0-only is not.
  const auto satisfied = spdxkit::Satisfies("MIT OR GPL-2.0-only", *allowed);
  expect(satisfied && *satisfied, "Satisfies(text)");
  const auto notSatisfied = spdxkit::Satisfies(*spdxkit::ParseStrict("GPL-2.0-only"), *allowed);
  // Two layers: the result tells whether the question could be answered, the value inside is the
  // answer, here no.
  expect(notSatisfied && !*notSatisfied, "Satisfies(tree)");
  const auto choices = spdxkit::Choices("MIT OR Apache-2.0");
  expect(choices && choices->size() == 2, "Choices(text)");
  expect(spdxkit::Choices(*strict).has_value(), "Choices(tree)");
  const auto denied = spdxkit::Violations("MIT AND Apache-2.0", *allowed);
  // Here the set acts as a list of denied licenses. Both operands are in it and AND offers no way
  // round them, so the violation is unavoidable.
  expect(denied && denied->Unavoidable, "Violations(text)");
  expect(spdxkit::Violations(*strict, *allowed).has_value(), "Violations(tree)");
  const auto simple = spdxkit::Simplify("MIT AND MIT");
  expect(simple && simple->String() == "MIT", "Simplify(text)");
  expect(spdxkit::Simplify(*strict).has_value(), "Simplify(tree)");
  const auto same = spdxkit::Equivalent("MIT OR Apache-2.0", "Apache-2.0 OR MIT");
  expect(same && *same, "Equivalent(text)");
  const auto sameTree = spdxkit::Equivalent(*strict, *strict);
  expect(sameTree && *sameTree, "Equivalent(tree)");
  // The count itself is not returned, since many systems keep just the low eight bits of an exit
  // status and 256 failures would read as success.
  return failures == 0 ? 0 : 1;
}
