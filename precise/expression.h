// SPDX-License-Identifier: Apache-2.0
// Expressions in the precise mode: the text is split at its operators and
// parentheses, each run of words between them is resolved as one name (the
// words after WITH as an exception), and the result is parsed strictly. Every
// license of the answer keeps the byte span of the words it came from.
#pragma once

#include <string_view>
#include <vector>

#include <tl/expected.hpp>

#include "spdxkit/spdxkit.h"

namespace spdxkit::precise {

struct ParsedExpression {
  Expression tree;
  std::vector<Account> accounts;  // one per license, left to right
};

// The tree of an expression and its accounts, or the runs of words that
// were refused (all of them, in input order).
Result<ParsedExpression> parseExpression(std::string_view text, const Options& options);

}  // namespace spdxkit::precise
