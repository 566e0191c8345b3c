// SPDX-License-Identifier: Apache-2.0
// The inputs are read with the GIL held, worked on by a pool of threads
// without it, and turned into Python values in input order once it is back.
#include "many.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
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

// Runs work() on every element and builds the result list chunk by chunk:
// `convert` turns a success into its Python value; a failure becomes None,
// its message, or the raised error. Each result is freed once converted.
template <class T, class Work, class Convert>
py::list runMany(const Inputs& inputs, unsigned threads, ErrorMode mode, Work work, Convert convert) {
  // Each chunk's results live from its work until its conversion, so that
  // a big batch never holds all of them.
  using Slots = std::unique_ptr<std::optional<Result<T>>[]>;
  std::vector<Slots> chunks((inputs.size() + kBatchChunk - 1) / kBatchChunk);
  py::list out(inputs.size());
  RunBatch(
      inputs.size(), threads,
      [&](std::size_t begin, std::size_t end) {
        Slots slots(new std::optional<Result<T>>[end - begin]);
        for (std::size_t i = begin; i < end; ++i) {
          if (!inputs.Missing(i)) slots[i - begin].emplace(work(inputs.View(i)));
        }
        chunks[begin / kBatchChunk] = std::move(slots);
      },
      [&](std::size_t begin, std::size_t end) {
        const Slots slots = std::move(chunks[begin / kBatchChunk]);
        for (std::size_t i = begin; i < end; ++i) {
          py::object value = py::none();
          if (!inputs.Missing(i)) {
            Result<T>& result = *slots[i - begin];
            const Input input = inputs[i];
            if (result) {
              value = convert(std::move(*result), input.text.kind);
            } else if (mode == ErrorMode::Raise) {
              RaiseError(result.error(), input.text);
            } else if (mode == ErrorMode::Message) {
              value = MakeText(result.error().Message(), TextKind::Str);
            }
          }
          PyList_SET_ITEM(out.ptr(), static_cast<Py_ssize_t>(i), value.release().ptr());
        }
      });
  return out;
}

// Equal answers of one batch as one Python object: a column of licenses
// repeats a few answers, and sharing them saves memory and lets pickle send
// each once (Dask ships results so). Every element is still worked out; only
// the objects are shared, and only within the call.
class SharedTexts {
 public:
  py::object Get(std::string_view text, TextKind kind) {
    auto& seen = kind == TextKind::Bytes ? bytes_ : strs_;
    if (auto it = seen.find(text); it != seen.end()) return py::reinterpret_borrow<py::object>(it->second);
    py::object made = MakeText(text, kind);
    if (seen.size() < kLimit) {
      // Keyed by the object's own copy of the text, which lives as long as
      // the object, and the object as long as the result list holds it.
      const std::string_view key = kind == TextKind::Bytes
                                       ? std::string_view(PyBytes_AS_STRING(made.ptr()), text.size())
                                       : ReadText(made).view;
      seen.emplace(key, made.ptr());
      keep_.append(made);
    }
    return made;
  }

 private:
  // Past this many distinct answers the rest are not shared: a column of
  // all different answers gains nothing from a big table.
  static constexpr std::size_t kLimit = 4096;
  std::unordered_map<std::string_view, PyObject*> strs_, bytes_;
  py::list keep_;  // holds every shared object for the table's life
};

py::list normalizeMany(py::handle iterable, bool precise, bool refusedAsLicenseRef, const py::object& threads,
                       std::string_view errors) {
  const Reading reading = ReadReading(false, precise, refusedAsLicenseRef);
  const ErrorMode mode = ReadErrorMode(errors);
  const unsigned n = ReadThreads(threads);
  const Inputs inputs(iterable, /*allowMissing=*/true);
  SharedTexts shared;
  return runMany<std::string>(
      inputs, n, mode, [&reading](std::string_view t) { return reading.NormalizeExpression(t); },
      [&shared](std::string&& s, TextKind kind) { return shared.Get(s, kind); });
}

py::list parseMany(py::handle iterable, bool strict, bool precise, bool refusedAsLicenseRef,
                   const py::object& threads, std::string_view errors) {
  const Reading reading = ReadReading(strict, precise, refusedAsLicenseRef);
  const ErrorMode mode = ReadErrorMode(errors);
  const unsigned n = ReadThreads(threads);
  const Inputs inputs(iterable, /*allowMissing=*/true);
  return runMany<Expression>(
      inputs, n, mode, [&reading](std::string_view t) { return reading.Parse(t); },
      [](Expression&& e, TextKind kind) { return py::cast(MakeNode(std::move(e), kind)); });
}

py::list validMany(py::handle iterable, const py::object& threads) {
  const unsigned n = ReadThreads(threads);
  const Inputs inputs(iterable, /*allowMissing=*/true);
  std::vector<char> results(inputs.size(), 0);
  py::list out(inputs.size());
  RunBatch(
      inputs.size(), n,
      [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
          if (!inputs.Missing(i)) results[i] = Valid(inputs.View(i));
        }
      },
      [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
          PyObject* b = results[i] ? Py_True : Py_False;
          Py_INCREF(b);
          PyList_SET_ITEM(out.ptr(), static_cast<Py_ssize_t>(i), b);
        }
      });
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
  m.def("parse_many", &parseMany, arg("texts"), py::kw_only(), arg("strict") = false, arg("precise") = false,
        arg("refused_as_license_ref") = false, arg("threads") = py::none(), arg("errors") = "none", R"doc(
parse() of every element of an iterable, in input order, like normalize_many().
)doc");
  m.def("valid_many", &validMany, arg("texts"), py::kw_only(), arg("threads") = py::none(), R"doc(
valid() of every element of an iterable, in input order, like normalize_many().
Missing values give False.
)doc");
}

}  // namespace spdxkit::python
