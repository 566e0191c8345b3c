// SPDX-License-Identifier: Apache-2.0
// The strict lexer: splits expression text into words, keywords, reference
// words and the one-byte tokens "(", ")" and "+". It never fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace spdxkit::expression {

enum class TokenType : int {
  License = 0,      // any other word, as written
  LicenseRef = 1,   // word beginning with "LicenseRef-" in any case
  DocumentRef = 2,  // word beginning with "DocumentRef-" in any case
  And = 3,
  Or = 4,
  With = 5,
  Plus = 6,
  OpenParen = 7,
  CloseParen = 8,
  Eof = 9,
};

// Two words, so that it is returned in registers: the lexer hands over each
// token without a round trip through memory.
class Token {
 public:
  constexpr Token(TokenType type, std::string_view value) noexcept
      : data_(value.data()), sizeAndType_(value.size() | static_cast<std::uint64_t>(type) << kTypeShift) {}

  constexpr TokenType type() const noexcept { return static_cast<TokenType>(sizeAndType_ >> kTypeShift); }
  // The bytes of the input the token was read from; for the end, the empty
  // view at the end of the input. Errors point at these bytes.
  constexpr std::string_view written() const noexcept {
    return {data_, static_cast<std::size_t>(sizeAndType_ & kSizeMask)};
  }
  // The token's text: the upper-case keyword, or the bytes as written.
  constexpr std::string_view value() const noexcept {
    switch (type()) {
      case TokenType::And: return "AND";
      case TokenType::Or: return "OR";
      case TokenType::With: return "WITH";
      default: return written();
    }
  }

 private:
  // No text is near 2^56 bytes long, so the top byte holds the type.
  static constexpr int kTypeShift = 56;
  static constexpr std::uint64_t kSizeMask = (std::uint64_t{1} << kTypeShift) - 1;
  const char* data_;
  std::uint64_t sizeAndType_;
};

class Lexer {
 public:
  explicit Lexer(std::string_view input) noexcept : input_(input) {}
  Token next();

 private:
  Token punctuation(std::size_t pos) noexcept;
  Token nextDecoding(std::size_t pos);
  std::string_view input_;
  std::size_t pos_ = 0;
};

// How the strict lexer classifies a finished word; shared with the lenient
// tokenizer, which recognises the same three operators.
TokenType classifyWord(std::string_view word);

}  // namespace spdxkit::expression
