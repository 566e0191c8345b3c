// SPDX-License-Identifier: Apache-2.0
// The Normalize entry: exact lookups first, then the four fuzzy stages.
#include "normalize/normalize.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/list_data.h"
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
// clang-format off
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
// clang-format on

// Every row's identifier is 7 to 9 bytes long and begins with the G of
// "GPL", or the A or L of "AGPL" or "LGPL": most identifiers are ruled out
// by these two facts before the table is read.
constexpr bool mayHaveUpgrade(std::size_t size, char first) noexcept {
  return size >= 7 && size <= 9 && (first == 'G' || first == 'A' || first == 'L');
}
static_assert(std::all_of(std::begin(kGnuUpgrades), std::end(kGnuUpgrades),
                          [](const Upgrade& row) { return mayHaveUpgrade(row.from.size(), row.from[0]); }));

// The GNU upgrade of an identifier, or empty when it has none.
std::string_view gnuUpgradeOf(std::string_view license) {
  if (license.empty() || !mayHaveUpgrade(license.size(), license[0])) return {};
  for (const Upgrade& row : kGnuUpgrades) {
    if (row.from == license) return row.to;
  }
  return {};
}

// The same for the identifier followed by a "+", without joining them.
std::string_view gnuUpgradeOfPlus(std::string_view license) {
  if (license.empty() || !mayHaveUpgrade(license.size() + 1, license[0])) return {};
  for (const Upgrade& row : kGnuUpgrades) {
    if (row.from.size() == license.size() + 1 && row.from.ends_with('+') && row.from.starts_with(license)) {
      return row.to;
    }
  }
  return {};
}

// A trailing "+" says "or later"; a fuzzy stage that reads past it ("GPL-2+"
// through the keyword "GPL-2") must not turn it into "-only".
void keepOrLater(std::string_view name, NameAccount& account) {
  constexpr std::string_view kOnly = "-only";
  if (!name.ends_with('+') || !account.id.ends_with(kOnly)) return;
  std::string orLater = account.id.substr(0, account.id.size() - kOnly.size()) + "-or-later";
  if (catalogue::lookupLicense(orLater) != orLater) return;
  account.id = std::move(orLater);
  account.keptOrLater = true;
}

void fuzzyStages(std::string_view name, NameAccount& account) {
  // The cascade has looked up the name, and the name without its "+".
  if (findByTransform(name, account, LookedUp::kTextAndBase)) return;

  // The later stages share one upper-casing and one scan for their keys.
  char small[96];
  std::string large;
  const std::string_view upper = upperCase(name, small, large);
  const KeyHits keys = scanKeys(upper);
  // A keyword in the name decides before any in a corrected text is asked.
  KeywordAfterSubstitution later;
  const bool keywordLater = keys.firstKeyword < 0;
  // Only ASCII text is upper-cased into `small`: no second look at its bytes.
  const bool ascii = upper.data() == small || (name.size() > sizeof small && unicode::isAscii(name));
  const std::string_view asciiUpper = ascii ? upper : std::string_view();
  if (findBySubstitution(name, keys.rows, NameTried::kFailed, account, keywordLater ? &later : nullptr,
                         asciiUpper)) {
    return;
  }
  if (findByKeyword(keys.firstKeyword, account)) return;
  findBySubstitutionAndKeyword(later, account);
}

// The cascade's exact look-ups of a trimmed name: true, with the account
// settled, when it is a listed identifier, with or without its final "+".
bool findListed(std::string_view name, NameAccount& account) {
  if (const std::string_view id = catalogue::lookupLicense(name); !id.empty()) {
    settle(account, id, FoundFor::kName);
    account.rule = Rule::Identifier;
    return true;
  }
  if (!name.ends_with('+')) return false;
  const std::string_view id = catalogue::lookupLicense(name.substr(0, name.size() - 1));
  if (id.empty()) return false;
  settle(account, id, FoundFor::kNameWithoutPlus);
  account.rule = Rule::Identifier;
  return true;
}

// The cascade, written once for normalizeName and explainName.
void runCascade(std::string_view license, NameAccount& account, Known known = Known::kNothing) {
  const std::string_view name = unicode::trimSpace(license);
  if (name.empty()) return;
  if (known != Known::kUnlisted && findListed(name, account)) return;
  // The list's own full names say exactly which license they are; the fuzzy
  // stages would read some of them as another ("... v3.0 only" as "or later").
  if (const std::string_view id = catalogue::lookupLicenseName(name); !id.empty()) {
    settle(account, id, FoundFor::kName);
    account.rule = Rule::FullName;
    return;
  }
  fuzzyStages(name, account);
  keepOrLater(name, account);
}

bool isDeprecated(std::string_view id) {
  for (const catalogue::LicenseRecord& record : catalogue::licenseRecords()) {
    if (record.ID == id) return record.Deprecated();
  }
  return false;
}

}  // namespace

void settle(NameAccount& account, std::string_view found, FoundFor foundFor) {
  const bool withoutPlus = foundFor == FoundFor::kNameWithoutPlus;
  account.withoutPlus = withoutPlus;
  account.id.assign(found);
  if (withoutPlus) account.id += '+';
  if (const std::string_view upgraded = gnuUpgradeOf(account.id); !upgraded.empty()) {
    account.id.assign(upgraded);
    account.gnuUpgrade = true;
  }
}

std::string upgradeGPL(std::string_view license) {
  const std::string_view upgraded = gnuUpgradeOf(license);
  return std::string(upgraded.empty() ? license : upgraded);
}

// The first two steps of runCascade, and settle's result for them.
bool appendListedIdentifier(std::string_view license, std::string& out) {
  const std::string_view name = unicode::trimSpace(license);
  if (const std::string_view id = catalogue::lookupLicense(name); !id.empty()) {
    const std::string_view upgraded = gnuUpgradeOf(id);
    out += upgraded.empty() ? id : upgraded;
    return true;
  }
  if (!name.ends_with('+')) return false;
  const std::string_view id = catalogue::lookupLicense(name.substr(0, name.size() - 1));
  if (id.empty()) return false;
  if (const std::string_view upgraded = gnuUpgradeOfPlus(id); !upgraded.empty()) {
    out += upgraded;
  } else {
    out += id;
    out += '+';
  }
  return true;
}

std::string normalizeName(std::string_view license, Known known) {
  NameAccount account;
  runCascade(license, account, known);
  return std::move(account.id);
}

NameAccount explainName(std::string_view license) {
  NameAccount account;
  runCascade(license, account);
  if (account.rule == Rule::Identifier) {
    // What the lookup found, before the "+" and the upgrade.
    std::string_view name = unicode::trimSpace(license);
    if (account.withoutPlus) name.remove_suffix(1);
    if (isDeprecated(catalogue::lookupLicense(name))) account.rule = Rule::DeprecatedIdentifier;
  }
  return account;
}

}  // namespace normalize

}  // namespace spdxkit
