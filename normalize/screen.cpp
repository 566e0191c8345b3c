// SPDX-License-Identifier: Apache-2.0
#include "normalize/screen.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <unordered_set>

#include "catalogue/catalogue.h"
#include "catalogue/list_data.h"
#include "normalize/keyword_scan.h"
#include "normalize/screen_rules.h"
#include "normalize/substitutions.h"
#include "unicode/ascii.h"
#include "unicode/text.h"

namespace spdxkit::normalize {

// Why a screened candidate fails. A candidate is two or more words joined by
// single blanks, and words hold no ASCII white space. normalizeName finds a
// name by (1) an exact lookup, with and without a final "+"; (2) the
// transforms; (3) a substitution row that applies (its `from` occurs as
// written or upper-cased), the corrected text then looked up or transformed;
// (4) a keyword in the upper-cased name; (5) a row, then a
// keyword in the corrected text.
//
// A fixed blank is a run of blanks after a word that holds an ASCII letter or
// digit and before a word that begins with an ASCII letter, unless some
// transform's facts say it may take away the blank before that word
// (isFixedBlankBetween). It survives, with a character on each side, every
// transform but the joining ones (which delete white space or turn each run
// of it into "-") and those that change only texts with a keyword. A text
// with an inner blank is no identifier. So a keyword-free text with a fixed
// blank fails (1) and (2) unless one of its two joined forms (or of its two
// without the final "+") is a listed identifier: `transformsFail`. The
// transforms' facts are checked against what they do in the tests.
//
// A candidate fails when it holds no keyword (4), transformsFail holds for it
// (1, 2), and for every row that applies, the corrected text holds no keyword
// (5) and transformsFail holds for it (3). A candidate that holds no `from`
// and no keyword is judged from what the screen worked out for the whole run.
// The grouping tests check the screened grouping against the unscreened one.

namespace {

constexpr std::size_t kNotYet = SIZE_MAX - 1;  // worked out when first asked

std::size_t codePoints(std::string_view word) noexcept {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < word.size(); ++count) {
    const auto c = static_cast<unsigned char>(word[pos]);
    pos += c < 0x80 ? 1 : unicode::decodeUnit(word, pos).length;
  }
  return count;
}

// Whether the text with its blanks deleted, or with each run of them turned
// into "-", trimmed, is a listed identifier.
bool joinedFormIsIdentifier(std::string_view text, std::string& scratch) {
  // Identifiers are ASCII and the lookup folds code point by code point, so a
  // text of more code points than the longest identifier is none; the form
  // with the blanks deleted has as many as the text's other units, and the
  // other form more. Counting the bytes that begin a unit counts them
  // (leaving out a stray continuation byte only loosens the bound).
  const std::size_t longest = catalogue::longestLicenseLength();
  std::size_t units = 0;
  for (const char c : text) {
    units += c != ' ' && (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (units > longest) return false;
  }
  scratch.clear();
  for (const char c : text) {
    if (c != ' ') scratch.push_back(c);
  }
  if (!catalogue::lookupLicense(unicode::trimSpace(scratch)).empty()) return true;
  scratch.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ' ') {
      scratch.push_back(text[i]);
    } else if (i == 0 || text[i - 1] != ' ') {
      scratch.push_back('-');
    }
  }
  return !catalogue::lookupLicense(unicode::trimSpace(scratch)).empty();
}

// The transforms, and the exact lookups, find nothing for a keyword-free
// text (see above).
bool transformsFail(std::string_view text, std::string& scratch) {
  if (!hasFixedBlank(text) || joinedFormIsIdentifier(text, scratch)) return false;
  return !text.ends_with('+') || !joinedFormIsIdentifier(text.substr(0, text.size() - 1), scratch);
}

// How far, from word `first`, the joined form of the words (each followed by
// `glue`) can grow and still begin an identifier: the last end that does, or
// size() when a word is not ASCII and the lower-casing below would not be the
// lookup's folding.
std::size_t joinedFormEnd(const WordRun& run, std::size_t first, std::string_view glue) {
  const auto& beginnings = identifierBeginnings();
  std::string form;
  for (std::size_t end = first + 1; end <= run.size(); ++end) {
    const std::string_view word = run.word(end - 1);
    if (!unicode::isAscii(word)) return run.size();
    if (end > first + 1) form += glue;
    for (const char c : word) form.push_back(unicode::asciiLower(c));
    if (end > first + 1 && !beginnings.contains(form)) return end - 1;
  }
  return run.size();
}

}  // namespace

