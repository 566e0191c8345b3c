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
//   Explain("GPL-2+")                       the identifier and the rule that found it
//
// Informal text is read in one of two modes. The compatible mode (the
// default) gives every name its best guess. The precise mode, asked for with
// Options{.mode = Mode::Precise}, maps text only through readings that keep
// everything it says (family, version, "only" / "or later", every license and
// exception) and otherwise refuses with an error naming the words it could
// not map (see Refusal in spdxkit/error.h):
//
//   Normalize("GPL-3.0")                          GPL-3.0-or-later (a guess)
//   NormalizeWith("GPL-3.0", {Mode::Precise})     GPL-3.0-only (the list's own reading)
//   NormalizeWith("GPL", {Mode::Precise})         refused: ambiguous, candidates ...
//
// Every operation takes any bytes, returns its result or error as a value,
// and may be called from any number of threads at once. None throws: memory
// that runs out is the error ErrResourceExhausted (Valid says false). The
// tree itself is a value type: copying it, String() and Licenses() allocate
// as std::string does, and report exhausted memory the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

#include "spdxkit/error.h"
#include "spdxkit/export.h"
#include "spdxkit/expression.h"
#include "spdxkit/version.h"

namespace spdxkit {

template <class T>
using Result = tl::expected<T, Error>;

// Parses strict SPDX expression syntax. Identifiers, exceptions, operators and
// special values are recognised in any letter case; the tree holds canonical
// spellings.
[[nodiscard]] SPDXKIT_EXPORT Result<Expression> ParseStrict(std::string_view expression);

// Parses loosely written license text: informal names ("Apache 2", "GPL v3")
// are mapped to identifiers before the strict parse.
[[nodiscard]] SPDXKIT_EXPORT Result<Expression> Parse(std::string_view expression);

// Another name for Parse.
[[nodiscard]] SPDXKIT_EXPORT Result<Expression> ParseLax(std::string_view expression);

// Maps one informal license name to one SPDX identifier; fails with
// ErrInvalidLicense when none fits.
[[nodiscard]] SPDXKIT_EXPORT Result<std::string> Normalize(std::string_view license);

// Parse, then render the tree canonically.
[[nodiscard]] SPDXKIT_EXPORT Result<std::string> NormalizeExpression(std::string_view expression);

// How informal text is read.
enum class Mode : std::uint8_t {
  Compatible,  // the lenient cascade: every name gets its best guess
  Precise,     // only readings that keep everything the text says; the rest is refused
};

struct Options {
  Mode mode = Mode::Compatible;
  // Precise mode: each refused run of words becomes a LicenseRef- of its own
  // words (sanitized to the reference character set) instead of an error.
  bool refusedAsLicenseRef = false;
};

// Normalize, Parse and NormalizeExpression in the given mode; names of their
// own, so that the one-argument operations stay single functions whose
// address a caller can take. In the precise mode NormalizeWith may answer a
// license with its exception ("GPL-2.0-only WITH Classpath-exception-2.0"),
// never an AND/OR expression; refusals are errors of Form::Refused.
[[nodiscard]] SPDXKIT_EXPORT Result<std::string> NormalizeWith(std::string_view license, const Options& options);
[[nodiscard]] SPDXKIT_EXPORT Result<Expression> ParseWith(std::string_view expression, const Options& options);
[[nodiscard]] SPDXKIT_EXPORT Result<std::string> NormalizeExpressionWith(std::string_view expression,
                                                                         const Options& options);

// The rule that mapped a license.
enum class Rule : std::uint8_t {
  // Both modes.
  Identifier,            // a listed identifier, in any letter case
  DeprecatedIdentifier,  // a deprecated identifier, as the list writes it today
  FullName,              // the list's full name of the license
  Alias,                 // a row of the alias table (Account::Detail names it)
  VersionForm,           // a written form of a listed name: "Apache 2", "GPLv2+"
  // The compatible mode's cascade.
  Transform,            // transform N (Detail)
  Substitution,         // a substitution row, then the lookup or a transform
  Keyword,              // a keyword row
  SubstitutionKeyword,  // a substitution row, then a keyword row
  GnuUpgrade,           // an unqualified GNU identifier given "-only" / "-or-later"
  // The precise mode with Options::refusedAsLicenseRef.
  LicenseRef,  // refused words kept as a LicenseRef- of their own
};

// The rule's name: "identifier", "deprecated identifier", "alias", ...
[[nodiscard]] SPDXKIT_EXPORT std::string_view RuleName(Rule rule) noexcept;

// How one license of the answer was found.
struct Account {
  std::string License;  // what the words map to: "MIT", "GPL-2.0-only WITH Classpath-exception-2.0"
  Rule How = Rule::Identifier;
  std::string Detail{};    // the row or step: "aliases.tsv line 12", "transform 7"
  std::size_t Offset = 0;  // the words it came from, as bytes of the caller's text
  std::size_t Length = 0;
};

struct Explanation {
  std::string Expression;         // the canonical answer, as NormalizeExpression gives it
  std::vector<Account> Licenses;  // one per license, left to right
};

// Normalize, with the account of how the name was mapped.
[[nodiscard]] SPDXKIT_EXPORT Result<Account> Explain(std::string_view license, const Options& options = {});

// NormalizeExpression, with one account per license.
[[nodiscard]] SPDXKIT_EXPORT Result<Explanation> ExplainExpression(std::string_view expression,
                                                                   const Options& options = {});

// Whether ParseStrict accepts the text.
[[nodiscard]] SPDXKIT_EXPORT bool Valid(std::string_view expression);

struct Validation {
  bool Valid = true;
  std::vector<std::string> Invalid;  // the failing entries, in input order
  // Set when the check could not finish (ErrResourceExhausted); Valid is
  // then false and Invalid empty.
  std::optional<Error> Failure{};
};

// Judges each entry as a whole expression under the reference engine's rules.
[[nodiscard]] SPDXKIT_EXPORT Validation ValidateLicenses(std::span<const std::string> licenses);
[[nodiscard]] SPDXKIT_EXPORT Validation ValidateLicenses(std::span<const std::string_view> licenses);
[[nodiscard]] SPDXKIT_EXPORT Validation ValidateLicenses(std::initializer_list<std::string_view> licenses);

// The distinct licenses of an expression, through the reference engine: each
// license with its "+" and exception, in a fixed order. Errors are the
// engine's own messages (Error::Form::Engine).
[[nodiscard]] SPDXKIT_EXPORT Result<std::vector<std::string>> ExtractLicenses(std::string_view expression);

}  // namespace spdxkit
