// SPDX-License-Identifier: Apache-2.0
// Satisfies and Violations walk the tree once, bottom up: OR is "either
// side", AND is "both sides". Choices expands the tree into its minimal terms.
#include "policy/policy.h"

#include <algorithm>
#include <iterator>

#include "engine/expand.h"
#include "expression/parser.h"
#include "expression/small_stack.h"
#include "terms/formula.h"

namespace spdxkit::policy {
namespace {

// Builds license sets from lists of entries and answers three questions about an expression:
// whether a set allows it, which choices it offers, and which denied items it cannot avoid.
// buildSet parses each entry and keeps trees, renderings and items together in one Data, because
// the items view into the other two. satisfies evaluates the tree directly, whereas choices and
// violations first flatten it into a formula over numbered items. A tree with an empty branch
// gives all three the same error.
bool isBranch(const Expression& node) noexcept {
  return node.GetKind() == Expression::Kind::And || node.GetKind() == Expression::Kind::Or;
}

// Whether some choice uses only covered leaves, bottom up without recursion.
// None for a tree with an empty branch.
template <class Covered>
std::optional<bool> anyChoiceCovered(const Expression& tree, const Covered& covered) {
  struct Visit {
    const Expression* node;
    // False on the first visit, when the operands are still to be scheduled; true on the second,
    // when their values lie on the value stack.
    bool expanded;
  };
  expression::SmallStack<Visit, 32> todo;
  expression::SmallStack<char, 32> values;  // not bool: vector<bool> has no references
  todo.push(Visit{&tree, false});
  while (!todo.empty()) {
    const Visit visit = todo.pop();
    const Expression& node = *visit.node;
    const AndExpression* both = node.As<AndExpression>();
    const OrExpression* either = node.As<OrExpression>();
    if (!both && !either) {
      // The kind says And or Or, yet neither cast gave a node, so there are no operands to visit.
      if (isBranch(node)) return std::nullopt;
      values.push(covered(node));
    } else if (!visit.expanded) {
      // The branch goes below its operands, so it comes up again only after both are evaluated.
      // Left is pushed last and therefore evaluated first.
      todo.push(Visit{visit.node, true});
      todo.push(Visit{both ? &both->Right : &either->Right, false});
      todo.push(Visit{both ? &both->Left : &either->Left, false});
    } else {
      // Values come off in reverse, right before left. For A AND (B OR C) with only B uncovered,
      // the stack holds 1, 0, 1; OR makes it 1, 1 and AND leaves 1. Both sides are always
      // evaluated, so an empty branch is found wherever it stands.
      const bool right = values.pop() != 0;
      const bool left = values.pop() != 0;
      values.push(both ? left && right : left || right);
    }
  }
  return values.pop() != 0;
}

Error emptyBranch() { return Error::Bare(ErrEmptyExpression); }

// The first entry that fails to parse, or that is an AND or OR, ends the build with an error, so
// no partial set is returned.
template <class Text>
tl::expected<std::shared_ptr<const LicenseSet::Data>, Error> build(std::span<const Text> entries,
                                                                   PolicyOptions options) {
  auto data = std::make_shared<LicenseSet::Data>();
  data->options = options;
  data->trees.reserve(entries.size());
  for (const Text& entry : entries) {
    auto tree = expression::parseStrict(entry);
    if (!tree) return tl::unexpected(std::move(tree.error()));
    if (isBranch(*tree)) {
      return tl::unexpected(Error::Wrapped(ErrUnexpectedToken, "not a single license: " + std::string(entry)));
    }
    // Rendered before the tree is moved away on the next line.
    data->entries.push_back(tree->String());
    data->trees.push_back(std::move(*tree));
  }
  // Items view into the trees and renderings, which no longer move.
  data->scratch.resize(data->trees.size());
  data->items.resize(data->trees.size());
  // The scratch strings have their final places by now, which matters because a short string may
  // keep its bytes inside the object itself. Passing true fills in each entry's family, which
  // allows and deniedBy compare for or-later items.
  for (std::size_t i = 0; i < data->trees.size(); ++i)
    itemOf(data->trees[i], data->scratch[i], data->items[i], true);
  return data;
}

}  // namespace

tl::expected<std::shared_ptr<const LicenseSet::Data>, Error> buildSet(std::span<const std::string_view> entries,
                                                                      PolicyOptions options) {
  return build(entries, options);
}

tl::expected<std::shared_ptr<const LicenseSet::Data>, Error> buildSet(std::span<const std::string> entries,
                                                                      PolicyOptions options) {
  return build(entries, options);
}

Result<bool> satisfies(const Expression& expression, const LicenseSet::Data& data) {
  std::string scratch;
  // One scratch string serves all leaves, since each item is used up before the next leaf is
  // rendered.
  const auto covered = [&](const Expression& leaf) {
    Item item;
    itemOf(leaf, scratch, item);
    return std::any_of(data.items.begin(), data.items.end(),
                       [&](const Item& entry) { return allows(entry, item, data.options.IgnoreExceptions); });
  };
  const auto result = anyChoiceCovered(expression, covered);
  if (!result) return tl::unexpected(emptyBranch());
  return *result;
}

Result<std::vector<Choice>> choices(const Expression& expression) {
  terms::ItemTable items;
  const auto formula = terms::flatten(expression, items);
  if (!formula) return tl::unexpected(emptyBranch());
  const auto minimal = terms::minimalTerms(*formula, engine::kExpansionLimit);
  if (!minimal) return tl::unexpected(terms::tooLargeError());
  std::vector<Choice> choices;
  choices.reserve(minimal->size());
  for (const terms::Term& term : *minimal) {
    Choice& choice = choices.emplace_back();
    choice.reserve(term.size());
    for (const std::uint32_t id : term) choice.push_back(items.text(id));
  }
  return choices;
}

Result<DeniedUse> violations(const Expression& expression, const LicenseSet::Data& data) {
  terms::ItemTable items;
  const auto formula = terms::flatten(expression, items);
  if (!formula) return tl::unexpected(emptyBranch());
  std::vector<bool> isDenied(items.size());
  std::string scratch;
  for (std::uint32_t id = 0; id < items.size(); ++id) {
    Item item;
    itemOf(items.leaf(id), scratch, item);
    // Each id is judged once, before the steps run, so the walk below only looks up the answer.
    isDenied[id] = deniedBy(data.items, item, data.options.IgnoreExceptions);
  }
  // Each operand: whether it can do without denied items, and the denied
  // items it cannot do without, ids ascending (so by first occurrence).
  struct Need {
    bool avoidable;
    // Empty whenever avoidable is true, but it can be empty otherwise too: in A OR B with both
    // denied, a denied item is certain, yet neither one is required.
    std::vector<std::uint32_t> required;
  };
  std::vector<Need> operands;
  for (const terms::Formula::Step step : formula->steps) {
    if (step.op == terms::Formula::Op::Item) {
      operands.push_back(isDenied[step.value] ? Need{false, {step.value}} : Need{true, {}});
      continue;
    }
    // Steps come in postfix order: a joining step replaces the last step.value operands with one
    // result, folded into the first of them.
    const std::size_t first = operands.size() - step.value;
    Need joined = std::move(operands[first]);
    if (step.op == terms::Formula::Op::And) {
      for (std::size_t i = first + 1; i < operands.size(); ++i) {
        joined.avoidable = joined.avoidable && operands[i].avoidable;
        joined.required.insert(joined.required.end(), operands[i].required.begin(), operands[i].required.end());
      }
      // AND needs what either side needs. Sorting and dropping duplicates restores the ascending
      // order that set_intersection relies on in an enclosing OR.
      std::sort(joined.required.begin(), joined.required.end());
      joined.required.erase(std::unique(joined.required.begin(), joined.required.end()), joined.required.end());
    } else {
      for (std::size_t i = first + 1; i < operands.size(); ++i) {
        joined.avoidable = joined.avoidable || operands[i].avoidable;
        std::vector<std::uint32_t> common;
        // OR requires only what every alternative requires. With all items denied, (A AND B) OR (A
        // AND C) meets {0, 1} with {0, 2} and keeps {0}, which is A. The result needs its own
        // vector, as the output may not overlap the inputs.
        std::set_intersection(joined.required.begin(), joined.required.end(), operands[i].required.begin(),
                              operands[i].required.end(), std::back_inserter(common));
        joined.required = std::move(common);
      }
    }
    operands.resize(first);
    operands.push_back(std::move(joined));
  }
  DeniedUse use;
  // After the last step, the remaining operand stands for the whole expression.
  use.Unavoidable = !operands.back().avoidable;
  if (use.Unavoidable) {
    for (const std::uint32_t id : operands.back().required) use.Required.push_back(items.text(id));
  }
  return use;
}

}  // namespace spdxkit::policy
