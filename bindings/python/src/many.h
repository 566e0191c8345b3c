// SPDX-License-Identifier: Apache-2.0
// The batch calls normalize_many, parse_many and valid_many.
#pragma once

#include <pybind11/pybind11.h>

namespace spdxkit::python {

namespace py = pybind11;

void BindMany(py::module_& m);

}  // namespace spdxkit::python
