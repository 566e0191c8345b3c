// Copying, rendering, listing and destroying trees with explicit stacks, so
// that a chain of a million operands costs heap, not call stack.
#include <string_view>
#include <utility>
#include <variant>

#include "spdxkit/expression.h"

namespace spdxkit {

struct ExpressionBuilder {
  static Expression hollow() noexcept { return Expression(Expression::Hollow{}); }
  static std::unique_ptr<ExpressionNode>& node(Expression& e) noexcept { return e.node_; }
  static const ExpressionNode* node(const Expression& e) noexcept { return e.node_.get(); }
};

namespace {

using Builder = ExpressionBuilder;

template <class Branch>
const Branch* asBranch(const ExpressionNode* node) noexcept {
  return node ? std::get_if<Branch>(&node->value) : nullptr;
}

// Detaches the children of every branch before it dies, so no destructor
// recurses.
void destroy(std::unique_ptr<ExpressionNode> root) noexcept {
  std::vector<std::unique_ptr<ExpressionNode>> pending;
  pending.push_back(std::move(root));
  while (!pending.empty()) {
    std::unique_ptr<ExpressionNode> node = std::move(pending.back());
    pending.pop_back();
    if (!node) continue;
    auto detach = [&](auto& branch) {
      pending.push_back(std::move(Builder::node(branch.Left)));
      pending.push_back(std::move(Builder::node(branch.Right)));
    };
    if (auto* a = std::get_if<AndExpression>(&node->value)) detach(*a);
    if (auto* o = std::get_if<OrExpression>(&node->value)) detach(*o);
  }
}

bool isBranch(const ExpressionNode* node) noexcept {
  return asBranch<AndExpression>(node) || asBranch<OrExpression>(node);
}

std::unique_ptr<ExpressionNode> copyTree(const ExpressionNode* root) {
  if (!root) return nullptr;
  struct Job {
    const ExpressionNode* from;
    std::unique_ptr<ExpressionNode>* to;
  };
  std::unique_ptr<ExpressionNode> result;
  std::vector<Job> jobs{{root, &result}};
  while (!jobs.empty()) {
    const Job job = jobs.back();
    jobs.pop_back();
    if (!job.from) continue;
    auto copyBranch = [&](const auto& branch) {
      using Branch = std::decay_t<decltype(branch)>;
      *job.to = std::make_unique<ExpressionNode>(
          ExpressionNode{Branch{Builder::hollow(), Builder::hollow()}});
      auto& copy = std::get<Branch>((*job.to)->value);
      jobs.push_back({Builder::node(branch.Right), &Builder::node(copy.Right)});
      jobs.push_back({Builder::node(branch.Left), &Builder::node(copy.Left)});
    };
    if (auto* a = asBranch<AndExpression>(job.from)) {
      copyBranch(*a);
    } else if (auto* o = asBranch<OrExpression>(job.from)) {
      copyBranch(*o);
    } else {
      *job.to = std::make_unique<ExpressionNode>(*job.from);
    }
  }
  return result;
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

void appendLeaf(std::string& out, const ExpressionNode& node) {
  if (auto* l = std::get_if<License>(&node.value)) {
    out += l->ID;
    if (l->Plus) out += '+';
    if (!l->Exception.empty()) {
      out += " WITH ";
      out += l->Exception;
    }
  } else if (auto* r = std::get_if<LicenseRef>(&node.value)) {
    appendLicenseRef(out, *r);
  } else if (auto* s = std::get_if<SpecialValue>(&node.value)) {
    out += s->Value;
  }
}

// Under AND an OR child is enclosed; under OR an AND child and a license with
// an exception are.
bool enclosedUnder(bool parentIsAnd, const ExpressionNode* child) noexcept {
  if (!child) return false;
  if (parentIsAnd) return asBranch<OrExpression>(child) != nullptr;
  if (asBranch<AndExpression>(child)) return true;
  auto* l = std::get_if<License>(&child->value);
  return l && !l->Exception.empty();
}

}  // namespace

Expression::Expression(License node) : node_(std::make_unique<ExpressionNode>(ExpressionNode{std::move(node)})) {}
Expression::Expression(LicenseRef node)
    : node_(std::make_unique<ExpressionNode>(ExpressionNode{std::move(node)})) {}
Expression::Expression(AndExpression node)
    : node_(std::make_unique<ExpressionNode>(ExpressionNode{std::move(node)})) {}
Expression::Expression(OrExpression node)
    : node_(std::make_unique<ExpressionNode>(ExpressionNode{std::move(node)})) {}
Expression::Expression(SpecialValue node)
    : node_(std::make_unique<ExpressionNode>(ExpressionNode{std::move(node)})) {}

Expression::Expression(const Expression& other) : node_(copyTree(other.node_.get())) {}

Expression& Expression::operator=(const Expression& other) {
  if (this != &other) *this = Expression(other);
  return *this;
}

Expression& Expression::operator=(Expression&& other) noexcept {
  if (this != &other) {
    std::unique_ptr<ExpressionNode> old = std::move(node_);
    node_ = std::move(other.node_);
    if (isBranch(old.get())) destroy(std::move(old));
  }
  return *this;
}

Expression::~Expression() {
  if (isBranch(node_.get())) destroy(std::move(node_));
}

Expression::Kind Expression::GetKind() const noexcept {
  return static_cast<Kind>(node_ ? node_->value.index() : 0);
}

std::string Expression::String() const {
  // Work items: a node to render, or literal text.
  struct Item {
    const ExpressionNode* node;
    std::string_view text;
  };
  std::string out;
  std::vector<Item> todo{{node_.get(), {}}};
  while (!todo.empty()) {
    const Item item = todo.back();
    todo.pop_back();
    if (!item.node) {
      out += item.text;
      continue;
    }
    auto expand = [&](const auto& branch, bool isAnd) {
      const ExpressionNode* left = Builder::node(branch.Left);
      const ExpressionNode* right = Builder::node(branch.Right);
      const bool wrapLeft = enclosedUnder(isAnd, left);
      const bool wrapRight = enclosedUnder(isAnd, right);
      // Pushed in reverse: left is rendered first.
      if (wrapRight) todo.push_back({nullptr, ")"});
      if (right) todo.push_back({right, {}});
      if (wrapRight) todo.push_back({nullptr, "("});
      todo.push_back({nullptr, isAnd ? " AND " : " OR "});
      if (wrapLeft) todo.push_back({nullptr, ")"});
      if (left) todo.push_back({left, {}});
      if (wrapLeft) todo.push_back({nullptr, "("});
    };
    if (auto* a = asBranch<AndExpression>(item.node)) {
      expand(*a, true);
    } else if (auto* o = asBranch<OrExpression>(item.node)) {
      expand(*o, false);
    } else {
      appendLeaf(out, *item.node);
    }
  }
  return out;
}

std::vector<std::string> Expression::Licenses() const {
  std::vector<std::string> out;
  std::vector<const ExpressionNode*> todo{node_.get()};
  while (!todo.empty()) {
    const ExpressionNode* node = todo.back();
    todo.pop_back();
    if (!node) continue;
    auto expand = [&](const auto& branch) {
      todo.push_back(Builder::node(branch.Right));
      todo.push_back(Builder::node(branch.Left));
    };
    if (auto* a = asBranch<AndExpression>(node)) {
      expand(*a);
    } else if (auto* o = asBranch<OrExpression>(node)) {
      expand(*o);
    } else if (auto* l = std::get_if<License>(&node->value)) {
      out.push_back(l->ID);
    } else if (auto* r = std::get_if<LicenseRef>(&node->value)) {
      std::string text;
      appendLicenseRef(text, *r);
      out.push_back(std::move(text));
    }
  }
  return out;
}

bool operator==(const Expression& a, const Expression& b) noexcept {
  std::vector<std::pair<const ExpressionNode*, const ExpressionNode*>> todo{
      {a.node_.get(), b.node_.get()}};
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    if (!x || !y) {
      if (x != y) return false;
      continue;
    }
    if (x->value.index() != y->value.index()) return false;
    auto pairUp = [&](const auto& bx, const auto& by) {
      todo.emplace_back(Builder::node(bx.Left), Builder::node(by.Left));
      todo.emplace_back(Builder::node(bx.Right), Builder::node(by.Right));
    };
    if (auto* ax = asBranch<AndExpression>(x)) {
      pairUp(*ax, std::get<AndExpression>(y->value));
    } else if (auto* ox = asBranch<OrExpression>(x)) {
      pairUp(*ox, std::get<OrExpression>(y->value));
    } else if (auto* l = std::get_if<License>(&x->value)) {
      if (!(*l == std::get<License>(y->value))) return false;
    } else if (auto* r = std::get_if<LicenseRef>(&x->value)) {
      if (!(*r == std::get<LicenseRef>(y->value))) return false;
    } else if (!(std::get<SpecialValue>(x->value) == std::get<SpecialValue>(y->value))) {
      return false;
    }
  }
  return true;
}

}  // namespace spdxkit
