#include "lax/screen.h"

#include <algorithm>
#include <bit>
#include <unordered_set>

#include "catalogue/catalogue.h"
#include "catalogue/list_data.h"
#include "normalize/keyword_scan.h"
#include "normalize/substitutions.h"
#include "unicode/text.h"

namespace spdxkit::lax {

// Why a screened candidate fails. A candidate is two or more words joined by
// single blanks, and words hold no ASCII white space. normalizeName finds a
// name by (1) an exact lookup, with and without a final "+"; (2) the
// transforms; (3) a substitution row that applies (its phrase occurs as
// written or upper-cased), the corrected text then looked up or transformed;
// (4) a last-resort keyword in the upper-cased name; (5) a row, then a
// keyword in the corrected text.
//
// A fixed blank is a run of blanks after a word that holds an ASCII letter or
// digit and before a word that begins with an ASCII letter, unless that word
// may be a version word, "clause" or "International" (isFixedBlankBetween).
// It survives, with a character on each side, every transform but the two
// that delete white space or turn each run of it into "-": the others only
// rewrite digits and what directly precedes a digit, version words ("v",
// "Version") before a digit, "clause" between a separator and a digit,
// " International", BSD wordings (which hold the keyword "BSD"), dots,
// letter case and the ends. A text with an inner blank is no identifier. So
// a keyword-free text with a fixed blank fails (1) and (2) unless one of its
// two joined forms (or of its two without the final "+") is a listed
// identifier: `transformsFail`.
//
// A candidate fails when it holds no keyword (4), transformsFail holds for it
// (1, 2), and for every row that applies, the corrected text holds no keyword
// (5) and transformsFail holds for it (3). A candidate that holds no phrase
// and no keyword is judged from what the screen worked out for the whole run.
// The grouping tests check the screened grouping against the unscreened one.

namespace {

bool isAsciiLetter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Whether a blank run between the word `before` and the word `after` is
// fixed (see above). Of the word before, a letter or digit stays whatever
// the transforms delete (dots, commas before digits); the words that may
// follow a blank that some transform removes begin with a digit, or are a
// version word ("v", "v2", "v.2", "Version 2" in any case), "clause" in any
// case, or "International".
bool isFixedBlankBetween(std::string_view before, std::string_view after) noexcept {
  if (std::none_of(before.begin(), before.end(), [](char c) { return isAsciiLetter(c) || isAsciiDigit(c); })) {
    return false;
  }
  const char first = after.front();
  if (!isAsciiLetter(first)) return false;
  switch (first) {
    case 'v':
    case 'V':
      return after.size() > 1 && !isAsciiDigit(after[1]) && after[1] != '.' &&
             !unicode::upperStartsWith(after, "VERSION");
    case 'c':
    case 'C': return !unicode::upperStartsWith(after, "CLAUSE");
    case 'I': return !after.starts_with("International");
    default: return true;
  }
}

// The end of the word after the first fixed blank in text, or SIZE_MAX when
// there is none: every prefix at least that long has the fixed blank too.
std::size_t firstFixedBlankEnd(std::string_view text) noexcept {
  std::size_t wordStart = 0;
  for (std::size_t pos = text.find(' '); pos != std::string_view::npos;) {
    const std::size_t runEnd = text.find_first_not_of(' ', pos);
    if (runEnd == std::string_view::npos) break;
    const std::size_t next = text.find(' ', runEnd);
    const std::size_t wordEnd = next == std::string_view::npos ? text.size() : next;
    const std::string_view before = text.substr(wordStart, pos - wordStart);
    if (!before.empty() && isFixedBlankBetween(before, text.substr(runEnd, wordEnd - runEnd))) return wordEnd;
    wordStart = runEnd;
    pos = next;
  }
  return SIZE_MAX;
}

bool hasFixedBlank(std::string_view text) noexcept { return firstFixedBlankEnd(text) != SIZE_MAX; }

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

// Every beginning of every listed license identifier, lower-cased. Listed
// identifiers are ASCII.
const std::unordered_set<std::string>& identifierBeginnings() {
  static const std::unordered_set<std::string> beginnings = [] {
    std::unordered_set<std::string> out;
    for (const auto& record : catalogue::licenseRecords()) {
      const std::string id = unicode::toLower(record.id);
      for (std::size_t length = 1; length <= id.size(); ++length) out.insert(id.substr(0, length));
    }
    return out;
  }();
  return beginnings;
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
    for (const char c : word) form.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
    if (end > first + 1 && !beginnings.contains(form)) return end - 1;
  }
  return run.size();
}

// The end of the first word of an ASCII text past which both joined forms of
// its prefixes (see joinedFormIsIdentifier) begin no identifier; a longer
// prefix then has joined forms that are none. SIZE_MAX when there is no such
// word or the text is not ASCII.
std::size_t joinedFormsStopBeginning(std::string_view text) {
  if (!unicode::isAscii(text)) return SIZE_MAX;
  const auto& beginnings = identifierBeginnings();
  std::string deleted, hyphenated;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t runEnd = std::min(text.find_first_not_of(' ', pos), text.size());
    if (runEnd > pos) hyphenated.push_back('-');
    const std::size_t wordEnd = std::min(text.find(' ', runEnd), text.size());
    for (std::size_t i = runEnd; i < wordEnd; ++i) {
      const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
      deleted.push_back(c);
      hyphenated.push_back(c);
    }
    if (!beginnings.contains(deleted) && !beginnings.contains(hyphenated)) return wordEnd;
    pos = wordEnd;
  }
  return SIZE_MAX;
}

