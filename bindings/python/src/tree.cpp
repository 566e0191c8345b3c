// SPDX-License-Identifier: Apache-2.0
#include "tree.h"

#include <functional>
#include <string>
#include <vector>

#include "errors.h"
#include "spdxkit/spdxkit.h"

namespace spdxkit::python {

// The tree goes to the heap behind a shared_ptr to const and is not moved again, so the raw node
// pointers that views keep stay valid while any view of it lives.
Node MakeNode(Expression&& tree, TextKind kind) {
  return Node(std::make_shared<const Tree>(Tree{std::move(tree), kind}));
}

// Computed on first use and cached in this view; Child makes a new view with an empty cache. The
// text kind plays no part, in line with __eq__, which compares only the trees. Trees that differ
// just in nesting can render alike and so share a hash; that is an ordinary collision, which
// __eq__ settles.
std::size_t Node::Hash() const {
  // Equal trees render equally, and rendering needs no recursion.
  if (!hash_) hash_ = std::hash<std::string>{}(node_->String());
  return *hash_;
}

namespace {

py::object text(const Node& n, const std::string& s) { return MakeText(s, n.Kind()); }
// An empty string in the library's node stands for an absent part, which Python sees as None.
py::object optionalText(const Node& n, const std::string& s) {
  return s.empty() ? py::object(py::none()) : text(n, s);
}

// The child view shares the parent's tree, so an operand that is kept keeps the entire tree alive,
// even after the parent view is gone. A leaf has no sides and gives None.
py::object branchSide(const Node& n, bool left) {
  const Expression& e = n.Get();
  if (const auto* a = e.As<AndExpression>()) return py::cast(n.Child(left ? a->Left : a->Right));
  if (const auto* o = e.As<OrExpression>()) return py::cast(n.Child(left ? o->Left : o->Right));
  return py::none();
}

// The canonical text drops the parentheses of a right-nested chain
// ("MIT AND (BSD AND ISC)" renders as "MIT AND BSD AND ISC"), which reads back
// as another tree; this text encloses every branch below the top, so that the
// strict parser rebuilds the same structure. Iterative: trees may be deep.
std::string structuralText(const Expression& root) {
  struct Frame {
    const Expression* e;
    // How far a branch has got: 0 opens it and visits the left side, 1 writes the operator and
    // visits the right, 2 closes it. Leaves do not use it.
    int step;
  };
  std::string out;
  std::vector<Frame> stack{{&root, 0}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    const auto* a = f.e->As<AndExpression>();
    const auto* o = f.e->As<OrExpression>();
    if (a == nullptr && o == nullptr) {
      out += f.e->String();
      stack.pop_back();
      continue;
    }
    // Only the root is ever alone on the stack. For MIT AND (BSD AND ISC) the root writes no
    // parentheses around itself, while the inner AND runs at depth two and writes its own, so the
    // grouping survives.
    const bool enclosed = stack.size() > 1;
    const Expression& left = a ? a->Left : o->Left;
    const Expression& right = a ? a->Right : o->Right;
    // The step advances before the push, because a push may move the stack's storage and leave f
    // dangling. left and right refer into the tree, so they stay usable. Once the child is popped,
    // the branch resumes at its next step.
    switch (f.step++) {
      case 0:
        if (enclosed) out += '(';
        stack.push_back({&left, 0});
        break;
      case 1:
        out += a ? " AND " : " OR ";
        stack.push_back({&right, 0});
        break;
      default:
        if (enclosed) out += ')';
        stack.pop_back();
    }
  }
  return out;
}

// Pickles as text the strict parser reads back into an equal tree.
py::tuple getState(const Node& n) {
  // Only this node's subtree is saved, so a pickled operand comes back as the root of a tree of
  // its own. The text is stored as bytes for either kind, and the flag restores the kind.
  return py::make_tuple(py::bytes(structuralText(n.Get())), n.Kind() == TextKind::Bytes);
}

Node setState(const py::tuple& state) {
  // The pair must match what getState writes: the text, then whether the kind is bytes.
  if (state.size() != 2) throw py::value_error("invalid Expression state");
  const std::string canonical = state[0].cast<std::string>();
  const TextKind kind = state[1].cast<bool>() ? TextKind::Bytes : TextKind::Str;
  auto parsed = ParseStrict(canonical);
  if (!parsed) RaiseError(parsed.error(), Text{canonical, kind});
  return MakeNode(std::move(*parsed), kind);
}

}  // namespace

void BindExpression(py::module_& m) {
  py::enum_<Expression::Kind>(m, "Kind", "The kind of an expression node.")
      .value("LICENSE", Expression::Kind::License, "a listed license, with its + and exception")
      .value("LICENSE_REF", Expression::Kind::LicenseRef, "a LicenseRef-, maybe with a DocumentRef-")
      .value("AND", Expression::Kind::And, "a conjunction")
      .value("OR", Expression::Kind::Or, "a disjunction")
      .value("SPECIAL_VALUE", Expression::Kind::SpecialValue, "NONE or NOASSERTION");

  py::class_<Node>(m, "Expression", R"doc(
A parsed SPDX license expression (one node of a tree and everything below it).

Fields that do not apply to the node's kind are None. Text fields are str, or
bytes when the expression was parsed from bytes. Trees of any depth may be
walked, compared, hashed, rendered and pickled.
)doc")
      .def_property_readonly(
          "kind", [](const Node& n) { return n.Get().GetKind(); }, "The node's Kind.")
      .def_property_readonly(
          "id",
          [](const Node& n) -> py::object {
            const auto* l = n.Get().As<License>();
            return l ? text(n, l->ID) : py::none();
          },
          "LICENSE: the canonical identifier.")
      .def_property_readonly(
          "plus",
          [](const Node& n) -> py::object {
            const auto* l = n.Get().As<License>();
            // False is a listed license without a '+'; None means that the node is not a LICENSE
            // at all.
            return l ? py::object(py::bool_(l->Plus)) : py::none();
          },
          "LICENSE: whether a '+' follows the identifier.")
      .def_property_readonly(
          "exception",
          [](const Node& n) -> py::object {
            const auto* l = n.Get().As<License>();
            // None has two causes here: a node of another kind, or a license without an exception.
            return l ? optionalText(n, l->Exception) : py::none();
          },
          "LICENSE: the canonical exception after WITH, or None.")
      .def_property_readonly(
          "document_ref",
          [](const Node& n) -> py::object {
            const auto* r = n.Get().As<LicenseRef>();
            return r ? optionalText(n, r->DocumentRef) : py::none();
          },
          "LICENSE_REF: the id after 'DocumentRef-', or None.")
      .def_property_readonly(
          "license_ref",
          [](const Node& n) -> py::object {
            const auto* r = n.Get().As<LicenseRef>();
            return r ? text(n, r->LicenseRef) : py::none();
          },
          "LICENSE_REF: the id after 'LicenseRef-'.")
      .def_property_readonly(
          "value",
          [](const Node& n) -> py::object {
            const auto* s = n.Get().As<SpecialValue>();
            return s ? text(n, s->Value) : py::none();
          },
          "SPECIAL_VALUE: 'NONE' or 'NOASSERTION'.")
      .def_property_readonly(
          "left", [](const Node& n) { return branchSide(n, true); }, "AND, OR: the left operand.")
      .def_property_readonly(
          "right", [](const Node& n) { return branchSide(n, false); }, "AND, OR: the right operand.")
      .def(
          "licenses",
          [](const Node& n) {
            py::list out;
            for (const std::string& s : n.Get().Licenses()) out.append(text(n, s));
            return out;
          },
          "The license terms left to right, duplicates kept: each identifier and each reference.")
      .def(
          "__str__", [](const Node& n) { return MakeText(n.Get().String(), TextKind::Str); },
          "The canonical SPDX text.")
      .def(
          "__bytes__", [](const Node& n) { return py::bytes(n.Get().String()); },
          "The canonical SPDX text as bytes.")
      .def("__repr__",
           [](const Node& n) {
             // Shows the kind as well, Expression('MIT') or Expression(b'MIT'), where __str__
             // gives a str for both.
             return "Expression(" + py::repr(MakeText(n.Get().String(), n.Kind())).cast<std::string>() + ")";
           })
      .def(
          "__eq__", [](const Node& a, const Node& b) { return a.Get() == b.Get(); }, py::is_operator())
      .def("__hash__", &Node::Hash)
      .def(py::pickle(&getState, &setState));
}

}  // namespace spdxkit::python
