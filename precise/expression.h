// SPDX-License-Identifier: Apache-2.0
// Expressions in the precise mode, read by precise/reader.h over the
// single-name and exception readers. Every license of the answer keeps the
// byte span of the words it came from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

#include "spdxkit/spdxkit.h"

namespace spdxkit::precise {

struct ParsedExpression {
  Expression tree;
  std::vector<Account> accounts;  // one per license, left to right
};

// The tree of an expression and, when asked for, its accounts; or the runs
// of words that were refused (all of them, in input order).
enum class Accounts : bool { Skip, Keep };
Result<ParsedExpression> parseExpression(std::string_view text, const Options& options,
                                         Accounts accounts = Accounts::Keep);

// The answer as canonical text: parseExpression's tree, written where it
// stands instead of handed on.
Result<std::string> normalizeExpression(std::string_view text, const Options& options);

}  // namespace spdxkit::precise
