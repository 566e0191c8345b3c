// SPDX-License-Identifier: Apache-2.0
// An expression as a formula over its distinct license items, and the
// formula's minimal terms: the smallest sets of items that satisfy it. The
// policy checks and the simplification read trees through these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <tl/expected.hpp>

#include "spdxkit/error.h"
#include "spdxkit/expression.h"

namespace spdxkit::terms {

// Distinct leaves (licenses, references, special values), told apart by their
// canonical rendering and numbered in order of first occurrence.
class ItemTable {
 public:
  std::uint32_t add(const Expression& leaf);
  std::size_t size() const noexcept { return texts_.size(); }
  const std::string& text(std::uint32_t id) const noexcept { return texts_[id]; }
  const Expression& leaf(std::uint32_t id) const noexcept { return leaves_[id]; }

 private:
  std::unordered_map<std::string, std::uint32_t> ids_;
  std::vector<std::string> texts_;
  std::vector<Expression> leaves_;
};

// Postfix steps; an operator combines the `count` operands before it, and no
// operand of an AND is an AND (nor of an OR an OR): chains are flattened.
struct Formula {
  enum class Op : std::uint8_t { Item, And, Or };
  struct Step {
    Op op;
    std::uint32_t value;  // the item id, or the operator's operand count
  };
  std::vector<Step> steps;
};

// The tree as a formula over `items`; none when the tree holds an empty
// branch (a tree that was moved from).
std::optional<Formula> flatten(const Expression& tree, ItemTable& items);

// A set of items that hold together, ids ascending.
using Term = std::vector<std::uint32_t>;

struct TooLarge {};

// The minimal terms in the order of the expansion (OR lists the left side's
// terms first, AND every left term with every right term), each set at its
// first occurrence and none that contains another. The expansion counts
// against `limit` the way the reference engine's does; minimizing where
// operands share items counts against a budget of its own.
tl::expected<std::vector<Term>, TooLarge> minimalTerms(const Formula& formula, std::size_t limit);

// What an operation reports when minimalTerms gave up.
Error tooLargeError();

}  // namespace spdxkit::terms
