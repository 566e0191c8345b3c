// SPDX-License-Identifier: Apache-2.0
// ASCII character classes and case mapping, byte by byte: every fast path
// and every pattern of the library that looks only at ASCII uses these.
#pragma once

namespace spdxkit::unicode {

constexpr bool isAsciiByte(unsigned char c) noexcept { return c < 0x80; }
// The ASCII white space: blank, tab, line feed, vertical tab, form feed,
// carriage return.
constexpr bool isAsciiSpace(unsigned char c) noexcept { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

constexpr bool isAsciiLower(char c) noexcept { return c >= 'a' && c <= 'z'; }
constexpr bool isAsciiUpper(char c) noexcept { return c >= 'A' && c <= 'Z'; }
constexpr bool isAsciiLetter(char c) noexcept { return isAsciiLower(c) || isAsciiUpper(c); }
constexpr bool isAsciiDigit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool isAsciiAlnum(char c) noexcept { return isAsciiLetter(c) || isAsciiDigit(c); }

// Only ASCII letters change; every other byte comes back as it is.
constexpr char asciiUpper(char c) noexcept { return isAsciiLower(c) ? static_cast<char>(c - 32) : c; }
constexpr char asciiLower(char c) noexcept { return isAsciiUpper(c) ? static_cast<char>(c + 32) : c; }

// The five bytes that the regular-expression class \s matches: the ASCII
// white space without the vertical tab.
constexpr bool isPatternSpace(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

}  // namespace spdxkit::unicode