// The upper-cased phrases of the substitution rows, in the rows' order of
// trial, as the key scan numbers them.
const std::vector<std::string>& upperPhrases() {
  static const std::vector<std::string> phrases = [] {
    std::vector<std::string> out;
    for (const auto& row : normalize::sortedTranspositions()) out.push_back(unicode::toUpper(row.from));
    return out;
  }();
  return phrases;
}

}  // namespace

// Every occurrence of pattern in the upper-cased run, as the smallest run of
// words that holds it: a phrase written in another case occurs upper-cased
// all the same.
std::vector<CandidateScreen::Span> CandidateScreen::occurrences(std::string_view pattern) const {
  std::vector<Span> spans;
  const std::string_view text = upper_;
  const auto wordAt = [&](std::size_t byte) {
    return static_cast<std::size_t>(std::upper_bound(upperStarts_.begin(), upperStarts_.end(), byte) -
                                    upperStarts_.begin()) - 1;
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

CandidateScreen::CandidateScreen(const WordRun& run)
    : run_(run), longestId_(catalogue::longestLicenseLength()) {
  const std::size_t n = run.size();
  upperStarts_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) upper_.push_back(' ');
    upperStarts_[i] = upper_.size();
    unicode::appendUpper(upper_, run.word(i));
  }
  keywordEnd_.assign(n + 1, n + 1);
  phraseEnd_.assign(n + 1, n + 1);
  // One pass tells which keys occur at all; only those are looked for.
  const normalize::KeyHits hits = normalize::scanKeys(upper_);
  if (hits.firstKeyword >= 0) {
    for (const auto& keyword : normalize::sortedLastResorts()) {
      for (const Span& span : occurrences(keyword.substring)) {
        keywordEnd_[span.firstWord] = std::min(keywordEnd_[span.firstWord], span.end);
      }
    }
  }
  const auto rows = normalize::sortedTranspositions();
  for (std::uint64_t bits = hits.rows; bits != 0; bits &= bits - 1) {
    const auto r = static_cast<std::size_t>(std::countr_zero(bits));
    std::vector<Span> spans = occurrences(upperPhrases()[r]);
    for (const Span& span : spans) phraseEnd_[span.firstWord] = std::min(phraseEnd_[span.firstWord], span.end);
    rowSpans_.push_back({&rows[r], std::move(spans)});
  }
  for (std::size_t i = n; i-- > 0;) {
    keywordEnd_[i] = std::min(keywordEnd_[i], keywordEnd_[i + 1]);
    phraseEnd_[i] = std::min(phraseEnd_[i], phraseEnd_[i + 1]);
  }

  codePointsBefore_.assign(n + 1, 0);
  untrimmed_.assign(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    codePointsBefore_[i + 1] = codePointsBefore_[i] + codePoints(run.word(i));
    untrimmed_[i] = unicode::trimSpace(run.word(i)).size() == run.word(i).size();
  }
  deletedFormEnd_.resize(n);
  hyphenFormEnd_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    deletedFormEnd_[i] = joinedFormEnd(run, i, "");
    hyphenFormEnd_[i] = joinedFormEnd(run, i, "-");
  }
  nextFixedBlank_.assign(n + 1, n);
  for (std::size_t i = n; i-- > 1;) {
    const bool fixed = isFixedBlankBetween(run.word(i - 1), run.word(i));
    nextFixedBlank_[i - 1] = fixed ? i : nextFixedBlank_[i];
  }
}

