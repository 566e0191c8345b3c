// SPDX-License-Identifier: Apache-2.0
#include "terms/formula.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace spdxkit::terms {
namespace {

// Turns a license tree into postfix steps over numbered items and expands those into the minimal
// sets of items that satisfy it. flatten walks the tree without recursion and numbers its leaves
// through an ItemTable. minimalTerms first has expansionFits do the arithmetic on counts alone,
// then replays the steps on a stack of families, joining the operands of each operator. A joined
// family is minimized only where its operands share an item, and all those passes draw on one
// budget. Counts stick at the largest size_t instead of wrapping, so an enormous expansion still
// compares as over the limit.
constexpr std::size_t kSaturated = std::numeric_limits<std::size_t>::max();

std::size_t saturatingMultiply(std::size_t a, std::size_t b) noexcept {
  // Dividing tests for overflow without causing one; the check for zero comes first because it
  // guards the division.
  if (a != 0 && b > kSaturated / a) return kSaturated;
  return a * b;
}

std::size_t saturatingAdd(std::size_t a, std::size_t b) noexcept { return b > kSaturated - a ? kSaturated : a + b; }

// Checking whether one term contains another is the one cost that the
// expansion's size does not bound; it gets a budget of its own (a few tenths
// of a second of work).
constexpr std::size_t kContainmentChecks = std::size_t{1} << 26;

// The expansion's arithmetic on counts alone: whether the items of all
// operands held at once stay within the limit.
bool expansionFits(const Formula& formula, std::size_t limit) {
  // terms is the number of sets an operand expands to, items the sum of their sizes.
  struct Count {
    std::size_t terms;
    std::size_t items;
  };
  std::vector<Count> operands;
  std::size_t live = 0;
  for (const Formula::Step step : formula.steps) {
    if (step.op == Formula::Op::Item) {
      operands.push_back(Count{1, 1});
      live = saturatingAdd(live, 1);
      continue;
    }
    // The operator's operands are the last step.value entries, so a formula must have pushed at
    // least that many before it.
    const std::size_t first = operands.size() - step.value;
    Count joined = operands[first];
    for (std::size_t i = first + 1; i < operands.size(); ++i) {
      const Count next = operands[i];
      if (step.op == Formula::Op::Or) {
        joined = Count{saturatingAdd(joined.terms, next.terms), saturatingAdd(joined.items, next.items)};
        continue;
      }
      // Each left term is copied once per right term and the reverse. For (A OR B) AND (C OR D)
      // both sides count 2 terms and 2 items, which gives 4 terms and 2*2 + 2*2 = 8 items.
      const Count product{saturatingMultiply(joined.terms, next.terms),
                          saturatingAdd(saturatingMultiply(next.terms, joined.items),
                                        saturatingMultiply(joined.terms, next.items))};
      // The product replaces its two factors in the running total; in the example live goes from 4
      // to 4 - 4 + 8 = 8. The min keeps the unsigned subtraction from wrapping once counts have
      // saturated. An OR only moves items together, so it leaves live alone.
      live = saturatingAdd(live - std::min(live, saturatingAdd(joined.items, next.items)), product.items);
      if (live > limit) return false;
      joined = product;
    }
    operands.resize(first);
    operands.push_back(joined);
  }
  return live <= limit;
}

using Family = std::vector<Term>;

// Ids 64 apart share a bit, so a mask can prove that a set is not contained in another but never
// that it is.
std::uint64_t maskOf(const Term& term) noexcept {
  std::uint64_t mask = 0;
  for (const std::uint32_t id : term) mask |= std::uint64_t{1} << (id % 64);
  return mask;
}

// Drops repeated sets (keeping the first) and sets that contain another.
bool minimize(Family& family, std::size_t& budget) {
  // Sorting indices rather than the family keeps the original order for the result. Smaller sets
  // come first, so whatever a set could contain is already decided, and equal sets are neighbours
  // with the earliest in front.
  std::vector<std::size_t> order(family.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (family[a].size() != family[b].size()) return family[a].size() < family[b].size();
    if (family[a] != family[b]) return family[a] < family[b];
    return a < b;
  });
  std::vector<bool> keep(family.size(), false);
  std::vector<std::size_t> kept;  // in order of size
  std::vector<std::uint64_t> masks;
  for (std::size_t n = 0; n < order.size(); ++n) {
    const std::size_t i = order[n];
    if (n > 0 && family[order[n - 1]] == family[i]) continue;
    const std::uint64_t mask = maskOf(family[i]);
    bool contains = false;
    // Comparing with kept sets is enough: a dropped set contains a kept one, and so does anything
    // that contains the dropped set.
    for (std::size_t k = 0; k < kept.size() && !contains; ++k) {
      // Giving up here leaves the family as it was, since nothing is moved before the loop ends.
      if (budget == 0) return false;
      --budget;
      const Term& smaller = family[kept[k]];
      // The cheap tests run first; std::includes settles the rest and relies on both terms being
      // in ascending order.
      contains = (masks[k] & ~mask) == 0 && smaller.size() < family[i].size() &&
                 std::includes(family[i].begin(), family[i].end(), smaller.begin(), smaller.end());
    }
    if (contains) continue;
    keep[i] = true;
    kept.push_back(i);
    masks.push_back(mask);
  }
  std::size_t out = 0;
  for (std::size_t i = 0; i < family.size(); ++i) {
    if (!keep[i]) continue;
    if (out != i) family[out] = std::move(family[i]);
    ++out;
  }
  family.resize(out);
  return true;
}

