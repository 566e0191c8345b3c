// SPDX-License-Identifier: Apache-2.0
// Policy checks and simplification. An expression argument is an Expression,
// or str/bytes read strictly, as the library reads text here; results come
// back in the argument's text type. The checks run without the GIL: they
// read only immutable text and trees.
#include "policy.h"

#include <optional>
#include <string>
#include <vector>

#include <pybind11/stl.h>

#include "batch.h"
#include "errors.h"
#include "spdxkit/policy.h"
#include "spdxkit/simplify.h"
#include "text.h"
#include "tree.h"

namespace spdxkit::python {

namespace {

// A strong reference, taken in BindPolicy and not given back. A static py::object would drop its
// reference during process exit, when the interpreter may already be gone.
PyObject* deniedUseClass = nullptr;  // kept for the life of the process

// An expression argument: a view of a tree the caller holds, or its text.
struct Subject {
  // Set for an Expression argument and empty for text, in which case the text field holds the
  // input. The Node copy shares ownership of its tree.
  std::optional<Node> node;
  Text text;
  TextKind Kind() const { return node ? node->Kind() : text.kind; }
};

Subject readSubject(py::handle argument, const char* what) {
  if (py::isinstance<Node>(argument)) return Subject{argument.cast<Node>(), {}};
  return Subject{std::nullopt, ReadText(argument, what)};
}

// Calls op(tree) or op(text) without the GIL and raises its error.
template <class Op>
auto onSubject(const Subject& subject, Op op) {
  // The inner lambda ends the GIL release before its result is examined, so the raise below and
  // the caller's Python work both hold the GIL. op must return the same Result type for a tree and
  // for a text, since the conditional needs one type.
  auto result = [&] {
    py::gil_scoped_release release;
    return subject.node ? op(subject.node->Get()) : op(subject.text.view);
  }();
  if (!result) {
    // An Expression argument brings no source text for the error to refer to, only the kind it was
    // parsed from.
    if (subject.node) RaiseError(result.error(), subject.Kind());
    RaiseError(result.error(), subject.text);
  }
  return std::move(*result);
}

py::list texts(const std::vector<std::string>& items, TextKind kind) {
  py::list out;
  for (const std::string& s : items) out.append(MakeText(s, kind));
  return out;
}

// Builds the whole set in one call and, only if that fails, tries the entries one by one under the
// same options. For ["MIT", "MIT OR ISC"] entry 0 passes alone and entry 1 fails, so the error
// raised is entry 1's, with its own text.
LicenseSet makeSet(py::handle entries, bool ignoreExceptions) {
  const Inputs inputs(entries, /*allowMissing=*/false);
  std::vector<std::string_view> views;
  views.reserve(inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) views.push_back(inputs[i].text.view);
  const PolicyOptions options{.IgnoreExceptions = ignoreExceptions};
  auto set = LicenseSet::Of(std::span<const std::string_view>(views), options);
  if (set) return std::move(*set);
  // The library names no entry; find the one at fault, so that the error's
  // span points into it.
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    auto one = LicenseSet::Of(std::span<const std::string_view>(&views[i], 1), options);
    if (!one) RaiseError(one.error(), inputs[i].text);
  }
  // Reached only when each entry is accepted alone, so the failure concerns the list as a whole
  // and there is no entry to point into.
  RaiseError(set.error(), TextKind::Str);
}

// A LicenseSet argument, or any iterable of entries made into one.
LicenseSet readSet(py::handle argument) {
  // A ready LicenseSet keeps its own ignore_exceptions. An iterable is parsed anew on each call
  // and gets false, so these checks ignore exceptions only when given a LicenseSet that says so.
  if (py::isinstance<LicenseSet>(argument)) return argument.cast<LicenseSet>();
  return makeSet(argument, false);
}

bool satisfies(py::handle expression, py::handle allowed) {
  const LicenseSet set = readSet(allowed);
  return onSubject(readSubject(expression, "expression"), [&](const auto& e) { return Satisfies(e, set); });
}

py::list choices(py::handle expression) {
  const Subject subject = readSubject(expression, "expression");
  const auto all = onSubject(subject, [](const auto& e) { return Choices(e); });
  py::list out;
  // Each choice becomes an inner list of its own: "MIT OR ISC" gives [["MIT"], ["ISC"]].
  for (const Choice& c : all) out.append(texts(c, subject.Kind()));
  return out;
}

py::object violations(py::handle expression, py::handle denied) {
  const LicenseSet set = readSet(denied);
  const Subject subject = readSubject(expression, "expression");
  const DeniedUse use = onSubject(subject, [&](const auto& e) { return Violations(e, set); });
  // The arguments are positional, so their order must match what the Python class takes:
  // unavoidable, then required.
  return py::handle(deniedUseClass)(use.Unavoidable, texts(use.Required, subject.Kind()));
}

py::object simplify(py::handle expression) {
  const Subject subject = readSubject(expression, "expression");
  Expression simpler = onSubject(subject, [](const auto& e) { return Simplify(e); });
  return py::cast(MakeNode(std::move(simpler), subject.Kind()));
}

// Both as trees, so that an Expression and a text compare too.
Node treeOf(const Subject& subject) {
  // Copying the Node only adds an owner to the existing tree. A text is parsed below with the GIL
  // held and gets a tree of its own.
  if (subject.node) return *subject.node;
  auto parsed = ParseStrict(subject.text.view);
  if (!parsed) RaiseError(parsed.error(), subject.text);
  return MakeNode(std::move(*parsed), subject.text.kind);
}

bool equivalent(py::handle a, py::handle b) {
  const Node left = treeOf(readSubject(a, "a"));
  const Node right = treeOf(readSubject(b, "b"));
  Result<bool> same = [&] {
    py::gil_scoped_release release;
    return Equivalent(left.Get(), right.Get());
  }();
  // This tests for failure, not for a negative answer, which is a successful result holding false.
  // Both sides are trees by now, so there is no text to point into, and the left side's kind
  // stands for the pair.
  if (!same) RaiseError(same.error(), left.Kind());
  return *same;
}

}  // namespace

