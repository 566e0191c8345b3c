// SPDX-License-Identifier: Apache-2.0
// The lenient pre-pass: rewrites loosely written license text into strict
// SPDX syntax, mapping each run of words to identifiers through the name
// normalization, before the strict parser reads it.
#pragma once

#include <string>
#include <string_view>

#include "spdxkit/spdxkit.h"

namespace spdxkit::lax {

// The strict expression text for trimmed input, or the first LicenseError.
Result<std::string> normalizeExpressionString(std::string_view expression);

}  // namespace spdxkit::lax
