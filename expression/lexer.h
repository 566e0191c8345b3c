// SPDX-License-Identifier: Apache-2.0
// The strict lexer: splits expression text into words, keywords, reference
// words and the one-byte tokens "(", ")" and "+". It never fails.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "unicode/swar.h"
#include "unicode/text.h"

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
  // The same, always inlined: for the validation loop, which does little
  // else per token.
  [[gnu::always_inline]] inline Token nextInline();

 private:
  Token punctuation(std::size_t pos) noexcept;
  Token nextDecoding(std::size_t pos);
  std::string_view input_;
  std::size_t pos_ = 0;
};

// How the strict lexer classifies a finished word; shared with the lenient
// tokenizer, which recognises the same three operators.
TokenType classifyWord(std::string_view word);

// Implementation: the ASCII path of next() is inline, as every token of a
// parse goes through it.

namespace detail {

// What a byte means to the lexer: ASCII bytes say it alone, and a byte above
// 0x7F starts a unit that may or may not be a separator.
enum class ByteClass : unsigned char { WordAscii, Space, Punctuation, NonAscii };

constexpr auto kByteClass = [] {
  std::array<ByteClass, 256> table{};
  for (int b = 0; b < 256; ++b) {
    table[b] = b >= 0x80                                              ? ByteClass::NonAscii
               : unicode::isAsciiSpace(static_cast<unsigned char>(b)) ? ByteClass::Space
               : b == '(' || b == ')' || b == '+'                     ? ByteClass::Punctuation
                                                                      : ByteClass::WordAscii;
  }
  return table;
}();

inline ByteClass classOf(char c) noexcept { return kByteClass[static_cast<unsigned char>(c)]; }

// Blanks and non-ASCII bytes, where trimming has to look closer, are the
// classes with the low bit set.
static_assert((static_cast<int>(ByteClass::Space) & static_cast<int>(ByteClass::NonAscii) & 1) == 1 &&
              ((static_cast<int>(ByteClass::WordAscii) | static_cast<int>(ByteClass::Punctuation)) & 1) == 0);

// Whether text begins and ends in ASCII bytes that are not blanks, so that
// trimming it leaves it as it is: the common case, told by two lookups.
inline bool needsNoTrim(std::string_view text) noexcept {
  return !text.empty() &&
         ((static_cast<int>(classOf(text.front())) | static_cast<int>(classOf(text.back()))) & 1) == 0;
}

inline bool asciiUpperEquals(std::string_view word, std::string_view upper) noexcept {
  if (word.size() != upper.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if ((word[i] & ~0x20) != upper[i]) return false;  // upper is letters and "-"
  }
  return true;
}

inline bool asciiUpperStartsWith(std::string_view word, std::string_view prefix) noexcept {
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

// The high bit of each byte that is at most '+' or above 0x7F, exact up to
// the lowest such byte (a borrow can only mark bytes above a marked one).
// Blanks, "(", ")", "+" and every non-ASCII byte are among them, so a word
// runs at least to the lowest mark; a few word bytes, like "!", are marked
// too and are stepped over.
inline std::uint64_t mayEndWord(std::uint64_t x) noexcept {
  using unicode::kEveryByte;
  return ((x - kEveryByte * ('+' + 1)) | x) & (kEveryByte * 0x80);
}

// The end of the ASCII word run that starts at pos: the first byte that is
// not an ASCII word byte, or the end of the input. Eight bytes at a time
// where the input allows.
inline std::size_t endOfAsciiRun(std::string_view input, std::size_t pos) noexcept {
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

}  // namespace detail

// The ASCII path: any non-ASCII byte hands the token to nextDecoding.
[[gnu::aligned(64)]] inline Token Lexer::next() { return nextInline(); }

[[gnu::always_inline]] inline Token Lexer::nextInline() {
  // Local copies: the compiler cannot keep members in registers across the
  // char reads, which may alias them.
  const std::string_view input = input_;
  const std::size_t size = input.size();
  std::size_t pos = pos_;
  // Each byte is classified once: the class that ends the blanks says what
  // the token is.
  detail::ByteClass type;
  for (;; ++pos) {
    if (pos >= size) {
      pos_ = pos;
      return {TokenType::Eof, input.substr(size)};
    }
    type = detail::classOf(input[pos]);
    if (type != detail::ByteClass::Space) break;
  }
  if (type == detail::ByteClass::Punctuation) return punctuation(pos);
  if (type == detail::ByteClass::NonAscii) return nextDecoding(pos);
  const std::size_t start = pos;
  pos = detail::endOfAsciiRun(input, pos + 1);
  if (pos < size && detail::classOf(input[pos]) == detail::ByteClass::NonAscii) return nextDecoding(start);
  pos_ = pos;
  const std::string_view word = input.substr(start, pos - start);
  return {detail::classifyAsciiWord(word), word};
}

inline Token Lexer::punctuation(std::size_t pos) noexcept {
  pos_ = pos + 1;
  const std::string_view mark = input_.substr(pos, 1);
  switch (mark[0]) {
    case '(': return {TokenType::OpenParen, mark};
    case ')': return {TokenType::CloseParen, mark};
    default: return {TokenType::Plus, mark};
  }
}

}  // namespace spdxkit::expression
