// SPDX-License-Identifier: Apache-2.0
// The precise mode, for names and expressions: an answer is strict SPDX of
// current identifiers (or deprecated ones the list gives no replacement), each
// named by the text, an alias or the deprecated table; every account's words
// lie in the input and, read alone, give that account's license; where the
// answer came from current identifiers or a full name, the compatible mode
// agrees; asked for references, it answers every text.
#include <algorithm>
#include <set>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/list_data.h"
#include "fuzz/checks.h"
#include "precise/index.h"
#include "precise/reader.h"
#include "precise/table_data.h"
#include "unicode/text.h"

namespace spdxkit::checks {
namespace {

const Options kPrecise{Mode::Precise};
const Options kPreciseRefs{Mode::Precise, true};

bool isExhausted(const Error& error) { return error.Is(ErrResourceExhausted); }

// Whether a run between separators holds more than White_Space: a run of
// U+2028 alone separates words like a blank.
bool hasWords(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (const std::size_t n = unicode::separatorLength(text, i)) {
      i += n;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && unicode::separatorLength(text, end) == 0)
      end += unicode::decodeUnit(text, end).length;
    if (!unicode::trimSpace(text.substr(i, end - i)).empty()) return true;
    i = end;
  }
  return false;
}

// The licenses of a tree, with their exceptions, without recursion.
std::vector<License> licensesOf(const Expression& tree, std::vector<std::string>& references) {
  std::vector<License> out;
  std::vector<const Expression*> pending{&tree};
  while (!pending.empty()) {
    const Expression* e = pending.back();
    pending.pop_back();
    if (const auto* a = e->As<AndExpression>()) {
      pending.push_back(&a->Right);
      pending.push_back(&a->Left);
    } else if (const auto* o = e->As<OrExpression>()) {
      pending.push_back(&o->Right);
      pending.push_back(&o->Left);
    } else if (const auto* l = e->As<License>()) {
      out.push_back(*l);
    } else {
      references.push_back(e->String());
    }
  }
  return out;
}

// Lower-case ASCII letters and digits of the text, every other byte a blank.
std::string folded(std::string_view text) {
  std::string out(text.size(), ' ');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out[i] = c;
  }
  return out;
}

// Words of a full name too common to say which license it is.
bool isCommonWord(std::string_view word) {
  static const std::set<std::string_view> common = {
      "license", "licence", "version",   "public", "general", "software",  "free",    "with",   "only",    "later",
      "the",     "and",     "exception", "open",   "source",  "agreement", "variant", "notice", "library", "terms"};
  return common.contains(word);
}

void addKeyWords(std::string_view stem, std::set<std::string>& out) {
  std::size_t i = 0;
  while (i < stem.size()) {
    const std::size_t end = std::min(stem.find(' ', i), stem.size());
    const std::string word(stem.substr(i, end - i));
    if (word.size() >= 2 && !isCommonWord(word)) out.insert(word);
    i = end + 1;
  }
}

// The words of a name as the name reader spells them ("FDL" is "free
// documentation"), distinctive ones only. A text too long for one key is
// spelled a word at a time, as the reader meets its names.
std::set<std::string> keyWords(std::string_view text) {
  std::set<std::string> out;
  if (const precise::Key whole = precise::keyOf(text); !whole.stem().empty() || text.find(' ') == text.npos) {
    addKeyWords(whole.stem(), out);
    return out;
  }
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t end = std::min(text.find(' ', i), text.size());
    if (end > i) addKeyWords(precise::keyOf(text.substr(i, end - i)).stem(), out);
    i = end + 1;
  }
  return out;
}

// Whether the input's words name the identifier: its stem ("gpl" of
// GPL-2.0-only) or a distinctive word of its full name is in the text, as
// written or as the name reader spells abbreviations out.
bool namedByWords(std::string_view id, std::string_view name, const std::string& input,
                  const std::set<std::string>& inputKey) {
  for (const std::string& w : keyWords(id)) {
    if (inputKey.contains(w)) return true;
  }
  for (const std::string& w : keyWords(name)) {
    if (inputKey.contains(w)) return true;
  }
  const std::string stem = folded(id.substr(0, id.find('-')));
  if (stem.find_first_not_of(' ') != std::string::npos && stem.size() >= 2 &&
      input.find(stem) != std::string::npos) {
    return true;
  }
  const std::string words = folded(name);
  std::size_t i = 0;
  while (i < words.size()) {
    while (i < words.size() && words[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < words.size() && words[i] != ' ') ++i;
    const std::string_view word = std::string_view(words).substr(start, i - start);
    if (word.size() >= 4 && !isCommonWord(word) && input.find(word) != std::string::npos) return true;
  }
  return false;
}

// The text with each separator a blank, as the reader cuts words at them
// ("\x85CMU" is the word "CMU").
std::string separatorsAsBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t n = unicode::separatorLength(text, i)) {
      out += ' ';
      i += n;
    } else {
      const std::size_t unit = unicode::decodeUnit(text, i).length;
      out.append(text.substr(i, unit));
      i += unit;
    }
  }
  return out;
}

