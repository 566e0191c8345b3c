// SPDX-License-Identifier: Apache-2.0
// explain and explain_expression: answers with the account of each mapping.
#pragma once

#include <pybind11/pybind11.h>

namespace spdxkit::python {

namespace py = pybind11;

void BindExplain(py::module_& m);

}  // namespace spdxkit::python
