// SPDX-License-Identifier: Apache-2.0
// Informal license-name normalization: one name ("Apache 2", "GNU GPL v3",
// "BSD-3-Claude") to one SPDX identifier, through a fixed cascade of an exact
// lookup and four fuzzy stages; the first stage with a result wins.
#pragma once

#include <string>
#include <string_view>

#include "normalize/account.h"

namespace spdxkit::normalize {

// What a caller may already know of a name: that, trimmed, it is no listed
// identifier, with or without its final "+" (it holds a blank, which no
// identifier does, or the caller has looked it up).
enum class Known : bool { kNothing, kUnlisted };

// The cascade behind Normalize: the identifier for a name, or the empty
// string when nothing fits. What is `known` is not looked up again.
std::string normalizeName(std::string_view license, Known known = Known::kNothing);

// The same cascade with its account: the identifier, the step that found it
// and the row that step used. normalizeName(x) == explainName(x).id.
NameAccount explainName(std::string_view license);

// The cascade's exact look-ups alone, for callers that meet listed
// identifiers most of the time: when `license` is a listed identifier, with
// or without a final "+", appends what normalizeName gives it to `out`,
// without allocating a string of its own, and returns true. Otherwise leaves
// `out` as it was and returns false: the name is then Known::kUnlisted, and
// may still normalize.
bool appendListedIdentifier(std::string_view license, std::string& out);

// Rewrites the unqualified GNU identifiers ("GPL-2.0", "LGPL-2.1+", ...) to
// their "-only" / "-or-later" forms; anything else comes back unchanged.
std::string upgradeGPL(std::string_view license);

}  // namespace spdxkit::normalize
