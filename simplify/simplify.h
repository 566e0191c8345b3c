// SPDX-License-Identifier: Apache-2.0
// Simplify and Equivalent behind <spdxkit/simplify.h>.
#pragma once

#include "spdxkit/simplify.h"

namespace spdxkit::simplify {

Result<Expression> simplify(const Expression& expression);
// True for a small tree whose leaves all differ: Simplify gives it back as
// it is.
bool alreadySimple(const Expression& expression);
Result<bool> equivalent(const Expression& a, const Expression& b);

}  // namespace spdxkit::simplify
