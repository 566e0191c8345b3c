// SPDX-License-Identifier: Apache-2.0
// Text across the boundary: a str argument is read as its UTF-8 form and its
// results come back as str; a bytes argument is read as it is, whatever it
// holds, and its results come back as bytes.
#pragma once

#include <Python.h>

#include <string_view>

#include <pybind11/pybind11.h>

namespace spdxkit::python {

namespace py = pybind11;

enum class TextKind : unsigned char { Str, Bytes };

struct Text {
  std::string_view view;
  TextKind kind = TextKind::Str;
};

// Reads a str or bytes argument without copying. A str holding a lone
// surrogate raises UnicodeEncodeError; any other type raises TypeError.
// The view lives as long as the object does.
inline Text ReadText(py::handle object, const char* what = "text") {
  PyObject* o = object.ptr();
  if (PyUnicode_Check(o)) {
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(o, &size);
    if (data == nullptr) throw py::error_already_set();
    return {std::string_view(data, static_cast<std::size_t>(size)), TextKind::Str};
  }
  if (PyBytes_Check(o)) {
    return {std::string_view(PyBytes_AS_STRING(o), static_cast<std::size_t>(PyBytes_GET_SIZE(o))), TextKind::Bytes};
  }
  throw py::type_error(std::string(what) + " must be str or bytes, not " + Py_TYPE(o)->tp_name);
}

// A result in the kind of its argument. Results of a str argument are UTF-8;
// should a slice of the caller's text ever split a character, the decoder
// replaces it rather than failing the call.
inline py::object MakeText(std::string_view text, TextKind kind) {
  PyObject* o = kind == TextKind::Bytes
                    ? PyBytes_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()))
                    : PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
  if (o == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(o);
}

}  // namespace spdxkit::python
