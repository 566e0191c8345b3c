// SPDX-License-Identifier: Apache-2.0
#include "quote.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace spdxkit::selfcheck {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void appendHex(std::string& out, std::uint32_t value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHexDigits[(value >> shift) & 0xF];
}

// The escape of an ASCII control character, or nullptr when it has no
// letter escape and is written in hex.
const char* letterEscape(unsigned char c) {
  switch (c) {
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\v': return "\\v";
    default: return nullptr;
  }
}

void appendAscii(std::string& out, unsigned char c) {
  if (c == '"' || c == '\\') {
    out += '\\';
    out += static_cast<char>(c);
  } else if (c >= 0x20 && c < 0x7F) {
    out += static_cast<char>(c);
  } else if (const char* escape = letterEscape(c)) {
    out += escape;
  } else {
    out += "\\x";
    appendHex(out, c, 2);
  }
}

bool isPrintable(UChar32 c) {
  // clang-format off
  switch (u_charType(c)) {
    case U_UPPERCASE_LETTER: case U_LOWERCASE_LETTER: case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER: case U_OTHER_LETTER:
    case U_NON_SPACING_MARK: case U_ENCLOSING_MARK: case U_COMBINING_SPACING_MARK:
    case U_DECIMAL_DIGIT_NUMBER: case U_LETTER_NUMBER: case U_OTHER_NUMBER:
    case U_CONNECTOR_PUNCTUATION: case U_DASH_PUNCTUATION: case U_START_PUNCTUATION:
    case U_END_PUNCTUATION: case U_INITIAL_PUNCTUATION: case U_FINAL_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
    case U_MATH_SYMBOL: case U_CURRENCY_SYMBOL: case U_MODIFIER_SYMBOL: case U_OTHER_SYMBOL:
      return true;
    default:
      return false;
  }
  // clang-format on
}

}  // namespace

void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (bytes[pos] < 0x80) {
      appendAscii(out, bytes[pos]);
      ++pos;
      continue;
    }
    // A sequence is at most four bytes long; decoding within that window
    // keeps ICU's 32-bit offsets in range for text of any length.
    const auto window = static_cast<std::int32_t>(std::min<std::size_t>(text.size() - pos, 4));
    std::int32_t length = 0;
    UChar32 c;
    U8_NEXT(bytes + pos, length, window, c);
    if (c < 0) {
      // Only the first byte is stray: the next one may start a valid sequence.
      out += "\\x";
      appendHex(out, bytes[pos], 2);
      ++pos;
      continue;
    }
    if (isPrintable(c)) {
      out.append(text.substr(pos, static_cast<std::size_t>(length)));
    } else if (c <= 0xFFFF) {
      out += "\\u";
      appendHex(out, static_cast<std::uint32_t>(c), 4);
    } else {
      out += "\\U";
      appendHex(out, static_cast<std::uint32_t>(c), 8);
    }
    pos += static_cast<std::size_t>(length);
  }
  out += '"';
}

std::string quote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  appendQuoted(out, text);
  return out;
}

}  // namespace spdxkit::selfcheck
