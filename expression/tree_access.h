// SPDX-License-Identifier: Apache-2.0
// The parser's way into Expression: it builds each node where the node will
// stay, instead of building leaves and moving them into their parents.
#pragma once

#include <utility>

#include "spdxkit/expression.h"

namespace spdxkit {

struct ExpressionAccess {
  // An empty slot: a branch kind with no node, which every tree operation
  // already treats as nothing.
  static Expression::EmptySlot emptySlotTag() noexcept { return {}; }
  static Expression emptySlot() noexcept { return Expression(emptySlotTag()); }

  // Replaces an empty slot with a leaf built in place.
  template <class Leaf, class... Fields>
  static Leaf& emplace(Expression& slot, Fields&&... fields) {
    return slot.node_.emplace<Leaf>(std::forward<Fields>(fields)...);
  }

  template <class Leaf>
  static Leaf* leafOf(Expression& e) noexcept {
    return std::get_if<Leaf>(&e.node_);
  }

  // The two sides of a new branch.
  struct Sides {
    Expression* left;
    Expression* right;
  };

  // Moves the slot's content into the left side of a new AND or OR branch,
  // which then takes the slot; the right side is empty. The nodes below the
  // slot stay where they are, so pointers to them remain valid.
  static Sides wrap(Expression& slot, bool isAnd) {
    return isAnd ? wrapIn<AndExpression>(slot) : wrapIn<OrExpression>(slot);
  }

  template <class Branch>
  static std::unique_ptr<Branch>* branch(Expression& e) noexcept {
    return std::get_if<std::unique_ptr<Branch>>(&e.node_);
  }
  static bool isBranch(const Expression& e) noexcept {
    return e.node_.index() == 2 || e.node_.index() == 3;
  }
  static bool holdsBranch(const Expression& e) noexcept { return e.holdsBranch(); }

 private:
  template <class Branch>
  static Sides wrapIn(Expression& slot) {
    auto node = std::unique_ptr<Branch>(new Branch{std::move(slot), emptySlot()});
    const Sides sides{&node->Left, &node->Right};
    slot.node_ = std::move(node);
    return sides;
  }
};

}  // namespace spdxkit
