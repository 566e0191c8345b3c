// SPDX-License-Identifier: Apache-2.0
#include "errors.h"

#include <array>
#include <string>

namespace spdxkit::python {

namespace {

// One class per error code, and the engine's class last. The references are
// kept for the life of the process, like the module itself.
constexpr std::size_t kEngineSlot = 8;
std::array<PyObject*, kEngineSlot + 1> errorClasses{};

}  // namespace

void LoadErrorClasses() {
  py::module_ errors = py::module_::import("spdxkit._errors");
  py::tuple byCode = errors.attr("_BY_CODE");
  for (std::size_t code = 1; code < kEngineSlot; ++code) {
    errorClasses[code] = py::object(byCode[code]).release().ptr();
  }
  errorClasses[kEngineSlot] = py::object(errors.attr("EngineError")).release().ptr();
}

py::object MakeError(const Error& error, TextKind kind) {
  const auto cause = error.Cause();
  PyObject* type = errorClasses[cause ? static_cast<std::size_t>(cause->Code()) : kEngineSlot];
  py::object value = cause ? py::object(py::str(std::string(cause->Text()))) : py::object(py::none());
  py::object license = py::none();
  if (error.GetForm() == Error::Form::License) license = MakeText(error.Detail(), kind);
  py::object message = MakeText(error.Message(), TextKind::Str);
  return py::reinterpret_borrow<py::object>(type)(message, value, license, py::none());
}

void RaiseError(const Error& error, TextKind kind) {
  py::object instance = MakeError(error, kind);
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(instance.ptr())), instance.ptr());
  throw py::error_already_set();
}

}  // namespace spdxkit::python
