#include "expression/lexer.h"

#include "unicode/text.h"

namespace spdxkit::expression {

using unicode::separatorLength;

void Lexer::skipWhitespace() noexcept {
  while (pos_ < input_.size()) {
    const std::size_t n = separatorLength(input_, pos_);
    if (n == 0) return;
    pos_ += n;
  }
}

TokenType classifyWord(std::string_view word) {
  // Words are compared upper-cased by the simple mapping; for ASCII words that
  // is a plain case-insensitive comparison, done without copying.
  using unicode::upperEquals;
  using unicode::upperStartsWith;
  if (word.size() <= 12) {  // "ı" and "ſ" upper-case to ASCII in two bytes
    if (upperEquals(word, "OR")) return TokenType::Or;
    if (upperEquals(word, "AND")) return TokenType::And;
    if (upperEquals(word, "WITH")) return TokenType::With;
  }
  if (upperStartsWith(word, "DOCUMENTREF-")) return TokenType::DocumentRef;
  if (upperStartsWith(word, "LICENSEREF-")) return TokenType::LicenseRef;
  return TokenType::License;
}

Token Lexer::next() {
  skipWhitespace();
  if (pos_ >= input_.size()) return {TokenType::Eof, {}};
  const char c = input_[pos_];
  switch (c) {
    case '(': ++pos_; return {TokenType::OpenParen, "("};
    case ')': ++pos_; return {TokenType::CloseParen, ")"};
    case '+': ++pos_; return {TokenType::Plus, "+"};
    default: break;
  }
  const std::size_t start = pos_;
  while (pos_ < input_.size()) {
    const char b = input_[pos_];
    if (b == '(' || b == ')' || b == '+' || separatorLength(input_, pos_) != 0) break;
    pos_ += static_cast<unsigned char>(b) < 0x80 ? 1 : unicode::decodeUnit(input_, pos_).length;
  }
  const std::string_view word = input_.substr(start, pos_ - start);
  const TokenType type = classifyWord(word);
  switch (type) {
    case TokenType::Or: return {type, "OR"};
    case TokenType::And: return {type, "AND"};
    case TokenType::With: return {type, "WITH"};
    default: return {type, word};
  }
}

}  // namespace spdxkit::expression
