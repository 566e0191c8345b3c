// SPDX-License-Identifier: Apache-2.0
// The lenient pre-pass: rewrites loosely written license text into strict
// SPDX syntax, mapping each run of words to identifiers through the name
// normalization, before the strict parser reads it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "normalize/word_run.h"
#include "spdxkit/spdxkit.h"

namespace spdxkit::lax {

// Parse: the text trimmed, rewritten, and parsed by the strict parser; errors
// point at the caller's words.
Result<Expression> parse(std::string_view expression);

// The strict expression text for trimmed input, or the first LicenseError
// (its Where counts bytes in `expression`).
Result<std::string> normalizeExpressionString(std::string_view expression);

// What one rewriting writes into. A caller that rewrites text after text
// keeps one, so that its buffers are allocated once rather than per text.
struct RewriteBuffers {
  std::string text;  // the strict expression text, once rewritten
  normalize::WordRun pending;
  std::vector<Span> wordSpans;

  void clear() noexcept {
    text.clear();
    pending.clear();
    wordSpans.clear();
  }
  // Gives back what a long text made the buffers grow to.
  void trim() noexcept;
};

// The same rewriting into `buffers.text`, which it clears first; the error,
// or nothing when the text was rewritten.
[[nodiscard]] std::optional<Error> rewriteInto(std::string_view expression, RewriteBuffers& buffers);

// The words of `expression` that a strict-parse error at `where` in its
// rewritten text points at; an error at the end points at the end. Rewrites
// the text again, recording where each piece came from, so that only a
// failing parse pays for the record.
std::optional<Span> sourceOfRewritten(std::string_view expression, Span where);

// One license identifier the rewriting writes: the words of `expression` it
// came from, and those words as the name the normalization was given.
struct LicenseSource {
  Span words;
  std::string name;
};

// The identifiers of the rewritten text in order, for the account of an
// expression; empty when the rewriting fails. Rewrites the text again, so
// that only a caller who asks pays for the record.
std::vector<LicenseSource> rewrittenLicenses(std::string_view expression);

}  // namespace spdxkit::lax