void BindPolicy(py::module_& m) {
  deniedUseClass = py::object(py::module_::import("spdxkit._records").attr("DeniedUse")).release().ptr();
  using py::arg;

  py::class_<LicenseSet>(m, "LicenseSet", R"doc(
An allowed or denied list of single license items in strict SPDX syntax
("MIT", "GPL-2.0-only WITH Classpath-exception-2.0", "LicenseRef-ours",
"NONE"), immutable and safe to share between threads.

With ignore_exceptions=True an entry "X" also takes "X WITH E". An entry
that does not parse raises its error; one that combines licenses with AND or
OR raises UnexpectedTokenError.
)doc")
      .def(py::init(&makeSet), arg("entries"), py::kw_only(), arg("ignore_exceptions") = false)
      .def_property_readonly(
          "entries",
          [](const LicenseSet& s) {
            // The copy is needed because texts takes a vector of owning strings. Entries come back
            // as str even when they were given as bytes.
            return texts(std::vector<std::string>(s.Entries().begin(), s.Entries().end()), TextKind::Str);
          },
          "The entries in canonical spelling, in the order given.")
      .def_property_readonly("ignore_exceptions", [](const LicenseSet& s) { return s.Options().IgnoreExceptions; })
      .def("__len__", [](const LicenseSet& s) { return s.Entries().size(); })
      .def("__repr__", [](const LicenseSet& s) {
        std::string out = "LicenseSet([";
        for (std::size_t i = 0; i < s.Entries().size(); ++i) {
          if (i > 0) out += ", ";
          // Python's own repr does the quoting, so the output reads as a constructor call, such as
          // LicenseSet(['MIT', 'ISC'], ignore_exceptions=True).
          out += py::repr(MakeText(s.Entries()[i], TextKind::Str)).cast<std::string>();
        }
        out += s.Options().IgnoreExceptions ? "], ignore_exceptions=True)" : "])";
        return out;
      });

  m.def("satisfies", &satisfies, arg("expression"), arg("allowed"), R"doc(
Whether some choice among the OR alternatives uses only allowed licenses.
allowed is a LicenseSet or an iterable of entries. A later version of the
same license family satisfies an "or later" item: GPL-2.0-or-later is allowed
by GPL-3.0-only.
)doc");
  m.def("choices", &choices, arg("expression"), R"doc(
Every way to comply: each a list of the license items that must all be
honoured, in the order the expression offers them, none holding another.
Raises ResourceExhaustedError past the library's expansion bound.
)doc");
  m.def("violations", &violations, arg("expression"), arg("denied"), R"doc(
The denied licenses an expression cannot do without, as a DeniedUse:
unavoidable (no choice avoids every denied license) and required (the denied
items every choice needs).
)doc");
  m.def("simplify", &simplify, arg("expression"), R"doc(
An equivalent Expression without repeats and absorbed alternatives:
"MIT AND (MIT OR Apache-2.0)" is MIT.
)doc");
  m.def("equivalent", &equivalent, arg("a"), arg("b"), R"doc(
Whether two expressions allow exactly the same sets of licenses.
)doc");
}

}  // namespace spdxkit::python
