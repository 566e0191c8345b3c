// SPDX-License-Identifier: Apache-2.0
#include "normalize/transforms.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "normalize/normalize.h"
#include "normalize/patterns.h"
#include "normalize/text_facts.h"
#include "normalize/transform_screen.h"
#include "unicode/ascii.h"
#include "unicode/text.h"

namespace spdxkit::normalize {

Patterns::Patterns()
    : reNewBSD(R"((?i)\b(Modified|New|Revised)(-|\s)?BSD((-|\s)License)?)"),
      reSimplifiedBSD(R"((?i)\bSimplified(-|\s)?BSD((-|\s)License)?)"),
      reFreeNetBSD(R"((?i)\b(Free|Net)(-|\s)?BSD((-|\s)Licen[sc]e)?)"),
      reClearBSD(R"((?i)\bClear(-|\s)?BSD((-|\s)License)?)"),
      reOldBSD(R"((?i)\b(Old|Original)(-|\s)?BSD((-|\s)License)?)") {}

const Patterns& patterns() {
  static const Patterns compiled;
  return compiled;
}

std::string toRewrite(std::string_view dollarTemplate) {
  std::string rewrite;
  for (std::size_t i = 0; i < dollarTemplate.size(); ++i) {
    const char c = dollarTemplate[i];
    if (c == '$' && i + 1 < dollarTemplate.size() && dollarTemplate[i + 1] >= '0' && dollarTemplate[i + 1] <= '9') {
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

void replaceMatches(const RE2& re, std::string_view text, std::string_view rewrite, Matches which,
                    std::string& out) {
  constexpr int kMaxGroups = 4;
  const int groups = re.NumberOfCapturingGroups() + 1;
  re2::StringPiece match[kMaxGroups + 1];
  const re2::StringPiece input(text.data(), text.size());
  out.clear();
  std::size_t pos = 0;
  while (pos < text.size() && re.Match(input, pos, text.size(), RE2::UNANCHORED, match, groups)) {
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
    if (which == Matches::kFirst) break;
  }
  if (pos < text.size()) out.append(text, pos);
}

namespace {

// Every occurrence of `from` replaced by `to`, left to right, in one pass.
void replaceLiteral(std::string_view text, std::string_view from, std::string_view to, std::string& out) {
  out.clear();
  std::size_t pos = 0;
  for (std::size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
    out.append(text, pos, hit - pos);
    out += to;
  }
  out.append(text, pos);
}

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
    out += i == 0 ? unicode::asciiUpper(word[i]) : unicode::asciiLower(word[i]);
  }
  out += "BSD";
}

// Transform 24: Creative Commons wordings to the CC-... identifiers, with
// version 4.0 where the name gives none.
void creativeCommons(std::string_view text, std::string& out) {
  std::string a(text);
  std::string b;
  for (const CreativeCommonsWord& word : kCreativeCommonsWords) {
    replaceLiteral(a, word.text, word.replacement, b);
    a.swap(b);
  }
  hyphenateBlanksBeforeDigits(a, b);
  replaceLiteral(b, kInternational.text, kInternational.replacement, out);
  if (out == text || out.starts_with("CC-")) return;
  out.insert(0, "CC-");
  if (!holdsDigitDotDigit(out)) out += "-4.0";
}

// Net deletions of the rewrites whose matches can be long: a version match
// deletes at most a comma and "Version" and inserts "-", keeping its digit;
// a BSD wording deletes its longest match less its replacement.
constexpr std::size_t kVersionMatchDeletes = std::string_view(",Version").size() - 1;
constexpr std::size_t kVersionMatchKeeps = std::string_view("-2").size();
constexpr std::size_t kBsdReplacementLength = std::string_view("BSD-3-Clause").size();
constexpr std::size_t kNewBSDDeletes = std::string_view("Modified-BSD-License").size() - kBsdReplacementLength;
constexpr std::size_t kSimplifiedBSDDeletes =
    std::string_view("Simplified-BSD-License").size() - kBsdReplacementLength;
constexpr std::size_t kOldBSDDeletes = std::string_view("Original-BSD-License").size() - kBsdReplacementLength;
static_assert(kVersionMatchDeletes == kMostDeletedByAVersionMatch);
static_assert(std::max({kNewBSDDeletes, kSimplifiedBSDDeletes, kOldBSDDeletes}) == kMostDeletedByABsdWording);

// Each judge either proves that the transform's pattern or literal cannot
// occur (so the output is the input), or bounds from below the ASCII
// non-space characters its trimmed output keeps, or finds white space that
// the output keeps between two other characters.
using Facts = TextFacts;

bool lastIsDigit(const Facts& f) { return !f.text.empty() && unicode::isAsciiDigit(f.text.back()); }
bool tooLong(const Facts& f, std::size_t longest, std::size_t deletable) {
  return f.asciiSolid > longest + deletable;
}
// The verdict of a transform that rewrites in place and keeps every inner
// blank: no identifier when the text is too long or has an inner blank.
Verdict keepsBlanks(const Facts& f, std::size_t longest) {
  return tooLong(f, longest, 0) || f.innerSpace ? Verdict::kNoIdentifier : Verdict::kRun;
}
Verdict keepsBlanksBeforeDigits(const Facts& f, std::size_t longest) {
  return tooLong(f, longest, 0) || f.innerRunNotBeforeDigit ? Verdict::kNoIdentifier : Verdict::kRun;
}
bool holdsBsdWording(const Facts& f, unsigned wording) { return (f.bsdWordings() >> wording & 1) != 0; }
// A BSD wording rewrite: each match keeps its replacement and deletes at most
// `deletes` characters net.
// Without the wording the output is the input, which is then no identifier
// either when the bound below rules the output out: the bound is the text's
// own length at the most. So the cheaper test goes first.
Verdict bsdWording(const Facts& f, std::size_t longest, unsigned wording, std::size_t deletes) {
  if (!holdsBsdWording(f, wording)) return Verdict::kUnchanged;
  if (f.fewestKept(f.countBoth('B'), deletes, kBsdReplacementLength) > longest) {
    return Verdict::kNoIdentifier;
  }
  return Verdict::kRun;
}

Verdict judgeCreativeCommons(const Facts& f, std::size_t longest) {
  // Digits all stay.
  if (f.digits > longest) return Verdict::kNoIdentifier;
  if (tooLong(f, longest, 0) && (tooLong(f, longest, f.deletableByCreativeCommons()) ||
                                 tooLong(f, longest, f.deletableByCreativeCommonsWords()))) {
    return Verdict::kNoIdentifier;
  }
  const auto holds = [&](std::string_view word) {
    return f.count(word[0]) > 0 && f.count(word[1]) > 0 && f.text.find(word) != std::string_view::npos;
  };
  const bool words = std::any_of(std::begin(kCreativeCommonsWords), std::end(kCreativeCommonsWords),
                                 [&](const CreativeCommonsWord& word) { return holds(word.text); }) ||
                     holds(kInternational.text);
  return words || f.spaceBeforeDigit ? Verdict::kRun : Verdict::kUnchanged;
}

// The words before which a transform may take away the blank in front of
// them; words are compared as they begin.
constexpr BlankTaker kBeforeDigit{"", LetterCase::kExact, ThenComes::kDigit};
constexpr BlankTaker kBeforeVersionWords[] = {
    kBeforeDigit,
    {"V", LetterCase::kAny, ThenComes::kNothingDigitOrDot},  // "v", "v2", "V.2"
    {"VERSION", LetterCase::kAny, ThenComes::kAnything},
};
constexpr BlankTaker kBeforeClause[] = {kBeforeDigit, {"CLAUSE", LetterCase::kAny, ThenComes::kAnything}};
constexpr BlankTaker kBeforeCreativeCommons[] = {
    kBeforeDigit, {kInternational.text.substr(1), LetterCase::kExact, ThenComes::kAnything}};
constexpr BlankTaker kBeforeDigits[] = {kBeforeDigit};

constexpr std::string_view kBsd = "BSD";  // the keyword every BSD wording holds

// The bytes at which the rewrites may begin to change a text.
constexpr std::string_view kPatternSpace = " \t\n\f\r";  // what "\s" matches
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kCommaBlankOrDigit = ", \t\n\f\r0123456789";
constexpr std::string_view kCommaBlankOrV = ", \t\n\f\rVv";
constexpr std::string_view kHyphenOrBlank = "- \t\n\f\r";
constexpr std::string_view kHyphenBlankOrDigit = "- \t\n\f\r0123456789";

// "BSD" in any case, the long s counting as an "s" as the patterns fold it:
// every BSD wording holds it, and where it is missing they change nothing.
bool holdsBsd(std::string_view x) {
  const auto is = [&](std::size_t i, char lower) { return (x[i] | 0x20) == lower; };
  for (std::size_t i = 2; i < x.size(); ++i) {
    if (!is(i, 'd')) continue;
    if (is(i - 1, 's') && is(i - 2, 'b')) return true;
    if (i >= 3 && x[i - 1] == '\xBF' && x[i - 2] == '\xC5' && is(i - 3, 'b')) return true;
  }
  return false;
}

// Transform 23 puts "CC-" in front of what it changes.
// No character outside ASCII upper-cases to "B": the first byte decides
// most texts.
bool beginsWithBy(std::string_view x) {
  return !x.empty() && (x[0] == 'B' || x[0] == 'b') && unicode::upperStartsWith(x, "BY-");
}

// Transform 24 puts "CC-" in front of whatever it changes, and it changes a
// text only through one of its words, which begin with a capital A, N or S,
// or through a blank before a digit or before "International".
static_assert(std::all_of(std::begin(kCreativeCommonsWords), std::end(kCreativeCommonsWords),
                          [](const CreativeCommonsWord& word) {
                            return word.text[0] == 'A' || word.text[0] == 'N' || word.text[0] == 'S';
                          }));
bool mayBeCreativeCommons(std::string_view x) {
  for (std::size_t i = 0; i < x.size(); ++i) {
    const char c = x[i];
    // Most bytes are none of these: one or two comparisons each.
    if (static_cast<unsigned char>(c) > 'S' || (c > ' ' && c < 'A')) continue;
    if (unicode::isPatternSpace(c)) {
      if (i + 1 < x.size() && unicode::isAsciiDigit(x[i + 1])) return true;
      if (x.substr(i).starts_with(kInternational.text)) return true;
    } else if (c == 'A' || c == 'N' || c == 'S') {
      const std::string_view rest = x.substr(i);
      for (const CreativeCommonsWord& word : kCreativeCommonsWords) {
        if (rest.starts_with(word.text)) return true;
      }
    }
  }
  return false;
}

const Patterns& re() { return patterns(); }

// Transform 13 appends one of these to a text; its trimmed output is an
// identifier only where the text is an identifier's part before one.
constexpr std::string_view kAppendedOnly = "-only";
constexpr std::string_view kAppendedOrLater = "-or-later";

// Parts of listed identifiers before what a transform writes at the end, by
// their length and last byte, lower-cased as the lookup folds: enough to rule
// out nearly every text without writing it out and looking it up.
class StemEnds {
 public:
  void add(std::string_view stem) {
    if (stem.empty()) return;
    if (stem.size() >= ends_.size()) ends_.resize(stem.size() + 1);
    ends_[stem.size()][static_cast<unsigned char>(stem.back()) & 0x7F] = true;
  }

  // False only when no identifier is the ASCII `stem` followed by what was
  // written after it; a stem that starts or ends with white space, which
  // the trimming or the identifier's lack of blanks decides, is let through.
  bool mayBe(std::string_view stem) const noexcept {
    if (stem.empty()) return true;
    const auto first = static_cast<unsigned char>(stem.front());
    const auto last = static_cast<unsigned char>(stem.back());
    if (unicode::isAsciiSpace(first) || unicode::isAsciiSpace(last)) return true;
    return stem.size() < ends_.size() &&
           ends_[stem.size()][static_cast<unsigned char>(unicode::asciiLower(static_cast<char>(last))) & 0x7F];
  }

 private:
  std::vector<std::array<bool, 128>> ends_;  // by the part's length, then its last byte
};

// The parts before "-only" or "-or-later" (transform 13), and before a
// final "-", a digit and "-Clause" (transform 16).
struct ListedStems {
  StemEnds beforeAppended;
  StemEnds beforeDigitClause;

  ListedStems() {
    constexpr std::string_view kClause = "-clause";
    for (const catalogue::LicenseRecord& record : catalogue::licenseRecords()) {
      const std::string id = unicode::toLower(record.ID);
      const std::string_view view = id;
      for (const std::string_view suffix : {kAppendedOnly, kAppendedOrLater}) {
        if (view.ends_with(suffix)) beforeAppended.add(view.substr(0, view.size() - suffix.size()));
      }
      if (view.size() <= kClause.size() + 2 || !view.ends_with(kClause)) continue;
      const std::size_t digit = view.size() - kClause.size() - 1;  // where "-2-clause" has its digit
      if (unicode::isAsciiDigit(view[digit]) && view[digit - 1] == '-')
        beforeDigitClause.add(view.substr(0, digit - 1));
    }
  }
};

const ListedStems& listedStems() {
  static const ListedStems built;
  return built;
}

// The part of the text that transform 16 keeps before the "-", digit and
// "-Clause" it writes in place of a final digit and a "-" or blank before it.
std::string_view keptBeforeFinalClause(std::string_view text) {
  std::size_t start = text.size() - 1;
  if (start > 0 && (text[start - 1] == '-' || unicode::isPatternSpace(text[start - 1]))) --start;
  return text.substr(0, start);
}

// Transforms 7, 8 and 15 write a "-" before a digit of the text and keep the
// byte that stood before the digit, unless it is white space or a comma,
// which they may take away. Most bytes stand before "-" and a digit in no
// listed identifier ("-" never does): a digit after one rules the output
// out. Read off the catalogue once, lower-cased as the lookup folds.
class HyphenDigitContexts {
 public:
  HyphenDigitContexts() {
    for (const catalogue::LicenseRecord& record : catalogue::licenseRecords()) {
      const std::string id = unicode::toLower(record.ID);
      for (std::size_t i = 0; i + 2 < id.size(); ++i) {
        if (id[i + 1] == '-' && unicode::isAsciiDigit(id[i + 2]))
          before_[static_cast<unsigned char>(id[i]) & 0x7F] = true;
      }
    }
  }

  // Whether the digit at `at`, once written as "-" and the digit, leaves a
  // pair that no identifier holds: false says nothing.
  bool rulesOut(std::string_view text, std::size_t at) const noexcept {
    if (at == 0) return false;
    const auto before = static_cast<unsigned char>(text[at - 1]);
    // A byte outside ASCII may fold to a letter; white space and commas may go.
    if (before >= 0x80 || unicode::isAsciiSpace(before) || before == ',') return false;
    return !before_[static_cast<unsigned char>(unicode::asciiLower(static_cast<char>(before)))];
  }

  bool rulesOutFinal(std::string_view text) const noexcept {
    return !text.empty() && unicode::isAsciiDigit(text.back()) && rulesOut(text, text.size() - 1);
  }

  bool rulesOutAny(std::string_view text) const noexcept {
    for (std::size_t i = 1; i < text.size(); ++i) {
      if (unicode::isAsciiDigit(text[i]) && rulesOut(text, i)) return true;
    }
    return false;
  }

 private:
  std::array<bool, 128> before_{};
};

const HyphenDigitContexts& hyphenDigitContexts() {
  static const HyphenDigitContexts built;
  return built;
}

// The transforms in list order; row i is transform i + 1.
constexpr Transform kTransforms[] = {
    {"upper-case",
     [](std::string_view x, std::string& out) {
       out.clear();
       unicode::appendUpper(out, x);
     },
     [](const Facts& f, std::size_t longest) { return keepsBlanks(f, longest); },
     {.caseOnly = CaseOnly::kOnAsciiText, .changesNonAscii = true}},
    {"trim white space",
     [](std::string_view x, std::string& out) { out.assign(unicode::trimSpace(x)); },
     // Its output is the trimmed input, judged as such.
     [](const Facts&, std::size_t) { return Verdict::kUnchanged; },
     {.changesFrom = kWhiteSpace, .changesNonAscii = true}},
    {"delete dots",
     [](std::string_view x, std::string& out) {
       out.clear();
       for (const char c : x) {
         if (c != '.') out += c;
       }
     },
     [](const Facts& f, std::size_t longest) {
       if (f.count('.') == 0) return Verdict::kUnchanged;
       return tooLong(f, longest, f.deletableByDots()) || f.innerSpaceIgnoringDots ? Verdict::kNoIdentifier
                                                                                   : Verdict::kRun;
     },
     {.deletes = ".", .changesFrom = "."}},
    {"delete white space",
     [](std::string_view x, std::string& out) { deleteBlankRuns(x, out); },
     [](const Facts& f, std::size_t longest) {
       if (f.reSpaces == 0) return Verdict::kUnchanged;
       return tooLong(f, longest, 0) ? Verdict::kNoIdentifier : Verdict::kRun;
     },
     {.joinsWords = true, .changesFrom = kPatternSpace}},
    {"white space runs to \"-\"",
     [](std::string_view x, std::string& out) { hyphenateBlankRuns(x, out); },
     [](const Facts& f, std::size_t longest) {
       if (f.reSpaces == 0) return Verdict::kUnchanged;
       return tooLong(f, longest, 0) ? Verdict::kNoIdentifier : Verdict::kRun;
     },
     {.joinsWords = true, .inserts = "-", .changesFrom = kPatternSpace}},
    {"first \"v\" to \"-\"",
     [](std::string_view x, std::string& out) {
       out.assign(x);
       if (const std::size_t v = out.find('v'); v != std::string::npos) out[v] = '-';
     },
     [](const Facts& f, std::size_t longest) {
       return f.count('v') == 0 ? Verdict::kUnchanged : keepsBlanks(f, longest);
     },
     {.inserts = "-", .changesFrom = "v"}},
    {"\", 2\" to \"-2\"",
     [](std::string_view x, std::string& out) { hyphenateDigits(x, out); },
     [](const Facts& f, std::size_t longest) {
       if (f.digits == 0) return Verdict::kUnchanged;
       if (hyphenDigitContexts().rulesOutAny(f.text)) return Verdict::kNoIdentifier;
       return keepsBlanksBeforeDigits(f, longest);
     },
     {.takesBlankBefore = kBeforeDigits, .deletes = ",", .inserts = "-", .changesFrom = kCommaBlankOrDigit}},
    {"final \", 2\" to \"-2.0\"",
     [](std::string_view x, std::string& out) { hyphenateFinalDigit(x, out); },
     [](const Facts& f, std::size_t longest) {
       if (!lastIsDigit(f)) return Verdict::kUnchanged;
       if (hyphenDigitContexts().rulesOutFinal(f.text)) return Verdict::kNoIdentifier;
       return keepsBlanksBeforeDigits(f, longest);
     },
     {.takesBlankBefore = kBeforeDigits, .deletes = ",", .inserts = "-.0", .changesFrom = kCommaBlankOrDigit}},
    {"\", version 2\" to \"-2\"",
     [](std::string_view x, std::string& out) { hyphenateVersions(x, out); },
     [](const Facts& f, std::size_t longest) {
       const std::size_t versionWords = f.countBoth('V');
       if (f.digits == 0 || versionWords == 0) return Verdict::kUnchanged;
       return f.fewestKept(std::min(f.digits, versionWords), kVersionMatchDeletes, kVersionMatchKeeps) > longest ||
                      f.innerRunNotBeforeDigitOrV
                  ? Verdict::kNoIdentifier
                  : Verdict::kRun;
     },
     {.takesBlankBefore = kBeforeVersionWords, .deletes = ",.", .inserts = "-", .changesFrom = kCommaBlankOrV}},
    {"final \", version 2\" to \"-2.0\"",
     [](std::string_view x, std::string& out) { hyphenateFinalVersion(x, out); },
     [](const Facts& f, std::size_t longest) {
       if (!lastIsDigit(f) || f.countBoth('V') == 0) return Verdict::kUnchanged;
       return tooLong(f, longest, kVersionMatchDeletes) || f.innerRunNotBeforeDigitOrV ? Verdict::kNoIdentifier
                                                                                       : Verdict::kRun;
     },
     {.takesBlankBefore = kBeforeVersionWords, .deletes = ",.", .inserts = "-.0", .changesFrom = kCommaBlankOrV}},
    {"first letter upper-cased",
     [](std::string_view x, std::string& out) {
       out.assign(x);
       if (!out.empty()) out[0] = unicode::asciiUpper(out[0]);
     },
     [](const Facts& f, std::size_t longest) {
       const std::string_view x = f.text;
       if (x.empty() || !unicode::isAsciiLower(x[0])) return Verdict::kUnchanged;
       return keepsBlanks(f, longest);
     },
     {.caseOnly = CaseOnly::kAlways}},
    {"\"/\" to \"-\"",
     [](std::string_view x, std::string& out) {
       out.assign(x);
       for (char& c : out) {
         if (c == '/') c = '-';
       }
     },
     [](const Facts& f, std::size_t longest) {
       return f.count('/') == 0 ? Verdict::kUnchanged : keepsBlanks(f, longest);
     },
     {.deletes = "/", .inserts = "-", .changesFrom = "/"}},
    {"append \"-only\", or \"-or-later\" after a 3.0",
     [](std::string_view x, std::string& out) {
       out.assign(x);
       out += x.find("3.0") != std::string_view::npos ? kAppendedOrLater : kAppendedOnly;
     },
     [](const Facts& f, std::size_t longest) {
       if (f.asciiOnly && !listedStems().beforeAppended.mayBe(f.text)) return Verdict::kNoIdentifier;
       return keepsBlanks(f, longest);
     },
     {.inserts = "-"}},
    {"a final \"-\" takes \"only\"",
     [](std::string_view x, std::string& out) {
       out.assign(x);
       if (out.ends_with('-')) out += "only";
     },
     [](const Facts& f, std::size_t longest) {
       return !f.text.ends_with('-') ? Verdict::kUnchanged : keepsBlanks(f, longest);
     },
     {}},
    {"final digit takes \"-\" and \".0\"",
     [](std::string_view x, std::string& out) { zeroFinalDigit(x, out); },
     [](const Facts& f, std::size_t longest) {
       if (!lastIsDigit(f)) return Verdict::kUnchanged;
       if (hyphenDigitContexts().rulesOutFinal(f.text)) return Verdict::kNoIdentifier;
       return keepsBlanks(f, longest);
     },
     {.inserts = "-.0", .changesFrom = kDigits}},
    {"final \"BSD 3\" to \"BSD-3-Clause\"",
     [](std::string_view x, std::string& out) { clauseFinalDigit(x, out); },
     [](const Facts& f, std::size_t longest) {
       if (!lastIsDigit(f)) return Verdict::kUnchanged;
       if (f.asciiOnly && !listedStems().beforeDigitClause.mayBe(keptBeforeFinalClause(f.text))) {
         return Verdict::kNoIdentifier;
       }
       return keepsBlanksBeforeDigits(f, longest);
     },
     {.takesBlankBefore = kBeforeDigits, .deletes = "-", .inserts = "-Clause", .changesFrom = kHyphenBlankOrDigit}},
    {"\" clause 3\" to \"-3-Clause\"",
     [](std::string_view x, std::string& out) { hyphenateClauses(x, out); },
     [](const Facts& f, std::size_t longest) {
       if (tooLong(f, longest, 0)) return Verdict::kNoIdentifier;
       if (f.digits == 0 || !f.mayContainFolded("CLAUSE")) return Verdict::kUnchanged;
       return Verdict::kRun;
     },
     {.takesBlankBefore = kBeforeClause, .deletes = "-", .inserts = "-Clause", .changesFrom = kHyphenOrBlank}},
    {"\"New BSD\" to \"BSD-3-Clause\"",
     [](std::string_view x, std::string& out) {
       replaceMatches(re().reNewBSD, x, "BSD-3-Clause", Matches::kAll, out);
     },
     [](const Facts& f, std::size_t longest) { return bsdWording(f, longest, 0, kNewBSDDeletes); },
     {.onlyWithKeyword = kBsd, .mayChangeStart = holdsBsd}},
    {"\"Simplified BSD\" to \"BSD-2-Clause\"",
     [](std::string_view x, std::string& out) {
       replaceMatches(re().reSimplifiedBSD, x, "BSD-2-Clause", Matches::kAll, out);
     },
     [](const Facts& f, std::size_t longest) { return bsdWording(f, longest, 1, kSimplifiedBSDDeletes); },
     {.onlyWithKeyword = kBsd, .mayChangeStart = holdsBsd}},
    {"\"FreeBSD\" to \"BSD-2-Clause-FreeBSD\"",
     [](std::string_view x, std::string& out) { freeNetBSD(x, out); },
     // Its output is short whatever the input's length.
     [](const Facts& f, std::size_t) { return holdsBsdWording(f, 2) ? Verdict::kRun : Verdict::kUnchanged; },
     {.onlyWithKeyword = kBsd, .mayChangeStart = holdsBsd}},
    {"\"Clear BSD\" to \"BSD-3-Clause-Clear\"",
     [](std::string_view x, std::string& out) {
       replaceMatches(re().reClearBSD, x, "BSD-3-Clause-Clear", Matches::kAll, out);
     },
     [](const Facts& f, std::size_t longest) {
       if (tooLong(f, longest, 0)) return Verdict::kNoIdentifier;
       return holdsBsdWording(f, 3) ? Verdict::kRun : Verdict::kUnchanged;
     },
     {.onlyWithKeyword = kBsd, .mayChangeStart = holdsBsd}},
    {"\"Old BSD\" to \"BSD-4-Clause\"",
     [](std::string_view x, std::string& out) {
       replaceMatches(re().reOldBSD, x, "BSD-4-Clause", Matches::kAll, out);
     },
     [](const Facts& f, std::size_t longest) { return bsdWording(f, longest, 4, kOldBSDDeletes); },
     {.onlyWithKeyword = kBsd, .mayChangeStart = holdsBsd}},
    {"\"BY-\" takes \"CC-\"",
     [](std::string_view x, std::string& out) {
       out.clear();
       if (unicode::upperStartsWith(x, "BY-")) out = "CC-";
       out += x;
     },
     [](const Facts& f, std::size_t longest) {
       return !beginsWithBy(f.text) ? Verdict::kUnchanged : keepsBlanks(f, longest);
     },
     {.inserts = "-", .mayChangeStart = beginsWithBy}},
    {"Creative Commons wordings to \"CC-BY-...\"",
     [](std::string_view x, std::string& out) { creativeCommons(x, out); },
     [](const Facts& f, std::size_t longest) { return judgeCreativeCommons(f, longest); },
     {.takesBlankBefore = kBeforeCreativeCommons, .inserts = "-.04", .mayChangeStart = mayBeCreativeCommons}},
};
static_assert(std::size(kTransforms) == kTransformCount);

}  // namespace

std::span<const Transform> transforms() noexcept { return kTransforms; }

std::span<const BlankTaker> blankTakers() {
  static const std::vector<BlankTaker> takers = [] {
    std::vector<BlankTaker> all;
    for (const Transform& row : kTransforms) {
      if (row.facts.joinsWords || !row.facts.onlyWithKeyword.empty()) continue;
      for (const BlankTaker& taker : row.facts.takesBlankBefore) {
        if (std::find(all.begin(), all.end(), taker) == all.end()) all.push_back(taker);
      }
    }
    return all;
  }();
  return takers;
}

bool BlankTaker::takes(std::string_view word) const noexcept {
  if (word.empty()) return start.empty() && then == ThenComes::kAnything;
  // The starts are ASCII: an ASCII first byte that differs decides at once.
  if (!start.empty() && unicode::isAsciiByte(static_cast<unsigned char>(word[0]))) {
    const char first = letterCase == LetterCase::kAny ? unicode::asciiUpper(word[0]) : word[0];
    if (first != start[0]) return false;
  }
  if (letterCase == LetterCase::kExact ? !word.starts_with(start) : !unicode::upperStartsWith(word, start)) {
    return false;
  }
  // The starts that are followed by more than anything are ASCII, and so
  // take as many bytes of the word as they have.
  const std::string_view rest = word.substr(std::min(start.size(), word.size()));
  switch (then) {
    case ThenComes::kAnything: return true;
    case ThenComes::kNothingDigitOrDot: return rest.empty() || unicode::isAsciiDigit(rest[0]) || rest[0] == '.';
    case ThenComes::kDigit: return !rest.empty() && unicode::isAsciiDigit(rest[0]);
  }
  return false;
}

void applyTransform(int number, std::string_view text, std::string& out) {
  kTransforms[number - 1].apply(text, out);
}

namespace {

// One input of the stage, the name or its base, with what is known of it.
class Attempt {
 public:
  // `lookedUp`: the lookup of x has found nothing.
  Attempt(std::string_view x, std::size_t longest, bool lookedUp)
      : x_(x), facts_(x, longest), longest_(longest), knownAbsent_(lookedUp && trimmed()) {}
  Attempt(const Attempt& whole, std::string_view base, std::size_t longest, bool lookedUp)
      : x_(base), facts_(whole.facts_, base, longest), longest_(longest), knownAbsent_(lookedUp && trimmed()) {}

  // The canonical identifier transform `number` leads to, or empty.
  // `Number` is a constant, so that each row's judge and rewrite are called
  // directly, not through the table's pointers.
  template <int Number>
  std::string_view run(std::string& out) {
    constexpr const Transform& row = kTransforms[Number - 1];
    // A change of letter case finds what x finds: nothing.
    if (knownAbsent_ && (row.facts.caseOnly == CaseOnly::kAlways ||
                         (row.facts.caseOnly == CaseOnly::kOnAsciiText && facts_.asciiOnly))) {
      return {};
    }
    switch (row.judge(facts_, longest_)) {
      case Verdict::kUnchanged: return unchanged();
      case Verdict::kNoIdentifier: return {};
      case Verdict::kRun: break;
    }
    return applied<Number>(out);
  }

 private:
  // Out of line: most judges rule the rewrite out, and the rewrites inlined
  // among the judges spread the code every name runs through.
  template <int Number>
  [[gnu::noinline]] std::string_view applied(std::string& out) {
    kTransforms[Number - 1].apply(x_, out);
    return found(out);
  }

  std::string_view found(std::string_view output) const {
    const std::string_view trimmed = unicode::trimSpace(output);
    if (trimmed == x_) return {};
    return catalogue::lookupLicense(trimmed);
  }

  // Every transform that changes nothing yields the trimmed input, looked
  // up once, out of line: inlined, the look-up was written for every row.
  std::string_view unchanged() {
    if (!unchangedKnown_) lookUpUnchanged();
    return unchanged_;
  }
  [[gnu::noinline]] void lookUpUnchanged() {
    unchanged_ = found(x_);
    unchangedKnown_ = true;
  }

  bool trimmed() const { return unicode::trimSpace(x_).size() == x_.size(); }

  std::string_view x_;
  TextFacts facts_;
  std::size_t longest_;
  bool knownAbsent_;
  std::string_view unchanged_;
  bool unchangedKnown_ = false;
};

}  // namespace

namespace {

// The transforms in list order, each on the name and then, if there is one,
// on its base; the first that finds an identifier is settled.
// Transform `Number` on the name, then on its base; true when one finds.
// Always written into the fold: left to the compiler, some rows were called
// out of line with their judges inlined into each, and a name ran through
// more code than with the judges of the later rows shared by name and base.
template <int Number>
[[gnu::always_inline]] inline bool runTransform(Attempt& name, Attempt* base, std::string& out,
                                                NameAccount& account) {
  std::string_view id = name.run<Number>(out);
  const bool withoutPlus = id.empty() && base != nullptr;
  if (withoutPlus) id = base->run<Number>(out);
  if (id.empty()) return false;
  settle(account, id, withoutPlus ? FoundFor::kNameWithoutPlus : FoundFor::kName);
  account.rule = Rule::Transform;
  account.transform = static_cast<std::uint8_t>(Number);
  return true;
}

template <int... Index>
bool runTransformsInOrder(Attempt& name, Attempt* base, NameAccount& account,
                          std::integer_sequence<int, Index...>) {
  std::string out;
  return (runTransform<Index + 1>(name, base, out, account) || ...);
}

bool runTransforms(Attempt& name, Attempt* base, NameAccount& account) {
  return runTransformsInOrder(name, base, account, std::make_integer_sequence<int, kTransformCount>());
}

// Out of line, so that a name the screen rejects costs no frame for the facts.
[[gnu::noinline]] bool findUnscreened(std::string_view s, NameAccount& account, LookedUp known) {
  const std::size_t longest = catalogue::longestLicenseLength();
  Attempt name(s, longest, known != LookedUp::kNothing);
  if (!s.ends_with('+')) return runTransforms(name, nullptr, account);
  // Only a name with a final "+" has a base to try, and the facts of one.
  Attempt base(name, s.substr(0, s.size() - 1), longest, known == LookedUp::kTextAndBase);
  return runTransforms(name, &base, account);
}

}  // namespace

bool findByTransform(std::string_view s, NameAccount& account, LookedUp known) {
  return !transformsCannotFind(s) && findUnscreened(s, account, known);
}

std::string tryTransforms(std::string_view s) {
  NameAccount account;
  findByTransform(s, account);
  return std::move(account.id);
}

}  // namespace spdxkit::normalize
