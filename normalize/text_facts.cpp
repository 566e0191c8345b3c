#include "normalize/text_facts.h"

#include <algorithm>
#include <cstdint>

#include "unicode/text.h"

namespace spdxkit::normalize {
namespace {

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isReSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// Counts bytes four ways at once, so that runs of one byte do not serialize
// on a single counter.
void countBytes(std::string_view text, std::array<std::size_t, 256>& bytes) {
  std::array<std::array<std::uint32_t, 256>, 4> lanes{};
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t n = text.size();
  while (n > 0) {
    // Flush before a 32-bit counter could overflow.
    const std::size_t chunk = n < (std::size_t{1} << 30) ? n : (std::size_t{1} << 30);
    std::size_t i = 0;
    for (; i + 4 <= chunk; i += 4) {
      ++lanes[0][p[i]];
      ++lanes[1][p[i + 1]];
      ++lanes[2][p[i + 2]];
      ++lanes[3][p[i + 3]];
    }
    for (; i < chunk; ++i) ++lanes[0][p[i]];
    for (std::size_t b = 0; b < 256; ++b) {
      bytes[b] += std::size_t{lanes[0][b]} + lanes[1][b] + lanes[2][b] + lanes[3][b];
      lanes[0][b] = lanes[1][b] = lanes[2][b] = lanes[3][b] = 0;
    }
    p += chunk;
    n -= chunk;
  }
}

}  // namespace

TextFacts::TextFacts(std::string_view t, std::size_t longest) : text(t) {
  countBytes(text, bytes);
  std::size_t nonAscii = 0;
  for (std::size_t b = 0x80; b < 256; ++b) nonAscii += bytes[b];
  asciiSolid = text.size() - nonAscii - reSpaces() - count('\v');
  foldsToAscii = (count('\xC5') > 0 && text.find("\xC5\xBF") != std::string_view::npos) ||
                 (count('\xE2') > 0 && text.find("\xE2\x84\xAA") != std::string_view::npos);

  const std::size_t deletable =
      std::max({std::size_t{7}, deletableByDots(), deletableByVersions(), deletableByBSDWording(10)});
  if (asciiSolid > longest + deletable &&
      (asciiSolid > longest + deletableByCreativeCommons() ||
       asciiSolid > longest + deletableByCreativeCommonsWords())) {
    return;
  }

  bool seenSolid = false;       // a non-space unit so far
  bool seenKept = false;        // a unit that is neither white space nor "."
  bool runOpen = false;         // inside white space after a non-space unit
  bool runHasOther = false;     // ... holding a unit "\s" does not match
  bool spaceAfterKept = false;  // white space after a kept unit
  bool previousReSpace = false;
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c;
    bool space;
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      c = static_cast<unsigned char>(text[pos]);
      space = unicode::isAsciiSpace(static_cast<unsigned char>(c));
      ++pos;
    } else {
      const unicode::Unit unit = unicode::decodeUnit(text, pos);
      c = unit.codePoint;
      space = unit.valid && unicode::isWhiteSpace(c);
      pos += unit.length;
    }
    if (isDigit(c) && previousReSpace) spaceBeforeDigit = true;
    previousReSpace = isReSpace(c);
    if (space) {
      if (seenSolid) {
        if (!runOpen) runOpen = true, runHasOther = false;
        if (!isReSpace(c)) runHasOther = true;
      }
      if (seenKept) spaceAfterKept = true;
      continue;
    }
    if (runOpen) {
      innerSpace = true;
      if (runHasOther || !isDigit(c)) innerRunNotBeforeDigit = true;
      if (runHasOther || !(isDigit(c) || c == 'v' || c == 'V')) innerRunNotBeforeDigitOrV = true;
      runOpen = false;
    }
    seenSolid = true;
    if (c != '.') {
      if (spaceAfterKept) innerSpaceIgnoringDots = true;
      seenKept = true;
    }
  }
}

// Each match of reVersion takes one digit and one "v" and deletes at most a
// comma and "Version", inserting "-".
std::size_t TextFacts::deletableByVersions() const noexcept {
  return 7 * std::min(digits(), countBoth('V'));
}

// Each word the Creative Commons rewrite shortens starts with a capital A, N
// or S of the text (its replacements cannot form another), and each deleted
// " International" holds a capital I of the text.
std::size_t TextFacts::deletableByCreativeCommons() const noexcept {
  return 11 * (count('A') + count('N') + count('S')) + 13 * count('I');
}

// The same, counted exactly: none of the replacements, nor the hyphens put
// before digits, can form a new occurrence of a later word, so each word is
// shortened at most as often as the text holds it.
std::size_t TextFacts::deletableByCreativeCommonsWords() const {
  const auto occurrences = [&](std::string_view word) {
    std::size_t n = 0;
    for (std::size_t pos = 0; (pos = text.find(word, pos)) != std::string_view::npos;
         pos += word.size()) {
      ++n;
    }
    return n;
  };
  return 9 * occurrences("Attribution") + 11 * occurrences("NonCommercial") +
         11 * occurrences("NoDerivatives") + 8 * occurrences("ShareAlike") +
         13 * occurrences(" International");
}

std::size_t TextFacts::digits() const noexcept {
  std::size_t n = 0;
  for (char c = '0'; c <= '9'; ++c) n += count(c);
  return n;
}

std::size_t TextFacts::reSpaces() const noexcept {
  return count(' ') + count('\t') + count('\n') + count('\f') + count('\r');
}

bool TextFacts::mayContainFolded(std::string_view upperLiteral) const {
  if (foldsToAscii) return true;
  for (const char c : upperLiteral) {
    if (c >= 'A' && c <= 'Z' ? countBoth(c) == 0 : count(c) == 0) return false;
  }
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  const std::size_t n = upperLiteral.size();
  const char first = upperLiteral[0];
  for (std::size_t i = 0; i + n <= text.size(); ++i) {
    if (upper(text[i]) != first) continue;
    std::size_t j = 1;
    while (j < n && upper(text[i + j]) == upperLiteral[j]) ++j;
    if (j == n) return true;
  }
  return false;
}

bool TextFacts::mayContainBSD() const {
  if (mayContainBSD_ < 0) mayContainBSD_ = mayContainFolded("BSD") ? 1 : 0;
  return mayContainBSD_ == 1;
}

}  // namespace spdxkit::normalize