// Every identifier the alias table or the deprecated table can answer with.
const std::set<std::string, std::less<>>& tableIdentifiers() {
  static const std::set<std::string, std::less<>> ids = [] {
    std::set<std::string, std::less<>> out;
    const auto addWords = [&](std::string_view expression) {
      std::size_t i = 0;
      while (i < expression.size()) {
        const std::size_t end = std::min(expression.find_first_of(" ()", i), expression.size());
        if (end > i) out.emplace(expression.substr(i, end - i));
        i = end + 1;
      }
    };
    for (const precise::AliasRow& row : precise::aliasRows()) addWords(row.expression);
    for (const LicenseInfo& l : catalogue::licenseRecords()) addWords(l.Replacement);
    return out;
  }();
  return ids;
}

std::string checkIdentifiers(std::string_view input, const Expression& tree, bool referencesAllowed) {
  std::vector<std::string> references;
  const std::string words = folded(input);
  const std::set<std::string> inputKey =
      keyWords(separatorsAsBlanks(input.substr(0, std::min<std::size_t>(input.size(), 4096))));
  for (const License& l : licensesOf(tree, references)) {
    const LicenseInfo* info = FindLicense(l.ID);
    if (!info || info->ID != l.ID) return "answer holds " + quote(l.ID) + ", not an identifier";
    if (info->Deprecated() && !info->Replacement.empty()) return "answer holds the deprecated " + quote(l.ID);
    if (!tableIdentifiers().contains(l.ID) && !namedByWords(l.ID, info->Name, words, inputKey)) {
      return "answer holds " + quote(l.ID) + ", which nothing in the text names";
    }
    if (!l.Exception.empty()) {
      const ExceptionInfo* e = FindException(l.Exception);
      if (!e || e->ID != l.Exception || e->Deprecated()) return "answer holds the exception " + quote(l.Exception);
      if (!tableIdentifiers().contains(l.Exception) && !namedByWords(e->ID, e->Name, words, inputKey)) {
        return "answer holds the exception " + quote(l.Exception) + ", which nothing in the text names";
      }
    }
  }
  if (!referencesAllowed && !references.empty()) return "answer holds " + quote(references.front());
  return {};
}

std::string checkAnswer(std::string_view input, const Explanation& e, bool referencesAllowed) {
  const auto strict = ParseStrict(e.Expression);
  if (!strict) return "answer " + quote(e.Expression) + " is not strict SPDX: " + quote(strict.error().Message());
  if (strict->String() != e.Expression) return "answer " + quote(e.Expression) + " is not in canonical form";
  if (std::string broken = checkIdentifiers(input, *strict, referencesAllowed); !broken.empty()) return broken;
  std::size_t end = 0;
  for (const Account& a : e.Licenses) {
    if (a.Offset < end || a.Offset > input.size() || a.Length > input.size() - a.Offset || a.Length == 0) {
      return "account of " + quote(a.License) + " has words outside the input or overlapping another's";
    }
    end = a.Offset + a.Length;
    const std::string_view words = input.substr(a.Offset, a.Length);
    if (unicode::trimSpace(words) != words) return "account words " + quote(words) + " begin or end in blanks";
    if (a.How == Rule::LicenseRef) {
      if (e.Expression.find(a.License) == std::string::npos)
        return "reference " + quote(a.License) + " not in the answer";
      continue;
    }
    // The words of an account, read alone, name what the account says, or
    // leave it among their readings where the text around them picks it.
    const auto alone = ExplainExpression(words, kPrecise);
    if (!alone) {
      if (isExhausted(alone.error())) continue;
      const auto refusals = alone.error().Refusals();
      const bool among = refusals.size() == 1 && refusals[0].Why == Refusal::Reason::Ambiguous &&
                         std::find(refusals[0].Candidates.begin(), refusals[0].Candidates.end(), a.License) !=
                             refusals[0].Candidates.end();
      if (among) continue;
      return "account words " + quote(words) + " alone are refused: " + quote(alone.error().Message());
    }
    if (alone->Expression != a.License) {
      return "account words " + quote(words) + " give " + quote(a.License) + " here but " +
             quote(alone->Expression) + " alone";
    }
  }
  return {};
}

