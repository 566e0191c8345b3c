// SPDX-License-Identifier: Apache-2.0
// The license list's metadata: records, lookups and the deprecation upgrade.
#pragma once

#include <pybind11/pybind11.h>

namespace spdxkit::python {

namespace py = pybind11;

void BindMetadata(py::module_& m);

}  // namespace spdxkit::python
