#include "lax/tokenizer.h"

#include "expression/lexer.h"
#include "unicode/text.h"

namespace spdxkit::lax {
namespace {

TokenForNorm wordToken(std::string_view word) {
  switch (expression::classifyWord(word)) {
    case expression::TokenType::And: return {"AND", true, false, false};
    case expression::TokenType::Or: return {"OR", true, false, false};
    case expression::TokenType::With: return {"WITH", true, false, false};
    default: return {word, false, false, false};
  }
}

}  // namespace

std::vector<TokenForNorm> tokenizeForNormalization(std::string_view expression) {
  std::vector<TokenForNorm> tokens;
  std::size_t wordStart = 0;
  std::size_t pos = 0;
  const auto endWord = [&] {
    if (pos > wordStart) tokens.push_back(wordToken(expression.substr(wordStart, pos - wordStart)));
  };
  while (pos < expression.size()) {
    const char c = expression[pos];
    if (c == '(' || c == ')' || c == '+') {
      endWord();
      tokens.push_back(c == '+' ? TokenForNorm{"+", false, false, true}
                                : TokenForNorm{c == '(' ? "(" : ")", false, true, false});
      wordStart = ++pos;
      continue;
    }
    if (const std::size_t separator = unicode::separatorLength(expression, pos)) {
      endWord();
      wordStart = pos += separator;
      continue;
    }
    // A word byte; a valid multi-byte character is taken whole, so none of
    // its bytes is ever read as a separator.
    pos += unicode::isAsciiByte(static_cast<unsigned char>(c)) ? 1
                                                                : unicode::decodeUnit(expression, pos).length;
  }
  endWord();
  return tokens;
}

}  // namespace spdxkit::lax
