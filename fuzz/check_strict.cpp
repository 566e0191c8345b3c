// SPDX-License-Identifier: Apache-2.0
// ParseStrict: a tree whose rendering is canonical, or one well-formed error.
#include <optional>

#include "catalogue/catalogue.h"
#include "fuzz/checks.h"
#include "unicode/text.h"

namespace spdxkit::checks {

bool isWord(std::string_view text) noexcept {
  // The loop below accepts empty text, so it is turned away first; otherwise an empty detail would
  // count as a word.
  if (text.empty()) return false;
  // Unit by unit: a byte inside a valid character is never a separator.
  for (std::size_t pos = 0; pos < text.size(); pos += unicode::decodeUnit(text, pos).length) {
    const char c = text[pos];
    if (c == '(' || c == ')' || c == '+' || unicode::separatorLength(text, pos) != 0) return false;
  }
  return true;
}

// Settles which error codes may come in which form, then ties the code to the input. The first
// broken property is returned, and an empty string means that all held.
std::string checkParserError(std::string_view input, const Error& error, bool detailsFromInput) {
  const auto cause = error.Cause();
  if (!cause) return "engine-form error from the strict parser";
  const ErrorCode code = cause->Code();
  const std::string_view detail = error.Detail();
  switch (error.GetForm()) {
    // A bare error carries no detail, so its message must be exactly the cause's text.
    case Error::Form::Bare:
      if (code != ErrorCode::EmptyExpression && code != ErrorCode::UnbalancedParens &&
          code != ErrorCode::MissingOperand) {
        return "unexpected bare error " + error.Message();
      }
      if (error.Message() != cause->Text()) return "bare message " + quote(error.Message());
      break;
    case Error::Form::Wrapped:
      if (detail.empty()) return "wrapped error with an empty detail";
      if (error.Message() != std::string(cause->Text()) + ": " + std::string(detail)) {
        return "wrapped message " + quote(error.Message());
      }
      // The detail must be a single word that the catalogue does not list: a successful lookup
      // would mean that the parser rejected a known identifier.
      if (code == ErrorCode::InvalidLicenseID) {
        if (!isWord(detail) || !catalogue::lookupLicense(detail).empty()) {
          return "invalid-license detail " + quote(detail);
        }
      } else if (code == ErrorCode::InvalidException) {
        if (!isWord(detail) || !catalogue::lookupException(detail).empty()) {
          return "invalid-exception detail " + quote(detail);
        }
      } else if (code == ErrorCode::MissingOperand) {
        // This code is also allowed bare; wrapped, it carries just this fixed text, which is why
        // the search of the input below leaves it out.
        if (detail != "expected exception after WITH") return "missing-operand detail " + quote(detail);
      } else if (code != ErrorCode::UnexpectedToken) {
        return "unexpected wrapped error " + error.Message();
      }
      // Details name words of the input as written, or fixed texts.
      if (detailsFromInput && code != ErrorCode::MissingOperand && input.find(detail) == std::string_view::npos &&
          detail != "AND" && detail != "OR" && detail != "WITH" && detail != "WITH can only follow a license") {
        return "detail " + quote(detail) + " is not in the input";
      }
      break;
    default: return "license-form error from the strict parser";
  }
  // Comparing the two booleans tests both directions: blank input must give EmptyExpression, and
  // input with any text left after trimming must not.
  if ((code == ErrorCode::EmptyExpression) != unicode::trimSpace(input).empty()) {
    return "empty-expression error iff the trimmed text is empty";
  }
  // Details can repeat input bytes, so the message has to be valid only when the input is.
  if (isValidUtf8(input) && !isValidUtf8(error.Message())) return "message is not valid UTF-8";
  return {};
}

std::string checkSpan(std::string_view input, const Error& error, bool detailsFromInput) {
  const std::optional<Span> where = error.Where();
  if (!where) return "error " + quote(error.Message()) + " without a span";
  // Offset is tested first so that the subtraction cannot wrap, as Offset + Length could. With 5
  // bytes and Offset 3, Length may be at most 2.
  if (where->Offset > input.size() || where->Length > input.size() - where->Offset) {
    return "span past the end of the input";
  }
  const std::string_view pointed = input.substr(where->Offset, where->Length);
  // The pointer difference is the number of bytes trimmed in front. For two spaces, "MIT AND" and
  // one more space, the end is 2 + 7 = 9, not the input's size of 10.
  const bool atEnd =
      where->Offset == unicode::trimSpace(input).data() - input.data() + unicode::trimSpace(input).size();
  if (pointed.empty() && !atEnd) return "empty span before the end of the text";
  // Only these two codes quote a word; other wrapped errors may hold fixed texts that the span
  // cannot match.
  if (detailsFromInput && error.GetForm() == Error::Form::Wrapped &&
      (error.Is(ErrInvalidLicenseID) || error.Is(ErrInvalidException)) && pointed != error.Detail()) {
    return "span " + quote(pointed) + " is not the word " + quote(error.Detail());
  }
  return {};
}

std::string checkParseStrict(std::string_view input) {
  const auto tree = ParseStrict(input);
  if (Valid(input) != tree.has_value()) return "Valid disagrees with ParseStrict";
  if (!tree) {
    // True because the parser read the caller's own text here, so details and spans can be
    // compared with it directly.
    if (std::string broken = checkSpan(input, tree.error(), true); !broken.empty()) return broken;
    return checkParserError(input, tree.error(), true);
  }
  return checkTree(input, *tree);
}

}  // namespace spdxkit::checks