// Whether two of the operands mention the same item. When none do, joining
// antichains gives an antichain without repeats, and nothing needs minimizing.
class SharedItems {
 public:
  // Ids passed to any() index these vectors directly and must be below items.
  explicit SharedItems(std::size_t items) : owner_(items), seen_(items, 0) {}

  bool any(const Family* operands, std::size_t count) {
    ++generation_;
    for (std::size_t c = 0; c < count; ++c) {
      for (const Term& term : operands[c]) {
        for (const std::uint32_t id : term) {
          // An item repeated within one operand does not count; only a different operand having it
          // does.
          if (seen_[id] == generation_ && owner_[id] != c) return true;
          seen_[id] = generation_;
          owner_[id] = c;
        }
      }
    }
    return false;
  }

 private:
  std::vector<std::size_t> owner_;
  // The generation in which each id was last seen. Raising generation_ at the start of any() makes
  // older entries stale without clearing the vector, and the initial 0 never matches.
  std::vector<std::size_t> seen_;
  std::size_t generation_ = 0;
};

// Moves the terms out of the operands, left to right, so the caller must discard them afterwards.
Family joinOr(Family* operands, std::size_t count) {
  Family joined = std::move(operands[0]);
  for (std::size_t c = 1; c < count; ++c) {
    std::move(operands[c].begin(), operands[c].end(), std::back_inserter(joined));
  }
  return joined;
}

// Operands of one term join into a common base first; the others multiply
// it, left term before right, as the expansion orders them.
Family joinAnd(Family* operands, std::size_t count) {
  Term base;
  for (std::size_t c = 0; c < count; ++c) {
    if (operands[c].size() == 1) base.insert(base.end(), operands[c][0].begin(), operands[c][0].end());
  }
  std::sort(base.begin(), base.end());
  base.erase(std::unique(base.begin(), base.end()), base.end());
  // Starts with exactly one term. If no operand had a single term it is the empty set, which
  // leaves the first union unchanged. With ids 0 to 3 for A to D, A AND (B OR C) AND D starts from
  // {0,3} and gives {0,1,3}, {0,2,3}.
  Family joined{std::move(base)};
  for (std::size_t c = 0; c < count; ++c) {
    if (operands[c].size() == 1) continue;
    Family next;
    next.reserve(joined.size() * operands[c].size());
    for (const Term& left : joined) {
      for (const Term& right : operands[c]) {
        Term& term = next.emplace_back();
        term.reserve(left.size() + right.size());
        std::set_union(left.begin(), left.end(), right.begin(), right.end(), std::back_inserter(term));
      }
    }
    joined = std::move(next);
  }
  return joined;
}

}  // namespace

std::uint32_t ItemTable::add(const Expression& leaf) {
  std::string text = leaf.String();
  // The next free id is the current size, so ids index texts_ and leaves_ directly. MIT, ISC, MIT
  // gives 0, 1, 0.
  const auto [found, added] = ids_.try_emplace(text, static_cast<std::uint32_t>(texts_.size()));
  if (added) {
    texts_.push_back(std::move(text));
    leaves_.push_back(leaf);
  }
  return found->second;
}

