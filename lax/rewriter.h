// SPDX-License-Identifier: Apache-2.0
// The rewriter: turns the lenient tokens into strict SPDX expression text.
// Each run of words between operators and parentheses becomes identifier
// text (after WITH: one exception identifier); operators and parentheses are
// copied. Grammar is left to the strict parser.
#pragma once

#include <span>
#include <string>

#include "lax/tokenizer.h"
#include "spdxkit/spdxkit.h"

namespace spdxkit::lax {

// The strict text, with no blanks at either end, or the first LicenseError.
Result<std::string> normalizeTokens(std::span<const TokenForNorm> tokens);

}  // namespace spdxkit::lax
