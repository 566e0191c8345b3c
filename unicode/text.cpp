// SPDX-License-Identifier: Apache-2.0
#include "unicode/text.h"

#include <unicode/uchar.h>

#include "unicode/ascii.h"
#include "unicode/swar.h"

namespace spdxkit::unicode {

// The caller keeps pos below text.size(), since the first byte is read unchecked. The length is at
// least 1 even for a stray byte, so loops that advance by it end.
Unit decodeUnit(std::string_view text, std::size_t pos) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char c0 = byte(pos);
  if (c0 < 0x80) return {c0, 1, true};
  const Unit stray{kReplacement, 1, false};
  std::size_t need;
  char32_t cp;
  char32_t min;
  // C0 and C1 are left out because they could only start overlong forms of ASCII, and leads above
  // F4 would exceed U+10FFFF.
  if (c0 >= 0xC2 && c0 <= 0xDF) {
    need = 1, cp = c0 & 0x1F, min = 0x80;
  } else if (c0 >= 0xE0 && c0 <= 0xEF) {
    need = 2, cp = c0 & 0x0F, min = 0x800;
  } else if (c0 >= 0xF0 && c0 <= 0xF4) {
    need = 3, cp = c0 & 0x07, min = 0x10000;
  } else {
    return stray;
  }
  // This check makes the unchecked reads in the loop below stay inside the text. A sequence cut
  // off by the end yields its lead as a stray byte.
  if (pos + need >= text.size()) return stray;
  for (std::size_t i = 1; i <= need; ++i) {
    const unsigned char ci = byte(pos + i);
    if ((ci & 0xC0) != 0x80) return stray;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (ci & 0x3F);
  }
  // The lead byte alone can't rule these out: E0 80 AF gives 0x2F, below min, ED A0 80 gives the
  // surrogate 0xD800, and F4 90 80 80 gives 0x110000.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return stray;
  return {cp, static_cast<std::uint8_t>(need + 1), true};
}

// Nothing is validated here, so the caller must pass a code point that is no surrogate and at most
// U+10FFFF.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool isAscii(std::string_view text) noexcept {
  constexpr std::uint64_t kHighBits = 0x80 * kEveryByte;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    // One AND tests the top bit of eight bytes at once, whatever their order in the word. The loop
    // below takes the last zero to seven bytes.
    if ((load64(text.data() + i) & kHighBits) != 0) return false;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  }
  return true;
}

char32_t simpleUpper(char32_t c) noexcept {
  if (c < 0x80) return static_cast<unsigned char>(asciiUpper(static_cast<char>(c)));
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}

char32_t simpleLower(char32_t c) noexcept {
  if (c < 0x80) return static_cast<unsigned char>(asciiLower(static_cast<char>(c)));
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

// Folding differs from lower-casing beyond ASCII: final sigma U+03C2 folds to U+03C3, while
// simpleLower leaves it alone.
char32_t simpleFold(char32_t c) noexcept {
  if (c < 0x80) return static_cast<unsigned char>(asciiLower(static_cast<char>(c)));
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

bool isWhiteSpace(char32_t c) noexcept {
  if (c < 0x80) return isAsciiSpace(static_cast<unsigned char>(c));
  return u_isUWhiteSpace(static_cast<UChar32>(c)) != 0;
}

namespace {

// Appends after what out already holds. The result may differ in length from the text: a stray
// byte grows to the three bytes of U+FFFD, and U+0131 shrinks from two bytes to "I".
template <class Map>
void appendMapped(std::string& out, std::string_view text, Map map) {
  // ASCII bytes map by the inline ASCII rule: most text is ASCII throughout.
  const std::size_t start = out.size();
  out.resize(start + text.size());
  char* write = out.data() + start;
  const bool upper = map == simpleUpper;  // the lower-case and folding maps agree on ASCII
  std::size_t pos = 0;
  while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) {
    *write++ = upper ? asciiUpper(text[pos]) : asciiLower(text[pos]);
    ++pos;
  }
  // Drops the unwritten tail before push_back takes over; otherwise filler bytes would stay
  // between the ASCII prefix and the rest.
  out.resize(start + pos);
  while (pos < text.size()) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(map(c)));
      ++pos;
      continue;
    }
    const Unit unit = decodeUnit(text, pos);
    appendUtf8(out, map(unit.codePoint));
    pos += unit.length;
  }
}

enum class Match : bool { kWhole, kPrefix };

// Compares the upper-cased text, unit by unit, with an ASCII reference,
// whole or as a prefix.
bool upperMatches(std::string_view text, std::string_view upper, Match match) noexcept {
  const bool prefixOnly = match == Match::kPrefix;
  std::size_t at = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    // The reference is used up while text remains, which is a match only for a prefix. This test
    // also keeps upper[at] in range below, and lets an empty prefix match.
    if (at == upper.size()) return prefixOnly;
    if (const char c = text[pos]; static_cast<unsigned char>(c) < 0x80) {
      if (asciiUpper(c) != upper[at]) return false;
      ++at;
      ++pos;
      continue;
    }
    const Unit unit = decodeUnit(text, pos);
    // Characters outside ASCII can still match, as U+017F upper-cases to "S". A stray byte can't,
    // because U+FFFD exceeds any byte value.
    if (simpleUpper(unit.codePoint) != static_cast<unsigned char>(upper[at])) return false;
    ++at;
    pos += unit.length;
  }
  // Text that ends first fails in both modes unless the whole reference was matched.
  return at == upper.size();
}

}  // namespace

std::string toUpper(std::string_view text) {
  std::string out;
  appendMapped(out, text, simpleUpper);
  return out;
}

std::string toLower(std::string_view text) {
  std::string out;
  appendMapped(out, text, simpleLower);
  return out;
}

void appendUpper(std::string& out, std::string_view text) { appendMapped(out, text, simpleUpper); }

bool upperEquals(std::string_view text, std::string_view upper) noexcept {
  return upperMatches(text, upper, Match::kWhole);
}

bool upperStartsWith(std::string_view text, std::string_view prefix) noexcept {
  return upperMatches(text, prefix, Match::kPrefix);
}

// The result is a view into the caller's bytes, and is empty when all of the text is white space.
std::string_view trimSpaceDecoding(std::string_view text) noexcept {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const Unit unit = decodeUnit(text, begin);
    // A stray 0xA0 stops the trimming here, although separatorLength counts it as a separator.
    if (!unit.valid || !isWhiteSpace(unit.codePoint)) break;
    begin += unit.length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Step back over one unit: a valid sequence ends here only if it decodes
    // from one of the up to three bytes before it.
    std::size_t length = 0;
    // For 61 C2 A0, one byte back is a lone continuation byte, two back decodes as U+00A0 with
    // length 2, so end moves from 3 to 1. The bound end - begin keeps the search out of the part
    // already trimmed.
    for (std::size_t back = 1; back <= 4 && back <= end - begin; ++back) {
      const Unit unit = decodeUnit(text, end - back);
      if (unit.valid && unit.length == back) {
        length = back;
        break;
      }
    }
    if (length == 0) break;  // a stray byte is never white space
    if (!isWhiteSpace(decodeUnit(text, end - length).codePoint)) break;
    end -= length;
  }
  return text.substr(begin, end - begin);
}

}  // namespace spdxkit::unicode
