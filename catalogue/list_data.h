// SPDX-License-Identifier: Apache-2.0
// The SPDX License List as carried by the library: every license and exception
// identifier with its full name, status and today's replacement. Generated at
// build time from catalogue/data/*.tsv; the records keep the files' order
// (alphabetical without regard to case). The records are the public metadata
// types themselves, so the data exists once.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "spdxkit/metadata.h"

namespace spdxkit::catalogue {

using LicenseRecord = spdxkit::LicenseInfo;
using ExceptionRecord = spdxkit::ExceptionInfo;

std::span<const LicenseRecord> licenseRecords() noexcept;
std::span<const ExceptionRecord> exceptionRecords() noexcept;
std::size_t currentLicenseCount() noexcept;
std::size_t deprecatedLicenseCount() noexcept;
std::string_view listVersion() noexcept;

}  // namespace spdxkit::catalogue
