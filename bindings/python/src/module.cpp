// SPDX-License-Identifier: Apache-2.0
// spdxkit._core: the library's operations for Python. Each call reads its
// text without copying it, and batch calls do their work without the GIL.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "batch.h"
#include "errors.h"
#include "explain.h"
#include "many.h"
#include "metadata.h"
#include "policy.h"
#include "reading.h"
#include "spdxkit/spdxkit.h"
#include "spdxkit/version.h"
#include "text.h"
#include "tree.h"

namespace spdxkit::python {

namespace {

// The keywords are checked before the text is read, so a meaningless combination raises ValueError
// whatever the argument is: parse(5, strict=True, precise=True) complains about the keywords, not
// about the int. The argument's kind travels with the tree, so an Expression parsed from bytes
// later hands out bytes fields.
py::object parse(py::handle argument, bool strict, bool precise, bool refusedAsLicenseRef) {
  const Reading reading = ReadReading(strict, precise, refusedAsLicenseRef);
  const Text text = ReadText(argument);
  auto tree = reading.Parse(text.view);
  // RaiseError must not return: the line below takes the tree out of the result, and a failed
  // result holds none. The functions below rely on it in the same way.
  if (!tree) RaiseError(tree.error(), text);
  return py::cast(MakeNode(std::move(*tree), text.kind));
}

// Strict is fixed to false here, so of ReadReading's two refusals only refused_as_license_ref
// without precise can occur. The library renders the result itself, and no Expression is made for
// Python.
py::object normalize(py::handle argument, bool precise, bool refusedAsLicenseRef) {
  const Reading reading = ReadReading(false, precise, refusedAsLicenseRef);
  const Text text = ReadText(argument);
  auto result = reading.NormalizeExpression(text.view);
  if (!result) RaiseError(result.error(), text);
  return MakeText(*result, text.kind);
}

py::object normalizeName(py::handle argument, bool precise, bool refusedAsLicenseRef) {
  const Reading reading = ReadReading(false, precise, refusedAsLicenseRef);
  // The label goes into the TypeError: normalize_name(5) says "name must be str or bytes, not
  // int".
  const Text text = ReadText(argument, "name");
  // Unlike the expression functions, both modes go through this one call, with the mode passed in
  // the options.
  auto result = NormalizeWith(text.view, reading.options);
  if (!result) RaiseError(result.error(), text);
  return MakeText(*result, text.kind);
}

// A text that is not valid is an answer here, not an error; an argument of another type still gets
// ReadText's TypeError.
bool valid(py::handle argument) { return Valid(ReadText(argument).view); }

py::tuple validateLicenses(py::handle licenses) {
  const Inputs inputs(licenses, /*allowMissing=*/false);
  std::vector<std::string_view> views;
  views.reserve(inputs.size());
  // views[i] belongs to inputs[i], and the walk at the end relies on that shared index. The views
  // own nothing, so inputs must outlive them.
  for (std::size_t i = 0; i < inputs.size(); ++i) views.push_back(inputs[i].text.view);
  Validation validation;
  {
    // Nothing in this block may touch a Python object. The closing brace takes the GIL back before
    // an error is raised or the list is built.
    py::gil_scoped_release release;
    validation = ValidateLicenses(std::span<const std::string_view>(views));
  }
  if (validation.Failure) RaiseError(*validation.Failure, TextKind::Str);
  // The engine returns the failing entries' texts; give back the caller's
  // own objects for them, in order.
  py::list invalid;
  std::size_t next = 0;
  // Walks both lists in step: next moves on only at a match. For ["MIT", "nope", b"nope"] with
  // "nope" reported twice, entry 0 is passed over, entry 1 comes back as str and entry 2 as bytes.
  // This depends on the engine keeping input order and repeating duplicates; a text out of place
  // would hold back those after it.
  for (std::size_t i = 0; i < inputs.size() && next < validation.Invalid.size(); ++i) {
    if (views[i] == validation.Invalid[next]) {
      invalid.append(MakeText(views[i], inputs[i].text.kind));
      ++next;
    }
  }
  return py::make_tuple(validation.Valid, invalid);
}

py::list extractLicenses(py::handle argument) {
  const Text text = ReadText(argument);
  auto result = ExtractLicenses(text.view);
  if (!result) RaiseError(result.error(), text);
  py::list out;
  for (const std::string& s : *result) out.append(MakeText(s, text.kind));
  return out;
}

}  // namespace

}  // namespace spdxkit::python

PYBIND11_MODULE(_core, m) {
  namespace py = pybind11;
  using namespace spdxkit::python;
  using py::arg;

  m.doc() = "The native part of spdxkit; import spdxkit instead.";
  m.attr("__version__") = MakeText(spdxkit::kVersion, TextKind::Str);
  LoadErrorClasses();
  BindExpression(m);
  BindMetadata(m);
  BindExplain(m);
  BindPolicy(m);

  m.def("parse", &parse, arg("text"), py::kw_only(), arg("strict") = false, arg("precise") = false,
        arg("refused_as_license_ref") = false, R"doc(
Parse a license expression into an Expression.

By default the text may be loosely written: informal names such as
"Apache 2" or "GPL v3" are given their best guess of an SPDX identifier
first (the compatible mode). With precise=True a name is mapped only by a
reading that keeps everything it says, and other names are refused with
RefusedError (or, with refused_as_license_ref=True, kept as a LicenseRef- of
their own words). With strict=True only strict SPDX syntax with listed
identifiers is accepted (in any letter case). Raises a subclass of
spdxkit.Error when the text cannot be read.
)doc");
  m.def("normalize", &normalize, arg("text"), py::kw_only(), arg("precise") = false,
        arg("refused_as_license_ref") = false, R"doc(
The canonical SPDX expression for loosely written license text: parse(),
then its canonical rendering.

normalize("mit or apache 2") == "MIT OR Apache-2.0". precise= and
refused_as_license_ref= are as for parse(). Raises a subclass of
spdxkit.Error when the text cannot be read. Returns bytes for a bytes argument.
)doc");
  m.def("normalize_name", &normalizeName, arg("name"), py::kw_only(), arg("precise") = false,
        arg("refused_as_license_ref") = false, R"doc(
The SPDX identifier for one informal license name.

normalize_name("GNU GPL v3") == "GPL-3.0-or-later". Raises
InvalidLicenseError when no identifier fits; with precise=True the answer
may carry its exception ("GPL-2.0-only WITH Classpath-exception-2.0") and a
name that cannot be read without guessing raises RefusedError.
)doc");
  m.def("valid", &valid, arg("text"), R"doc(
Whether the text is a strict SPDX expression of listed identifiers.

Informal names make it False; it never raises for any str or bytes.
)doc");
  m.def("validate_licenses", &validateLicenses, arg("licenses"), R"doc(
Judge each entry of an iterable as a whole expression, through the reference
expression engine.

Returns (True, []) when every entry is valid, else (False, the invalid entries
in input order).
)doc");
  m.def("extract_licenses", &extractLicenses, arg("text"), R"doc(
The distinct licenses of an expression, each with its "+" and exception, through
the reference expression engine. Raises EngineError when the engine cannot read it.
)doc");

  BindMany(m);
}
