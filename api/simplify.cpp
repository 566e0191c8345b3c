// SPDX-License-Identifier: Apache-2.0
// The operations of simplify.h, behind the boundary that turns exhausted
// memory into an error. Texts are read with the strict parser.
#include "api/boundary.h"
#include "expression/parser.h"
#include "simplify/simplify.h"

namespace spdxkit {

Result<Expression> Simplify(const Expression& expression) {
  return api::guarded([&] { return simplify::simplify(expression); });
}

Result<Expression> Simplify(std::string_view expression) {
  return api::guarded([&]() -> Result<Expression> {
    auto tree = expression::parseStrict(expression);
    if (!tree || simplify::alreadySimple(*tree)) return tree;
    return simplify::simplify(*tree);
  });
}

Result<bool> Equivalent(const Expression& a, const Expression& b) {
  return api::guarded([&] { return simplify::equivalent(a, b); });
}

Result<bool> Equivalent(std::string_view a, std::string_view b) {
  return api::guarded([&]() -> Result<bool> {
    const auto first = expression::parseStrict(a);
    if (!first) return tl::unexpected(first.error());
    const auto second = expression::parseStrict(b);
    if (!second) return tl::unexpected(second.error());
    return simplify::equivalent(*first, *second);
  });
}

}  // namespace spdxkit
