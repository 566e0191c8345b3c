// SPDX-License-Identifier: Apache-2.0
// Errors of spdxkit. Every fallible operation returns its error as a value;
// nothing is thrown out of the library.
//
// An Error is one of eight fixed values (ErrEmptyExpression, ...), either
// bare or wrapped with a detail, or a LicenseError that names the text the
// lenient parser could not map, or a plain message from the reference
// expression engine, or the precise mode's Refusal of the words it would not
// map. Classify with Is(); print with Message(); point at the offending text
// with Where().
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "spdxkit/export.h"

namespace spdxkit {

// Where an error arose: a range of bytes in the text the caller passed in
// (counted before any trimming). An error where more text was expected has
// Length 0 and Offset at the end of the trimmed text, but for a group the
// text never closes, whose error points at its "("; an empty expression's
// error spans the whole text.
struct Span {
  std::size_t Offset = 0;
  std::size_t Length = 0;
  friend constexpr bool operator==(const Span&, const Span&) noexcept = default;
};

enum class ErrorCode : std::uint8_t {
  EmptyExpression = 1,
  UnexpectedToken,
  UnbalancedParens,
  InvalidLicenseID,
  InvalidException,
  MissingOperand,
  InvalidLicense,
  ResourceExhausted,
};

// One of the eight fixed error values. Two values are equal when they are the
// same fixed value.
class ErrorValue {
 public:
  constexpr explicit ErrorValue(ErrorCode code) noexcept : code_(code) {}
  [[nodiscard]] constexpr ErrorCode Code() const noexcept { return code_; }
  [[nodiscard]] constexpr std::string_view Text() const noexcept {
    switch (code_) {
      case ErrorCode::EmptyExpression: return "empty expression";
      case ErrorCode::UnexpectedToken: return "unexpected token";
      case ErrorCode::UnbalancedParens: return "unbalanced parentheses";
      case ErrorCode::InvalidLicenseID: return "invalid license identifier";
      case ErrorCode::InvalidException: return "invalid exception identifier";
      case ErrorCode::MissingOperand: return "missing operand";
      case ErrorCode::InvalidLicense: return "invalid license";
      case ErrorCode::ResourceExhausted: return "resource exhausted";
    }
    return {};
  }
  friend constexpr bool operator==(ErrorValue, ErrorValue) noexcept = default;

 private:
  ErrorCode code_;
};

inline constexpr ErrorValue ErrEmptyExpression{ErrorCode::EmptyExpression};
inline constexpr ErrorValue ErrUnexpectedToken{ErrorCode::UnexpectedToken};
inline constexpr ErrorValue ErrUnbalancedParens{ErrorCode::UnbalancedParens};
inline constexpr ErrorValue ErrInvalidLicenseID{ErrorCode::InvalidLicenseID};
inline constexpr ErrorValue ErrInvalidException{ErrorCode::InvalidException};
inline constexpr ErrorValue ErrMissingOperand{ErrorCode::MissingOperand};
inline constexpr ErrorValue ErrInvalidLicense{ErrorCode::InvalidLicense};
// Memory ran out during the operation; nothing else is reported. It comes
// bare, with no span, from any operation that returns an error.
inline constexpr ErrorValue ErrResourceExhausted{ErrorCode::ResourceExhausted};

// The lenient parser's failure: License is the text it could not map, Err
// classifies it (ErrInvalidLicenseID or ErrInvalidException).
struct LicenseError {
  std::string License;
  ErrorValue Err = ErrInvalidLicenseID;
  // The words of the caller's text that License was read from.
  std::optional<Span> Where{};

  [[nodiscard]] std::string Error() const { return std::string(Err.Text()) + ": " + License; }
  [[nodiscard]] ErrorValue Unwrap() const noexcept { return Err; }
};

// Words the precise mode would not map, and why. Offset and Length are the
// words' place in the caller's text, in bytes. Candidates are the readings
// the words leave open (for an ambiguous refusal).
struct SPDXKIT_EXPORT Refusal {
  enum class Reason : std::uint8_t {
    Unknown,    // no listed license fits the words
    Ambiguous,  // several fit, or the words leave out what would decide
  };
  Reason Why = Reason::Unknown;
  std::string Words;
  std::size_t Offset = 0;
  std::size_t Length = 0;
  std::vector<std::string> Candidates{};

