// SPDX-License-Identifier: Apache-2.0
// The strict parser: SPDX expression grammar over the strict lexer's tokens.
//
//   expression := and-term { "OR" and-term }
//   and-term   := with-term { "AND" with-term }
//   with-term  := atom [ "WITH" exception ]
//   atom       := special value | identifier ["+"] | reference | "(" expression ")"
//
// Parenthesised groups are kept on an explicit stack rather than the call
// stack, so nesting depth is bounded only by memory.
#pragma once

#include <cstddef>
#include <string_view>

#include "spdxkit/spdxkit.h"

namespace spdxkit::expression {

// Parses text that is already trimmed and not empty, and requires that the
// whole of it is consumed. The back end of ParseStrict and of Parse. Error
// spans count from `offset`: where the text starts in the caller's text.
Result<Expression> parseTrimmed(std::string_view text, std::size_t offset);

// ParseStrict: trims the text, then parses it whole.
Result<Expression> parseStrict(std::string_view expression);

// Valid: whether parseStrict would succeed, found without building a tree.
bool isValid(std::string_view expression);

}  // namespace spdxkit::expression
