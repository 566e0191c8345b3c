// SPDX-License-Identifier: Apache-2.0
#include "expression/lexer.h"

#include <array>
#include <bit>
#include <cstdint>

#include "unicode/swar.h"
#include "unicode/text.h"

namespace spdxkit::expression {

using unicode::separatorLength;

namespace {

// What a byte means to the lexer: ASCII bytes say it alone, and a byte above
// 0x7F starts a unit that may or may not be a separator.
enum class ByteClass : unsigned char { WordAscii, Space, Punctuation, NonAscii };

constexpr auto kByteClass = [] {
  std::array<ByteClass, 256> table{};
  for (int b = 0; b < 256; ++b) {
    table[b] = b >= 0x80                                  ? ByteClass::NonAscii
               : unicode::isAsciiSpace(static_cast<unsigned char>(b)) ? ByteClass::Space
               : b == '(' || b == ')' || b == '+'         ? ByteClass::Punctuation
                                                          : ByteClass::WordAscii;
  }
  return table;
}();

ByteClass classOf(char c) noexcept { return kByteClass[static_cast<unsigned char>(c)]; }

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
[[gnu::always_inline]] inline TokenType classifyAsciiWord(std::string_view word) noexcept {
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

namespace {

// The high bit of each byte that is at most '+' or above 0x7F, exact up to
// the lowest such byte (a borrow can only mark bytes above a marked one).
// Blanks, "(", ")", "+" and every non-ASCII byte are among them, so a word
// runs at least to the lowest mark; a few word bytes, like "!", are marked
// too and are stepped over.
std::uint64_t mayEndWord(std::uint64_t x) noexcept {
  using unicode::kEveryByte;
  return ((x - kEveryByte * ('+' + 1)) | x) & (kEveryByte * 0x80);
}

// The end of the ASCII word run that starts at pos: the first byte that is
// not an ASCII word byte, or the end of the input. Eight bytes at a time
// where the input allows.
std::size_t endOfAsciiRun(std::string_view input, std::size_t pos) noexcept {
  const std::size_t size = input.size();
  while (pos + 8 <= size) {
    const std::uint64_t marks = mayEndWord(unicode::load64(input.data() + pos));
    if (marks == 0) {
      pos += 8;
      continue;
    }
    pos += static_cast<std::size_t>(std::countr_zero(marks)) / 8;
    if (classOf(input[pos]) != ByteClass::WordAscii) return pos;
    ++pos;
  }
  while (pos < size && classOf(input[pos]) == ByteClass::WordAscii) ++pos;
  return pos;
}

}  // namespace

// The ASCII path: any non-ASCII byte hands the token to nextDecoding.
Token Lexer::next() {
  // Local copies: the compiler cannot keep members in registers across the
  // char reads, which may alias them.
  const std::string_view input = input_;
  const std::size_t size = input.size();
  std::size_t pos = pos_;
  while (pos < size && classOf(input[pos]) == ByteClass::Space) ++pos;
  if (pos >= size) {
    pos_ = pos;
    return {TokenType::Eof, input.substr(size)};
  }
  switch (classOf(input[pos])) {
    case ByteClass::Punctuation: return punctuation(pos);
    case ByteClass::NonAscii: return nextDecoding(pos);
    default: break;
  }
  const std::size_t start = pos;
  pos = endOfAsciiRun(input, pos);
  if (pos < size && classOf(input[pos]) == ByteClass::NonAscii) return nextDecoding(start);
  pos_ = pos;
  const std::string_view word = input.substr(start, pos - start);
  return {classifyAsciiWord(word), word};
}

Token Lexer::punctuation(std::size_t pos) noexcept {
  pos_ = pos + 1;
  const std::string_view mark = input_.substr(pos, 1);
  switch (mark[0]) {
    case '(': return {TokenType::OpenParen, mark};
    case ')': return {TokenType::CloseParen, mark};
    default: return {TokenType::Plus, mark};
  }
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
