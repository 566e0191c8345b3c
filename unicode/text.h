// SPDX-License-Identifier: Apache-2.0
// Text helpers shared by every subsystem: UTF-8 units, Unicode simple case
// mapping and folding, White_Space trimming, and the separator rule of both
// expression lexers. Bytes that are not valid UTF-8 are read one at a time
// and map to U+FFFD wherever a character value is needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "unicode/ascii.h"

namespace spdxkit::unicode {

inline constexpr char32_t kReplacement = 0xFFFD;

// One unit of UTF-8 text: a valid sequence (shortest form, no surrogate, at
// most U+10FFFF), or a single byte where no valid sequence starts.
struct Unit {
  char32_t codePoint;  // kReplacement for a stray byte
  std::uint8_t length;
  bool valid;
};

Unit decodeUnit(std::string_view text, std::size_t pos) noexcept;
void appendUtf8(std::string& out, char32_t codePoint);
bool isAscii(std::string_view text) noexcept;

// Unicode simple case mapping, code point by code point.
char32_t simpleUpper(char32_t c) noexcept;
char32_t simpleLower(char32_t c) noexcept;
char32_t simpleFold(char32_t c) noexcept;
bool isWhiteSpace(char32_t c) noexcept;  // the White_Space property

// Text upper- or lower-cased by the simple mapping; stray bytes become U+FFFD.
std::string toUpper(std::string_view text);
std::string toLower(std::string_view text);
void appendUpper(std::string& out, std::string_view text);

// Whether the simple upper-case mapping of text equals `upper`, which must be
// ASCII. Allocates nothing.
bool upperEquals(std::string_view text, std::string_view upper) noexcept;
// Whether the simple upper-case mapping of text begins with the ASCII `prefix`.
bool upperStartsWith(std::string_view text, std::string_view prefix) noexcept;

// trimSpace by decoding the ends; for text that may begin or end in space.
std::string_view trimSpaceDecoding(std::string_view text) noexcept;

// The text without White_Space characters at either end. Text whose end
// bytes are ASCII and not blanks is returned without decoding.
inline std::string_view trimSpace(std::string_view text) noexcept {
  if (text.empty()) return text;
  const auto first = static_cast<unsigned char>(text.front());
  const auto last = static_cast<unsigned char>(text.back());
  if (first < 0x80 && last < 0x80 && !isAsciiSpace(first) && !isAsciiSpace(last)) return text;
  return trimSpaceDecoding(text);
}

// The separator rule of the strict lexer and the lenient tokenizer: the
// number of bytes of the separator that starts at pos, or 0 when the unit
// there belongs to a word. Separators are the bytes 0x09-0x0D and 0x20, the
// characters U+0085 and U+00A0, and the stray bytes 0x85 and 0xA0; no valid
// character is ever split.
inline std::size_t separatorLength(std::string_view text, std::size_t pos) noexcept {
  const auto c = static_cast<unsigned char>(text[pos]);
  if (c < 0x80) return isAsciiSpace(c) ? 1 : 0;
  if (c == 0xC2 && pos + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[pos + 1]);
    if (next == 0x85 || next == 0xA0) return 2;
  }
  // A continuation byte can only begin a unit when it is stray.
  return (c == 0x85 || c == 0xA0) ? 1 : 0;
}

}  // namespace spdxkit::unicode
