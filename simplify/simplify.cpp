// SPDX-License-Identifier: Apache-2.0
// Simplification on the flattened formula, bottom up. Every subtree becomes
// a node with a kind, interned by its operator and the set of its operands'
// kinds, so a repeat is a repeated kind and "the same alternative" is one
// comparison. The tree is rebuilt from the nodes at the end.
#include "simplify/simplify.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/expand.h"
#include "expression/small_stack.h"
#include "terms/formula.h"

namespace spdxkit::simplify {
namespace {

using terms::Formula;
using NodeId = std::uint32_t;

// Finding an alternative that holds another's licenses can take time
// quadratic in the operands of one node; past this many steps it stops, and
// the other rules still apply.
constexpr std::size_t kContainmentSteps = std::size_t{1} << 24;

struct Node {
  Formula::Op op;
  std::uint32_t item;            // for an item
  std::vector<NodeId> operands;  // for AND and OR, in order of first occurrence
  std::uint32_t kind;            // the same for nodes of one operator over the same set of kinds
};

// Nodes keep the operand order they were written with; their kinds say
// which of them are the same expression.
class Graph {
 public:
  explicit Graph(const terms::ItemTable& items) : itemNodes_(items.size(), kNone) {}

  NodeId item(std::uint32_t id) {
    if (itemNodes_[id] == kNone) {
      itemNodes_[id] = static_cast<NodeId>(nodes_.size());
      nodes_.push_back(Node{Formula::Op::Item, id, {}, kinds_++});
    }
    return itemNodes_[id];
  }

  NodeId branch(Formula::Op op, std::vector<NodeId> operands) {
    std::vector<std::uint32_t> sorted;
    sorted.reserve(operands.size());
    for (const NodeId id : operands) sorted.push_back(nodes_[id].kind);
    std::sort(sorted.begin(), sorted.end());
    std::string key(1 + sorted.size() * sizeof(std::uint32_t), '\0');
    key[0] = static_cast<char>(op);
    std::memcpy(key.data() + 1, sorted.data(), sorted.size() * sizeof(std::uint32_t));
    const auto [found, added] = kindOfSet_.try_emplace(std::move(key), kinds_);
    if (added) ++kinds_;
    nodes_.push_back(Node{op, 0, std::move(operands), found->second});
    return static_cast<NodeId>(nodes_.size() - 1);
  }

  const Node& operator[](NodeId id) const noexcept { return nodes_[id]; }
  std::uint32_t kindOf(NodeId id) const noexcept { return nodes_[id].kind; }
  std::size_t kinds() const noexcept { return kinds_; }

 private:
  static constexpr NodeId kNone = ~NodeId{0};
  std::vector<Node> nodes_;
  std::vector<NodeId> itemNodes_;
  std::unordered_map<std::string, std::uint32_t> kindOfSet_;
  std::uint32_t kinds_ = 0;
};

class Simplifier {
 public:
  explicit Simplifier(const terms::ItemTable& items) : graph_(items) {}

  NodeId run(const Formula& formula) {
    std::vector<NodeId> operands;
    for (const Formula::Step step : formula.steps) {
      if (step.op == Formula::Op::Item) {
        operands.push_back(graph_.item(step.value));
        continue;
      }
      const std::size_t first = operands.size() - step.value;
      const NodeId joined = join(step.op, {operands.begin() + static_cast<std::ptrdiff_t>(first), operands.end()});
      operands.resize(first);
      operands.push_back(joined);
    }
    return operands.back();
  }

  const Graph& graph() const noexcept { return graph_; }

 private:
  NodeId join(Formula::Op op, const std::vector<NodeId>& given) {
    // A simplified operand with this node's operator merges into it; repeats go.
    std::vector<NodeId> operands;
    if (seen_.size() < graph_.kinds()) seen_.resize(graph_.kinds(), 0);
    ++generation_;
    const auto add = [&](NodeId id) {
      std::size_t& seen = seen_[graph_.kindOf(id)];
      if (seen == generation_) return;
      seen = generation_;
      operands.push_back(id);
    };
    for (const NodeId id : given) {
      if (graph_[id].op == op) {
        for (const NodeId inner : graph_[id].operands) add(inner);
      } else {
        add(id);
      }
    }
    absorb(op, operands);
    if (operands.size() == 1) return operands[0];
    return graph_.branch(op, std::move(operands));
  }

