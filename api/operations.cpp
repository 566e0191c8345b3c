// SPDX-License-Identifier: Apache-2.0
// The public operations of spdxkit.h: each hands its text to the subsystem
// that does the work, behind the boundary that turns exhausted memory into an
// error.
#include <string>
#include <vector>

#include "api/boundary.h"
#include "engine/engine.h"
#include "expression/parser.h"
#include "lax/lax.h"
#include "normalize/normalize.h"
#include "spdxkit/spdxkit.h"

namespace spdxkit {

Result<Expression> ParseStrict(std::string_view expression) {
  return api::guarded([&] { return expression::parseStrict(expression); });
}

Result<Expression> Parse(std::string_view expression) {
  return api::guarded([&] { return lax::parse(expression); });
}

Result<Expression> ParseLax(std::string_view expression) { return Parse(expression); }

Result<std::string> Normalize(std::string_view license) {
  // The return type is spelled out because the two returns differ in type, a tl::unexpected and a
  // string, which a lambda cannot deduce.
  return api::guarded([&]() -> Result<std::string> {
    std::string id = normalize::normalizeName(license);
    // An empty identifier is how normalizeName reports that nothing fits, so it must become an
    // error here and never a successful "".
    if (id.empty()) return tl::unexpected(Error::Bare(ErrInvalidLicense));
    return id;
  });
}

Result<std::string> NormalizeExpression(std::string_view expression) {
  return api::guarded([&]() -> Result<std::string> {
    auto tree = lax::parse(expression);
    if (!tree) return tl::unexpected(std::move(tree.error()));
    // Rendering allocates, so it stays inside the guard along with the parse.
    return tree->String();
  });
}

bool Valid(std::string_view expression) {
  return api::guardedCheck([&] { return expression::isValid(expression); });
}

namespace {

Validation validate(std::span<const std::string_view> licenses) {
  try {
    engine::ValidationResult result = engine::validate(licenses);
    // Failure is left unset: with one bad entry of three, Valid is false, Invalid holds that entry
    // and Failure stays empty, which marks a finished check.
    return Validation{result.valid, std::move(result.invalid)};
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // Both handlers fall through to here.
  return Validation{false, {}, Error::Bare(ErrResourceExhausted)};
}

}  // namespace

Validation ValidateLicenses(std::span<const std::string_view> licenses) { return validate(licenses); }

Validation ValidateLicenses(std::span<const std::string> licenses) {
  try {
    // The views borrow the caller's strings, which outlive the call; this try covers the
    // allocation of the vector, as validate catches its own failures.
    const std::vector<std::string_view> views(licenses.begin(), licenses.end());
    return validate(views);
  } catch (const std::bad_alloc&) {
  }
  return Validation{false, {}, Error::Bare(ErrResourceExhausted)};
}

Validation ValidateLicenses(std::initializer_list<std::string_view> licenses) {
  // The list's backing array lives until the call returns, so no copy is needed.
  return validate(std::span<const std::string_view>(licenses.begin(), licenses.size()));
}

Result<std::vector<std::string>> ExtractLicenses(std::string_view expression) {
  return api::guarded([&]() -> Result<std::vector<std::string>> {
    auto licenses = engine::extract(expression);
    if (!licenses) {
      engine::ExtractionError& error = licenses.error();
      return tl::unexpected(Error::Engine(std::move(error.message), Span{error.offset, error.length}));
    }
    // Without the move the whole vector would be copied, since *licenses is an lvalue.
    return std::move(*licenses);
  });
}

}  // namespace spdxkit
