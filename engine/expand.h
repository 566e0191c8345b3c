// SPDX-License-Identifier: Apache-2.0
// The distinct licenses of a parsed expression: expansion into disjunctive
// normal form (a list of terms, each the items that hold together), items
// sorted within each term, terms sorted, and every rendered item kept at its
// first occurrence.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/reader.h"

namespace spdxkit::engine {

// Expansion is exponential: "(A OR B) AND (C OR D) AND ..." doubles its terms
// with every factor. No AND may make the items of all operands held at once
// more than this, or more than the expression has items if that is more; so
// memory stays within a few hundred MiB. 2^23 items hold eighteen AND-ed
// two-way ORs (2^18 terms of 18 items); nineteen pass it.
inline constexpr std::size_t kExpansionLimit = std::size_t{1} << 23;

// Past the limit the distinct items come in byte order of their text, the one
// case where the order differs from the expansion's.
std::vector<std::string> distinctLicenses(const Program& program);

// The distinct items in byte order, as past the limit.
std::vector<std::string> distinctLicensesInByteOrder(const Program& program);

}  // namespace spdxkit::engine
