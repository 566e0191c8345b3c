// The strict lexer: splits expression text into words, keywords, reference
// words and the one-byte tokens "(", ")" and "+". It never fails.
#pragma once

#include <cstddef>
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

struct Token {
  TokenType type;
  std::string_view value;  // a view of the input, or the upper-case keyword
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