std::optional<Formula> flatten(const Expression& tree, ItemTable& items) {
  Formula formula;
  struct Visit {
    const Expression* node;
    bool expanded;
  };
  // An explicit stack keeps deep trees off the call stack. A branch is visited twice, the second
  // time after both its sides have left their steps.
  std::vector<Visit> todo{{&tree, false}};
  std::vector<std::size_t> operandRoots;  // the step that ends each operand
  std::vector<bool> merged;               // steps folded into a later one of the same operator
  while (!todo.empty()) {
    const Visit visit = todo.back();
    todo.pop_back();
    const Expression& node = *visit.node;
    const auto* both = node.As<AndExpression>();
    const auto* either = node.As<OrExpression>();
    if (both || either) {
      if (!visit.expanded) {
        todo.push_back({visit.node, true});
        // Right is pushed before left so that left is popped first, which fixes both the numbering
        // of items and the order of the steps.
        todo.push_back({both ? &both->Right : &either->Right, false});
        todo.push_back({both ? &both->Left : &either->Left, false});
        continue;
      }
      const Formula::Op op = both ? Formula::Op::And : Formula::Op::Or;
      std::uint32_t count = 0;
      // A side that ends in the same operator hands over its operand count and its own step is
      // marked for removal. For (A AND B) AND C the count is 2 + 1, and the steps become A, B, C,
      // And 3.
      for (std::size_t side = operandRoots.size() - 2; side < operandRoots.size(); ++side) {
        const std::size_t root = operandRoots[side];
        if (formula.steps[root].op == op) {
          count += formula.steps[root].value;
          merged[root] = true;
        } else {
          ++count;
        }
      }
      operandRoots.resize(operandRoots.size() - 2);
      operandRoots.push_back(formula.steps.size());
      formula.steps.push_back({op, count});
      merged.push_back(false);
      continue;
    }
    if (node.GetKind() == Expression::Kind::And || node.GetKind() == Expression::Kind::Or) return std::nullopt;
    operandRoots.push_back(formula.steps.size());
    formula.steps.push_back({Formula::Op::Item, items.add(node)});
    merged.push_back(false);
  }
  std::size_t out = 0;
  for (std::size_t i = 0; i < formula.steps.size(); ++i) {
    // Dropping a merged step leaves its operands on the evaluation stack, where the later
    // operator's larger count takes them in.
    if (!merged[i]) formula.steps[out++] = formula.steps[i];
  }
  formula.steps.resize(out);
  return formula;
}

tl::expected<std::vector<Term>, TooLarge> minimalTerms(const Formula& formula, std::size_t limit) {
  // Has to come before any joining: it bounds the memory the joins below can take.
  if (!expansionFits(formula, limit)) return tl::unexpected(TooLarge{});
  std::uint32_t items = 0;
  for (const Formula::Step step : formula.steps) {
    if (step.op == Formula::Op::Item) items = std::max(items, step.value + 1);
  }
  SharedItems shared(items);
  std::size_t budget = kContainmentChecks;
  std::vector<Family> operands;
  for (const Formula::Step step : formula.steps) {
    if (step.op == Formula::Op::Item) {
      operands.push_back(Family{Term{step.value}});
      continue;
    }
    Family* first = operands.data() + (operands.size() - step.value);
    // Must run before the join, which moves terms out of the operands.
    const bool overlapping = shared.any(first, step.value);
    Family joined = step.op == Formula::Op::Or ? joinOr(first, step.value) : joinAnd(first, step.value);
    // A AND (A OR B) joins to {A}, {A,B}; the shared A triggers minimizing, which leaves {A}.
    if (overlapping && !minimize(joined, budget)) return tl::unexpected(TooLarge{});
    operands.resize(operands.size() - step.value);
    operands.push_back(std::move(joined));
  }
  // The last operator leaves one family on the stack; a formula without steps would have none, so
  // callers must pass at least one.
  return std::move(operands.back());
}

Error tooLargeError() { return Error::Wrapped(ErrResourceExhausted, "the expression expands to too many terms"); }

}  // namespace spdxkit::terms
