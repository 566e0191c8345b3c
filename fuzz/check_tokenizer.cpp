// SPDX-License-Identifier: Apache-2.0
// The lenient tokenizer: tokens that, with the dropped separators, give back
// the input, cut at the same places as the strict lexer cuts it.
#include <vector>

#include "expression/lexer.h"
#include "fuzz/checks.h"
#include "lax/tokenizer.h"
#include "unicode/text.h"

namespace spdxkit::checks {
namespace {

bool isMark(char c) noexcept { return c == '(' || c == ')' || c == '+'; }

// The end of the word that starts at pos, stepping over whole units.
std::size_t wordEnd(std::string_view text, std::size_t pos) noexcept {
  while (pos < text.size() && !isMark(text[pos]) && unicode::separatorLength(text, pos) == 0) {
    pos += unicode::decodeUnit(text, pos).length;
  }
  return pos;
}

std::string checkToken(const lax::TokenForNorm& token) {
  const int flags = int(token.isOp) + int(token.isParen) + int(token.isPlus);
  if (flags > 1) return "token with two kinds";
  if (token.value.empty()) return "empty token";
  if (token.isOp && token.value != "AND" && token.value != "OR" && token.value != "WITH") {
    return "operator " + quote(token.value);
  }
  if (token.isParen && token.value != "(" && token.value != ")") return "parenthesis " + quote(token.value);
  if (token.isPlus && token.value != "+") return "plus mark " + quote(token.value);
  if (token.isWord() && wordEnd(token.value, 0) != token.value.size()) {
    return "word " + quote(token.value) + " holds a separator or a mark";
  }
  return {};
}

// Walks the input along the tokens: separators are skipped, each token must
// be the text found there, and a word must run as far as the input's word.
std::string checkReconstruction(std::string_view input, const std::vector<lax::TokenForNorm>& tokens) {
  std::size_t pos = 0;
  auto skipSeparators = [&] {
    while (pos < input.size()) {
      const std::size_t n = unicode::separatorLength(input, pos);
      if (n == 0) break;
      pos += n;
    }
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const lax::TokenForNorm& token = tokens[i];
    skipSeparators();
    if (pos >= input.size()) return "token " + std::to_string(i) + " beyond the input";
    if (token.isParen || token.isPlus) {
      if (input[pos] != token.value[0]) return "mark " + std::to_string(i) + " out of place";
      ++pos;
      continue;
    }
    const std::size_t end = wordEnd(input, pos);
    const std::string_view word = input.substr(pos, end - pos);
    if (token.isOp ? !unicode::upperEquals(word, token.value) : word != token.value) {
      return "token " + std::to_string(i) + " " + quote(token.value) + " where the input has " + quote(word);
    }
    const auto type = expression::classifyWord(word);
    const bool isOperator = type == expression::TokenType::And || type == expression::TokenType::Or ||
                            type == expression::TokenType::With;
    if (isOperator != token.isOp) return "word " + quote(word) + " classified unlike the strict lexer";
    pos = end;
  }
  skipSeparators();
  if (pos != input.size()) return "input left over after the last token";
  return {};
}

// Both lexers cut the text at the same places.
std::string checkAgainstStrictLexer(std::string_view input, const std::vector<lax::TokenForNorm>& tokens) {
  expression::Lexer lexer(input);
  for (std::size_t i = 0;; ++i) {
    const expression::Token strict = lexer.next();
    if (strict.type() == expression::TokenType::Eof) {
      return i == tokens.size() ? std::string() : "strict lexer ends before the tokenizer";
    }
    if (i >= tokens.size()) return "tokenizer ends before the strict lexer";
    if (strict.value() != tokens[i].value) {
      return "token " + std::to_string(i) + ": strict " + quote(strict.value()) + ", lenient " +
             quote(tokens[i].value);
    }
  }
}

}  // namespace

std::string checkTokenizer(std::string_view input) {
  const std::vector<lax::TokenForNorm> tokens = lax::tokenizeForNormalization(input);
  const bool validInput = isValidUtf8(input);
  for (const auto& token : tokens) {
    if (std::string broken = checkToken(token); !broken.empty()) return broken;
    if (validInput && !isValidUtf8(token.value)) return "token " + quote(token.value) + " is not valid UTF-8";
  }
  if (std::string broken = checkReconstruction(input, tokens); !broken.empty()) return broken;
  return checkAgainstStrictLexer(input, tokens);
}

}  // namespace spdxkit::checks
