#include "expression/lexer.h"

#include <array>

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

namespace {

// How a byte bears on the end of a word: ASCII word bytes need no decoding,
// and a byte above 0x7F starts a unit that may or may not be a separator.
enum class ByteClass : unsigned char { WordAscii, Delimiter, NonAscii };

constexpr auto kByteClass = [] {
  std::array<ByteClass, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const bool delimiter = b == '(' || b == ')' || b == '+' || b == ' ' || (b >= 0x09 && b <= 0x0D);
    table[b] = b >= 0x80 ? ByteClass::NonAscii : delimiter ? ByteClass::Delimiter : ByteClass::WordAscii;
  }
  return table;
}();

bool asciiUpperEquals(std::string_view word, std::string_view upper) noexcept {
  if (word.size() != upper.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if ((word[i] & ~0x20) != upper[i]) return false;  // upper is letters and "-"
  }
  return true;
}

bool asciiUpperStartsWith(std::string_view word, std::string_view prefix) noexcept {
  if (word.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = prefix[i] == '-' ? word[i] : static_cast<char>(word[i] & ~0x20);
    if (c != prefix[i]) return false;
  }
  return true;
}

// The same classification for a word known to be ASCII.
TokenType classifyAsciiWord(std::string_view word) noexcept {
  switch (word.size()) {
    case 2: return asciiUpperEquals(word, "OR") ? TokenType::Or : TokenType::License;
    case 3: return asciiUpperEquals(word, "AND") ? TokenType::And : TokenType::License;
    case 4: return asciiUpperEquals(word, "WITH") ? TokenType::With : TokenType::License;
    default: break;
  }
  if (asciiUpperStartsWith(word, "DOCUMENTREF-")) return TokenType::DocumentRef;
  if (asciiUpperStartsWith(word, "LICENSEREF-")) return TokenType::LicenseRef;
  return TokenType::License;
}

}  // namespace

TokenType classifyWord(std::string_view word) {
  if (unicode::isAscii(word)) return classifyAsciiWord(word);
  // Otherwise upper-case by the simple mapping, under which "ı" and "ſ" become
  // ASCII letters: "wıth" is the keyword WITH.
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
  bool ascii = true;
  while (pos_ < input_.size()) {
    const auto b = static_cast<unsigned char>(input_[pos_]);
    const ByteClass type = kByteClass[b];
    if (type == ByteClass::WordAscii) {
      ++pos_;
      continue;
    }
    if (type == ByteClass::Delimiter || separatorLength(input_, pos_) != 0) break;
    ascii = false;
    pos_ += unicode::decodeUnit(input_, pos_).length;
  }
  const std::string_view word = input_.substr(start, pos_ - start);
  const TokenType type = ascii ? classifyAsciiWord(word) : classifyWord(word);
  switch (type) {
    case TokenType::Or: return {type, "OR"};
    case TokenType::And: return {type, "AND"};
    case TokenType::With: return {type, "WITH"};
    default: return {type, word};
  }
}

}  // namespace spdxkit::expression
