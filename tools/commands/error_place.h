// SPDX-License-Identifier: Apache-2.0
// Where in the caller's text an error lies, for FILE:LINE:COLUMN reports.
#pragma once

#include <cstddef>

#include <spdxkit/error.h>

namespace spdxkit::tools {

// The 1-based byte column of the error's offending token, or 0 when the
// error names no place.
std::size_t ErrorColumn(const Error& error);

}  // namespace spdxkit::tools
