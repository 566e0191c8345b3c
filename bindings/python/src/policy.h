// SPDX-License-Identifier: Apache-2.0
// LicenseSet, satisfies, choices, violations, simplify and equivalent.
#pragma once

#include <pybind11/pybind11.h>

namespace spdxkit::python {

namespace py = pybind11;

void BindPolicy(py::module_& m);

}  // namespace spdxkit::python
