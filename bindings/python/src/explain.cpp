// SPDX-License-Identifier: Apache-2.0
#include "explain.h"

#include <string>

#include "errors.h"
#include "reading.h"
#include "spdxkit/spdxkit.h"
#include "text.h"

namespace spdxkit::python {

namespace {

// Kept for the life of the process, like the module itself.
PyObject* accountClass = nullptr;
// Both classes are null until BindExplain has run.
PyObject* explanationClass = nullptr;

// The counter comes in by reference so that its position carries over from one account to the
// next. The license takes the argument's type, while the rule name and detail are always str and
// an empty detail becomes None.
py::object account(const Account& a, const Text& argument, SpanCounter& spans) {
  return py::handle(accountClass)(MakeText(a.License, argument.kind), MakeText(RuleName(a.How), TextKind::Str),
                                  a.Detail.empty() ? py::object(py::none()) : MakeText(a.Detail, TextKind::Str),
                                  spans.In(a.Offset, a.Length));
}

py::object explain(py::handle argument, bool precise, bool refusedAsLicenseRef) {
  // The first argument is the strict flag, fixed to false here and in explainExpression.
  const Reading reading = ReadReading(false, precise, refusedAsLicenseRef);
  const Text text = ReadText(argument, "name");
  auto result = Explain(text.view, reading.options);
  // RaiseError does not return, so the result dereferenced below holds a value.
  if (!result) RaiseError(result.error(), text);
  // The counter keeps a reference to text, which must therefore outlive it.
  SpanCounter spans(text);
  return account(*result, text, spans);
}

py::object explainExpression(py::handle argument, bool precise, bool refusedAsLicenseRef) {
  const Reading reading = ReadReading(false, precise, refusedAsLicenseRef);
  const Text text = ReadText(argument);
  auto result = ExplainExpression(text.view, reading.options);
  if (!result) RaiseError(result.error(), text);
  py::tuple licenses(result->Licenses.size());
  SpanCounter spans(text);
  for (std::size_t i = 0; i < result->Licenses.size(); ++i) {
    // Accounts are converted in the order the library lists them; going back to an earlier offset
    // would still be right, but would recount from the start.
    licenses[i] = account(result->Licenses[i], text, spans);
  }
  return py::handle(explanationClass)(MakeText(result->Expression, text.kind), licenses);
}

}  // namespace

void BindExplain(py::module_& m) {
  // A missing module or class throws here, before either function is defined.
  py::module_ records = py::module_::import("spdxkit._records");
  accountClass = py::object(records.attr("Account")).release().ptr();
  explanationClass = py::object(records.attr("Explanation")).release().ptr();

  using py::arg;
  // Names pair with the C++ parameters by position. Both flags are bool, so swapping them on one
  // side alone would still compile.
  m.def("explain", &explain, arg("name"), py::kw_only(), arg("precise") = false,
        arg("refused_as_license_ref") = false, R"doc(
normalize_name() with its account: an Account of the identifier, the rule
that found it ("identifier", "alias", "transform", ...), the rule's row or
step, and the span of the words it came from. Raises as normalize_name().
)doc");
  m.def("explain_expression", &explainExpression, arg("text"), py::kw_only(), arg("precise") = false,
        arg("refused_as_license_ref") = false, R"doc(
normalize() with one Account per license, left to right, as an Explanation.
Raises as normalize().
)doc");
}

}  // namespace spdxkit::python
