// SPDX-License-Identifier: Apache-2.0
// The SPDX License List that spdxkit carries: every license and exception
// with its full name, OSI approval, deprecation and today's replacement.
//
//   LicenseListVersion()                   "3.28.0"
//   FindLicense("apache-2.0")->Name         "Apache License 2.0"
//   FindLicense("GPL-2.0+")->Replacement    "GPL-2.0-or-later"
//   for (const LicenseInfo& l : AllLicenses()) ...
//   UpgradeDeprecated("GPL-2.0 WITH Classpath-exception-2.0")
//                                           GPL-2.0-only WITH Classpath-exception-2.0
//
// The records are constant data that lives as long as the program; every
// view in them stays valid. Everything here may be called from any thread.
#pragma once

#include <span>
#include <string_view>

#include "spdxkit/export.h"
#include "spdxkit/spdxkit.h"

namespace spdxkit {

struct LicenseInfo {
  std::string_view ID;    // the list's own spelling
  std::string_view Name;  // "Apache License 2.0"
  bool OSIApproved = false;
  std::string_view DeprecatedSince;  // the list version that deprecated it; empty while current
  // For a deprecated license, the SPDX expression it is written as today
  // ("GPL-2.0-only", "GPL-2.0-only WITH Classpath-exception-2.0"); empty when
  // current, or when the list names no single replacement.
  std::string_view Replacement;
  constexpr bool Deprecated() const noexcept { return !DeprecatedSince.empty(); }
};

struct ExceptionInfo {
  std::string_view ID;
  std::string_view Name;
  std::string_view DeprecatedSince;
  std::string_view Replacement;  // an exception identifier, as for LicenseInfo
  constexpr bool Deprecated() const noexcept { return !DeprecatedSince.empty(); }
};

// The version of the SPDX License List the data comes from.
[[nodiscard]] SPDXKIT_EXPORT std::string_view LicenseListVersion() noexcept;

// Every record, current and deprecated, ordered by identifier without regard
// to letter case.
[[nodiscard]] SPDXKIT_EXPORT std::span<const LicenseInfo> AllLicenses() noexcept;
[[nodiscard]] SPDXKIT_EXPORT std::span<const ExceptionInfo> AllExceptions() noexcept;

// The record of an identifier given in any letter case ("mit", "GPL-2.0+"),
// or nullptr when the list has none. Nothing is trimmed.
[[nodiscard]] SPDXKIT_EXPORT const LicenseInfo* FindLicense(std::string_view id) noexcept;
[[nodiscard]] SPDXKIT_EXPORT const ExceptionInfo* FindException(std::string_view id) noexcept;

// The tree with every deprecated identifier written as today's expression:
//   GPL-2.0                    -> GPL-2.0-only
//   GPL-2.0+, GPL-2.0 with "+" -> GPL-2.0-or-later   ("+" is the GNU "or later")
//   LGPL-2.1+ WITH X           -> LGPL-2.1-or-later WITH X
//   GPL-2.0-with-GCC-exception -> GPL-2.0-only WITH GCC-exception-2.0
//   StandardML-NJ+             -> SMLNJ+            (a "+" stays on a non-GNU license)
//   MIT WITH Nokia-Qt-exception-1.1 -> MIT WITH Qt-LGPL-exception-1.1
// An identifier stays as it is when the list names no replacement (Net-SNMP),
// or when replacing it would put two exceptions on one license
// ("GPL-2.0-with-GCC-exception WITH Classpath-exception-2.0").
[[nodiscard]] SPDXKIT_EXPORT Result<Expression> UpgradeDeprecated(const Expression& tree);

// ParseStrict, then UpgradeDeprecated; fails with the parse's error.
[[nodiscard]] SPDXKIT_EXPORT Result<Expression> UpgradeDeprecated(std::string_view expression);

}  // namespace spdxkit
