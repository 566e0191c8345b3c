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
#include "metadata.h"
#include "spdxkit/spdxkit.h"
#include "text.h"
#include "tree.h"

namespace spdxkit::python {

namespace {

Result<Expression> parseText(std::string_view text, bool strict) {
  return strict ? ParseStrict(text) : Parse(text);
}

py::object parse(py::handle argument, bool strict) {
  const Text text = ReadText(argument);
  auto tree = parseText(text.view, strict);
  if (!tree) RaiseError(tree.error(), text);
  return py::cast(MakeNode(std::move(*tree), text.kind));
}

py::object normalize(py::handle argument) {
  const Text text = ReadText(argument);
  auto result = NormalizeExpression(text.view);
  if (!result) RaiseError(result.error(), text);
  return MakeText(*result, text.kind);
}

py::object normalizeName(py::handle argument) {
  const Text text = ReadText(argument, "name");
  auto result = Normalize(text.view);
  if (!result) RaiseError(result.error(), text);
  return MakeText(*result, text.kind);
}

bool valid(py::handle argument) { return Valid(ReadText(argument).view); }

py::tuple validateLicenses(py::handle licenses) {
  const Inputs inputs(licenses, /*allowMissing=*/false);
  std::vector<std::string_view> views;
  views.reserve(inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) views.push_back(inputs[i].text.view);
  Validation validation;
  {
    py::gil_scoped_release release;
    validation = ValidateLicenses(std::span<const std::string_view>(views));
  }
  // The engine returns the failing entries' texts; give back the caller's
  // own objects for them, in order.
  py::list invalid;
  std::size_t next = 0;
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

// Builds the result list of a batch: `convert` turns a success into its
// Python value; a failure becomes None, its message, or the raised error.
template <class T, class Convert>
py::list collectResults(const Inputs& inputs, std::vector<Result<T>>& results, ErrorMode mode,
                        Convert convert) {
  if (mode == ErrorMode::Raise) {
    for (std::size_t i = 0; i < results.size(); ++i) {
      if (!inputs[i].missing && !results[i]) RaiseError(results[i].error(), inputs[i].text);
    }
  }
  py::list out(results.size());
  for (std::size_t i = 0; i < results.size(); ++i) {
    py::object value;
    if (inputs[i].missing) {
      value = py::none();
    } else if (results[i]) {
      value = convert(std::move(*results[i]), inputs[i].text.kind);
    } else if (mode == ErrorMode::Message) {
      value = MakeText(results[i].error().Message(), TextKind::Str);
    } else {
      value = py::none();
    }
    PyList_SET_ITEM(out.ptr(), static_cast<Py_ssize_t>(i), value.release().ptr());
  }
  return out;
}

template <class T, class Work>
std::vector<Result<T>> runBatch(const Inputs& inputs, unsigned threads, Work work) {
  std::vector<Result<T>> results(inputs.size(), tl::unexpected(Error::Bare(ErrEmptyExpression)));
  RunInParallel(inputs.size(), threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      if (!inputs[i].missing) results[i] = work(inputs[i].text.view);
    }
  });
  return results;
}

py::list normalizeMany(py::handle iterable, const py::object& threads, std::string_view errors) {
  const ErrorMode mode = ReadErrorMode(errors);
  const unsigned n = ReadThreads(threads);
  const Inputs inputs(iterable, /*allowMissing=*/true);
  auto results = runBatch<std::string>(inputs, n, [](std::string_view t) { return NormalizeExpression(t); });
  return collectResults(inputs, results, mode,
                        [](std::string&& s, TextKind kind) { return MakeText(s, kind); });
}

py::list parseMany(py::handle iterable, bool strict, const py::object& threads,
                   std::string_view errors) {
  const ErrorMode mode = ReadErrorMode(errors);
  const unsigned n = ReadThreads(threads);
  const Inputs inputs(iterable, /*allowMissing=*/true);
  auto results = runBatch<Expression>(inputs, n, [strict](std::string_view t) { return parseText(t, strict); });
  return collectResults(inputs, results, mode, [](Expression&& e, TextKind kind) {
    return py::cast(MakeNode(std::move(e), kind));
  });
}

py::list validMany(py::handle iterable, const py::object& threads) {
  const unsigned n = ReadThreads(threads);
  const Inputs inputs(iterable, /*allowMissing=*/true);
  std::vector<char> results(inputs.size(), 0);
  RunInParallel(inputs.size(), n, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      if (!inputs[i].missing) results[i] = Valid(inputs[i].text.view);
    }
  });
  py::list out(results.size());
  for (std::size_t i = 0; i < results.size(); ++i) {
    PyObject* b = results[i] ? Py_True : Py_False;
    Py_INCREF(b);
    PyList_SET_ITEM(out.ptr(), static_cast<Py_ssize_t>(i), b);
  }
  return out;
}

}  // namespace

}  // namespace spdxkit::python

PYBIND11_MODULE(_core, m) {
  namespace py = pybind11;
  using namespace spdxkit::python;
  using py::arg;

  m.doc() = "The native part of spdxkit; import spdxkit instead.";
  m.attr("__version__") = SPDXKIT_VERSION;
  LoadErrorClasses();
  BindExpression(m);
  BindMetadata(m);

  m.def("parse", &parse, arg("text"), py::kw_only(), arg("strict") = false, R"doc(
Parse a license expression into an Expression.

By default the text may be loosely written: informal names such as
"Apache 2" or "GPL v3" are mapped to SPDX identifiers first. With strict=True
only strict SPDX syntax with listed identifiers is accepted (in any letter
case). Raises a subclass of spdxkit.Error when the text cannot be read.
)doc");
  m.def("normalize", &normalize, arg("text"), R"doc(
The canonical SPDX expression for loosely written license text.

normalize("mit or apache 2") == "MIT OR Apache-2.0". Raises a subclass of
spdxkit.Error when the text cannot be read. Returns bytes for a bytes argument.
)doc");
  m.def("normalize_name", &normalizeName, arg("name"), R"doc(
The SPDX identifier for one informal license name.

normalize_name("GNU GPL v3") == "GPL-3.0-or-later". Raises
InvalidLicenseError when no identifier fits.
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

  m.def("normalize_many", &normalizeMany, arg("texts"), py::kw_only(), arg("threads") = py::none(),
        arg("errors") = "none", R"doc(
normalize() of every element of an iterable (a list, a pandas Series, a
generator ...), in input order, on `threads` threads (default: every CPU
this process may use) with the GIL released.

A failing element gives None with errors="none", its error message with
errors="message", and with errors="raise" the first failing element's error is
raised. Missing values (None, NaN, pandas.NA) give None.
)doc");
  m.def("parse_many", &parseMany, arg("texts"), py::kw_only(), arg("strict") = false,
        arg("threads") = py::none(), arg("errors") = "none", R"doc(
parse() of every element of an iterable, in input order, like normalize_many().
)doc");
  m.def("valid_many", &validMany, arg("texts"), py::kw_only(), arg("threads") = py::none(), R"doc(
valid() of every element of an iterable, in input order, like normalize_many().
Missing values give False.
)doc");
}
