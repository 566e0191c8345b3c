// SPDX-License-Identifier: Apache-2.0
#include "expression/lexer.h"

#include <array>
#include <bit>
#include <cstdint>

#include "unicode/swar.h"
#include "unicode/text.h"

namespace spdxkit::expression {

using detail::ByteClass;
using detail::classifyAsciiWord;
using detail::classOf;
using unicode::separatorLength;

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

// The general path, from a position where separators or a token begin:
// units are decoded, and U+0085, U+00A0 and their stray bytes separate.
Token Lexer::nextDecoding(std::size_t pos) {
  const std::string_view input = input_;
  const std::size_t size = input.size();
  for (;;) {  // separators
    if (pos >= size) {
      pos_ = pos;
      return {TokenType::Eof, input.substr(size)};
    }
    const ByteClass type = classOf(input[pos]);
    if (type == ByteClass::Space) {
      ++pos;
      continue;
    }
    const std::size_t length = type == ByteClass::NonAscii ? separatorLength(input, pos) : 0;
    if (length == 0) break;
    pos += length;
  }
  if (classOf(input[pos]) == ByteClass::Punctuation) return punctuation(pos);
  const std::size_t start = pos;
  bool ascii = true;
  while (pos < size) {
    const ByteClass type = classOf(input[pos]);
    if (type == ByteClass::WordAscii) {
      ++pos;
    } else if (type == ByteClass::NonAscii && separatorLength(input, pos) == 0) {
      ascii = false;
      pos += unicode::decodeUnit(input, pos).length;
    } else {
      break;
    }
  }
  pos_ = pos;
  const std::string_view word = input.substr(start, pos - start);
  return {ascii ? classifyAsciiWord(word) : classifyWord(word), word};
}

}  // namespace spdxkit::expression
