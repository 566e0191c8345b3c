// SPDX-License-Identifier: Apache-2.0
// The public operations that compose the subsystems.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "spdxkit/spdxkit.h"

namespace spdxkit {

Result<std::string> NormalizeExpression(std::string_view expression) {
  auto tree = Parse(expression);
  if (!tree) return tl::unexpected(std::move(tree.error()));
  return tree->String();
}

bool Valid(std::string_view expression) { return ParseStrict(expression).has_value(); }

namespace {

Validation fromEngine(engine::ValidationResult result) {
  return Validation{result.valid, std::move(result.invalid)};
}

}  // namespace

Validation ValidateLicenses(std::span<const std::string_view> licenses) {
  return fromEngine(engine::validate(licenses));
}

Validation ValidateLicenses(std::span<const std::string> licenses) {
  const std::vector<std::string_view> views(licenses.begin(), licenses.end());
  return ValidateLicenses(std::span<const std::string_view>(views));
}

Validation ValidateLicenses(std::initializer_list<std::string_view> licenses) {
  return ValidateLicenses(std::span<const std::string_view>(licenses.begin(), licenses.size()));
}

Result<std::vector<std::string>> ExtractLicenses(std::string_view expression) {
  auto licenses = engine::extract(expression);
  if (!licenses) {
    engine::ExtractionError& error = licenses.error();
    return tl::unexpected(Error::Engine(std::move(error.message), Span{error.offset, error.length}));
  }
  return std::move(*licenses);
}

}  // namespace spdxkit
