// SPDX-License-Identifier: Apache-2.0
// The policy checks behind <spdxkit/policy.h>: allowed and denied lists as
// compared items, and the walks over a tree.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "policy/matching.h"
#include "spdxkit/policy.h"

namespace spdxkit {

struct LicenseSet::Data {
  std::vector<Expression> trees;
  std::vector<std::string> entries;
  std::vector<std::string> scratch;  // the references' renderings the items view
  std::vector<policy::Item> items;
  PolicyOptions options;
};

namespace policy {

tl::expected<std::shared_ptr<const LicenseSet::Data>, Error> buildSet(std::span<const std::string_view> entries,
                                                                      PolicyOptions options);
tl::expected<std::shared_ptr<const LicenseSet::Data>, Error> buildSet(std::span<const std::string> entries,
                                                                      PolicyOptions options);

Result<bool> satisfies(const Expression& expression, const LicenseSet::Data& allowed);
Result<std::vector<Choice>> choices(const Expression& expression);
Result<DeniedUse> violations(const Expression& expression, const LicenseSet::Data& denied);

}  // namespace policy
}  // namespace spdxkit
