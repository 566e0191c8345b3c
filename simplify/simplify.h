// SPDX-License-Identifier: Apache-2.0
// Simplify and Equivalent behind <spdxkit/simplify.h>.
#pragma once

#include "spdxkit/simplify.h"

namespace spdxkit::simplify {

Result<Expression> simplify(const Expression& expression);
Result<bool> equivalent(const Expression& a, const Expression& b);

}  // namespace spdxkit::simplify
