// SPDX-License-Identifier: Apache-2.0
// Satisfies, Choices and Violations agree: an expression satisfies an
// allowed list exactly when some choice has every item allowed, it cannot
// avoid a denied list exactly when every choice has a denied item, and what
// it requires is in every choice. Choices are distinct and none holds
// another. Texts that do not parse fail as ParseStrict fails.
#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include <spdxkit/policy.h>

#include "fuzz/checks.h"
#include "unicode/text.h"

namespace spdxkit::checks {
namespace {

// Entries that exercise families, versions and exceptions, whatever the input.
constexpr std::string_view kFixedEntries[] = {"GPL-3.0-only", "LGPL-2.1-only", "Apache-2.0",
                                              "GPL-2.0-only WITH Classpath-exception-2.0", "NONE"};

bool holds(const Choice& big, const Choice& small) {
  return std::all_of(small.begin(), small.end(),
                     [&](const std::string& item) { return std::find(big.begin(), big.end(), item) != big.end(); });
}

// Each item of each choice is a single-item expression of its own.
template <class Judge>
std::string judgeItems(const std::vector<Choice>& choices, std::vector<std::vector<bool>>& judged, Judge judge) {
  judged.clear();
  for (const Choice& choice : choices) {
    auto& row = judged.emplace_back();
    for (const std::string& item : choice) {
      const auto verdict = judge(item);
      if (!verdict) return "item " + quote(item) + " of a choice fails: " + verdict.error().Message();
      row.push_back(*verdict);
    }
  }
  return {};
}

}  // namespace

std::string checkPolicy(std::string_view input) {
  const auto tree = ParseStrict(input);
  const auto choices = Choices(input);
  if (!tree) {
    if (choices || choices.error().Message() != tree.error().Message()) return "Choices of an invalid text";
    return {};
  }
  if (!choices) {
    return choices.error().Is(ErrResourceExhausted) ? std::string() : "Choices fails: " + choices.error().Message();
  }
  if (choices->empty()) return "no choices";
  for (std::size_t i = 0; i < choices->size(); ++i) {
    const Choice& c = (*choices)[i];
    if (c.empty() || std::set<std::string>(c.begin(), c.end()).size() != c.size()) return "a choice with repeats";
    for (std::size_t j = 0; j < choices->size(); ++j) {
      if (i != j && holds(c, (*choices)[j])) return "a choice holds another";
    }
  }

  // Lists from the input's own items, chosen by its bytes, and their complements.
  // An item that ends in a White_Space character which separates nothing
  // (U+2028, ...) cannot be written as a text of its own, since a parse trims
  // it; the properties below compare items through their texts.
  std::vector<std::string> items;
  for (const Choice& c : *choices) items.insert(items.end(), c.begin(), c.end());
  for (const std::string& item : items) {
    if (unicode::trimSpace(item) != item) return {};
  }
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  const std::size_t seed = std::hash<std::string_view>{}(input);
  for (int round = 0; round < 2; ++round) {
    std::vector<std::string> entries(std::begin(kFixedEntries), std::end(kFixedEntries));
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (((seed >> (i % 64)) & 1) == static_cast<std::size_t>(round)) entries.push_back(items[i]);
    }
    const bool ignore = ((seed >> 7) & 1) != 0;
    const auto set = LicenseSet::Of(std::span<const std::string>(entries), {ignore});
    if (!set) return "an item as an entry fails: " + set.error().Message();

    std::vector<std::vector<bool>> allowed;
    if (auto broken = judgeItems(*choices, allowed, [&](const std::string& item) { return Satisfies(item, *set); });
        !broken.empty()) {
      return broken;
    }
    const bool someCovered = std::any_of(allowed.begin(), allowed.end(), [](const std::vector<bool>& row) {
      return std::all_of(row.begin(), row.end(), [](bool b) { return b; });
    });
    const auto satisfied = Satisfies(*tree, *set);
    if (!satisfied || *satisfied != someCovered) return "Satisfies disagrees with Choices";

    std::vector<std::vector<bool>> denied;
    if (auto broken = judgeItems(*choices, denied,
                                 [&](const std::string& item) -> Result<bool> {
                                   const auto use = Violations(item, *set);
                                   if (!use) return tl::unexpected(use.error());
                                   return use->Unavoidable;
                                 });
        !broken.empty()) {
      return broken;
    }
    const bool unavoidable = std::all_of(denied.begin(), denied.end(), [](const std::vector<bool>& row) {
      return std::any_of(row.begin(), row.end(), [](bool b) { return b; });
    });
    const auto use = Violations(*tree, *set);
    if (!use || use->Unavoidable != unavoidable) return "Violations disagrees with Choices";
    for (const std::string& required : use->Required) {
      for (const Choice& c : *choices) {
        if (std::find(c.begin(), c.end(), required) == c.end())
          return "a required item " + quote(required) + " missing from a choice";
      }
    }
  }
  return {};
}

}  // namespace spdxkit::checks
