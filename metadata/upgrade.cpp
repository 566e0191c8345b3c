// SPDX-License-Identifier: Apache-2.0
#include <string>
#include <vector>

#include "metadata/upgrade.h"

#include "catalogue/catalogue.h"
#include "expression/tree_access.h"
#include "spdxkit/metadata.h"

namespace spdxkit::metadata {
namespace {

constexpr std::string_view kOnly = "-only";
constexpr std::string_view kOrLater = "-or-later";

// The license and exception of a replacement such as
// "GPL-2.0-only WITH Classpath-exception-2.0". The data is checked by a test
// to hold only such single items of canonical identifiers.
struct Replacement {
  std::string_view license;
  std::string_view exception;
};

Replacement split(std::string_view text) noexcept {
  constexpr std::string_view kWith = " WITH ";
  const std::size_t with = text.find(kWith);
  if (with == std::string_view::npos) return {text, {}};
  return {text.substr(0, with), text.substr(with + kWith.size())};
}

// "+" means "or later": the GNU identifiers spell it "-or-later"; a license
// already "or later" keeps no "+"; any other keeps the "+".
void applyPlus(License& license) {
  if (license.ID.ends_with(kOrLater)) {
    license.Plus = false;
    return;
  }
  if (license.ID.ends_with(kOnly)) {
    const std::string orLater =
        std::string(license.ID.substr(0, license.ID.size() - kOnly.size())) + std::string(kOrLater);
    const std::string_view listed = catalogue::lookupLicense(orLater);
    if (!listed.empty()) {
      license.ID = listed;
      license.Plus = false;
      return;
    }
  }
  license.Plus = true;
}

void upgradeException(License& license) {
  if (license.Exception.empty()) return;
  const ExceptionInfo* info = FindException(license.Exception);
  if (info && info->Deprecated() && !info->Replacement.empty()) license.Exception = info->Replacement;
}

void upgradeLicense(License& license) {
  upgradeException(license);
  const LicenseInfo* info = FindLicense(license.ID);
  if (!info || !info->Deprecated() || info->Replacement.empty()) return;
  const Replacement replacement = split(info->Replacement);
  if (!replacement.exception.empty() && !license.Exception.empty()) return;  // two exceptions
  const bool plus = license.Plus;
  license.ID = replacement.license;
  license.Plus = false;
  if (!replacement.exception.empty()) license.Exception = replacement.exception;
  if (plus) applyPlus(license);
}

}  // namespace

Expression upgradeDeprecated(const Expression& tree) {
  Expression upgraded(tree);
  std::vector<Expression*> todo{&upgraded};
  while (!todo.empty()) {
    Expression* node = todo.back();
    todo.pop_back();
    if (AndExpression* a = ExpressionAccess::andNode(*node)) {
      todo.push_back(&a->Left);
      todo.push_back(&a->Right);
    } else if (OrExpression* o = ExpressionAccess::orNode(*node)) {
      todo.push_back(&o->Left);
      todo.push_back(&o->Right);
    } else if (License* license = ExpressionAccess::license(*node)) {
      upgradeLicense(*license);
    }
  }
  return upgraded;
}

}  // namespace spdxkit::metadata
