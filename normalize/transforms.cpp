#include "normalize/transforms.h"

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "normalize/normalize.h"
#include "unicode/text.h"

namespace spdxkit::normalize {

Patterns::Patterns()
    : reWhitespace(R"(\s+)"),
      reDigit(R"(,?\s*(\d))"),
      reDigitEnd(R"(,?\s*(\d)$)"),
      reVersion(R"((?i),?\s*(V\.?|Version)\s*(\d))"),
      reVersionEnd(R"((?i),?\s*(V\.?|Version)\s*(\d)$)"),
      reTrailingDigit(R"((\d)$)"),
      reBSDNum(R"((?i)(-|\s)?(\d)$)"),
      reBSDClause(R"((?i)(-|\s)clause(-|\s)(\d))"),
      reNewBSD(R"((?i)\b(Modified|New|Revised)(-|\s)?BSD((-|\s)License)?)"),
      reSimplifiedBSD(R"((?i)\bSimplified(-|\s)?BSD((-|\s)License)?)"),
      reFreeNetBSD(R"((?i)\b(Free|Net)(-|\s)?BSD((-|\s)Licen[sc]e)?)"),
      reClearBSD(R"((?i)\bClear(-|\s)?BSD((-|\s)License)?)"),
      reOldBSD(R"((?i)\b(Old|Original)(-|\s)?BSD((-|\s)License)?)"),
      reCCSpaceDigit(R"(\s+(\d))"),
      reCCVersion(R"(\d\.\d)") {}

const Patterns& patterns() {
  static const Patterns compiled;
  return compiled;
}

std::string toRewrite(std::string_view dollarTemplate) {
  std::string rewrite;
  for (std::size_t i = 0; i < dollarTemplate.size(); ++i) {
    const char c = dollarTemplate[i];
    if (c == '$' && i + 1 < dollarTemplate.size() && dollarTemplate[i + 1] >= '0' &&
        dollarTemplate[i + 1] <= '9') {
      rewrite += '\\';
      rewrite += dollarTemplate[++i];
    } else if (c == '\\') {
      rewrite += "\\\\";
    } else {
      rewrite += c;
    }
  }
  return rewrite;
}

void replaceMatches(const RE2& re, std::string_view text, std::string_view rewrite, bool all,
                    std::string& out) {
  constexpr int kMaxGroups = 4;
  const int groups = re.NumberOfCapturingGroups() + 1;
  re2::StringPiece match[kMaxGroups + 1];
  const re2::StringPiece input(text.data(), text.size());
  out.clear();
  std::size_t pos = 0;
  while (pos < text.size() &&
         re.Match(input, pos, text.size(), RE2::UNANCHORED, match, groups)) {
    const auto start = static_cast<std::size_t>(match[0].data() - text.data());
    out.append(text, pos, start - pos);
    re.Rewrite(&out, re2::StringPiece(rewrite.data(), rewrite.size()), match, groups);
    const std::size_t end = start + match[0].size();
    if (end == start) {  // no pattern here matches empty text; never loop on one
      if (start < text.size()) out += text[start];
      pos = start + 1;
    } else {
      pos = end;
    }
    if (!all) break;
  }
  if (pos < text.size()) out.append(text, pos);
}

namespace {

// The templates, in RE2's rewrite syntax, translated once.
struct Rewrites {
  std::string hyphenDigit = toRewrite("-$1");
  std::string hyphenDigitZero = toRewrite("-$1.0");
  std::string hyphenVersion = toRewrite("-$2");
  std::string hyphenVersionZero = toRewrite("-$2.0");
  std::string bsdNum = toRewrite("-$2-Clause");
  std::string bsdClause = toRewrite("-$3-Clause");
};

const Rewrites& rewrites() {
  static const Rewrites translated;
  return translated;
}

void replaceAllLiteral(std::string& text, std::string_view from, std::string_view to) {
  std::size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
}

bool isAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
char asciiUpper(char c) { return isAsciiLower(c) ? static_cast<char>(c - 32) : c; }
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Transform 20: "BSD-2-Clause-" and the re-cased "Free" or "Net" of the
// leftmost match, then "BSD"; the rest of the text is dropped.
void freeNetBSD(std::string_view text, std::string& out) {
  re2::StringPiece match[2];
  const re2::StringPiece input(text.data(), text.size());
  if (!patterns().reFreeNetBSD.Match(input, 0, text.size(), RE2::UNANCHORED, match, 2)) {
    out.assign(text);
    return;
  }
  out.assign("BSD-2-Clause-");
  const std::string_view word(match[1].data(), match[1].size());
  for (std::size_t i = 0; i < word.size(); ++i) {
    out += i == 0 ? asciiUpper(word[i]) : asciiLower(word[i]);
  }
  out += "BSD";
}

// Transform 24: Creative Commons wordings to the CC-... identifiers, with
// version 4.0 where the name gives none.
void creativeCommons(std::string_view text, std::string& out) {
  std::string words(text);
  replaceAllLiteral(words, "Attribution", "BY");
  replaceAllLiteral(words, "NonCommercial", "NC");
  replaceAllLiteral(words, "NoDerivatives", "ND");
  replaceAllLiteral(words, "ShareAlike", "SA");
  replaceMatches(patterns().reCCSpaceDigit, words, rewrites().hyphenDigit, true, out);
  replaceAllLiteral(out, " International", "");
  if (out == text || out.starts_with("CC-")) return;
  out.insert(0, "CC-");
  const re2::StringPiece result(out.data(), out.size());
  if (!RE2::PartialMatch(result, patterns().reCCVersion)) out += "-4.0";
}

}  // namespace

void applyTransform(int number, std::string_view text, std::string& out) {
  const Patterns& re = patterns();
  const Rewrites& rw = rewrites();
  switch (number) {
    case 1:
      out = unicode::toUpper(text);
      return;
    case 2:
      out.assign(unicode::trimSpace(text));
      return;
    case 3:
      out.clear();
      for (const char c : text) {
        if (c != '.') out += c;
      }
      return;
    case 4: return replaceMatches(re.reWhitespace, text, "", true, out);
    case 5: return replaceMatches(re.reWhitespace, text, "-", true, out);
    case 6: {
      out.assign(text);
      if (const std::size_t v = out.find('v'); v != std::string::npos) out[v] = '-';
      return;
    }
    case 7: return replaceMatches(re.reDigit, text, rw.hyphenDigit, true, out);
    case 8: return replaceMatches(re.reDigitEnd, text, rw.hyphenDigitZero, false, out);
    case 9: return replaceMatches(re.reVersion, text, rw.hyphenVersion, true, out);
    case 10: return replaceMatches(re.reVersionEnd, text, rw.hyphenVersionZero, false, out);
    case 11:
      out.assign(text);
      if (!out.empty()) out[0] = asciiUpper(out[0]);
      return;
    case 12:
      out.assign(text);
      for (char& c : out) {
        if (c == '/') c = '-';
      }
      return;
    case 13:
      out.assign(text);
      out += text.find("3.0") != std::string_view::npos ? "-or-later" : "-only";
      return;
    case 14:
      out.assign(text);
      if (out.ends_with('-')) out += "only";
      return;
    case 15: return replaceMatches(re.reTrailingDigit, text, rw.hyphenDigitZero, false, out);
    case 16: return replaceMatches(re.reBSDNum, text, rw.bsdNum, false, out);
    case 17: return replaceMatches(re.reBSDClause, text, rw.bsdClause, true, out);
    case 18: return replaceMatches(re.reNewBSD, text, "BSD-3-Clause", true, out);
    case 19: return replaceMatches(re.reSimplifiedBSD, text, "BSD-2-Clause", true, out);
    case 20: return freeNetBSD(text, out);
    case 21: return replaceMatches(re.reClearBSD, text, "BSD-3-Clause-Clear", true, out);
    case 22: return replaceMatches(re.reOldBSD, text, "BSD-4-Clause", true, out);
    case 23:
      out.clear();
      if (unicode::upperStartsWith(text, "BY-")) out = "CC-";
      out += text;
      return;
    case 24: return creativeCommons(text, out);
    default: out.assign(text);
  }
}

std::string tryTransforms(std::string_view s) {
  const bool hasPlus = s.ends_with('+');
  const std::string_view base = hasPlus ? s.substr(0, s.size() - 1) : s;
  std::string out;
  for (int number = 1; number <= kTransformCount; ++number) {
    applyTransform(number, s, out);
    const std::string_view transformed = unicode::trimSpace(out);
    if (transformed != s) {
      if (const std::string_view id = catalogue::lookupLicense(transformed); !id.empty()) {
        return upgradeGPL(id);
      }
    }
    if (!hasPlus) continue;
    applyTransform(number, base, out);
    const std::string_view transformedBase = unicode::trimSpace(out);
    if (transformedBase != base) {
      if (const std::string_view id = catalogue::lookupLicense(transformedBase); !id.empty()) {
        std::string withPlus(id);
        withPlus += '+';
        return upgradeGPL(withPlus);
      }
    }
  }
  return {};
}

}  // namespace spdxkit::normalize
