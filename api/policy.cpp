// SPDX-License-Identifier: Apache-2.0
// The operations of policy.h, behind the boundary that turns exhausted memory
// into an error. Texts are read with the strict parser.
#include "api/boundary.h"
#include "expression/parser.h"
#include "policy/policy.h"

namespace spdxkit {

// Builds license sets from entry texts and answers policy questions about expressions, with the
// work done by the policy functions inside api::guarded. The text overloads parse first and return
// a parse error in place of an answer, so a policy function sees only a parsed tree. policyData
// gives those functions the data behind a set by reference, so the reference must not outlive that
// data.
const LicenseSet::Data& policyData(const LicenseSet& set) noexcept { return *set.data_; }

Result<LicenseSet> LicenseSet::Of(std::span<const std::string_view> entries, PolicyOptions options) {
  return api::guarded([&]() -> Result<LicenseSet> {
    auto data = policy::buildSet(entries, options);
    // The lambda names its return type because this return and the one below have different types,
    // which deduction would reject.
    if (!data) return tl::unexpected(std::move(data.error()));
    return LicenseSet(std::move(*data));
  });
}

Result<LicenseSet> LicenseSet::Of(std::span<const std::string> entries, PolicyOptions options) {
  return api::guarded([&]() -> Result<LicenseSet> {
    auto data = policy::buildSet(entries, options);
    if (!data) return tl::unexpected(std::move(data.error()));
    return LicenseSet(std::move(*data));
  });
}

Result<LicenseSet> LicenseSet::Of(std::initializer_list<std::string_view> entries, PolicyOptions options) {
  // Naming the span type selects the string_view overload; passing the list itself would call this
  // function again without end.
  return Of(std::span<const std::string_view>(entries.begin(), entries.size()), options);
}

// The span views the set's own strings without copying them, so it must not be used after they are
// gone.
std::span<const std::string> LicenseSet::Entries() const noexcept { return data_->entries; }

PolicyOptions LicenseSet::Options() const noexcept { return data_->options; }

Result<bool> Satisfies(const Expression& expression, const LicenseSet& allowed) {
  return api::guarded([&] { return policy::satisfies(expression, policyData(allowed)); });
}

// A text that does not parse gives an error, not false, so callers must tell the two apart.
Result<bool> Satisfies(std::string_view expression, const LicenseSet& allowed) {
  return api::guarded([&]() -> Result<bool> {
    const auto tree = expression::parseStrict(expression);
    if (!tree) return tl::unexpected(tree.error());
    return policy::satisfies(*tree, policyData(allowed));
  });
}

Result<std::vector<Choice>> Choices(const Expression& expression) {
  return api::guarded([&] { return policy::choices(expression); });
}

Result<std::vector<Choice>> Choices(std::string_view expression) {
  return api::guarded([&]() -> Result<std::vector<Choice>> {
    const auto tree = expression::parseStrict(expression);
    if (!tree) return tl::unexpected(tree.error());
    return policy::choices(*tree);
  });
}

Result<DeniedUse> Violations(const Expression& expression, const LicenseSet& denied) {
  return api::guarded([&] { return policy::violations(expression, policyData(denied)); });
}

// An error here means nothing was checked; it must not be read as an expression free of denied
// licenses.
Result<DeniedUse> Violations(std::string_view expression, const LicenseSet& denied) {
  return api::guarded([&]() -> Result<DeniedUse> {
    const auto tree = expression::parseStrict(expression);
    if (!tree) return tl::unexpected(tree.error());
    return policy::violations(*tree, policyData(denied));
  });
}

}  // namespace spdxkit
