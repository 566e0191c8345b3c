// SPDX-License-Identifier: Apache-2.0
// The expression tree: five node kinds, closed, with public fields.
//
// An Expression holds exactly one node. Leaves are held in place; the two
// branch kinds own their children through one heap node each. Trees of any
// depth can be copied, compared, rendered, listed and destroyed: none of
// these operations recurses without bound.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "spdxkit/export.h"

namespace spdxkit {

// One listed license: ID is the canonical identifier, Plus records a trailing
// "+", Exception is the canonical exception after WITH, or empty.
struct License {
  std::string ID;
  bool Plus = false;
  std::string Exception{};
  friend bool operator==(const License&, const License&) = default;
};

// A user-defined reference: "LicenseRef-<LicenseRef>", or
// "DocumentRef-<DocumentRef>:LicenseRef-<LicenseRef>" when DocumentRef is set.
struct LicenseRef {
  std::string DocumentRef;
  std::string LicenseRef{};
  friend bool operator==(const struct LicenseRef&, const struct LicenseRef&) = default;
};

// "NONE" or "NOASSERTION".
struct SpecialValue {
  std::string Value;
  friend bool operator==(const SpecialValue&, const SpecialValue&) = default;
};

struct AndExpression;
struct OrExpression;

class SPDXKIT_EXPORT Expression {
 public:
  // In the order of the node alternatives.
  enum class Kind { License, LicenseRef, And, Or, SpecialValue };

  // Implicit, so that trees read naturally: AndExpression{License{"MIT"}, ...}.
  Expression(License&& node) noexcept : node_(std::move(node)) {}
  Expression(const License& node) : node_(node) {}
  Expression(struct LicenseRef&& node) noexcept : node_(std::move(node)) {}
  Expression(const struct LicenseRef& node) : node_(node) {}
  Expression(SpecialValue&& node) noexcept : node_(std::move(node)) {}
  Expression(const SpecialValue& node) : node_(node) {}
  Expression(AndExpression&& node);
  Expression(const AndExpression& node);
  Expression(OrExpression&& node);
  Expression(const OrExpression& node);

  // Branches built straight from their children, without moving them twice.
  static Expression And(Expression&& left, Expression&& right);
  static Expression Or(Expression&& left, Expression&& right);

  // The empty slot a parse in progress fills in place; only the library can
  // make the tag.
  class EmptySlot {
    EmptySlot() = default;
    friend struct ExpressionAccess;
  };
  explicit Expression(EmptySlot) noexcept : node_(std::in_place_index<2>) {}

  Expression(const Expression& other);
  Expression(Expression&& other) noexcept = default;
  Expression& operator=(const Expression& other);
  Expression& operator=(Expression&& other) noexcept;
  ~Expression() {
    if (holdsBranch()) destroyBranches();
  }

  Kind GetKind() const noexcept { return static_cast<Kind>(node_.index()); }

  // The node as the given kind, or nullptr when it is another kind.
  template <class Node>
  const Node* As() const noexcept;

  // Canonical SPDX text: operators in upper case with one blank on each side,
  // parentheses only where the grouping needs them.
  std::string String() const;

  // The license terms, left to right, duplicates kept: the ID of each License
  // and the rendering of each LicenseRef. Special values list nothing.
  std::vector<std::string> Licenses() const;

  // Structural equality.
  friend SPDXKIT_EXPORT bool operator==(const Expression& a, const Expression& b) noexcept;

 private:
  friend struct ExpressionAccess;
  Expression(Expression&& left, Expression&& right, bool isAnd);
  bool holdsBranch() const noexcept;
  void destroyBranches() noexcept;

  using Node = std::variant<License, struct LicenseRef, std::unique_ptr<AndExpression>,
                            std::unique_ptr<OrExpression>, SpecialValue>;
  Node node_;
};

// Branch nodes come from a small per-thread cache of freed nodes, which
// keeps parsing in a loop off the general allocator.
struct SPDXKIT_EXPORT AndExpression {
  Expression Left;
  Expression Right;
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
};

struct SPDXKIT_EXPORT OrExpression {
  Expression Left;
  Expression Right;
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
};

inline bool Expression::holdsBranch() const noexcept {
  if (const auto* a = std::get_if<std::unique_ptr<AndExpression>>(&node_)) return *a != nullptr;
  if (const auto* o = std::get_if<std::unique_ptr<OrExpression>>(&node_)) return *o != nullptr;
  return false;
}

template <class Node>
const Node* Expression::As() const noexcept {
  if constexpr (std::is_same_v<Node, AndExpression> || std::is_same_v<Node, OrExpression>) {
    const auto* branch = std::get_if<std::unique_ptr<Node>>(&node_);
    return branch ? branch->get() : nullptr;
  } else {
    return std::get_if<Node>(&node_);
  }
}

}  // namespace spdxkit