  // Under AND an OR operand goes when it is implied by the others: one of its
  // alternatives is an operand, or an AND of operands, or another OR operand
  // holds only alternatives it has too. Under OR the same with the operators
  // swapped. `seen_` marks the operands' kinds at this generation.
  void absorb(Formula::Op op, std::vector<NodeId>& operands) {
    const Formula::Op other = op == Formula::Op::And ? Formula::Op::Or : Formula::Op::And;
    std::vector<NodeId> inner;  // the operands of the other operator
    for (const NodeId id : operands) {
      if (graph_[id].op == other) inner.push_back(id);
    }
    if (inner.empty()) return;
    const auto isOperand = [&](NodeId id) { return seen_[graph_.kindOf(id)] == generation_; };
    std::vector<NodeId> absorbed;
    for (const NodeId x : inner) {
      const bool implied = std::any_of(graph_[x].operands.begin(), graph_[x].operands.end(), [&](NodeId o) {
        if (isOperand(o)) return true;
        const Node& node = graph_[o];
        return node.op == op && std::all_of(node.operands.begin(), node.operands.end(), isOperand);
      });
      if (implied) absorbed.push_back(x);
    }
    if (inner.size() > 1) heldByAnother(inner, absorbed);
    if (absorbed.empty()) return;
    std::sort(absorbed.begin(), absorbed.end());
    std::erase_if(operands, [&](NodeId id) { return std::binary_search(absorbed.begin(), absorbed.end(), id); });
  }

  // Adds to `absorbed` each node of `inner` whose operands include all of
  // another's. The operands are of distinct kinds, so their sets differ and
  // the other's are fewer.
  void heldByAnother(const std::vector<NodeId>& inner, std::vector<NodeId>& absorbed) {
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>>
        holders;  // operand kind -> the nodes that hold it
    for (std::uint32_t i = 0; i < inner.size(); ++i) {
      for (const NodeId o : graph_[inner[i]].operands) holders[graph_.kindOf(o)].push_back(i);
    }
    std::vector<std::size_t> shared(inner.size(), 0);
    std::vector<std::uint32_t> touched;
    for (std::uint32_t x = 0; x < inner.size(); ++x) {
      bool held = false;
      for (const NodeId o : graph_[inner[x]].operands) {
        for (const std::uint32_t y : holders[graph_.kindOf(o)]) {
          if (steps_ == 0) return;
          --steps_;
          if (y == x) continue;
          if (shared[y]++ == 0) touched.push_back(y);
          if (shared[y] == graph_[inner[y]].operands.size()) held = true;
        }
        if (held) break;
      }
      for (const std::uint32_t y : touched) shared[y] = 0;
      touched.clear();
      if (held) absorbed.push_back(inner[x]);
    }
  }

