// SPDX-License-Identifier: Apache-2.0
#include "engine/messages.h"

#include <array>
#include <utility>

namespace spdxkit::engine {
namespace {

// In the order of the enumeration; "%s" is the word, "%d" the offset.
// clang-format off
constexpr std::array<std::pair<Problem, std::string_view>, 20> kTexts{{
    {Problem::EmptyText,                  "parse error - cannot parse empty string"},
    {Problem::NoTokens,                   "no tokens to parse"},
    {Problem::UnknownLicense,             "unknown license '%s' at offset %d"},
    {Problem::ExpectedId,                 "expected id at offset %d"},
    {Problem::SpaceBeforePlus,            "unexpected space before +"},
    {Problem::ExpectedException,          "expected exception after 'WITH'"},
    {Problem::ExpectedColon,              "expected ':' after 'DocumentRef-...'"},
    {Problem::ExpectedLicenseRef,         "expected 'LicenseRef-...' after 'DocumentRef-...'"},
    {Problem::UnclosedParen,              "open parenthesis does not have a matching close parenthesis"},
    {Problem::UnopenedParen,              "close parenthesis does not have a matching open parenthesis"},
    {Problem::NothingAfterOr,             "expected expression following OR, but found none"},
    {Problem::NothingAfterAnd,            "expected expression following AND, but found none"},
    {Problem::StartsWithOr,               "expression starts with OR"},
    {Problem::StartsWithAnd,              "expression starts with AND"},
    {Problem::StartsWithCloseParen,       "expression starts with close parenthesis"},
    {Problem::OrInsteadOfOperand,         "expected license or expression, but found OR"},
    {Problem::AndInsteadOfOperand,        "expected license or expression, but found AND"},
    {Problem::CloseParenInsteadOfOperand, "expected license or expression, but found close parenthesis"},
    {Problem::MissingOperator,            "licenses or expressions are not separated by an operator"},
    {Problem::SyntaxError,                "syntax error"},
}};
// clang-format on

constexpr bool inEnumerationOrder() {
  // describe indexes kTexts by the problem's numeric value, so entry i must belong to the problem
  // numbered i. Rows left out at the end would be zero-initialised to EmptyText and fail here too.
  // A new problem needs its row at the matching place and a larger array size.
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    if (static_cast<std::size_t>(kTexts[i].first) != i) return false;
  }
  return true;
}
// A row out of place stops the build instead of giving a wrong message at run time.
static_assert(inEnumerationOrder());

}  // namespace

std::string describe(const Failure& failure) {
  const std::string_view text = kTexts[static_cast<std::size_t>(failure.problem)].second;
  std::string out;
  out.reserve(text.size() + failure.word.size() + 20);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' that ends the text or stands before another letter is copied as it is.
    if (text[i] == '%' && i + 1 < text.size()) {
      if (text[i + 1] == 's') {
        // The word goes straight into the output and is not scanned again, so a "%d" inside it
        // stays literal.
        out += failure.word;
        // This steps onto the placeholder's letter and the loop's increment steps past it; without
        // it the 's' would be printed after the word.
        ++i;
        continue;
      }
      if (text[i + 1] == 'd') {
        // With the word "Foo" and offset 4, UnknownLicense becomes "unknown license 'Foo' at
        // offset 4". Texts without "%d" ignore the offset.
        out += std::to_string(failure.offset);
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace spdxkit::engine
