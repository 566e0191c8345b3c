// SPDX-License-Identifier: Apache-2.0
// Properties that every input must satisfy, one check per entry point that
// reads untrusted text. Each check returns an empty string when the input
// passes and otherwise says which property broke. The fuzz targets run them
// on generated inputs; tests/hostile replays them over the seeds and every
// past finding.
#pragma once

#include <string>
#include <string_view>

#include <spdxkit/spdxkit.h>

namespace spdxkit::checks {

std::string checkParseStrict(std::string_view input);
std::string checkParse(std::string_view input);
std::string checkNormalize(std::string_view input);
std::string checkExtract(std::string_view input);
std::string checkPolicy(std::string_view input);
std::string checkSimplify(std::string_view input);
std::string checkCApi(std::string_view input);
std::string checkTokenizer(std::string_view input);
std::string checkPrecise(std::string_view input);
// The tool's record reader and --jsonl decoder.
std::string checkLines(std::string_view input);

// Shared by the checks.
bool isValidUtf8(std::string_view text) noexcept;
// The properties of any tree that a parse returned for `input`.
std::string checkTree(std::string_view input, const Expression& tree);
// The properties of an error of the strict parser, which also reads the text
// that the lenient pre-pass writes; only for ParseStrict do the details name
// the caller's own words.
std::string checkParserError(std::string_view input, const Error& error, bool detailsFromInput);
// The properties of any error's span: it lies within the input, is empty
// only where more text was expected, and for ParseStrict's errors that quote
// a word (detailsFromInput) it covers exactly that word.
std::string checkSpan(std::string_view input, const Error& error, bool detailsFromInput);
// A non-empty run of whole units that holds no separator and no "(", ")", "+".
bool isWord(std::string_view text) noexcept;
// Quotes text with \xNN escapes for bytes outside printable ASCII.
std::string quote(std::string_view text);

}  // namespace spdxkit::checks
