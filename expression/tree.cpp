// SPDX-License-Identifier: Apache-2.0
// Copying, comparing, rendering, listing and destroying trees with explicit
// stacks, so that a chain of a million operands costs heap, not call stack.
#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "expression/small_stack.h"
#include "expression/tree_access.h"
#include "spdxkit/expression.h"

namespace spdxkit {

namespace {

using Access = ExpressionAccess;

// The children of a branch, or nulls for a leaf.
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

// The text of a leaf as the pieces `put` receives, left to right, so that
// measuring and writing a rendering share one definition of it.
template <class Put>
void licenseRefPieces(const LicenseRef& ref, Put&& put) {
  if (!ref.DocumentRef.empty()) {
    put("DocumentRef-");
    put(ref.DocumentRef);
    put(":LicenseRef-");
  } else {
    put("LicenseRef-");
  }
  put(ref.LicenseRef);
}

template <class Put>
void leafPieces(const Expression& e, Put&& put) {
  if (const auto* l = e.As<License>()) {
    put(l->ID);
    if (l->Plus) put("+");
    if (!l->Exception.empty()) {
      put(" WITH ");
      put(l->Exception);
    }
  } else if (const auto* r = e.As<LicenseRef>()) {
    licenseRefPieces(*r, put);
  } else if (const auto* s = e.As<SpecialValue>()) {
    put(s->Value);
  }
}

void appendLicenseRef(std::string& out, const LicenseRef& ref) {
  licenseRefPieces(ref, [&](std::string_view piece) { out += piece; });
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

void Expression::moveFrom(Expression& other) noexcept { Access::relocate(*this, other); }

namespace {

// What a moved-from Expression holds.
void leaveNone(Expression& e) noexcept { Access::setSpecial(e, expression::noneEntry()); }

template <class Branch>
Branch* newBranch(Expression&& left, Expression&& right) {
  return new (expression::allocateBranchNode()) Branch{std::move(left), std::move(right)};
}

}  // namespace

Expression::Expression(License&& node) noexcept : tag_(Tag::License) {
  new (&held_.license) License(std::move(node));
}
Expression::Expression(const License& node) : tag_(Tag::License) { new (&held_.license) License(node); }
Expression::Expression(SpecialValue&& node) noexcept : tag_(Tag::SpecialValue) {
  new (&held_.special) SpecialValue(std::move(node));
}
Expression::Expression(const SpecialValue& node) : tag_(Tag::SpecialValue) {
  new (&held_.special) SpecialValue(node);
}
Expression::Expression(struct LicenseRef&& node) : tag_(Tag::LicenseRef) {
  held_.ref = new struct LicenseRef(std::move(node));
}
Expression::Expression(const struct LicenseRef& node) : tag_(Tag::LicenseRef) {
  held_.ref = new struct LicenseRef(node);
}
Expression::Expression(AndExpression&& node) : Expression(And(std::move(node.Left), std::move(node.Right))) {}
Expression::Expression(const AndExpression& node)
    : Expression(And(Expression(node.Left), Expression(node.Right))) {}
Expression::Expression(OrExpression&& node) : Expression(Or(std::move(node.Left), std::move(node.Right))) {}
Expression::Expression(const OrExpression& node) : Expression(Or(Expression(node.Left), Expression(node.Right))) {}

Expression Expression::And(Expression&& left, Expression&& right) {
  Expression e;
  e.held_.andNode = newBranch<AndExpression>(std::move(left), std::move(right));
  e.tag_ = Tag::And;
  return e;
}

Expression Expression::Or(Expression&& left, Expression&& right) {
  Expression e;
  e.held_.orNode = newBranch<OrExpression>(std::move(left), std::move(right));
  e.tag_ = Tag::Or;
  return e;
}

Expression::Expression(Expression&& other) noexcept {
  moveFrom(other);
  leaveNone(other);
}

Expression& Expression::operator=(Expression&& other) noexcept {
  if (this != &other) {
    destroy();
    tag_ = Tag::Empty;
    moveFrom(other);
    leaveNone(other);
  }
  return *this;
}

namespace {

// A branch node with its kind: what a slot holding a branch says of it.
struct BranchRef {
  void* node;
  bool isAnd;
  Expression& left() const noexcept {
    return isAnd ? static_cast<AndExpression*>(node)->Left : static_cast<OrExpression*>(node)->Left;
  }
  Expression& right() const noexcept {
    return isAnd ? static_cast<AndExpression*>(node)->Right : static_cast<OrExpression*>(node)->Right;
  }
  // Returns the memory once both sides are destroyed or moved out: the
  // node's destructor would do nothing more.
  void free(expression::FreedBranches& freed) const noexcept { freed.add(node, Access::homeOf(left())); }
};

}  // namespace

[[gnu::aligned(64)]] void Expression::destroyHeld() noexcept {
  if (tag_ == Tag::LicenseRef) {
    delete held_.ref;
    return;
  }
  // Frees the tree left side first, with neither a stack nor recursion and
  // without moving a leaf: a node whose left side is a branch is parked, its
  // Left slot reused to hold the node parked before it, and comes back for
  // its right side once everything left of that is freed. Each node is
  // parked at most once, so the work is linear in the nodes. A slot's
  // nodeHome_ is not part of what it holds, so a parked node still tells
  // where its memory came from.
  const auto branchIn = [](const Expression& slot) noexcept {
    return BranchRef{slot.tag_ == Tag::And ? static_cast<void*>(slot.held_.andNode) : slot.held_.orNode,
                     slot.tag_ == Tag::And};
  };
  const auto isBranch = [](const Expression& slot) noexcept {
    return slot.tag_ == Tag::And || slot.tag_ == Tag::Or;
  };
  const auto hold = [](Expression& slot, BranchRef branch) noexcept {
    if (branch.isAnd) {
      slot.held_.andNode = static_cast<AndExpression*>(branch.node);
    } else {
      slot.held_.orNode = static_cast<OrExpression*>(branch.node);
    }
    slot.tag_ = branch.isAnd ? Tag::And : Tag::Or;
  };
  constexpr BranchRef kNone{nullptr, false};
  BranchRef node = branchIn(*this);
  tag_ = Tag::Empty;
  BranchRef parked = kNone;  // the node parked last
  expression::FreedBranches freed;
  for (;;) {
    Expression& left = node.left();
    if (isBranch(left)) {
      const BranchRef down = branchIn(left);
      if (parked.node) {
        hold(left, parked);
      } else {
        left.tag_ = Tag::Empty;
      }
      parked = node;
      node = down;
      continue;
    }
    left.destroy();
    // Right sides: down a branch, or back to the node parked last.
    for (;;) {
      Expression& right = node.right();
      if (isBranch(right)) {
        const BranchRef down = branchIn(right);
        node.free(freed);
        node = down;
        break;
      }
      right.destroy();
      node.free(freed);
      if (!parked.node) return;
      node = parked;
      const Expression& link = node.left();
      parked = isBranch(link) ? branchIn(link) : kNone;
    }
  }
}

Expression::Expression(const Expression& other) {
  try {
    copyNodes(other);
  } catch (...) {
    destroy();  // the nodes copied so far; the rest are empty
    throw;
  }
}

// Copies branch by branch into empty slots, parents before children.
void Expression::copyNodes(const Expression& other) {
  struct Job {
    const Expression* from;
    Expression* to;
  };
  std::vector<Job> jobs{{&other, this}};
  expression::BranchSource source;
  while (!jobs.empty()) {
    const Job job = jobs.back();
    jobs.pop_back();
    Expression& to = *job.to;
    switch (job.from->tag_) {
      case Tag::License: new (&to.held_.license) License(job.from->held_.license); break;
      case Tag::SpecialValue: new (&to.held_.special) SpecialValue(job.from->held_.special); break;
      case Tag::LicenseRef: to.held_.ref = new struct LicenseRef(*job.from->held_.ref); break;
      case Tag::And:
      case Tag::Or: {
        const bool isAnd = job.from->tag_ == Tag::And;
        const Access::Sides sides = Access::wrap(to, isAnd, source);
        const Children children = childrenOf(*job.from);
        jobs.push_back({children.right, sides.right});
        jobs.push_back({children.left, sides.left});
        break;
      }
      case Tag::Empty: break;
    }
    to.tag_ = job.from->tag_;
  }
}

Expression& Expression::operator=(const Expression& other) {
  if (this != &other) *this = Expression(other);
  return *this;
}

namespace {

constexpr std::string_view operatorText(bool isAnd) noexcept { return isAnd ? " AND " : " OR "; }

std::size_t leafSize(const Expression& e) {
  std::size_t size = 0;
  leafPieces(e, [&](std::string_view piece) { size += piece.size(); });
  return size;
}

// A leaf on either side is counted at once and the walk goes on into the
// other side, so chains leaning either way take no stack; only a branch with
// branches on both sides sets its left side aside.
std::size_t renderedSize(const Expression& root) {
  std::size_t size = 0;
  expression::SmallStack<const Expression*, 16> later;
  const Expression* node = &root;
  for (;;) {
    const Children children = childrenOf(*node);
    if (!children) {
      size += leafSize(*node);
      if (later.empty()) return size;
      node = later.pop();
      continue;
    }
    size += operatorText(children.isAnd).size();
    if (enclosedUnder(children.isAnd, *children.left)) size += 2;
    if (enclosedUnder(children.isAnd, *children.right)) size += 2;
    if (!childrenOf(*children.right)) {
      size += leafSize(*children.right);
      node = children.left;
    } else if (!childrenOf(*children.left)) {
      size += leafSize(*children.left);
      node = children.right;
    } else {
      later.push(children.left);
      node = children.right;
    }
  }
}

// Writes the rendering of `root`, `size` bytes, into `out`. The walk
// knows where the current node's text ends, and mostly where it begins: a
// leaf on either side is then written in its place and the walk goes on into
// the other side, so chains leaning either way take no stack. A branch with
// branches on both sides sets itself aside until its right side is written;
// below it, where the text begins is known only once it is written.
void writeRendering(const Expression& root, char* out, std::size_t size) {
  constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);
  struct Pending {
    const Expression* branch;  // null: the "(" of a left side whose start was unknown
    std::size_t begin;
  };
  expression::SmallStack<Pending, 16> pending;
  std::size_t begin = 0, end = size;
  const auto before = [&](std::string_view piece) {
    end -= piece.size();
    piece.copy(out + end, piece.size());
  };
  const auto after = [&](std::string_view piece) { begin += piece.copy(out + begin, piece.size()); };
  const auto leafBefore = [&](const Expression& e) {
    end -= leafSize(e);
    std::size_t at = end;
    leafPieces(e, [&](std::string_view piece) { at += piece.copy(out + at, piece.size()); });
  };
  // What precedes a branch's written right side: the operator and the left
  // side; then the walk goes into the left side.
  const auto goLeft = [&](const Expression*& node, std::size_t branchBegin) {
    const Children children = childrenOf(*node);
    if (enclosedUnder(children.isAnd, *children.right)) before("(");
    before(operatorText(children.isAnd));
    begin = branchBegin;
    if (enclosedUnder(children.isAnd, *children.left)) {
      before(")");
      if (begin != kUnknown) {
        after("(");
      } else {
        pending.push({nullptr, kUnknown});
      }
    }
    node = children.left;
  };
  const Expression* node = &root;
  for (;;) {
    const Children children = childrenOf(*node);
    if (!children) {
      leafBefore(*node);
      node = nullptr;
      while (node == nullptr && !pending.empty()) {
        const Pending next = pending.pop();
        if (next.branch == nullptr) {
          before("(");
        } else {
          node = next.branch;
          goLeft(node, next.begin);
        }
      }
      if (node == nullptr) return;
      continue;
    }
    const bool wrapLeft = enclosedUnder(children.isAnd, *children.left);
    const bool wrapRight = enclosedUnder(children.isAnd, *children.right);
    if (wrapRight) before(")");
    if (!childrenOf(*children.right)) {
      leafBefore(*children.right);
      goLeft(node, begin);
    } else if (begin != kUnknown && !childrenOf(*children.left)) {
      if (wrapLeft) after("(");
      leafPieces(*children.left, after);
      if (wrapLeft) after(")");
      after(operatorText(children.isAnd));
      if (wrapRight) after("(");
      node = children.right;
    } else {
      pending.push({node, begin});
      begin = kUnknown;
      node = children.right;
    }
  }
}

}  // namespace

std::string Expression::String() const {
  // Measured first, then written in place: the result is allocated once, at
  // its size, and nothing else grows with a chain.
  std::string out(renderedSize(*this), '\0');
  writeRendering(*this, out.data(), out.size());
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

namespace {

// Two nodes of one kind: for leaves, whether they are equal; branches are
// compared by their children.
bool sameLeaves(const Expression& x, const Expression& y) noexcept {
  if (const auto* l = x.As<License>()) return *l == *y.As<License>();
  if (const auto* r = x.As<LicenseRef>()) return *r == *y.As<LicenseRef>();
  if (const auto* s = x.As<SpecialValue>()) return *s == *y.As<SpecialValue>();
  return true;
}

}  // namespace

bool operator==(const Expression& a, const Expression& b) {
  struct Pair {
    const Expression* x;
    const Expression* y;
  };
  // Pairs of leaves are compared on the spot, and of two pairs of branch
  // children the left waits while the right is entered: parsed chains nest
  // to the left, so for every parsed tree this holds one pair per level of
  // parentheses, and only trees that also nest deeply to the right need the
  // heap.
  expression::SmallStack<Pair, 32> later;
  Pair at{&a, &b};
  if (at.x->tag_ != at.y->tag_) return false;
  for (;;) {
    const Children cx = childrenOf(*at.x);
    if (!cx) {
      if (!sameLeaves(*at.x, *at.y)) return false;
      if (later.empty()) return true;
      at = later.pop();
      continue;
    }
    const Children cy = childrenOf(*at.y);
    if (cx.left->tag_ != cy.left->tag_ || cx.right->tag_ != cy.right->tag_) return false;
    const bool leftIsBranch = static_cast<bool>(childrenOf(*cx.left));
    const bool rightIsBranch = static_cast<bool>(childrenOf(*cx.right));
    if (!leftIsBranch && !sameLeaves(*cx.left, *cy.left)) return false;
    if (!rightIsBranch && !sameLeaves(*cx.right, *cy.right)) return false;
    if (leftIsBranch && rightIsBranch) {
      later.push({cx.left, cy.left});
      at = {cx.right, cy.right};
    } else if (leftIsBranch) {
      at = {cx.left, cy.left};
    } else if (rightIsBranch) {
      at = {cx.right, cy.right};
    } else {
      if (later.empty()) return true;
      at = later.pop();
    }
  }
}

}  // namespace spdxkit
