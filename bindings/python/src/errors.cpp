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

// The characters of valid UTF-8 before byte `end`: its bytes that do not
// continue a sequence.
std::size_t charactersBefore(std::string_view utf8, std::size_t end) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < end && i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++n;
  }
  return n;
}

// Where the library locates the fault, which it counts in bytes.
py::object errorSpan(const Error& error, const Text& argument) {
  const auto where = error.Where();
  if (!where) return py::none();
  if (argument.kind == TextKind::Bytes) return py::make_tuple(where->Offset, where->Length);
  const std::size_t begin = charactersBefore(argument.view, where->Offset);
  const std::size_t end = charactersBefore(argument.view, where->Offset + where->Length);
  return py::make_tuple(begin, end - begin);
}

py::object makeError(const Error& error, TextKind kind, py::object span) {
  const auto cause = error.Cause();
  const std::size_t slot = cause ? static_cast<std::size_t>(cause->Code()) : kEngineSlot;
  py::object value = cause ? py::reinterpret_borrow<py::object>(errorValues[slot]) : py::none();
  py::object license = py::none();
  if (error.GetForm() == Error::Form::License) license = MakeText(error.Detail(), kind);
  py::object message = MakeText(error.Message(), TextKind::Str);
  return py::reinterpret_borrow<py::object>(errorClasses[slot])(message, value, license, span);
}

[[noreturn]] void raise(py::object instance) {
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(instance.ptr())), instance.ptr());
  throw py::error_already_set();
}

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

py::object MakeError(const Error& error, const Text& argument) {
  return makeError(error, argument.kind, errorSpan(error, argument));
}

void RaiseError(const Error& error, const Text& argument) { raise(MakeError(error, argument)); }

void RaiseError(const Error& error, TextKind kind) { raise(makeError(error, kind, py::none())); }

}  // namespace spdxkit::python