  Graph graph_;
  std::vector<std::size_t> seen_;
  std::size_t generation_ = 0;
  std::size_t steps_ = kContainmentSteps;
};

// The tree of a node, built without recursion: operators as left-leaning
// chains, which render flat.
Expression rebuild(const Graph& graph, const terms::ItemTable& items, NodeId root) {
  struct Visit {
    NodeId id;
    bool expanded;
  };
  std::vector<Visit> todo{{root, false}};
  std::vector<Expression> built;
  while (!todo.empty()) {
    const Visit visit = todo.back();
    todo.pop_back();
    const Node& node = graph[visit.id];
    if (node.op == Formula::Op::Item) {
      built.push_back(items.leaf(node.item));
    } else if (!visit.expanded) {
      todo.push_back({visit.id, true});
      for (auto it = node.operands.rbegin(); it != node.operands.rend(); ++it) todo.push_back({*it, false});
    } else {
      const std::size_t first = built.size() - node.operands.size();
      Expression chain = std::move(built[first]);
      for (std::size_t i = first + 1; i < built.size(); ++i) {
        chain = node.op == Formula::Op::And ? Expression::And(std::move(chain), std::move(built[i]))
                                            : Expression::Or(std::move(chain), std::move(built[i]));
      }
      built.erase(built.begin() + static_cast<std::ptrdiff_t>(first), built.end());
      built.push_back(std::move(chain));
    }
  }
  return std::move(built.back());
}

std::vector<terms::Term> sortedTerms(std::vector<terms::Term> terms) {
  std::sort(terms.begin(), terms.end());
  return terms;
}

Error emptyBranch() { return Error::Bare(ErrEmptyExpression); }

}  // namespace

namespace {

bool sameLeaf(const Expression& a, const Expression& b) noexcept {
  if (a.GetKind() != b.GetKind()) return false;
  if (const auto* license = a.As<License>()) return *license == *b.As<License>();
  if (const auto* reference = a.As<LicenseRef>()) return *reference == *b.As<LicenseRef>();
  return *a.As<SpecialValue>() == *b.As<SpecialValue>();
}

// Every law needs a license that occurs twice: a tree of distinct leaves is
// already simplified. Everyday expressions are small, and this answers for
// them without building anything; none for a larger or repeating tree.
constexpr std::size_t kFewLeaves = 16;

bool fewDistinctLeaves(const Expression& tree) {
  const Expression* leaves[kFewLeaves];
  std::size_t count = 0;
  expression::SmallStack<const Expression*, 32> todo;
  todo.push(&tree);
  while (!todo.empty()) {
    const Expression* node = todo.pop();
    if (const auto* both = node->As<AndExpression>()) {
      todo.push(&both->Right);
      todo.push(&both->Left);
    } else if (const auto* either = node->As<OrExpression>()) {
      todo.push(&either->Right);
      todo.push(&either->Left);
    } else {
      if (node->GetKind() == Expression::Kind::And || node->GetKind() == Expression::Kind::Or) return false;
      if (count == kFewLeaves) return false;
      for (std::size_t i = 0; i < count; ++i) {
        if (sameLeaf(*leaves[i], *node)) return false;
      }
      leaves[count++] = node;
    }
  }
  return true;
}

}  // namespace

bool alreadySimple(const Expression& expression) { return fewDistinctLeaves(expression); }

Result<Expression> simplify(const Expression& expression) {
  if (fewDistinctLeaves(expression)) return expression;
  terms::ItemTable items;
  const auto formula = terms::flatten(expression, items);
  if (!formula) return tl::unexpected(emptyBranch());
  Simplifier simplifier(items);
  const NodeId root = simplifier.run(*formula);
  return rebuild(simplifier.graph(), items, root);
}

Result<bool> equivalent(const Expression& a, const Expression& b) {
  terms::ItemTable items;
  const auto first = terms::flatten(a, items);
  const auto second = terms::flatten(b, items);
  if (!first || !second) return tl::unexpected(emptyBranch());
  // The same simplified kind is the same expression; that needs no expansion.
  Simplifier simplifier(items);
  const NodeId rootOfA = simplifier.run(*first);
  const NodeId rootOfB = simplifier.run(*second);
  if (simplifier.graph().kindOf(rootOfA) == simplifier.graph().kindOf(rootOfB)) return true;
  const auto termsOfA = terms::minimalTerms(*first, engine::kExpansionLimit);
  if (!termsOfA) return tl::unexpected(terms::tooLargeError());
  const auto termsOfB = terms::minimalTerms(*second, engine::kExpansionLimit);
  if (!termsOfB) return tl::unexpected(terms::tooLargeError());
  return sortedTerms(*termsOfA) == sortedTerms(*termsOfB);
}

}  // namespace spdxkit::simplify
