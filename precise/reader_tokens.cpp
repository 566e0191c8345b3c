// SPDX-License-Identifier: Apache-2.0
#include "precise/reader_tokens.h"

#include <array>

#include "unicode/text.h"
#include "unicode/ascii.h"

namespace spdxkit::precise {
namespace {

// The ASCII bytes that end a word: the marks and the ASCII separators
// (unicode::separatorLength's rule for bytes below 0x80).
constexpr auto kEndsWord = [] {
  std::array<bool, 128> ends{};
  for (const char c : {'(', ')', ',', '|', '/', ' ', '\t', '\n', '\v', '\f', '\r'}) ends[static_cast<unsigned char>(c)] = true;
  return ends;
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
    Token t = tokens[i];
    if (t.mark == Mark::And && i + 2 < tokens.size() && tokens[i + 1].mark == Mark::Slash &&
        tokens[i + 2].mark == Mark::Or) {
      t = {Mark::AndOr, t.offset, tokens[i + 2].end() - t.offset, 0, 0, t.spacedBefore};
      i += 2;
    } else if (wordIs(i, "+") && wordIs(i + 1, "file") && i + 2 < tokens.size() && tokens[i + 2].mark == Mark::Word) {
      t = {Mark::FileClause, t.offset, tokens[i + 2].end() - t.offset, 0, 0, t.spacedBefore};
      i += 2;
    }
    tokens[out++] = t;
  }
  tokens.resize(out);
}

}  // namespace

bool isOneAsciiWord(std::string_view text) noexcept {
  if (text.empty()) return false;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80 || kEndsWord[b]) return false;
  }
  return classifyWord(text) == Mark::Word;
}

void tokenize(std::string_view text, std::vector<Token>& tokens) {
  tokens.clear();
  std::size_t pos = 0;
  bool spaced = false;
  while (pos < text.size()) {
    if (const std::size_t n = unicode::separatorLength(text, pos)) {
      pos += n;
      spaced = true;
      continue;
    }
    const char c = text[pos];
    Token token{Mark::Word, pos, 1};
    if (c == '(') {
      const Token bound = readBound(text, pos);
      token = bound.length ? bound : Token{Mark::Open, pos, 1};
    } else if (c == ')') {
      token.mark = Mark::Close;
    } else if (c == ',') {
      token.mark = Mark::Comma;
    } else if (c == '|') {
      token.mark = Mark::Pipe;
    } else if (c == '/') {
      token.mark = Mark::Slash;
    } else {
      std::size_t end = pos;
      bool ascii = true;
      while (end < text.size()) {
        const auto b = static_cast<unsigned char>(text[end]);
        if (b < 0x80) {
          // The ASCII fast path: one load per byte.
          if (kEndsWord[b]) break;
          ++end;
          continue;
        }
        if (unicode::separatorLength(text, end) != 0) break;
        ascii = false;
        end += unicode::decodeUnit(text, end).length;
      }
      // White_Space that is no separator (U+2028, U+3000) is trimmed off
      // names; a run of nothing else separates words like a blank.
      if (!ascii && unicode::trimSpace(text.substr(pos, end - pos)).empty()) {
        pos = end;
        spaced = true;
        continue;
      }
      token = {classifyWord(text.substr(pos, end - pos)), pos, end - pos};
    }
    token.spacedBefore = spaced;
    spaced = false;
    pos = token.end();
    tokens.push_back(token);
  }
  joinCompounds(text, tokens);
}

}  // namespace spdxkit::precise
