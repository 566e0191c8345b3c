// SPDX-License-Identifier: Apache-2.0
// Library errors as instances of the exception classes of spdxkit._errors.
#pragma once

#include <pybind11/pybind11.h>

#include "spdxkit/error.h"
#include "text.h"

namespace spdxkit::python {

// A span the library counts in bytes of `argument`, in the argument's own
// units: characters of a str, bytes of a bytes.
py::tuple SpanIn(const Text& argument, std::size_t offset, std::size_t length);

// Looks the exception classes up once, at module import.
void LoadErrorClasses();

// The exception instance for an error of the operation on `argument`: the
// unmapped license text comes back in the argument's type, and the span
// counts in its units (characters of a str, bytes of a bytes), so that
// argument[offset:offset + length] is the text at fault.
py::object MakeError(const Error& error, const Text& argument);

[[noreturn]] void RaiseError(const Error& error, const Text& argument);
// For an operation on a tree, not on text: the error carries no span.
[[noreturn]] void RaiseError(const Error& error, TextKind kind);

}  // namespace spdxkit::python
