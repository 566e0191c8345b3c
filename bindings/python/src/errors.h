// SPDX-License-Identifier: Apache-2.0
// Library errors as instances of the exception classes of spdxkit._errors.
#pragma once

#include <pybind11/pybind11.h>

#include "spdxkit/error.h"
#include "text.h"

namespace spdxkit::python {

// Looks the exception classes up once, at module import.
void LoadErrorClasses();

// The exception instance for an error; `kind` is that of the argument, so
// that the unmapped license text comes back as the caller gave it.
py::object MakeError(const Error& error, TextKind kind);

[[noreturn]] void RaiseError(const Error& error, TextKind kind);

}  // namespace spdxkit::python
