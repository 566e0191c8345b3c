// The expression tree: five node kinds, closed, with public fields.
//
// An Expression owns exactly one node; AndExpression and OrExpression own
// their two children. Trees of any depth can be copied, rendered, listed and
// destroyed: none of these operations recurses.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace spdxkit {

struct ExpressionNode;

class Expression {
 public:
  enum class Kind { License, LicenseRef, And, Or, SpecialValue };

  // Implicit, so that trees read naturally: AndExpression{License{"MIT"}, ...}.
  Expression(struct License node);
  Expression(struct LicenseRef node);
  Expression(struct AndExpression node);
  Expression(struct OrExpression node);
  Expression(struct SpecialValue node);

  Expression(const Expression& other);
  Expression(Expression&& other) noexcept = default;
  Expression& operator=(const Expression& other);
  Expression& operator=(Expression&& other) noexcept;
  ~Expression();

  Kind GetKind() const noexcept;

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
  friend bool operator==(const Expression& a, const Expression& b) noexcept;

  // The node itself, for std::visit.
  const ExpressionNode& Node() const noexcept { return *node_; }

 private:
  struct Hollow {};
  explicit Expression(Hollow) noexcept {}
  friend struct ExpressionBuilder;

  std::unique_ptr<ExpressionNode> node_;
};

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

struct AndExpression {
  Expression Left;
  Expression Right;
};

struct OrExpression {
  Expression Left;
  Expression Right;
};

// "NONE" or "NOASSERTION".
struct SpecialValue {
  std::string Value;
  friend bool operator==(const SpecialValue&, const SpecialValue&) = default;
};

struct ExpressionNode {
  std::variant<License, LicenseRef, AndExpression, OrExpression, SpecialValue> value;
};

template <class Node>
const Node* Expression::As() const noexcept {
  return node_ ? std::get_if<Node>(&node_->value) : nullptr;
}

}  // namespace spdxkit