bool CandidateScreen::certainlyFails(std::size_t first, std::size_t last, bool dropPlus) const {
  // A keyword (4) always finds a name. Without the final "+" the candidate
  // holds no more than with it.
  if (last - first < 2 || last >= keywordEnd_[first]) return false;
  std::string_view text = run_.words(first, last);
  if (dropPlus) text.remove_suffix(1);
  const std::string_view name = unicode::trimSpace(text);
  if (!nameTransformsFail(first, last, dropPlus, name)) return false;
  return last < phraseEnd_[first] || rewrittenCandidateFails(first, last, name);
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
  const bool noBeginning = !dropPlus && last > deletedFormEnd_[first] && last > hyphenFormEnd_[first];
  if (!tooLong && !noBeginning && joinedFormIsIdentifier(name, scratch_)) return false;
  return !name.ends_with('+') || !joinedFormIsIdentifier(name.substr(0, name.size() - 1), scratch_);
}

// Rows apply: (3) and (5) on each corrected text. The rows are those that
// occur within the candidate's words; without its final "+" a row may apply
// no more, and then corrects nothing.
bool CandidateScreen::rewrittenCandidateFails(std::size_t first, std::size_t last, std::string_view name) const {
  for (const RowSpans& row : rowSpans_) {
    const auto from = std::lower_bound(row.spans.begin(), row.spans.end(), first,
                                       [](const Span& span, std::size_t word) { return span.firstWord < word; });
    bool applies = false;
    for (auto span = from; span != row.spans.end() && span->firstWord < last && !applies; ++span) {
      applies = span->end <= last;
    }
    if (applies && !correctionFails(row, first, name)) return false;
  }
  return true;
}

// (3) and (5) for one row: the corrected text holds no keyword and
// transformsFail holds for it.
bool CandidateScreen::correctionFails(const RowSpans& row, std::size_t first, std::string_view name) const {
  Correction& known = row.correction;
  const bool sameStart = known.first == first && name.data() == known.name.data() && name.size() <= known.name.size();
  if (sameStart && !known.matchStarts.empty()) {
    // Exact occurrences are replaced, left to right, in the shorter name as in
    // the longer one as long as there is one and none runs past its end; its
    // corrected text is then a prefix of the longer one's.
    const std::size_t inside = static_cast<std::size_t>(
        std::lower_bound(known.matchStarts.begin(), known.matchStarts.end(), name.size()) - known.matchStarts.begin());
    const std::size_t fromSize = row.row->from.size();
    if (inside > 0 && known.matchStarts[inside - 1] + fromSize <= name.size()) {
      const std::string_view text =
          std::string_view(known.text).substr(0, name.size() - inside * fromSize + inside * row.row->to.size());
      // A byte prefix of a keyword-free text holds no keyword: keywords are
      // ASCII, and only the last unit of the prefix can decode differently.
      if (text.size() < known.fixedBlankEnd && !hasFixedBlank(text)) return false;
      const bool joinedFormsFail = known.unitsBefore[text.size()] > longestId_ || text.size() > known.joinedFormEnd;
      if (!joinedFormsFail && joinedFormIsIdentifier(text, scratch_)) return false;
      return !text.ends_with('+') || !joinedFormIsIdentifier(text.substr(0, text.size() - 1), scratch_);
    }
  }
  corrected_ = normalize::correct(name, *row.row);
  if (!transformsFail(corrected_, scratch_)) return false;
  if (sameStart && std::string_view(known.text).starts_with(corrected_)) return true;
  normalize::upperCase(corrected_, upperCorrected_);
  if (normalize::firstKeyword(upperCorrected_) >= 0) return false;
  if (known.first != first) remember(known, first, name, *row.row);
  return true;
}

void CandidateScreen::remember(Correction& known, std::size_t first, std::string_view name,
                               const normalize::Transposition& row) const {
  known.first = first;
  known.name = name;
  known.text = corrected_;
  // The exact occurrences as an exact replacement finds them; they stand for
  // the correction only where replacing them gives the correction's text.
  known.matchStarts.clear();
  std::string replaced;
  std::size_t done = 0;
  for (std::size_t at = name.find(row.from); at != std::string_view::npos; at = name.find(row.from, done)) {
    known.matchStarts.push_back(at);
    replaced.append(name.substr(done, at - done)).append(row.to);
    done = at + row.from.size();
  }
  replaced.append(name.substr(done));
  if (replaced != known.text) known.matchStarts.clear();
  known.unitsBefore.assign(known.text.size() + 1, 0);
  for (std::size_t i = 0; i < known.text.size(); ++i) {
    const auto c = static_cast<unsigned char>(known.text[i]);
    known.unitsBefore[i + 1] = known.unitsBefore[i] + (c != ' ' && (c & 0xC0) != 0x80);
  }
  known.fixedBlankEnd = firstFixedBlankEnd(known.text);
  known.joinedFormEnd = joinedFormsStopBeginning(known.text);
}

}  // namespace spdxkit::lax
