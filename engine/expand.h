// SPDX-License-Identifier: Apache-2.0
// The distinct licenses of a parsed expression: expansion into disjunctive
// normal form (a list of terms, each the items that hold together), items
// sorted within each term, terms sorted, and every rendered item kept at its
// first occurrence.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <tl/expected.hpp>

#include "engine/messages.h"
#include "engine/reader.h"

namespace spdxkit::engine {

// Expansion is exponential: "(A OR B) AND (C OR D) AND ..." doubles its terms
// with every factor. No AND may make the items of all operands held at once
// more than this, or more than the expression has items if that is more; so
// memory stays within the limit plus the expression's own items.
inline constexpr std::size_t kExpansionLimit = 100'000;

tl::expected<std::vector<std::string>, Failure> distinctLicenses(const Program& program);

}  // namespace spdxkit::engine
