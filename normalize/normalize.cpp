// SPDX-License-Identifier: Apache-2.0
// The Normalize entry: exact lookups first, then the four fuzzy stages.
#include "normalize/normalize.h"

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "normalize/keyword_scan.h"
#include "normalize/substitutions.h"
#include "normalize/transforms.h"
#include "spdxkit/spdxkit.h"
#include "unicode/text.h"

namespace spdxkit {
namespace normalize {
namespace {

struct Upgrade {
  std::string_view from;
  std::string_view to;
};

// The old, unqualified GNU identifiers: a bare 1.0, 2.0 or 2.1 means "only",
// a bare 3.0 and any "+" mean "or later".
constexpr Upgrade kGnuUpgrades[] = {
    {"GPL-1.0", "GPL-1.0-only"},
    {"GPL-2.0", "GPL-2.0-only"},
    {"AGPL-1.0", "AGPL-1.0-only"},
    {"LGPL-2.0", "LGPL-2.0-only"},
    {"LGPL-2.1", "LGPL-2.1-only"},
    {"GPL-3.0", "GPL-3.0-or-later"},
    {"AGPL-3.0", "AGPL-3.0-or-later"},
    {"LGPL-3.0", "LGPL-3.0-or-later"},
    {"GPL-1.0+", "GPL-1.0-or-later"},
    {"GPL-2.0+", "GPL-2.0-or-later"},
    {"GPL-3.0+", "GPL-3.0-or-later"},
    {"AGPL-1.0+", "AGPL-1.0-or-later"},
    {"AGPL-3.0+", "AGPL-3.0-or-later"},
    {"LGPL-2.0+", "LGPL-2.0-or-later"},
    {"LGPL-2.1+", "LGPL-2.1-or-later"},
    {"LGPL-3.0+", "LGPL-3.0-or-later"},
};

}  // namespace

std::string upgradeGPL(std::string_view license) {
  for (const Upgrade& row : kGnuUpgrades) {
    if (row.from == license) return std::string(row.to);
  }
  return std::string(license);
}

namespace {

// A trailing "+" says "or later"; a fuzzy stage that reads past it ("GPL-2+"
// through the keyword "GPL-2") must not turn it into "-only".
std::string keepOrLater(std::string_view name, std::string id) {
  constexpr std::string_view kOnly = "-only";
  if (!name.ends_with('+') || !id.ends_with(kOnly)) return id;
  std::string orLater = id.substr(0, id.size() - kOnly.size()) + "-or-later";
  const std::string_view current = catalogue::lookupLicense(orLater);
  return current == orLater ? orLater : id;
}

std::string fuzzyStages(std::string_view name) {
  if (std::string id = tryTransforms(name); !id.empty()) return id;

  // The later stages share one upper-casing and one scan for their keys.
  std::string upper;
  upperCase(name, upper);
  const KeyHits keys = scanKeys(upper);
  if (std::string id = tryTranspositions(name, keys.rows, true); !id.empty()) return id;
  if (keys.firstKeyword >= 0) return upgradeGPL(sortedLastResorts()[keys.firstKeyword].license);
  return tryTranspositionsWithLastResorts(name, keys.rows, true);
}

}  // namespace

std::string normalizeName(std::string_view license) {
  const std::string_view name = unicode::trimSpace(license);
  if (name.empty()) return {};

  if (const std::string_view id = catalogue::lookupLicense(name); !id.empty()) {
    return upgradeGPL(id);
  }
  if (name.ends_with('+')) {
    const std::string_view noPlus = name.substr(0, name.size() - 1);
    if (const std::string_view id = catalogue::lookupLicense(noPlus); !id.empty()) {
      std::string withPlus(id);
      withPlus += '+';
      return upgradeGPL(withPlus);
    }
  }
  // The list's own full names say exactly which license they are; the fuzzy
  // stages would read some of them as another ("... v3.0 only" as "or later").
  if (const std::string_view id = catalogue::lookupLicenseName(name); !id.empty()) {
    return upgradeGPL(id);
  }
  return keepOrLater(name, fuzzyStages(name));
}

}  // namespace normalize

Result<std::string> Normalize(std::string_view license) {
  std::string id = normalize::normalizeName(license);
  if (id.empty()) return tl::unexpected(Error::Bare(ErrInvalidLicense));
  return id;
}

}  // namespace spdxkit
