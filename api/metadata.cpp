// SPDX-License-Identifier: Apache-2.0
// The public operations of metadata.h. For a lookup the catalogue answers the
// case-insensitive question and gives the canonical spelling; the record is
// then found by a binary search, since the records are ordered by their
// identifiers without regard to ASCII case.
#include <algorithm>

#include "api/boundary.h"
#include "catalogue/catalogue.h"
#include "catalogue/list_data.h"
#include "expression/parser.h"
#include "metadata/upgrade.h"
#include "spdxkit/metadata.h"
#include "unicode/ascii.h"

namespace spdxkit {
namespace {

bool foldedLess(std::string_view a, std::string_view b) noexcept {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return unicode::asciiLower(x) < unicode::asciiLower(y);
  });
}

template <class Record>
const Record* recordOf(std::span<const Record> records, std::string_view canonical) noexcept {
  if (canonical.empty()) return nullptr;
  const auto found = std::lower_bound(records.begin(), records.end(), canonical,
                                      [](const Record& r, std::string_view id) { return foldedLess(r.ID, id); });
  return found != records.end() && found->ID == canonical ? &*found : nullptr;
}

}  // namespace

std::string_view LicenseListVersion() noexcept { return catalogue::listVersion(); }

std::span<const LicenseInfo> AllLicenses() noexcept { return catalogue::licenseRecords(); }

std::span<const ExceptionInfo> AllExceptions() noexcept { return catalogue::exceptionRecords(); }

// The lookups fold non-ASCII text into a new string, which may fail to
// allocate; no such text names a record anyway.
const LicenseInfo* FindLicense(std::string_view id) noexcept {
  try {
    return recordOf(AllLicenses(), catalogue::lookupLicense(id));
  } catch (...) {
    return nullptr;
  }
}

const ExceptionInfo* FindException(std::string_view id) noexcept {
  try {
    return recordOf(AllExceptions(), catalogue::lookupException(id));
  } catch (...) {
    return nullptr;
  }
}

Result<Expression> UpgradeDeprecated(const Expression& tree) {
  return api::guarded([&]() -> Result<Expression> { return metadata::upgradeDeprecated(tree); });
}

Result<Expression> UpgradeDeprecated(std::string_view expression) {
  return api::guarded([&]() -> Result<Expression> {
    auto tree = expression::parseStrict(expression);
    if (!tree) return tl::unexpected(std::move(tree.error()));
    return metadata::upgradeDeprecated(*tree);
  });
}

}  // namespace spdxkit
