// SPDX-License-Identifier: Apache-2.0
#include "normalize/transforms.h"

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "normalize/normalize.h"
#include "normalize/text_facts.h"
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

// Every occurrence of `from` replaced by `to`, left to right, in one pass.
void replaceLiteral(std::string_view text, std::string_view from, std::string_view to,
                    std::string& out) {
  out.clear();
  std::size_t pos = 0;
  for (std::size_t hit; (hit = text.find(from, pos)) != std::string_view::npos;
       pos = hit + from.size()) {
    out.append(text, pos, hit - pos);
    out += to;
  }
  out.append(text, pos);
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
  std::string a;
  std::string b;
  replaceLiteral(text, "Attribution", "BY", a);
  replaceLiteral(a, "NonCommercial", "NC", b);
  replaceLiteral(b, "NoDerivatives", "ND", a);
  replaceLiteral(a, "ShareAlike", "SA", b);
  replaceMatches(patterns().reCCSpaceDigit, b, rewrites().hyphenDigit, true, a);
  replaceLiteral(a, " International", "", out);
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
      out.clear();
      unicode::appendUpper(out, text);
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

namespace {

// What is known of a transform's output before running it.
enum class Verdict {
  kUnchanged,     // the output is the input itself
  kNoIdentifier,  // the trimmed output cannot be a catalogue identifier
  kRun,           // nothing is known: run it
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isReSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// Each rule below either proves that the transform's pattern or literal
// cannot occur (so the output is the input), or bounds from below the ASCII
// non-space characters its trimmed output keeps, or finds white space that
// the output keeps between two other characters.
Verdict judge(int number, const TextFacts& f, std::size_t longest) {
  const std::string_view x = f.text;
  const auto tooLong = [&](std::size_t deletable) { return f.asciiSolid > longest + deletable; };
  const bool lastIsDigit = !x.empty() && isDigit(x.back());
  const auto bsd = [&](unsigned wording) { return (f.bsdWordings() >> wording & 1) != 0; };
  switch (number) {
    case 1:
      return tooLong(0) || f.innerSpace ? Verdict::kNoIdentifier : Verdict::kRun;
    case 2:
      return Verdict::kUnchanged;  // its output is the trimmed input, judged as such
    case 3:
      if (f.count('.') == 0) return Verdict::kUnchanged;
      return tooLong(f.deletableByDots()) || f.innerSpaceIgnoringDots ? Verdict::kNoIdentifier
                                                                      : Verdict::kRun;
    case 4:
    case 5:
      if (f.reSpaces == 0) return Verdict::kUnchanged;
      return tooLong(0) ? Verdict::kNoIdentifier : Verdict::kRun;
    case 6:
      if (f.count('v') == 0) return Verdict::kUnchanged;
      return tooLong(0) || f.innerSpace ? Verdict::kNoIdentifier : Verdict::kRun;
    case 7:
      if (f.digits == 0) return Verdict::kUnchanged;
      return tooLong(0) || f.innerRunNotBeforeDigit ? Verdict::kNoIdentifier : Verdict::kRun;
    case 8:
    case 16:
      if (!lastIsDigit) return Verdict::kUnchanged;
      return tooLong(0) || f.innerRunNotBeforeDigit ? Verdict::kNoIdentifier : Verdict::kRun;
    case 9:
      if (f.digits == 0 || f.countBoth('V') == 0) return Verdict::kUnchanged;
      // Each match leaves "-" and its digit.
      return f.fewestKept(std::min(f.digits, f.countBoth('V')), 7, 2) > longest ||
                     f.innerRunNotBeforeDigitOrV
                 ? Verdict::kNoIdentifier
                 : Verdict::kRun;
    case 10:
      if (!lastIsDigit || f.countBoth('V') == 0) return Verdict::kUnchanged;
      return tooLong(7) || f.innerRunNotBeforeDigitOrV ? Verdict::kNoIdentifier : Verdict::kRun;
    case 11:
      if (x.empty() || x[0] < 'a' || x[0] > 'z') return Verdict::kUnchanged;
      return tooLong(0) || f.innerSpace ? Verdict::kNoIdentifier : Verdict::kRun;
    case 12:
      if (f.count('/') == 0) return Verdict::kUnchanged;
      return tooLong(0) || f.innerSpace ? Verdict::kNoIdentifier : Verdict::kRun;
    case 13:
      return tooLong(0) || f.innerSpace ? Verdict::kNoIdentifier : Verdict::kRun;
    case 14:
      if (!x.ends_with('-')) return Verdict::kUnchanged;
      return tooLong(0) || f.innerSpace ? Verdict::kNoIdentifier : Verdict::kRun;
    case 15:
      if (!lastIsDigit) return Verdict::kUnchanged;
      return tooLong(0) || f.innerSpace ? Verdict::kNoIdentifier : Verdict::kRun;
    case 17:
      if (tooLong(0)) return Verdict::kNoIdentifier;
      if (f.digits == 0 || !f.mayContainFolded("CLAUSE")) return Verdict::kUnchanged;
      return Verdict::kRun;
    case 18:
      // Each match leaves the 12 characters of its replacement.
      if (f.fewestKept(f.countBoth('B'), 8, 12) > longest) return Verdict::kNoIdentifier;
      return bsd(0) ? Verdict::kRun : Verdict::kUnchanged;
    case 19:
      if (f.fewestKept(f.countBoth('B'), 10, 12) > longest) return Verdict::kNoIdentifier;
      return bsd(1) ? Verdict::kRun : Verdict::kUnchanged;
    case 20:  // its output is short whatever the input's length
      return bsd(2) ? Verdict::kRun : Verdict::kUnchanged;
    case 21:
      if (tooLong(0)) return Verdict::kNoIdentifier;
      return bsd(3) ? Verdict::kRun : Verdict::kUnchanged;
    case 22:
      if (f.fewestKept(f.countBoth('B'), 8, 12) > longest) return Verdict::kNoIdentifier;
      return bsd(4) ? Verdict::kRun : Verdict::kUnchanged;
    case 23:
      if (!unicode::upperStartsWith(x, "BY-")) return Verdict::kUnchanged;
      return tooLong(0) || f.innerSpace ? Verdict::kNoIdentifier : Verdict::kRun;
    case 24: {
      // Digits all stay.
      if (f.digits > longest) return Verdict::kNoIdentifier;
      if (tooLong(0) && (tooLong(f.deletableByCreativeCommons()) ||
                         tooLong(f.deletableByCreativeCommonsWords()))) {
        return Verdict::kNoIdentifier;
      }
      const auto holds = [&](std::string_view word) {
        return f.count(word[0]) > 0 && f.count(word[1]) > 0 &&
               x.find(word) != std::string_view::npos;
      };
      const bool words = holds("Attribution") || holds("NonCommercial") ||
                         holds("NoDerivatives") || holds("ShareAlike") || holds(" International");
      return words || f.spaceBeforeDigit ? Verdict::kRun : Verdict::kUnchanged;
    }
    default:
      return Verdict::kRun;
  }
}

// Transforms 4 and 5 on their own, without the engine: runs of "\s" deleted
// or made one `joiner`. They run for nearly every name of several words, so
// the engine is asked only when this output is an identifier.
void rewriteSpaceRuns(std::string_view x, char joiner, bool join, std::string& out) {
  out.resize(x.size());
  char* end = out.data();
  bool inRun = false;
  for (const char c : x) {
    if (isReSpace(c)) {
      if (!inRun && join) *end++ = joiner;
      inRun = true;
    } else {
      *end++ = c;
      inRun = false;
    }
  }
  out.resize(static_cast<std::size_t>(end - out.data()));
}

// One input of the stage, the name or its base, with what is known of it.
class Attempt {
 public:
  Attempt(std::string_view x, std::size_t longest) : x_(x), facts_(x, longest), longest_(longest) {}
  Attempt(const Attempt& whole, std::string_view base, std::size_t longest)
      : x_(base), facts_(whole.facts_, base, longest), longest_(longest) {}

  // The canonical identifier transform `number` leads to, or empty.
  std::string_view run(int number, std::string& out) {
    switch (judge(number, facts_, longest_)) {
      case Verdict::kUnchanged: return unchanged();
      case Verdict::kNoIdentifier: return {};
      case Verdict::kRun: break;
    }
    if (number == 4 || number == 5) {
      rewriteSpaceRuns(x_, '-', number == 5, out);
      if (found(out).empty()) return {};
    }
    applyTransform(number, x_, out);
    return found(out);
  }

 private:
  std::string_view found(std::string_view output) const {
    const std::string_view trimmed = unicode::trimSpace(output);
    if (trimmed == x_) return {};
    return catalogue::lookupLicense(trimmed);
  }

  // Every transform that changes nothing yields the trimmed input.
  std::string_view unchanged() {
    if (!unchangedKnown_) {
      unchanged_ = found(x_);
      unchangedKnown_ = true;
    }
    return unchanged_;
  }

  std::string_view x_;
  TextFacts facts_;
  std::size_t longest_;
  std::string_view unchanged_;
  bool unchangedKnown_ = false;
};

}  // namespace

bool findByTransform(std::string_view s, NameAccount& account) {
  const std::size_t longest = catalogue::longestLicenseLength();
  const bool hasPlus = s.ends_with('+');
  Attempt name(s, longest);
  std::optional<Attempt> base;
  if (hasPlus) base.emplace(name, s.substr(0, s.size() - 1), longest);
  std::string out;
  for (int number = 1; number <= kTransformCount; ++number) {
    std::string_view id = name.run(number, out);
    const bool withoutPlus = id.empty() && hasPlus;
    if (withoutPlus) id = base->run(number, out);
    if (id.empty()) continue;
    settle(account, id, withoutPlus ? FoundFor::kNameWithoutPlus : FoundFor::kName);
    account.rule = Rule::Transform;
    account.transform = static_cast<std::uint8_t>(number);
    return true;
  }
  return false;
}

std::string tryTransforms(std::string_view s) {
  NameAccount account;
  findByTransform(s, account);
  return std::move(account.id);
}

}  // namespace spdxkit::normalize
