// SPDX-License-Identifier: Apache-2.0
#include "precise/reader_tokens.h"

#include <array>
#include <cstdint>

#include "unicode/ascii.h"
#include "unicode/text.h"

namespace spdxkit::precise {
namespace {

// What each byte is to a word, in one load per byte: an ASCII byte of a
// word, an ASCII byte that ends one (the marks and the ASCII separators,
// unicode::separatorLength's rule for bytes below 0x80), or a byte of a
// character beyond ASCII, which is decoded.
enum ByteKind : std::uint8_t { kWordByte, kEndsWord, kBeyondAscii };
constexpr auto kByteKind = [] {
  std::array<std::uint8_t, 256> kinds{};
  for (const char c : {'(', ')', ',', '|', '/', ' ', '\t', '\n', '\v', '\f', '\r'})
    kinds[static_cast<unsigned char>(c)] = kEndsWord;
  for (unsigned b = 0x80; b < 0x100; ++b) kinds[b] = kBeyondAscii;
  return kinds;
}();

bool asciiEqualsIgnoringCase(std::string_view text, std::string_view lower) noexcept {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (unicode::asciiLower(text[i]) != lower[i]) return false;
  }
  return true;
}

Mark classifyWord(std::string_view word) noexcept {
  if (word.size() < 2 || word.size() > 4) return Mark::Word;
  if (asciiEqualsIgnoringCase(word, "and")) return Mark::And;
  if (asciiEqualsIgnoringCase(word, "or")) return Mark::Or;
  if (asciiEqualsIgnoringCase(word, "with")) return Mark::With;
  return Mark::Word;
}

std::size_t skipSeparators(std::string_view text, std::size_t pos) noexcept {
  while (pos < text.size()) {
    const std::size_t n = unicode::separatorLength(text, pos);
    if (n == 0) break;
    pos += n;
  }
  return pos;
}

// R's version bound "(>= 2.1)" or "(== 2)" at `open`, the position of "(":
// the token, or one of length 0 when the parenthesis holds anything else.
Token readBound(std::string_view text, std::size_t open) noexcept {
  std::size_t pos = skipSeparators(text, open + 1);
  Mark mark = Mark::AtLeast;
  if (text.substr(pos, 2) == ">=") {
    pos += 2;
  } else if (text.substr(pos, 3) == "\xE2\x89\xA5") {  // U+2265, the sign itself
    pos += 3;
  } else if (text.substr(pos, 2) == "==") {
    pos += 2;
    mark = Mark::Exactly;
  } else {
    return {Mark::AtLeast, open, 0};
  }
  pos = skipSeparators(text, pos);
  const std::size_t version = pos;
  while (pos < text.size() && (unicode::isAsciiDigit(text[pos]) || text[pos] == '.')) ++pos;
  // A version begins and ends with a digit: "2", "2.1", never "2." or ".".
  if (pos == version || !unicode::isAsciiDigit(text[version]) || !unicode::isAsciiDigit(text[pos - 1])) {
    return {Mark::AtLeast, open, 0};
  }
  const std::size_t versionEnd = pos;
  pos = skipSeparators(text, pos);
  if (pos >= text.size() || text[pos] != ')') return {Mark::AtLeast, open, 0};
  return {mark, open, pos + 1 - open, version, versionEnd - version};
}

// Joins, in place, the marks that only mean something together: "and" "/"
// "or", and "+" "file" NAME.
void joinCompounds(std::string_view text, std::vector<Token>& tokens) {
  const auto wordIs = [&](std::size_t i, std::string_view lower) {
    return i < tokens.size() && tokens[i].mark == Mark::Word &&
           asciiEqualsIgnoringCase(text.substr(tokens[i].offset, tokens[i].length), lower);
  };
  std::size_t out = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // Tokens are changed in place, field by field: a whole token built aside
    // and copied in is read back before its bytes are all written.
    const std::size_t first = i;
    Mark joined = Mark::Word;
    if (tokens[i].mark == Mark::And && i + 2 < tokens.size() && tokens[i + 1].mark == Mark::Slash &&
        tokens[i + 2].mark == Mark::Or) {
      joined = Mark::AndOr;
      i += 2;
    } else if (wordIs(i, "+") && wordIs(i + 1, "file") && i + 2 < tokens.size() &&
               tokens[i + 2].mark == Mark::Word) {
      joined = Mark::FileClause;
      i += 2;
    }
    if (out != first) tokens[out] = tokens[first];
    if (first != i) {
      Token& t = tokens[out];
      t.mark = joined;
      t.length = tokens[i].end() - t.offset;
      t.versionOffset = 0;
      t.versionLength = 0;
    }
    ++out;
  }
  tokens.resize(out);
}

