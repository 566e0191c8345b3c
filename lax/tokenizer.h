// SPDX-License-Identifier: Apache-2.0
// The lenient tokenizer: cuts loosely written license text into words,
// operators, parentheses and plus marks. It judges nothing and never fails;
// grouping words into names and checking the grammar come later.
#pragma once

#include <string_view>
#include <vector>

#include "expression/lexer.h"
#include "unicode/text.h"

namespace spdxkit::lax {

// One token. At most one flag is set; a token with none is a word.
//   word         value as written: never empty, holds no separator and none
//                of "(", ")", "+"
//   operator     "AND", "OR" or "WITH", upper case whatever the input's case
//   parenthesis  "(" or ")"
//   plus mark    "+"
// Values view the input text (words) or static text (the others), so a token
// lives no longer than the text it was cut from.
struct TokenForNorm {
  std::string_view value;
  bool isOp = false;
  bool isParen = false;
  bool isPlus = false;
  // The bytes of the text the token was cut from, for error spans.
  std::string_view written{};

  bool isWord() const noexcept { return !isOp && !isParen && !isPlus; }
  // What the token is, not where it stands.
  friend bool operator==(const TokenForNorm& a, const TokenForNorm& b) noexcept {
    return a.value == b.value && a.isOp == b.isOp && a.isParen == b.isParen && a.isPlus == b.isPlus;
  }
};

// Separators are those of the strict lexer (unicode::separatorLength), and
// operators are the words it reads as AND, OR and WITH, in any letter case.
std::vector<TokenForNorm> tokenizeForNormalization(std::string_view expression);

// The same tokens, handed one at a time to sink(token) in text order, while
// it returns true; no list is built. Returns whether every token was taken.
template <class Sink>
bool forEachToken(std::string_view expression, Sink&& sink);

// Implementation.

namespace detail {

// A word known to be ASCII is classified without a look for other bytes.
inline TokenForNorm wordToken(std::string_view word, bool ascii) {
  switch (ascii ? expression::detail::classifyAsciiWord(word) : expression::classifyWord(word)) {
    case expression::TokenType::And: return {.value = "AND", .isOp = true, .written = word};
    case expression::TokenType::Or: return {.value = "OR", .isOp = true, .written = word};
    case expression::TokenType::With: return {.value = "WITH", .isOp = true, .written = word};
    default: return {.value = word, .written = word};
  }
}

}  // namespace detail

template <class Sink>
bool forEachToken(std::string_view expression, Sink&& sink) {
  std::size_t wordStart = 0;
  std::size_t pos = 0;
  bool asciiWord = true;
  const auto endWord = [&] {
    const bool taken =
        pos == wordStart || sink(detail::wordToken(expression.substr(wordStart, pos - wordStart), asciiWord));
    asciiWord = true;
    return taken;
  };
  using expression::detail::ByteClass;
  while (pos < expression.size()) {
    // The strict lexer's classes: ASCII bytes say what they are alone.
    switch (expression::detail::classOf(expression[pos])) {
      case ByteClass::WordAscii:
        // The plain ASCII bytes of a word go by as in the strict lexer,
        // eight at a time.
        pos = expression::detail::endOfAsciiRun(expression, pos + 1);
        continue;
      case ByteClass::Space:
        if (!endWord()) return false;
        wordStart = ++pos;
        continue;
      case ByteClass::Punctuation: {
        if (!endWord()) return false;
        const char c = expression[pos];
        const std::string_view written = expression.substr(pos, 1);
        const TokenForNorm mark =
            c == '+' ? TokenForNorm{.value = "+", .isPlus = true, .written = written}
                     : TokenForNorm{.value = c == '(' ? "(" : ")", .isParen = true, .written = written};
        if (!sink(mark)) return false;
        wordStart = ++pos;
        continue;
      }
      case ByteClass::NonAscii: break;
    }
    if (const std::size_t separator = unicode::separatorLength(expression, pos)) {
      if (!endWord()) return false;
      wordStart = pos += separator;
      continue;
    }
    // A word byte; a valid multi-byte character is taken whole, so none of
    // its bytes is ever read as a separator.
    asciiWord = false;
    pos += unicode::decodeUnit(expression, pos).length;
  }
  return endWord();
}

}  // namespace spdxkit::lax