const std::unordered_set<std::string>& identifierBeginnings() {
  static const std::unordered_set<std::string> beginnings = [] {
    std::unordered_set<std::string> out;
    for (const auto& record : catalogue::licenseRecords()) {
      const std::string id = unicode::toLower(record.ID);
      for (std::size_t length = 1; length <= id.size(); ++length) out.insert(id.substr(0, length));
    }
    return out;
  }();
  return beginnings;
}

std::size_t joinedFormsStopBeginning(std::string_view text, std::size_t start) {
  const auto& beginnings = identifierBeginnings();
  std::string deleted, hyphenated;
  for (std::size_t pos = start; pos < text.size();) {
    const std::size_t runEnd = std::min(text.find_first_not_of(' ', pos), text.size());
    if (runEnd > pos) hyphenated.push_back('-');
    const std::size_t wordEnd = std::min(text.find(' ', runEnd), text.size());
    for (std::size_t i = runEnd; i < wordEnd; ++i) {
      if (static_cast<unsigned char>(text[i]) >= 0x80) return SIZE_MAX;
      deleted.push_back(unicode::asciiLower(text[i]));
      hyphenated.push_back(unicode::asciiLower(text[i]));
    }
    if (!beginnings.contains(deleted) && !beginnings.contains(hyphenated)) return wordEnd;
    pos = wordEnd;
  }
  return SIZE_MAX;
}

// Every occurrence of pattern in the upper-cased run, as the smallest run of
// words that holds it: a `from` written in another case occurs upper-cased
// all the same.
std::vector<CandidateScreen::Span> CandidateScreen::occurrences(std::string_view pattern) const {
  std::vector<Span> spans;
  const std::string_view text = upper_;
  const auto wordAt = [&](std::size_t byte) {
    return static_cast<std::size_t>(std::upper_bound(upperStarts_.begin(), upperStarts_.end(), byte) -
                                    upperStarts_.begin()) -
           1;
  };
  for (std::size_t at = text.find(pattern); at != std::string_view::npos; at = text.find(pattern, at + 1)) {
    // An occurrence that starts on a blank needs the word before it; one that
    // ends on a blank needs the word after it.
    const std::size_t end = at + pattern.size();
    std::size_t lastWord = wordAt(end - 1);
    if (lastWord + 1 < upperStarts_.size() && end == upperStarts_[lastWord + 1]) ++lastWord;
    spans.push_back({wordAt(at), lastWord + 1});
  }
  return spans;
}

CandidateScreen::CandidateScreen(const WordRun& run) : run_(run), longestId_(catalogue::longestLicenseLength()) {
  const std::size_t n = run.size();
  upperStarts_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) upper_.push_back(' ');
    upperStarts_[i] = upper_.size();
    unicode::appendUpper(upper_, run.word(i));
  }
  keywordEnd_.assign(n + 1, n + 1);
  substitutionEnd_.assign(n + 1, n + 1);
  // One pass tells which keys occur at all; only those are looked for.
  const KeyHits hits = scanKeys(upper_);
  if (hits.firstKeyword >= 0) {
    for (const auto& row : sortedKeywords()) {
      for (const Span& span : occurrences(row.keyword)) {
        keywordEnd_[span.firstWord] = std::min(keywordEnd_[span.firstWord], span.end);
      }
    }
  }
  const auto rows = sortedSubstitutions();
  for (std::uint64_t bits = hits.rows; bits != 0; bits &= bits - 1) {
    const auto r = static_cast<std::size_t>(std::countr_zero(bits));
    std::vector<Span> spans = occurrences(upperSortedFroms()[r]);
    for (const Span& span : spans)
      substitutionEnd_[span.firstWord] = std::min(substitutionEnd_[span.firstWord], span.end);
    rowSpans_.push_back({&rows[r], std::move(spans)});
  }
  for (std::size_t i = n; i-- > 0;) {
    keywordEnd_[i] = std::min(keywordEnd_[i], keywordEnd_[i + 1]);
    substitutionEnd_[i] = std::min(substitutionEnd_[i], substitutionEnd_[i + 1]);
  }

  codePointsBefore_.assign(n + 1, 0);
  untrimmed_.assign(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    codePointsBefore_[i + 1] = codePointsBefore_[i] + codePoints(run.word(i));
    untrimmed_[i] = unicode::trimSpace(run.word(i)).size() == run.word(i).size();
  }
  deletedFormEnd_.assign(n, kNotYet);
  hyphenFormEnd_.assign(n, kNotYet);
  nextFixedBlank_.assign(n + 1, n);
  for (std::size_t i = n; i-- > 1;) {
    const bool fixed = isFixedBlankBetween(run.word(i - 1), run.word(i));
    nextFixedBlank_[i - 1] = fixed ? i : nextFixedBlank_[i];
  }
}

