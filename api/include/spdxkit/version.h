// SPDX-License-Identifier: Apache-2.0
// The library's version (semantic versioning: see the README's "Versioning
// and ABI") and the release of the SPDX License List its tables hold.
#pragma once

#include <string_view>

// The build reads these three lines for the project's version.
#define SPDXKIT_VERSION_MAJOR 0
#define SPDXKIT_VERSION_MINOR 1
#define SPDXKIT_VERSION_PATCH 0

#define SPDXKIT_STRINGIFY_(x) #x
#define SPDXKIT_STRINGIFY(x) SPDXKIT_STRINGIFY_(x)
#define SPDXKIT_VERSION_STRING             \
  SPDXKIT_STRINGIFY(SPDXKIT_VERSION_MAJOR) \
  "." SPDXKIT_STRINGIFY(SPDXKIT_VERSION_MINOR) "." SPDXKIT_STRINGIFY(SPDXKIT_VERSION_PATCH)

// The build checks this against the header of catalogue/data/licenses.tsv.
#define SPDXKIT_LICENSE_LIST_VERSION "3.28.0"

namespace spdxkit {

inline constexpr std::string_view kVersion = SPDXKIT_VERSION_STRING;
inline constexpr std::string_view kLicenseListVersion = SPDXKIT_LICENSE_LIST_VERSION;

}  // namespace spdxkit
