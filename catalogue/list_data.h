// SPDX-License-Identifier: Apache-2.0
// The SPDX License List as carried by the library: every license and exception
// identifier with its full name and status. Generated at build time from
// catalogue/data/*.tsv; the records keep the files' order (alphabetical
// without regard to case).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace spdxkit::catalogue {

struct LicenseRecord {
  std::string_view id;
  std::string_view name;
  bool osiApproved;
  std::string_view deprecatedSince;  // list version; empty while current
  constexpr bool deprecated() const noexcept { return !deprecatedSince.empty(); }
};

struct ExceptionRecord {
  std::string_view id;
  std::string_view name;
  std::string_view deprecatedSince;
  constexpr bool deprecated() const noexcept { return !deprecatedSince.empty(); }
};

// A deprecated license or exception identifier and the SPDX expression the
// list writes for it today; empty where it names no single replacement, and
// the identifier then stays as it is.
struct DeprecatedRecord {
  std::string_view id;
  std::string_view replacement;
};

std::span<const LicenseRecord> licenseRecords() noexcept;
std::span<const ExceptionRecord> exceptionRecords() noexcept;
std::span<const DeprecatedRecord> deprecatedRecords() noexcept;
std::size_t currentLicenseCount() noexcept;
std::size_t deprecatedLicenseCount() noexcept;

}  // namespace spdxkit::catalogue
