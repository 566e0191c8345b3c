// SPDX-License-Identifier: Apache-2.0
// Parse and ParseLax: the lenient pre-pass, then the strict parser over the
// text it wrote.
#include "expression/parser.h"
#include "lax/lax.h"
#include "spdxkit/spdxkit.h"
#include "unicode/text.h"

namespace spdxkit {

Result<Expression> Parse(std::string_view expression) {
  const std::string_view trimmed = unicode::trimSpace(expression);
  if (trimmed.empty()) return tl::unexpected(Error::Bare(ErrEmptyExpression));
  Result<std::string> normalized = lax::normalizeExpressionString(trimmed);
  if (!normalized) return tl::unexpected(std::move(normalized.error()));
  // Only plus marks leave no text; the strict parser reports the missing
  // operand.
  return expression::parseTrimmed(*normalized);
}

Result<Expression> ParseLax(std::string_view expression) { return Parse(expression); }

}  // namespace spdxkit