  // What the compatible mode answers for the words, offered as a guess and
  // never as the answer; empty when it has none. Worked out on each call, so
  // that a refusal costs nothing for a caller who does not ask.
  [[nodiscard]] std::string Suggestion() const;

  // "ambiguous "GPL" at 0+3 (candidates: GPL-1.0-only ...; guess: GPL-3.0-or-later)"
  [[nodiscard]] std::string Message() const;
};

class SPDXKIT_EXPORT Error {
 public:
  enum class Form : std::uint8_t {
    Bare,     // a fixed value itself
    Wrapped,  // a fixed value with a detail: "<text>: <detail>"
    License,  // a LicenseError
    Engine,   // a plain message of the reference engine; wraps no fixed value
    Refused,  // the precise mode's refusal of one or more runs of words
  };

  [[nodiscard]] static Error Bare(ErrorValue value, std::optional<Span> where = std::nullopt) {
    return Error(Form::Bare, value, {}, where);
  }
  [[nodiscard]] static Error Wrapped(ErrorValue value, std::string detail,
                                     std::optional<Span> where = std::nullopt) {
    return Error(Form::Wrapped, value, std::move(detail), where);
  }
  [[nodiscard]] static Error FromLicenseError(LicenseError error) {
    return Error(Form::License, error.Err, std::move(error.License), error.Where);
  }
  [[nodiscard]] static Error Engine(std::string message, std::optional<Span> where = std::nullopt) {
    return Error(Form::Engine, ErrInvalidLicense, std::move(message), where);
  }

  // The precise mode's refusal; it wraps ErrInvalidLicenseID.
  [[nodiscard]] static Error Refused(std::vector<Refusal> refusals);
  // The same for one run of words, the common case, held without a list.
  [[nodiscard]] static Error RefusedRun(Refusal refusal);

  [[nodiscard]] Form GetForm() const noexcept { return form_; }

  // The fixed value this error is or wraps; none for engine messages.
  [[nodiscard]] std::optional<ErrorValue> Cause() const noexcept {
    if (form_ == Form::Engine) return std::nullopt;
    return value_;
  }
  // Whether this error is, or wraps, the given fixed value.
  [[nodiscard]] bool Is(ErrorValue value) const noexcept { return form_ != Form::Engine && value_ == value; }
  // The detail of a wrapped error, the License text of a LicenseError, or the
  // engine's message; empty for a bare value.
  [[nodiscard]] std::string_view Detail() const noexcept {
    if (refusals_) return refusedDetail();
    return text_;
  }
  // The LicenseError this error carries, if it is one.
  [[nodiscard]] std::optional<LicenseError> AsLicenseError() const {
    if (form_ != Form::License) return std::nullopt;
    return LicenseError{text_, value_, where_};
  }
  // The bytes of the caller's text where the error arose. Every error of the
  // parse operations and of ExtractLicenses has one but ErrResourceExhausted;
  // an error made without one (by a caller, or by Normalize, which reads a
  // single name) has none.
  [[nodiscard]] std::optional<Span> Where() const noexcept { return where_; }
  // The words a refusal names, in input order; empty for any other form.
  [[nodiscard]] std::span<const Refusal> Refusals() const noexcept;
  [[nodiscard]] std::string Message() const {
    switch (form_) {
      case Form::Bare: return std::string(value_.Text());
      case Form::Wrapped:
      case Form::License: return std::string(value_.Text()) + ": " + text_;
      case Form::Refused: return refusedMessage();
      case Form::Engine: return text_;
    }
    return {};
  }

 private:
  Error(Form form, ErrorValue value, std::string text, std::optional<Span> where)
      : form_(form), value_(value), where_(where), text_(std::move(text)) {}

  std::string refusedMessage() const;  // with each refusal's guess
  // A refusal's detail, written when it is first asked for: most refusals
  // are only classified or read word by word.
  std::string_view refusedDetail() const noexcept;

  Form form_;
  ErrorValue value_;
  std::optional<Span> where_;
  std::string text_;
  // The refusals and their detail, shared, so that copying an error stays
  // cheap; set only for Form::Refused.
  struct RefusedWords;
  std::shared_ptr<const RefusedWords> refusals_;
};

}  // namespace spdxkit
