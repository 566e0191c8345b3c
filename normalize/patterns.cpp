// SPDX-License-Identifier: Apache-2.0
#include "normalize/patterns.h"

#include <cstddef>

#include "unicode/ascii.h"

namespace spdxkit::normalize {
namespace {

using unicode::isAsciiDigit;
using unicode::isPatternSpace;

constexpr std::size_t kNone = std::string_view::npos;

bool digitAt(std::string_view t, std::size_t i) { return i < t.size() && isAsciiDigit(t[i]); }

std::size_t skipBlanks(std::string_view t, std::size_t i) {
  while (i < t.size() && isPatternSpace(t[i])) ++i;
  return i;
}

// The end of the ASCII lower-case `word` at i under simple case folding, or
// kNone. Of the characters outside ASCII only the long s folds to one of
// its letters (to "s"); the Kelvin sign folds to "k", which none holds.
std::size_t foldedWordEnd(std::string_view t, std::size_t i, std::string_view word) {
  for (const char want : word) {
    if (i >= t.size()) return kNone;
    if (unicode::asciiLower(t[i]) == want) {
      ++i;
    } else if (want == 's' && t.substr(i, 2) == "\xC5\xBF") {
      i += 2;
    } else {
      return kNone;
    }
  }
  return i;
}

// A match found at some start: where it ends, and the digit it keeps.
struct Match {
  std::size_t end = kNone;
  char digit = 0;
  explicit operator bool() const { return end != kNone; }
};

// (V\.?|Version)\s*(\d) at i, the alternatives in their order.
Match versionAt(std::string_view t, std::size_t i) {
  if (i >= t.size() || (t[i] != 'v' && t[i] != 'V')) return {};
  std::size_t after = i + 1;
  if (after < t.size() && t[after] == '.') ++after;
  if (const std::size_t d = skipBlanks(t, after); digitAt(t, d)) return {d + 1, t[d]};
  // With the dot taken the blanks cannot follow it; without it, a dot is no
  // blank and no digit, so "V" alone has failed.
  if (const std::size_t word = foldedWordEnd(t, i, "version"); word != kNone) {
    if (const std::size_t d = skipBlanks(t, word); digitAt(t, d)) return {d + 1, t[d]};
  }
  return {};
}

// ,?\s*(V\.?|Version)\s*(\d) at p. `next` is where the search goes on when
// there is no match here: the blanks of a run all lead to where the first
// one does, so a run is never walked twice.
Match optionalCommaBlanksThenVersion(std::string_view t, std::size_t p, std::size_t& next) {
  next = p + 1;
  if (t[p] == ',' || isPatternSpace(t[p])) {
    const std::size_t q = skipBlanks(t, p + 1);
    if (isPatternSpace(t[p])) next = q;
    return versionAt(t, q);
  }
  return versionAt(t, p);
}

// ,?\s*(\d) at p, with `next` as above.
Match optionalCommaBlanksThenDigit(std::string_view t, std::size_t p, std::size_t& next) {
  next = p + 1;
  if (isAsciiDigit(t[p])) return {p + 1, t[p]};
  if (t[p] != ',' && !isPatternSpace(t[p])) return {};
  const std::size_t q = skipBlanks(t, p + 1);
  if (isPatternSpace(t[p])) next = q;
  if (digitAt(t, q)) return {q + 1, t[q]};
  return {};
}

void appendHyphenDigit(std::string& out, char digit, std::string_view tail) {
  out += '-';
  out += digit;
  out += tail;
}

enum class Glue : bool { kNothing, kHyphen };

// Each run of \s replaced by `glue`, written straight into the buffer: the
// output is never longer than the text.
void blankRuns(std::string_view text, Glue glue, std::string& out) {
  out.resize(text.size());
  char* write = out.data();
  for (std::size_t i = 0; i < text.size();) {
    if (isPatternSpace(text[i])) {
      if (glue == Glue::kHyphen) *write++ = '-';
      i = skipBlanks(text, i);
    } else {
      *write++ = text[i++];
    }
  }
  out.resize(static_cast<std::size_t>(write - out.data()));
}

// Every match of `find` (",?\s*" and what follows it) becomes a hyphen and
// the match's digit; the bytes between matches stay as they are.
template <Match (*find)(std::string_view, std::size_t, std::size_t&)>
void hyphenateEach(std::string_view text, std::string& out) {
  out.clear();
  std::size_t copied = 0;
  for (std::size_t p = 0; p < text.size();) {
    std::size_t next;
    if (const Match m = find(text, p, next)) {
      out.append(text, copied, p - copied);
      appendHyphenDigit(out, m.digit, "");
      copied = p = m.end;
    } else {
      p = next;
    }
  }
  out.append(text, copied);
}

}  // namespace

void deleteBlankRuns(std::string_view text, std::string& out) { blankRuns(text, Glue::kNothing, out); }
void hyphenateBlankRuns(std::string_view text, std::string& out) { blankRuns(text, Glue::kHyphen, out); }

void hyphenateDigits(std::string_view text, std::string& out) {
  hyphenateEach<optionalCommaBlanksThenDigit>(text, out);
}

void hyphenateFinalDigit(std::string_view text, std::string& out) {
  out.assign(text);
  if (!digitAt(text, text.size() - 1) || text.empty()) return;
  // The leftmost start of ,?\s*\d ending at the end: all the blanks before
  // the digit, and a comma before them.
  std::size_t start = text.size() - 1;
  while (start > 0 && isPatternSpace(text[start - 1])) --start;
  if (start > 0 && text[start - 1] == ',') --start;
  out.resize(start);
  appendHyphenDigit(out, text.back(), ".0");
}

void hyphenateVersions(std::string_view text, std::string& out) {
  hyphenateEach<optionalCommaBlanksThenVersion>(text, out);
}

void hyphenateFinalVersion(std::string_view text, std::string& out) {
  out.assign(text);
  if (text.empty() || !isAsciiDigit(text.back())) return;
  // The first start, left to right, whose match reaches the end.
  for (std::size_t p = 0; p < text.size();) {
    std::size_t next;
    if (const Match m = optionalCommaBlanksThenVersion(text, p, next); m && m.end == text.size()) {
      out.resize(p);
      appendHyphenDigit(out, m.digit, ".0");
      return;
    }
    p = next;
  }
}

void zeroFinalDigit(std::string_view text, std::string& out) {
  out.assign(text);
  if (text.empty() || !isAsciiDigit(text.back())) return;
  out.pop_back();
  appendHyphenDigit(out, text.back(), ".0");
}

void clauseFinalDigit(std::string_view text, std::string& out) {
  out.assign(text);
  if (text.empty() || !isAsciiDigit(text.back())) return;
  std::size_t start = text.size() - 1;
  if (start > 0 && (text[start - 1] == '-' || isPatternSpace(text[start - 1]))) --start;
  out.resize(start);
  appendHyphenDigit(out, text.back(), "-Clause");
}

void hyphenateClauses(std::string_view text, std::string& out) {
  out.clear();
  const auto separator = [&](std::size_t i) {
    return i < text.size() && (text[i] == '-' || isPatternSpace(text[i]));
  };
  std::size_t copied = 0;
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (!separator(p)) continue;
    const std::size_t word = foldedWordEnd(text, p + 1, "clause");
    if (word == kNone || !separator(word) || !digitAt(text, word + 1)) continue;
    out.append(text, copied, p - copied);
    appendHyphenDigit(out, text[word + 1], "-Clause");
    copied = word + 2;
    p = copied - 1;
  }
  out.append(text, copied);
}

void hyphenateBlanksBeforeDigits(std::string_view text, std::string& out) {
  out.clear();
  std::size_t copied = 0;
  for (std::size_t p = 0; p < text.size();) {
    if (!isPatternSpace(text[p])) {
      ++p;
      continue;
    }
    const std::size_t q = skipBlanks(text, p);
    if (digitAt(text, q)) {
      out.append(text, copied, p - copied);
      appendHyphenDigit(out, text[q], "");
      copied = q + 1;
    }
    p = q;
  }
  out.append(text, copied);
}

bool holdsDigitDotDigit(std::string_view text) noexcept {
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    if (isAsciiDigit(text[i]) && text[i + 1] == '.' && isAsciiDigit(text[i + 2])) return true;
  }
  return false;
}

}  // namespace spdxkit::normalize
