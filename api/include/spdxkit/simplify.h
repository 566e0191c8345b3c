// SPDX-License-Identifier: Apache-2.0
// Simplification and equivalence of expressions.
//
//   Simplify("MIT AND MIT")                          MIT
//   Simplify("MIT OR Apache-2.0 OR MIT")             MIT OR Apache-2.0
//   Simplify("MIT AND (MIT OR Apache-2.0)")          MIT
//   Simplify("Zlib OR (Zlib AND MIT) OR ISC")        Zlib OR ISC
//   Simplify("(MIT OR ISC) AND (ISC OR MIT OR Zlib)")  MIT OR ISC
//   Equivalent("MIT AND (ISC OR Zlib)", "(MIT AND Zlib) OR (ISC AND MIT)")   true
//
// Licenses are told apart by their canonical rendering: GPL-2.0+ and
// GPL-2.0-or-later are two licenses here (UpgradeDeprecated makes them one).
// Everything here may be called from any thread.
#pragma once

#include <string_view>

#include "spdxkit/export.h"
#include "spdxkit/spdxkit.h"

namespace spdxkit {

// An equivalent tree without repeats: A AND A is A, A OR A is A,
// A AND (A OR B) is A, A OR (A AND B) is A, and an alternative that holds all
// of another's licenses goes, (A OR B) AND (A OR B OR C) being A OR B. The
// operands stay in order of first occurrence; render with String(). The
// result is never larger than the input. Time is near linear in the tree.
[[nodiscard]] SPDXKIT_EXPORT Result<Expression> Simplify(const Expression& expression);
// ParseStrict, then Simplify.
[[nodiscard]] SPDXKIT_EXPORT Result<Expression> Simplify(std::string_view expression);

// Whether two expressions allow exactly the same sets of licenses. This
// compares their minimal terms, which are bounded like ExtractLicenses'
// expansion (2^23 items across the terms); past the bound it fails with
// ErrResourceExhausted unless the two simplify to the same expression.
[[nodiscard]] SPDXKIT_EXPORT Result<bool> Equivalent(const Expression& a, const Expression& b);
[[nodiscard]] SPDXKIT_EXPORT Result<bool> Equivalent(std::string_view a, std::string_view b);

}  // namespace spdxkit
