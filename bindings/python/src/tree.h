// SPDX-License-Identifier: Apache-2.0
// Expression objects: a view of one node of a parsed tree. The tree itself
// stays in C++, shared by every view into it, so a tree of any depth is
// handed to Python without converting it node by node.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include <pybind11/pybind11.h>

#include "spdxkit/expression.h"
#include "text.h"

namespace spdxkit::python {

struct Tree {
  Expression root;
  TextKind kind;  // the parsed argument's: field values come back in it
};

class Node {
 public:
  explicit Node(std::shared_ptr<const Tree> tree) : tree_(std::move(tree)), node_(&tree_->root) {}
  Node(std::shared_ptr<const Tree> tree, const Expression* node) : tree_(std::move(tree)), node_(node) {}

  const Expression& Get() const noexcept { return *node_; }
  TextKind Kind() const noexcept { return tree_->kind; }
  // A view of a node of the same tree.
  Node Child(const Expression& child) const { return Node(tree_, &child); }

  std::size_t Hash() const;

 private:
  std::shared_ptr<const Tree> tree_;
  const Expression* node_;
  mutable std::optional<std::size_t> hash_;  // rendering a big tree is not free
};

// A view of the root of a freshly parsed tree.
Node MakeNode(Expression&& tree, TextKind kind);

void BindExpression(py::module_& m);

}  // namespace spdxkit::python
