// SPDX-License-Identifier: Apache-2.0
#include "tools/commands/error_place.h"

namespace spdxkit::tools {

// The library's errors carry no position yet; reports leave the column out.
std::size_t ErrorColumn(const Error&) { return 0; }

}  // namespace spdxkit::tools