// Whether the four bytes from `at` are all bytes of a word: their kinds,
// or-ed, are kWordByte, which is 0, only then. A word is told four bytes a
// step, and where it ends, byte by byte.
static_assert(kWordByte == 0);
bool fourWordBytesAt(const char* at) noexcept {
  const auto kind = [&](int k) { return kByteKind[static_cast<unsigned char>(at[k])]; };
  return (kind(0) | kind(1) | kind(2) | kind(3)) == kWordByte;
}

}  // namespace

bool isOneAsciiWord(std::string_view text) noexcept {
  if (text.empty()) return false;
  std::size_t i = 0;
  while (i + 4 <= text.size() && fourWordBytesAt(text.data() + i)) i += 4;
  for (; i < text.size(); ++i) {
    if (kByteKind[static_cast<unsigned char>(text[i])] != kWordByte) return false;
  }
  return classifyWord(text) == Mark::Word;
}

void tokenize(std::string_view text, std::vector<Token>& tokens) {
  tokens.clear();
  const char* const data = text.data();
  const std::size_t n = text.size();
  std::size_t pos = 0;
  bool spaced = false;
  // Whether a mark that joinCompounds joins was cut: "and" then "/", or a
  // word "+". Most texts hold neither and are not looked at again.
  bool compound = false;
  while (pos < n) {
    const auto b = static_cast<unsigned char>(data[pos]);
    const std::uint8_t kind = kByteKind[b];
    Mark mark = Mark::Word;
    std::size_t length = 1;
    std::size_t versionOffset = 0;
    std::size_t versionLength = 0;
    if (kind == kEndsWord) {
      // One load tells an ASCII blank or mark from a byte of a word.
      if (unicode::isAsciiSpace(b)) {
        ++pos;
        spaced = true;
        continue;
      }
      switch (b) {
        case '(': {
          const Token bound = readBound(text, pos);
          mark = bound.length ? bound.mark : Mark::Open;
          length = bound.length ? bound.length : 1;
          versionOffset = bound.versionOffset;
          versionLength = bound.versionLength;
          break;
        }
        case ')': mark = Mark::Close; break;
        case ',': mark = Mark::Comma; break;
        case '|': mark = Mark::Pipe; break;
        default: mark = Mark::Slash; break;  // '/', the last of the marks
      }
    } else {
      if (kind == kBeyondAscii) {
        if (const std::size_t separator = unicode::separatorLength(text, pos)) {
          pos += separator;
          spaced = true;
          continue;
        }
      }
      std::size_t end = pos;
      bool ascii = true;
      while (end < n) {
        // The ASCII fast path: one load a byte until the word ends or a
        // character beyond ASCII is met.
        while (end + 4 <= n && fourWordBytesAt(data + end)) end += 4;
        while (end < n && kByteKind[static_cast<unsigned char>(data[end])] == kWordByte) ++end;
        if (end == n || kByteKind[static_cast<unsigned char>(data[end])] == kEndsWord) break;
        if (unicode::separatorLength(text, end) != 0) break;
        ascii = false;
        end += unicode::decodeUnit(text, end).length;
      }
      const std::string_view word(data + pos, end - pos);
      // White_Space that is no separator (U+2028, U+3000) is trimmed off
      // names; a run of nothing else separates words like a blank.
      if (!ascii && unicode::trimSpace(word).empty()) {
        pos = end;
        spaced = true;
        continue;
      }
      mark = classifyWord(word);
      length = word.size();
      compound = compound || (length == 1 && b == '+');
    }
    if (mark == Mark::Slash && !tokens.empty() && tokens.back().mark == Mark::And) compound = true;
    // Written in place, field by field, for the reason joinCompounds gives.
    Token& token = tokens.emplace_back();
    token.mark = mark;
    token.offset = pos;
    token.length = length;
    token.versionOffset = versionOffset;
    token.versionLength = versionLength;
    token.spacedBefore = spaced;
    spaced = false;
    pos += length;
  }
  if (compound) joinCompounds(text, tokens);
}

}  // namespace spdxkit::precise
