// SPDX-License-Identifier: Apache-2.0
// The library's way into Expression: the parser builds each node where the
// node will stay, instead of building leaves and moving them into their
// parents, and the tree operations walk and free nodes without recursion.
#pragma once

#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "expression/branch_pool.h"
#include "expression/identifier_access.h"
#include "spdxkit/expression.h"

namespace spdxkit {

struct ExpressionAccess {
  using Tag = Expression::Tag;

  // A slot a parse has yet to fill.
  static Expression empty() noexcept {
    Expression slot;  // default-initialised: only the tag is set, the storage is left as it is
    return slot;
  }
  static void clear(Expression& slot) noexcept {
    slot.destroy();
    slot.tag_ = Tag::Empty;
  }

  // Fill an empty slot with a leaf.
  static License& setLicense(Expression& slot, const std::string_view* id, bool plus,
                             const std::string_view* exception) noexcept {
    License* license =
        new (&slot.held_.license) License{IdentifierAccess::of(id), plus, IdentifierAccess::of(exception)};
    slot.tag_ = Tag::License;
    return *license;
  }
  static void setSpecial(Expression& slot, const std::string_view* value) noexcept {
    new (&slot.held_.special) SpecialValue{IdentifierAccess::of(value)};
    slot.tag_ = Tag::SpecialValue;
  }
  static void setRef(Expression& slot, LicenseRef&& ref) {
    slot.held_.ref = new LicenseRef(std::move(ref));
    slot.tag_ = Tag::LicenseRef;
  }

  static License* license(Expression& e) noexcept { return e.tag_ == Tag::License ? &e.held_.license : nullptr; }
  static AndExpression* andNode(Expression& e) noexcept { return e.tag_ == Tag::And ? e.held_.andNode : nullptr; }
  static OrExpression* orNode(Expression& e) noexcept { return e.tag_ == Tag::Or ? e.held_.orNode : nullptr; }

  // Where a branch node's memory came from, given its Left slot.
  static expression::NodeHome homeOf(const Expression& left) noexcept { return left.nodeHome_; }

  // The two sides of a new branch.
  struct Sides {
    Expression* left;
    Expression* right;
  };

  // Moves what `from` holds into `to`, which must be empty, and leaves
  // `from` empty; inline, for the loops that build and free trees.
  static void relocate(Expression& to, Expression& from) noexcept {
    switch (from.tag_) {
      case Tag::License:
        new (&to.held_.license) License(std::move(from.held_.license));
        from.held_.license.~License();
        break;
      case Tag::SpecialValue:
        new (&to.held_.special) SpecialValue(std::move(from.held_.special));
        from.held_.special.~SpecialValue();
        break;
      case Tag::LicenseRef: to.held_.ref = from.held_.ref; break;
      case Tag::And: to.held_.andNode = from.held_.andNode; break;
      case Tag::Or: to.held_.orNode = from.held_.orNode; break;
      case Tag::Empty: break;
    }
    to.tag_ = from.tag_;
    from.tag_ = Tag::Empty;
  }

  // Moves the slot's content into the left side of a new AND or OR branch,
  // which then takes the slot; the right side is empty. The nodes below the
  // slot stay where they are, so pointers to them remain valid.
  static Sides wrap(Expression& slot, bool isAnd, expression::BranchSource& source) {
    const expression::PlacedNode placed = source.allocate();
    if (isAnd) return wrapIn(slot, new (placed.memory) AndExpression{empty(), empty()}, Tag::And, placed.home);
    return wrapIn(slot, new (placed.memory) OrExpression{empty(), empty()}, Tag::Or, placed.home);
  }

 private:
  template <class Branch>
  static Sides wrapIn(Expression& slot, Branch* node, Tag tag, expression::NodeHome home) noexcept {
    node->Left.nodeHome_ = home;
    // A parse wraps an empty slot or a branch far more often than a leaf
    // (a leaf is linked before it is built), so those are tested first,
    // without dispatching on every kind.
    Expression& left = node->Left;
    if (slot.tag_ == Tag::Empty) {
    } else if (slot.tag_ == Tag::And) {
      left.held_.andNode = slot.held_.andNode;
      left.tag_ = Tag::And;
    } else if (slot.tag_ == Tag::Or) {
      left.held_.orNode = slot.held_.orNode;
      left.tag_ = Tag::Or;
    } else {
      relocate(left, slot);
    }
    if constexpr (std::is_same_v<Branch, AndExpression>) {
      slot.held_.andNode = node;
    } else {
      slot.held_.orNode = node;
    }
    slot.tag_ = tag;
    return {&node->Left, &node->Right};
  }
};

}  // namespace spdxkit
