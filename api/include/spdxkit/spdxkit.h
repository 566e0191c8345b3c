// SPDX-License-Identifier: Apache-2.0
// spdxkit: SPDX license expressions from the text that package metadata
// really carries.
//
//   ParseStrict("MIT OR Apache-2.0")        strict SPDX syntax into a tree
//   Parse("Apache 2 OR MIT License")        informal names mapped first
//   Normalize("GNU GPL v3")                 one name to one identifier
//   NormalizeExpression("mit or apache 2")  informal text to canonical text
//   Valid("MIT AND BSD-3-Clause")           is it strict SPDX?
//   ValidateLicenses({...}), ExtractLicenses("...")
//
// Every operation takes any bytes, returns its result or error as a value,
// and may be called from any number of threads at once.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

#include "spdxkit/error.h"
#include "spdxkit/expression.h"

namespace spdxkit {

template <class T>
using Result = tl::expected<T, Error>;

// Parses strict SPDX expression syntax. Identifiers, exceptions, operators and
// special values are recognised in any letter case; the tree holds canonical
// spellings.
Result<Expression> ParseStrict(std::string_view expression);

// Parses loosely written license text: informal names ("Apache 2", "GPL v3")
// are mapped to identifiers before the strict parse.
Result<Expression> Parse(std::string_view expression);

// Another name for Parse.
Result<Expression> ParseLax(std::string_view expression);

// Maps one informal license name to one SPDX identifier; fails with
// ErrInvalidLicense when none fits.
Result<std::string> Normalize(std::string_view license);

// Parse, then render the tree canonically.
Result<std::string> NormalizeExpression(std::string_view expression);

// Whether ParseStrict accepts the text.
bool Valid(std::string_view expression);

struct Validation {
  bool Valid = true;
  std::vector<std::string> Invalid;  // the failing entries, in input order
};

// Judges each entry as a whole expression under the reference engine's rules.
Validation ValidateLicenses(std::span<const std::string> licenses);
Validation ValidateLicenses(std::span<const std::string_view> licenses);
Validation ValidateLicenses(std::initializer_list<std::string_view> licenses);

// The distinct licenses of an expression, through the reference engine: each
// license with its "+" and exception, in a fixed order. Errors are the
// engine's own messages (Error::Form::Engine).
Result<std::vector<std::string>> ExtractLicenses(std::string_view expression);

}  // namespace spdxkit
