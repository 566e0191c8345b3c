// SPDX-License-Identifier: Apache-2.0
// Copying, comparing, rendering, listing and destroying trees with explicit
// stacks, so that a chain of a million operands costs heap, not call stack.
#include <cstdint>
#include <string_view>
#include <utility>
#include <variant>

#include "expression/small_stack.h"
#include "expression/tree_access.h"
#include "spdxkit/expression.h"

namespace spdxkit {

namespace {

using Access = ExpressionAccess;

// The children of a branch, or nulls for a leaf (or an emptied branch).
struct Children {
  const Expression* left = nullptr;
  const Expression* right = nullptr;
  bool isAnd = false;
  explicit operator bool() const noexcept { return left != nullptr; }
};

Children childrenOf(const Expression& e) noexcept {
  if (const auto* a = e.As<AndExpression>()) return {&a->Left, &a->Right, true};
  if (const auto* o = e.As<OrExpression>()) return {&o->Left, &o->Right, false};
  return {};
}

void appendLicenseRef(std::string& out, const LicenseRef& ref) {
  if (!ref.DocumentRef.empty()) {
    out += "DocumentRef-";
    out += ref.DocumentRef;
    out += ":LicenseRef-";
  } else {
    out += "LicenseRef-";
  }
  out += ref.LicenseRef;
}

void appendLeaf(std::string& out, const Expression& e) {
  if (const auto* l = e.As<License>()) {
    out += l->ID;
    if (l->Plus) out += '+';
    if (!l->Exception.empty()) {
      out += " WITH ";
      out += l->Exception;
    }
  } else if (const auto* r = e.As<LicenseRef>()) {
    appendLicenseRef(out, *r);
  } else if (const auto* s = e.As<SpecialValue>()) {
    out += s->Value;
  }
}

// Under AND an OR child is enclosed; under OR an AND child and a license with
// an exception are.
bool enclosedUnder(bool parentIsAnd, const Expression& child) noexcept {
  if (parentIsAnd) return child.GetKind() == Expression::Kind::Or;
  if (child.GetKind() == Expression::Kind::And) return true;
  const auto* l = child.As<License>();
  return l && !l->Exception.empty();
}

}  // namespace

Expression::Expression(AndExpression&& node) : node_(std::make_unique<AndExpression>(std::move(node))) {}
Expression::Expression(const AndExpression& node) : Expression(Expression(node.Left), Expression(node.Right), true) {}
Expression::Expression(OrExpression&& node) : node_(std::make_unique<OrExpression>(std::move(node))) {}
Expression::Expression(const OrExpression& node) : Expression(Expression(node.Left), Expression(node.Right), false) {}

namespace {

template <class Branch>
std::unique_ptr<Branch> makeBranch(Expression&& left, Expression&& right) {
  return std::unique_ptr<Branch>(new Branch{std::move(left), std::move(right)});
}

}  // namespace

Expression::Expression(Expression&& left, Expression&& right, bool isAnd)
    : node_(isAnd ? Node(makeBranch<AndExpression>(std::move(left), std::move(right)))
                  : Node(makeBranch<OrExpression>(std::move(left), std::move(right)))) {}

Expression Expression::And(Expression&& left, Expression&& right) {
  return Expression(std::move(left), std::move(right), true);
}

Expression Expression::Or(Expression&& left, Expression&& right) {
  return Expression(std::move(left), std::move(right), false);
}

void Expression::destroyBranches() noexcept {
  // Each branch is detached from its parent before the parent is freed, so
  // no destructor finds a branch below it and none recurses.
  // A detached node and its kind in one word (nodes are aligned, so the low
  // bit is free): the stack then reloads exactly what it stored.
  struct Detached {
    std::uintptr_t bits;
    static Detached of(void* node, bool isAnd) noexcept {
      return {reinterpret_cast<std::uintptr_t>(node) | static_cast<std::uintptr_t>(isAnd)};
    }
    void* node() const noexcept { return reinterpret_cast<void*>(bits & ~std::uintptr_t{1}); }
    bool isAnd() const noexcept { return (bits & 1) != 0; }
  };
  static_assert(alignof(AndExpression) > 1 && alignof(OrExpression) > 1);
  expression::SmallStack<Detached, 32> todo;
  const auto detach = [&todo](Expression& e) {
    if (auto* a = Access::branch<AndExpression>(e); a && *a) todo.push(Detached::of(a->release(), true));
    if (auto* o = Access::branch<OrExpression>(e); o && *o) todo.push(Detached::of(o->release(), false));
  };
  const auto free = [&detach](auto* node) {
    detach(node->Left);
    detach(node->Right);
    delete node;
  };
  detach(*this);
  while (!todo.empty()) {
    const Detached d = todo.pop();
    if (d.isAnd()) {
      free(static_cast<AndExpression*>(d.node()));
    } else {
      free(static_cast<OrExpression*>(d.node()));
    }
  }
}

Expression::Expression(const Expression& other) : node_(SpecialValue{}) {
  // Copies branch by branch into placeholders, parents before children.
  struct Job {
    const Expression* from;
    Expression* to;
  };
  std::vector<Job> jobs{{&other, this}};
  while (!jobs.empty()) {
    const Job job = jobs.back();
    jobs.pop_back();
    const Children children = childrenOf(*job.from);
    if (!children) {
      if (Access::isBranch(*job.from)) {  // an emptied (moved-from) branch
        job.to->node_ = std::unique_ptr<AndExpression>();
      } else {
        std::visit(
            [&](const auto& leaf) {
              using Leaf = std::decay_t<decltype(leaf)>;
              if constexpr (!std::is_same_v<Leaf, std::unique_ptr<AndExpression>> &&
                            !std::is_same_v<Leaf, std::unique_ptr<OrExpression>>) {
                job.to->node_ = leaf;
              }
            },
            job.from->node_);
      }
      continue;
    }
    auto place = [&](auto branch) {
      auto node = std::make_unique<decltype(branch)>(std::move(branch));
      jobs.push_back({children.right, &node->Right});
      jobs.push_back({children.left, &node->Left});
      job.to->node_ = std::move(node);
    };
    if (children.isAnd) {
      place(AndExpression{SpecialValue{}, SpecialValue{}});
    } else {
      place(OrExpression{SpecialValue{}, SpecialValue{}});
    }
  }
}

Expression& Expression::operator=(const Expression& other) {
  if (this != &other) *this = Expression(other);
  return *this;
}

Expression& Expression::operator=(Expression&& other) noexcept {
  if (this != &other) {
    if (holdsBranch()) destroyBranches();
    node_ = std::move(other.node_);
  }
  return *this;
}

std::string Expression::String() const {
  // Work items: an expression to render, or literal text.
  struct Item {
    const Expression* node;
    std::string_view text;
  };
  std::string out;
  std::vector<Item> todo{{this, {}}};
  while (!todo.empty()) {
    const Item item = todo.back();
    todo.pop_back();
    if (!item.node) {
      out += item.text;
      continue;
    }
    const Children children = childrenOf(*item.node);
    if (!children) {
      appendLeaf(out, *item.node);
      continue;
    }
    const bool wrapLeft = enclosedUnder(children.isAnd, *children.left);
    const bool wrapRight = enclosedUnder(children.isAnd, *children.right);
    // Pushed in reverse: the left side is rendered first.
    if (wrapRight) todo.push_back({nullptr, ")"});
    todo.push_back({children.right, {}});
    if (wrapRight) todo.push_back({nullptr, "("});
    todo.push_back({nullptr, children.isAnd ? " AND " : " OR "});
    if (wrapLeft) todo.push_back({nullptr, ")"});
    todo.push_back({children.left, {}});
    if (wrapLeft) todo.push_back({nullptr, "("});
  }
  return out;
}

std::vector<std::string> Expression::Licenses() const {
  std::vector<std::string> out;
  std::vector<const Expression*> todo{this};
  while (!todo.empty()) {
    const Expression* node = todo.back();
    todo.pop_back();
    if (const Children children = childrenOf(*node)) {
      todo.push_back(children.right);
      todo.push_back(children.left);
    } else if (const auto* l = node->As<License>()) {
      out.push_back(l->ID);
    } else if (const auto* r = node->As<LicenseRef>()) {
      std::string text;
      appendLicenseRef(text, *r);
      out.push_back(std::move(text));
    }
  }
  return out;
}

bool operator==(const Expression& a, const Expression& b) noexcept {
  std::vector<std::pair<const Expression*, const Expression*>> todo{{&a, &b}};
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    if (x->node_.index() != y->node_.index()) return false;
    const Children cx = childrenOf(*x);
    const Children cy = childrenOf(*y);
    if (cx && cy) {
      todo.emplace_back(cx.left, cy.left);
      todo.emplace_back(cx.right, cy.right);
    } else if (cx || cy) {
      return false;  // one branch is emptied
    } else if (const auto* l = x->As<License>()) {
      if (!(*l == *y->As<License>())) return false;
    } else if (const auto* r = x->As<LicenseRef>()) {
      if (!(*r == *y->As<LicenseRef>())) return false;
    } else if (const auto* s = x->As<SpecialValue>()) {
      if (!(*s == *y->As<SpecialValue>())) return false;
    }
  }
  return true;
}

}  // namespace spdxkit
