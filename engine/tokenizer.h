// SPDX-License-Identifier: Apache-2.0
// The engine's tokenizer. Only the blank (0x20) separates tokens; "(", ")"
// and "+" stand alone; every other run of bytes is a word, which is resolved
// on the spot: the operators AND, OR and WITH in upper case only, a
// LicenseRef-/DocumentRef- reference in exactly that case, or a license or
// exception identifier of the SPDX License List. A word that is none of
// these fails, as do malformed references.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/messages.h"

namespace spdxkit::engine {

enum class TokenKind : std::uint8_t {
  End,
  OpenParen,
  CloseParen,
  Plus,
  And,
  Or,
  With,
  License,
  Exception,
  Reference,
};

struct Token {
  TokenKind kind = TokenKind::End;
  bool blankBefore = false;   // a blank directly precedes the token
  bool plus = false;          // a License whose word stands for the id with "+"
  bool consumedPlus = false;  // ... and took the "+" after it to say so
  std::size_t offset = 0;
  std::string_view text;         // as written
  std::string_view id;           // canonical License or Exception; a Reference's LicenseRef id
  std::string_view documentRef;  // a Reference's document, or empty
};

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) noexcept : text_(text) {}

  // Reads the next token into current(), or reports why it cannot; after a
  // failure current() is unspecified. The token is kept in place rather than
  // returned, as copying it costs more than reading it.
  std::optional<Failure> advance() noexcept;
  const Token& current() const noexcept { return token_; }

 private:
  std::optional<Failure> readWord() noexcept;
  std::optional<Failure> readReference() noexcept;

  std::string_view text_;
  std::size_t pos_ = 0;
  Token token_;
};

}  // namespace spdxkit::engine
