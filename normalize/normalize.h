// SPDX-License-Identifier: Apache-2.0
// Informal license-name normalization: one name ("Apache 2", "GNU GPL v3",
// "BSD-3-Claude") to one SPDX identifier, through a fixed cascade of an exact
// lookup and four fuzzy stages; the first stage with a result wins.
#pragma once

#include <string>
#include <string_view>

#include "normalize/account.h"

namespace spdxkit::normalize {

// The cascade behind Normalize: the identifier for a name, or the empty
// string when nothing fits.
std::string normalizeName(std::string_view license);

// The same cascade with its account: the identifier, the step that found it
// and the row that step used. normalizeName(x) == explainName(x).id.
NameAccount explainName(std::string_view license);

// Rewrites the unqualified GNU identifiers ("GPL-2.0", "LGPL-2.1+", ...) to
// their "-only" / "-or-later" forms; anything else comes back unchanged.
std::string upgradeGPL(std::string_view license);

}  // namespace spdxkit::normalize
