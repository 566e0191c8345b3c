// SPDX-License-Identifier: Apache-2.0
// The inputs are read with the GIL held, worked on by a pool of threads
// without it, and turned into Python values in input order once it is back.
#include "many.h"

#include <string>
#include <utility>
#include <vector>

#include "batch.h"
#include "errors.h"
#include "reading.h"
#include "spdxkit/spdxkit.h"
#include "text.h"
#include "tree.h"

namespace spdxkit::python {

namespace {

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

py::list normalizeMany(py::handle iterable, bool precise, bool refusedAsLicenseRef,
                       const py::object& threads, std::string_view errors) {
  const Reading reading = ReadReading(false, precise, refusedAsLicenseRef);
  const ErrorMode mode = ReadErrorMode(errors);
  const unsigned n = ReadThreads(threads);
  const Inputs inputs(iterable, /*allowMissing=*/true);
  auto results = runBatch<std::string>(
      inputs, n, [&reading](std::string_view t) { return reading.NormalizeExpression(t); });
  return collectResults(inputs, results, mode,
                        [](std::string&& s, TextKind kind) { return MakeText(s, kind); });
}

py::list parseMany(py::handle iterable, bool strict, bool precise, bool refusedAsLicenseRef,
                   const py::object& threads, std::string_view errors) {
  const Reading reading = ReadReading(strict, precise, refusedAsLicenseRef);
  const ErrorMode mode = ReadErrorMode(errors);
  const unsigned n = ReadThreads(threads);
  const Inputs inputs(iterable, /*allowMissing=*/true);
  auto results = runBatch<Expression>(inputs, n,
                                      [&reading](std::string_view t) { return reading.Parse(t); });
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

void BindMany(py::module_& m) {
  using py::arg;
  m.def("normalize_many", &normalizeMany, arg("texts"), py::kw_only(), arg("precise") = false,
        arg("refused_as_license_ref") = false, arg("threads") = py::none(), arg("errors") = "none",
        R"doc(
normalize() of every element of an iterable (a list, a pandas Series, a
generator ...), in input order, on `threads` threads (default: every CPU
this process may use) with the GIL released. Nothing is cached: every
element is worked out.

A failing element gives None with errors="none", its error message with
errors="message", and with errors="raise" the error of the first failing
element in input order is raised. Missing values (None, NaN, pandas.NA) give
None. precise= and refused_as_license_ref= are as for normalize().
)doc");
  m.def("parse_many", &parseMany, arg("texts"), py::kw_only(), arg("strict") = false,
        arg("precise") = false, arg("refused_as_license_ref") = false, arg("threads") = py::none(),
        arg("errors") = "none", R"doc(
parse() of every element of an iterable, in input order, like normalize_many().
)doc");
  m.def("valid_many", &validMany, arg("texts"), py::kw_only(), arg("threads") = py::none(), R"doc(
valid() of every element of an iterable, in input order, like normalize_many().
Missing values give False.
)doc");
}

}  // namespace spdxkit::python