// Where every license came from a current identifier or a full name, the
// compatible mode reads the text the same way: a strict expression of
// current identifiers, or one full name.
std::string checkAgreement(std::string_view input, const Explanation& e) {
  const bool plain = std::all_of(e.Licenses.begin(), e.Licenses.end(), [](const Account& a) {
    return a.How == Rule::Identifier || a.How == Rule::FullName;
  });
  // A "+" on an or-later identifier says nothing more; the precise mode
  // drops it where strict text keeps it.
  if (!plain || e.Licenses.empty() || input.find('+') != std::string_view::npos) return {};
  std::string compatible;
  const std::string_view trimmed = unicode::trimSpace(input);
  if (e.Licenses.size() == 1 && e.Licenses[0].How == Rule::FullName && e.Licenses[0].Length == trimmed.size() &&
      e.Expression.find(' ') == std::string::npos) {
    const auto c = Normalize(input);
    if (!c) return isExhausted(c.error()) ? "" : "full name " + quote(input) + " refused by the compatible mode";
    compatible = *c;
  } else if (std::all_of(e.Licenses.begin(), e.Licenses.end(),
                         [](const Account& a) { return a.How == Rule::Identifier; }) &&
             Valid(input)) {
    const auto c = NormalizeExpression(input);
    if (!c) return isExhausted(c.error()) ? "" : "strict text " + quote(input) + " refused by the compatible mode";
    compatible = *c;
  } else {
    return {};
  }
  if (compatible != e.Expression) {
    return "compatible mode gives " + quote(compatible) + ", precise mode " + quote(e.Expression);
  }
  return {};
}

}  // namespace

std::string checkPrecise(std::string_view input) {
  const auto explained = ExplainExpression(input, kPrecise);
  if (explained) {
    if (std::string broken = checkAnswer(input, *explained, false); !broken.empty()) return broken;
    if (std::string broken = checkAgreement(input, *explained); !broken.empty()) return broken;
    const auto text = NormalizeExpressionWith(input, kPrecise);
    if (text && *text != explained->Expression) return "NormalizeExpressionWith and ExplainExpression differ";
  } else if (const Error& error = explained.error(); !isExhausted(error)) {
    if (error.GetForm() == Error::Form::Refused) {
      if (error.Refusals().empty()) return "a refusal that names no words";
      for (const Refusal& r : error.Refusals()) {
        if (r.Offset > input.size() || r.Length > input.size() - r.Offset) return "refused words outside the input";
        if (input.substr(r.Offset, r.Length) != r.Words)
          return "refused words " + quote(r.Words) + " not at their offset";
      }
    } else if (!error.Is(ErrEmptyExpression) || hasWords(input)) {
      return "error other than a refusal: " + quote(error.Message());
    }
  }

  // One name: a license, perhaps with its exception, never AND or OR.
  if (const auto name = NormalizeWith(input, kPrecise); name) {
    const auto strict = ParseStrict(*name);
    if (!strict || strict->GetKind() != Expression::Kind::License)
      return "name " + quote(input) + " gave " + quote(*name);
    if (std::string broken = checkIdentifiers(input, *strict, false); !broken.empty()) return broken;
  }

  // Asked for references, every text with words gets an answer.
  const auto refs = ExplainExpression(input, kPreciseRefs);
  if (refs) {
    if (std::string broken = checkAnswer(input, *refs, true); !broken.empty()) return "with references: " + broken;
  } else if (!isExhausted(refs.error()) && hasWords(input) && input.size() <= precise::kMaxExpressionBytes) {
    return "with references, refused: " + quote(refs.error().Message());
  }

  // Blanks around the text change nothing.
  if (input.size() + 2 > precise::kMaxExpressionBytes) return {};
  std::string padded = " ";
  padded.append(input).append("\t");
  const auto again = NormalizeExpressionWith(padded, kPrecise);
  const auto plain = NormalizeExpressionWith(input, kPrecise);
  const bool exhausted = (!again && isExhausted(again.error())) || (!plain && isExhausted(plain.error()));
  if (!exhausted && (again.has_value() != plain.has_value() || (plain && *again != *plain))) {
    return "blanks around the text change the answer";
  }
  return {};
}

}  // namespace spdxkit::checks
