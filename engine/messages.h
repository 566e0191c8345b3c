// SPDX-License-Identifier: Apache-2.0
// The engine's failures: a fixed set of problems, each with its message text,
// and the word and offset that some of them quote. A failure is formatted
// into text only when a caller asks for the message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "spdxkit/error.h"

namespace spdxkit::engine {

enum class Problem : std::uint8_t {
  EmptyText,
  NoTokens,
  UnknownLicense,  // quotes the word and its offset
  ExpectedId,      // quotes the offset
  SpaceBeforePlus,
  ExpectedException,
  ExpectedColon,
  ExpectedLicenseRef,
  UnclosedParen,
  UnopenedParen,
  NothingAfterOr,
  NothingAfterAnd,
  StartsWithOr,
  StartsWithAnd,
  StartsWithCloseParen,
  OrInsteadOfOperand,
  AndInsteadOfOperand,
  CloseParenInsteadOfOperand,
  MissingOperator,
  SyntaxError,
};

struct Failure {
  Problem problem;
  std::size_t offset = 0;
  std::string_view word{};
  // The token or word of the text where the failure arose; at the end of
  // the text, the empty span there.
  Span where{};
};

std::string describe(const Failure& failure);

}  // namespace spdxkit::engine
