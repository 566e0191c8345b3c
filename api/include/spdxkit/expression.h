// SPDX-License-Identifier: Apache-2.0
// The expression tree: five node kinds, closed, with public fields.
//
// An Expression holds exactly one node. Licenses and special values are held
// in place; a reference and the two branch kinds live on the heap, owned by
// the Expression. Trees of any depth can be copied, compared, rendered,
// listed and destroyed: none of these operations recurses without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "spdxkit/export.h"
#include "spdxkit/identifier.h"

namespace spdxkit {

// One listed license: ID is the canonical identifier, Plus records a trailing
// "+", Exception is the canonical exception after WITH, or empty.
struct License {
  Identifier ID;
  bool Plus = false;
  Identifier Exception{};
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
  Identifier Value;
  friend bool operator==(const SpecialValue&, const SpecialValue&) = default;
};

struct AndExpression;
struct OrExpression;

class SPDXKIT_EXPORT Expression {
 public:
  // The values are fixed: they may be stored or sent elsewhere.
  enum class Kind : std::uint8_t { License = 0, LicenseRef = 1, And = 2, Or = 3, SpecialValue = 4 };

  // Implicit, so that trees read naturally: AndExpression{License{"MIT"}, ...}.
  Expression(License&& node) noexcept;
  Expression(const License& node);
  Expression(struct LicenseRef&& node);
  Expression(const struct LicenseRef& node);
  Expression(SpecialValue&& node) noexcept;
  Expression(const SpecialValue& node);
  Expression(AndExpression&& node);
  Expression(const AndExpression& node);
  Expression(OrExpression&& node);
  Expression(const OrExpression& node);

  // Branches built straight from their children, without moving them twice.
  [[nodiscard]] static Expression And(Expression&& left, Expression&& right);
  [[nodiscard]] static Expression Or(Expression&& left, Expression&& right);

  // A moved-from Expression holds the special value NONE: a whole tree of
  // one node, on which every operation is defined.
  Expression(const Expression& other);
  Expression(Expression&& other) noexcept;
  Expression& operator=(const Expression& other);
  Expression& operator=(Expression&& other) noexcept;
  ~Expression() { destroy(); }

  [[nodiscard]] Kind GetKind() const noexcept { return static_cast<Kind>(tag_); }

  // The node as the given kind, or nullptr when it is another kind.
  template <class Node>
  [[nodiscard]] const Node* As() const noexcept;

  // Canonical SPDX text: operators in upper case with one blank on each side,
  // parentheses only where the grouping needs them.
  [[nodiscard]] std::string String() const;

  // The license terms, left to right, duplicates kept: the ID of each License
  // and the rendering of each LicenseRef. Special values list nothing.
  [[nodiscard]] std::vector<std::string> Licenses() const;

  // Structural equality. It needs no memory for a tree nested deeply on one
  // side only, as every parsed tree is; for a tree built to nest deeply on
  // both sides it may, and throws std::bad_alloc, as String() does, when
  // there is none.
  friend SPDXKIT_EXPORT bool operator==(const Expression& a, const Expression& b);

 private:
  friend struct ExpressionAccess;
  // Kind's values, and Empty: a slot that a parse in progress has yet to
  // fill, which no caller ever sees.
  enum class Tag : std::uint8_t { License = 0, LicenseRef = 1, And = 2, Or = 3, SpecialValue = 4, Empty = 5 };
  union Held {
    Held() noexcept {}
    ~Held() {}
    struct License license;
    struct SpecialValue special;
    struct LicenseRef* ref;
    AndExpression* andNode;
    OrExpression* orNode;
  };

  Expression() noexcept = default;  // Empty
  void destroy() noexcept {
    if (tag_ == Tag::License) {
      held_.license.~License();
    } else if (tag_ == Tag::SpecialValue) {
      held_.special.~SpecialValue();
    } else if (tag_ != Tag::Empty) {
      destroyHeld();
    }
  }
  void destroyHeld() noexcept;
  void moveFrom(Expression& other) noexcept;
  void copyNodes(const Expression& other);

  Held held_;
  Tag tag_ = Tag::Empty;
  // Read only in a branch node's Left slot, and never moved with the slot's
  // content: where the node's memory came from, for freeing it.
  std::uint32_t nodeHome_ = 0;
};

struct SPDXKIT_EXPORT AndExpression {
  Expression Left;
  Expression Right;
};

struct SPDXKIT_EXPORT OrExpression {
  Expression Left;
  Expression Right;
};

template <class Node>
const Node* Expression::As() const noexcept {
  if constexpr (std::is_same_v<Node, License>) {
    return tag_ == Tag::License ? &held_.license : nullptr;
  } else if constexpr (std::is_same_v<Node, SpecialValue>) {
    return tag_ == Tag::SpecialValue ? &held_.special : nullptr;
  } else if constexpr (std::is_same_v<Node, LicenseRef>) {
    return tag_ == Tag::LicenseRef ? held_.ref : nullptr;
  } else if constexpr (std::is_same_v<Node, AndExpression>) {
    return tag_ == Tag::And ? held_.andNode : nullptr;
  } else {
    static_assert(std::is_same_v<Node, OrExpression>, "As<>() takes one of the five node kinds");
    return tag_ == Tag::Or ? held_.orNode : nullptr;
  }
}

}  // namespace spdxkit
