// SPDX-License-Identifier: Apache-2.0
// The upgrade of deprecated identifiers behind UpgradeDeprecated: every
// replacement the list names is one license, with or without an exception,
// so each deprecated leaf is rewritten in place in a copy of the tree and the
// tree's shape never changes.
#pragma once

#include "spdxkit/expression.h"

namespace spdxkit::metadata {

Expression upgradeDeprecated(const Expression& tree);

}  // namespace spdxkit::metadata
