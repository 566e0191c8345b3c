// SPDX-License-Identifier: Apache-2.0
#include "errors.h"

#include <array>
#include <string>

namespace spdxkit::python {

namespace {

// One class and one ErrorValue member per error code, and the engine's class
// last. The references are kept for the life of the process, like the module.
constexpr std::size_t kEngineSlot = 8;
std::array<PyObject*, kEngineSlot + 1> errorClasses{};
std::array<PyObject*, kEngineSlot> errorValues{};

// Where the library locates the fault, as (offset, length) in bytes.
py::object errorSpan(const Error&) { return py::none(); }

}  // namespace

void LoadErrorClasses() {
  py::module_ errors = py::module_::import("spdxkit._errors");
  py::tuple byCode = errors.attr("_BY_CODE");
  py::tuple values = errors.attr("_VALUES");
  for (std::size_t code = 1; code < kEngineSlot; ++code) {
    errorClasses[code] = py::object(byCode[code]).release().ptr();
    errorValues[code] = py::object(values[code]).release().ptr();
  }
  errorClasses[kEngineSlot] = py::object(errors.attr("EngineError")).release().ptr();
}

py::object MakeError(const Error& error, TextKind kind) {
  const auto cause = error.Cause();
  const std::size_t slot = cause ? static_cast<std::size_t>(cause->Code()) : kEngineSlot;
  py::object value = cause ? py::reinterpret_borrow<py::object>(errorValues[slot]) : py::none();
  py::object license = py::none();
  if (error.GetForm() == Error::Form::License) license = MakeText(error.Detail(), kind);
  py::object message = MakeText(error.Message(), TextKind::Str);
  return py::reinterpret_borrow<py::object>(errorClasses[slot])(message, value, license,
                                                                errorSpan(error));
}

void RaiseError(const Error& error, TextKind kind) {
  py::object instance = MakeError(error, kind);
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(instance.ptr())), instance.ptr());
  throw py::error_already_set();
}

}  // namespace spdxkit::python
