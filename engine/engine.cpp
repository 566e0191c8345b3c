// SPDX-License-Identifier: Apache-2.0
#include "engine/engine.h"

#include "engine/expand.h"
#include "engine/reader.h"

namespace spdxkit::engine {

ValidationResult validate(std::span<const std::string_view> expressions) {
  ValidationResult result;
  for (const std::string_view expression : expressions) {
    // check returns a failure when there is one, so a true condition means the expression was
    // rejected. The text is copied, so the result does not depend on the caller's views.
    if (check(expression)) result.invalid.emplace_back(expression);
  }
  // An empty list counts as valid, since nothing was rejected.
  result.valid = result.invalid.empty();
  return result;
}

namespace {

// The offset comes from where, the span of the failure, not from failure.offset, which describe
// puts into the message.
ExtractionError extractionError(const Failure& failure) {
  return {describe(failure), failure.where.Offset, failure.where.Length};
}

}  // namespace

tl::expected<std::vector<std::string>, ExtractionError> extract(std::string_view expression) {
  const auto program = read(expression);
  if (!program) return tl::unexpected(extractionError(program.error()));
  return distinctLicenses(*program);
}

tl::expected<std::vector<std::string>, ExtractionError> extractInByteOrder(std::string_view expression) {
  const auto program = read(expression);
  if (!program) return tl::unexpected(extractionError(program.error()));
  return distinctLicensesInByteOrder(*program);
}

}  // namespace spdxkit::engine