bool CandidateScreen::certainlyFails(std::size_t first, std::size_t last, Plus plus) const {
  const bool dropPlus = plus == Plus::kDropped;
  // A keyword (4) always finds a name. Without the final "+" the candidate
  // holds no more than with it.
  if (last - first < 2 || last >= keywordEnd_[first]) return false;
  std::string_view text = run_.words(first, last);
  if (dropPlus) text.remove_suffix(1);
  const std::string_view name = unicode::trimSpace(text);
  if (!nameTransformsFail(first, last, dropPlus, name)) return false;
  // The name is the candidate's words as they stand, but for the "+": nothing
  // trimmed.
  const bool whole = name.size() + (dropPlus ? 1 : 0) == run_.words(first, last).size();
  return last < substitutionEnd_[first] || rewrittenCandidateFails(first, last, dropPlus, whole, name);
}

// (1) and (2) for a keyword-free candidate, mostly from what the screen
// worked out for the whole run.
bool CandidateScreen::nameTransformsFail(std::size_t first, std::size_t last, bool dropPlus,
                                         std::string_view name) const {
  if (nextFixedBlank_[first] >= last) return false;
  // The words alone, without blanks, are too long for both joined forms (see
  // joinedFormIsIdentifier) when trimming takes nothing off them.
  // Nor when they stop beginning any identifier before the candidate ends.
  const bool tooLong = !dropPlus && untrimmed_[first] && untrimmed_[last - 1] &&
                       codePointsBefore_[last] - codePointsBefore_[first] > longestId_;
  if (!dropPlus && deletedFormEnd_[first] == kNotYet) {
    deletedFormEnd_[first] = joinedFormEnd(run_, first, "");
    hyphenFormEnd_[first] = joinedFormEnd(run_, first, "-");
  }
  const bool noBeginning = !dropPlus && last > deletedFormEnd_[first] && last > hyphenFormEnd_[first];
  if (!tooLong && !noBeginning && joinedFormIsIdentifier(name, scratch_)) return false;
  return !name.ends_with('+') || !joinedFormIsIdentifier(name.substr(0, name.size() - 1), scratch_);
}

// Rows apply: (3) and (5) on each corrected text. The rows are those that
// occur within the candidate's words; without its final "+" a row may apply
// no more, and then corrects nothing.
bool CandidateScreen::rewrittenCandidateFails(std::size_t first, std::size_t last, bool dropPlus, bool whole,
                                              std::string_view name) const {
  for (const RowSpans& row : rowSpans_) {
    const auto from = std::lower_bound(row.spans.begin(), row.spans.end(), first,
                                       [](const Span& span, std::size_t word) { return span.firstWord < word; });
    bool applies = false;
    for (auto span = from; span != row.spans.end() && span->firstWord < last && !applies; ++span) {
      applies = span->end <= last;
    }
    if (applies && !correctionFails(row, first, last, dropPlus, whole, name)) return false;
  }
  return true;
}

// (3) and (5) for one row: the corrected text holds no keyword and
// transformsFail holds for it. A candidate that is its words as they stand
// mostly finds its corrected text as a slice of the run's.
bool CandidateScreen::correctionFails(const RowSpans& row, std::size_t first, std::size_t last, bool dropPlus,
                                      bool whole, std::string_view name) const {
  if (whole) {
    if (!row.correction) row.correction.emplace(run_, *row.row);
    if (const auto corrected = row.correction->slice(first, last, dropPlus)) {
      if (corrected->hasKeyword || !corrected->hasFixedBlank) return false;
      // Neither joined form of the text, nor of it without a final "+", is
      // an identifier (see joinedFormIsIdentifier for the bound).
      const std::string_view text = corrected->text;
      if (!corrected->mayJoin) return true;
      if (corrected->units <= longestId_ && joinedFormIsIdentifier(text, scratch_)) return false;
      return !text.ends_with('+') || corrected->units - 1 > longestId_ ||
             !joinedFormIsIdentifier(text.substr(0, text.size() - 1), scratch_);
    }
  }
  corrected_ = correct(name, *row.row);
  if (!transformsFail(corrected_, scratch_)) return false;
  upperCase(corrected_, upperCorrected_);
  return firstKeyword(upperCorrected_) < 0;
}

}  // namespace spdxkit::normalize
