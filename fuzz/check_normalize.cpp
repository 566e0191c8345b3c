// SPDX-License-Identifier: Apache-2.0
// Normalize: one identifier of the catalogue (with "+" where the GNU upgrade
// does not take it), in its final form, or the bare invalid-license error.
#include "catalogue/catalogue.h"
#include "fuzz/checks.h"
#include "normalize/normalize.h"
#include "unicode/text.h"

namespace spdxkit::checks {
namespace {

// Two keywords map to this identifier, which the list lacks.
constexpr std::string_view kUnlistedResult = "LGPL-1.0-only";

bool isListed(std::string_view id) { return !id.empty() && catalogue::lookupLicense(id) == id; }

}  // namespace

std::string checkNormalize(std::string_view input) {
  const auto result = Normalize(input);
  if (!result) {
    const Error& error = result.error();
    if (error.GetForm() != Error::Form::Bare || !error.Is(ErrInvalidLicense)) {
      return "error other than the bare invalid-license: " + quote(error.Message());
    }
  } else {
    const std::string& id = *result;
    if (unicode::trimSpace(input).empty()) return "a result for empty text";
    if (!unicode::isAscii(id)) return "result " + quote(id) + " is not ASCII";
    const bool plus = id.size() > 1 && id.back() == '+';
    const bool listed = isListed(id) || (plus && isListed(std::string_view(id).substr(0, id.size() - 1)));
    if (!listed && id != kUnlistedResult) return "result " + quote(id) + " is not an identifier";
    if (normalize::upgradeGPL(id) != id) return "result " + quote(id) + " escaped the GNU upgrade";
    if (listed) {
      const auto again = Normalize(id);
      if (!again || *again != id) return "result " + quote(id) + " does not normalize to itself";
    }
  }
  // Blanks around a name change nothing.
  std::string paddedInput;
  paddedInput.reserve(input.size() + 2);
  paddedInput.append(" ").append(input).append("\t");
  const auto padded = Normalize(paddedInput);
  if (padded.has_value() != result.has_value() || (result && *padded != *result)) {
    return "blanks around the name change the result";
  }
  return {};
}

}  // namespace spdxkit::checks
