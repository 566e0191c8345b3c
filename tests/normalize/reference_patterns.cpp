// SPDX-License-Identifier: Apache-2.0
#include "tests/normalize/reference_patterns.h"

#include "normalize/text_facts.h"
#include "normalize/transforms.h"

namespace spdxkit::normalize {

// Runs ten of the numbered transforms through RE2 and hands the other numbers to applyTransform.
// The patterns are compiled once, on the first call of referencePatterns, and referenceTransform
// pairs them with a rewrite and a choice of first or all matches. Transform 24 alone takes several
// steps, in creativeCommons. hasReference has to list the same numbers as the cases of
// referenceTransform.
ReferencePatterns::ReferencePatterns()
    : reWhitespace(R"(\s+)"),
      reDigit(R"(,?\s*(\d))"),
      reDigitEnd(R"(,?\s*(\d)$)"),
      reVersion(R"((?i),?\s*(V\.?|Version)\s*(\d))"),
      reVersionEnd(R"((?i),?\s*(V\.?|Version)\s*(\d)$)"),
      reTrailingDigit(R"((\d)$)"),
      reBSDNum(R"((?i)(-|\s)?(\d)$)"),
      reBSDClause(R"((?i)(-|\s)clause(-|\s)(\d))"),
      reCCSpaceDigit(R"(\s+(\d))"),
      reCCVersion(R"(\d\.\d)") {}

const ReferencePatterns& referencePatterns() {
  static const ReferencePatterns compiled;
  return compiled;
}

namespace {

// Replaces left to right and never searches what it wrote. `from` must not be empty, or `pos`
// would stop advancing; `out` must not back `text`, since it is cleared first.
void replaceLiteral(std::string_view text, std::string_view from, std::string_view to, std::string& out) {
  out.clear();
  std::size_t pos = 0;
  for (std::size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
    out.append(text, pos, hit - pos);
    out += to;
  }
  out.append(text, pos);
}

// "x 1" becomes "x-1", which differs from the input, so it gets the prefix and, holding no
// digit-dot-digit, the default version: "CC-x-1-4.0".
void creativeCommons(std::string_view text, std::string& out) {
  std::string a(text);
  std::string b;
  for (const CreativeCommonsWord& word : kCreativeCommonsWords) {
    replaceLiteral(a, word.text, word.replacement, b);
    a.swap(b);
  }
  replaceMatches(referencePatterns().reCCSpaceDigit, a, toRewrite("-$1"), Matches::kAll, b);
  replaceLiteral(b, kInternational.text, kInternational.replacement, out);
  // A text that no step changed, such as "MIT", gets neither prefix nor version.
  if (out == text || out.starts_with("CC-")) return;
  out.insert(0, "CC-");
  if (!RE2::PartialMatch(re2::StringPiece(out.data(), out.size()), referencePatterns().reCCVersion)) out += "-4.0";
}

}  // namespace

bool hasReference(int number) {
  switch (number) {
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 15:
    case 16:
    case 17:
    case 24: return true;
    default: return false;
  }
}

void referenceTransform(int number, std::string_view text, std::string& out) {
  const ReferencePatterns& re = referencePatterns();
  switch (number) {
    case 4: return replaceMatches(re.reWhitespace, text, "", Matches::kAll, out);
    case 5: return replaceMatches(re.reWhitespace, text, "-", Matches::kAll, out);
    case 7: return replaceMatches(re.reDigit, text, toRewrite("-$1"), Matches::kAll, out);
    case 8: return replaceMatches(re.reDigitEnd, text, toRewrite("-$1.0"), Matches::kFirst, out);
    case 9: return replaceMatches(re.reVersion, text, toRewrite("-$2"), Matches::kAll, out);
    case 10: return replaceMatches(re.reVersionEnd, text, toRewrite("-$2.0"), Matches::kFirst, out);
    case 15: return replaceMatches(re.reTrailingDigit, text, toRewrite("-$1.0"), Matches::kFirst, out);
    // Group 1 is the optional separator, dropped so that "BSD3" and "BSD-3" both give
    // "BSD-3-Clause".
    case 16: return replaceMatches(re.reBSDNum, text, toRewrite("-$2-Clause"), Matches::kFirst, out);
    case 17: return replaceMatches(re.reBSDClause, text, toRewrite("-$3-Clause"), Matches::kAll, out);
    case 24: return creativeCommons(text, out);
    // Comparing these numbers with the library would compare it with itself.
    default: return applyTransform(number, text, out);
  }
}

}  // namespace spdxkit::normalize
