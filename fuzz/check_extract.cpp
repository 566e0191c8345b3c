// SPDX-License-Identifier: Apache-2.0
// ExtractLicenses: distinct, well-formed license texts, each of which
// extracts to itself, and the same set past the expansion bound; or one of
// the reference engine's messages, which quotes the input faithfully.
#include <algorithm>
#include <charconv>
#include <set>
#include <vector>

#include "engine/engine.h"
#include "fuzz/checks.h"

namespace spdxkit::checks {
namespace {

// The engine's fixed messages; the ones that quote a word or an offset are
// checked apart.
constexpr std::string_view kFixedMessages[] = {
    "parse error - cannot parse empty string",
    "no tokens to parse",
    "unexpected space before +",
    "expected exception after 'WITH'",
    "expected ':' after 'DocumentRef-...'",
    "expected 'LicenseRef-...' after 'DocumentRef-...'",
    "open parenthesis does not have a matching close parenthesis",
    "close parenthesis does not have a matching open parenthesis",
    "expected expression following OR, but found none",
    "expected expression following AND, but found none",
    "expression starts with OR",
    "expression starts with AND",
    "expression starts with close parenthesis",
    "expected license or expression, but found OR",
    "expected license or expression, but found AND",
    "expected license or expression, but found close parenthesis",
    "expected node, but found none",
    "licenses or expressions are not separated by an operator",
    "syntax error",
    "read past end of tokens",
};
// The whole text must be a number that fits: "12" gives 12, while "12a" fails because parsing
// stops before the end, and "-1" or an overflowing number fails with an error code. Callers must
// not use value after a false return, since "12a" has already stored 12.
bool parseNumber(std::string_view digits, std::size_t& value) {
  if (digits.empty()) return false;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return ec == std::errc() && end == digits.data() + digits.size();
}

// "unknown license '%s' at offset %d" must name the word found at that offset.
std::string checkQuotingMessage(std::string_view input, std::string_view message) {
  constexpr std::string_view kUnknown = "unknown license '";
  constexpr std::string_view kAtOffset = "' at offset ";
  constexpr std::string_view kExpectedId = "expected id at offset ";
  std::size_t offset = 0;
  if (message.starts_with(kUnknown)) {
    // Searched from the end because the quoted word comes from the input and may itself contain
    // this phrase; the last occurrence belongs to the message.
    const std::size_t at = message.rfind(kAtOffset);
    // The lower bound keeps the word length below from wrapping around. The prefix has 17
    // characters, and in "unknown license ' at offset 4" the phrase starts at 16, sharing its
    // quote with the prefix.
    if (at == std::string_view::npos || at < kUnknown.size() ||
        !parseNumber(message.substr(at + kAtOffset.size()), offset)) {
      return "malformed message " + quote(message);
    }
    // For "unknown license 'foo' at offset 4" the phrase starts at 20, so the word is the 3
    // characters from 17 on.
    const std::string_view word = message.substr(kUnknown.size(), at - kUnknown.size());
    // The offset is tested before substr, which throws when the start lies past the end. An offset
    // equal to the size gives an empty piece, which cannot match a non-empty word.
    if (word.empty() || offset > input.size() || input.substr(offset, word.size()) != word) {
      return "message " + quote(message) + " misquotes the input";
    }
    return {};
  }
  if (message.starts_with(kExpectedId) && parseNumber(message.substr(kExpectedId.size()), offset)) {
    // An offset equal to the input size is accepted: it points just past the last byte, where an
    // id can be missing.
    return offset <= input.size() ? std::string() : "offset beyond the input in " + quote(message);
  }
  return "unknown engine message " + quote(message);
}

std::string checkItem(std::string_view input, const std::string& item) {
  if (item.empty()) return "empty license in the list";
  // Invalid bytes are tolerated in an item only when the input had some already; extraction must
  // not break a sequence that was whole.
  if (isValidUtf8(input) && !isValidUtf8(item)) return "license " + quote(item) + " is not valid UTF-8";
  const auto again = ExtractLicenses(item);
  // A second extraction must give a list of exactly one entry, byte for byte the same, so a
  // failure, a split or a changed spelling all count as broken.
  if (!again || *again != std::vector<std::string>{item}) {
    return "license " + quote(item) + " does not extract to itself: " +
           (again ? std::to_string(again->size()) + " licenses" : again.error().Message());
  }
  return {};
}

}  // namespace

std::string checkExtract(std::string_view input) {
  const auto licenses = ExtractLicenses(input);
  // Validation is the second opinion for both outcomes: a failed extraction must not validate, and
  // a successful one must.
  const bool valid = ValidateLicenses({input}).Valid;
  if (!licenses) {
    const Error& error = licenses.error();
    if (error.GetForm() != Error::Form::Engine || error.Cause()) return "extraction error not in engine form";
    if (!error.Where() || error.Where()->Offset + error.Where()->Length > input.size()) {
      return "extraction error without a span in the input";
    }
    const std::string message = error.Message();
    if (isValidUtf8(input) && !isValidUtf8(message)) return "message " + quote(message) + " is not valid UTF-8";
    // Relies on the empty-string message standing first in kFixedMessages, so reordering that
    // array breaks this check.
    if (input.empty() && message != kFixedMessages[0]) return "empty text gives " + quote(message);
    if (valid) return "a valid expression fails to extract: " + quote(message);
    // Fixed messages must match in full; whatever is left has to be one of the two forms that
    // carry an offset.
    if (std::find(std::begin(kFixedMessages), std::end(kFixedMessages), message) != std::end(kFixedMessages)) {
      return {};
    }
    return checkQuotingMessage(input, message);
  }
  if (!valid) return "extracted licenses from an expression that does not validate";
  if (licenses->empty()) return "no licenses extracted";
  // The set drops repeats, so a smaller size means that some text occurs more than once.
  if (std::set<std::string>(licenses->begin(), licenses->end()).size() != licenses->size()) {
    return "a license listed twice";
  }
  for (const std::string& item : *licenses) {
    if (std::string broken = checkItem(input, item); !broken.empty()) return broken;
  }
  // Past the expansion bound the same licenses come in byte order.
  const auto inByteOrder = engine::extractInByteOrder(input);
  // Sorts a copy, leaving the extraction's own order alone. The other list is compared as it
  // comes, so it must already be in byte order, and a failure there counts as a difference too.
  std::vector<std::string> sorted = *licenses;
  std::sort(sorted.begin(), sorted.end());
  if (!inByteOrder || *inByteOrder != sorted) return "past the expansion bound the licenses differ";
  return {};
}

}  // namespace spdxkit::checks
