#include "lax/screen.h"

#include <algorithm>

#include "catalogue/catalogue.h"
#include "normalize/substitutions.h"
#include "unicode/text.h"

namespace spdxkit::lax {

// Why a screened candidate fails. A candidate is two or more words joined by
// single blanks; words hold no ASCII white space. normalizeName finds a name
// by (1) an exact lookup, with and without a final "+", (2) the transforms,
// (3) a substitution row that applies, then a lookup, a transform or a
// keyword, and (4) a last-resort keyword anywhere in the upper-cased name.
// The screen requires all of:
//  - no keyword occurs in the upper-cased candidate, so (4) fails;
//  - no substitution row applies (its phrase occurs neither as written nor
//    upper-cased), so (3) fails; the row "+" makes this false for any "+";
//  - a fixed blank: one between a word that ends in an ASCII letter or digit
//    and a word that begins with an ASCII letter other than "v", "V", "c",
//    "C" and "I". Such a blank, with a kept character on each side, survives
//    every transform except the two that delete white space or replace it by
//    "-": the others only rewrite digits and what precedes a digit, version
//    words ("v", "Version") before a digit, "clause" between separators and
//    a digit, " International", BSD phrases (which hold the keyword "BSD")
//    and dots, and trim the ends. A text with an inner blank is no
//    identifier, so (1) fails and (2) can succeed only through those two;
//  - neither the candidate with its blanks deleted nor with its blanks
//    replaced by "-" is a listed identifier.
// The grouping tests check the screened grouping against the unscreened one.

namespace {

bool isAsciiLetter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) noexcept { return c >= '0' && c <= '9'; }

std::size_t codePoints(std::string_view word) noexcept {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < word.size(); ++count) {
    const auto c = static_cast<unsigned char>(word[pos]);
    pos += c < 0x80 ? 1 : unicode::decodeUnit(word, pos).length;
  }
  return count;
}

bool isFixedBlankBetween(std::string_view before, std::string_view after) noexcept {
  const char last = before.back();
  const char first = after.front();
  if (!isAsciiLetter(last) && !isAsciiDigit(last)) return false;
  return isAsciiLetter(first) && first != 'v' && first != 'V' && first != 'c' && first != 'C' && first != 'I';
}

// The substitution phrases as written and upper-cased, and the keywords.
const std::vector<std::string>& writtenPhrases() {
  static const std::vector<std::string> phrases = [] {
    std::vector<std::string> out;
    for (const auto& row : normalize::declaredTranspositions()) out.emplace_back(row.from);
    return out;
  }();
  return phrases;
}

const std::vector<std::string>& upperPatterns() {
  static const std::vector<std::string> patterns = [] {
    std::vector<std::string> out;
    for (const auto& row : normalize::declaredTranspositions()) out.push_back(unicode::toUpper(row.from));
    for (const auto& row : normalize::declaredLastResorts()) out.emplace_back(row.substring);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }();
  return patterns;
}

}  // namespace

// Records, for every occurrence of pattern in text (the run's words joined by
// blanks, each word starting at starts[i]), the words it spans.
void CandidateScreen::noteTriggers(std::string_view text, const std::vector<std::size_t>& starts,
                                   std::string_view pattern) {
  for (std::size_t at = text.find(pattern); at != std::string_view::npos; at = text.find(pattern, at + 1)) {
    // The first word is the one holding the occurrence's first byte, or the
    // one before the blank it starts on; likewise for the last.
    const auto firstWord = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
    const std::size_t end = at + pattern.size();  // one past the last byte
    const auto lastWord =
        static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), end - 1) - starts.begin()) - 1;
    // A blank at the end belongs to the next word's candidate.
    const bool endsOnBlank = lastWord + 1 < starts.size() && end == starts[lastWord + 1];
    const std::size_t spanEnd = (endsOnBlank ? lastWord + 1 : lastWord) + 1;
    triggerEnd_[firstWord] = std::min(triggerEnd_[firstWord], spanEnd);
  }
}

CandidateScreen::CandidateScreen(const WordRun& run)
    : run_(run), longestId_(catalogue::longestLicenseLength()) {
  const std::size_t n = run.size();
  triggerEnd_.assign(n + 1, n + 1);

  std::vector<std::size_t> starts(n);
  std::string upper;
  std::vector<std::size_t> upperStarts(n);
  for (std::size_t i = 0; i < n; ++i) {
    starts[i] = i == 0 ? 0 : starts[i - 1] + run.word(i - 1).size() + 1;
    if (i > 0) upper.push_back(' ');
    upperStarts[i] = upper.size();
    unicode::appendUpper(upper, run.word(i));
  }
  for (const std::string& phrase : writtenPhrases()) noteTriggers(run.joined(), starts, phrase);
  for (const std::string& pattern : upperPatterns()) noteTriggers(upper, upperStarts, pattern);
  for (std::size_t i = n; i-- > 0;) triggerEnd_[i] = std::min(triggerEnd_[i], triggerEnd_[i + 1]);

  codePointsBefore_.assign(n + 1, 0);
  untrimmed_.assign(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    codePointsBefore_[i + 1] = codePointsBefore_[i] + codePoints(run.word(i));
    untrimmed_[i] = unicode::trimSpace(run.word(i)).size() == run.word(i).size();
  }

  nextFixedBlank_.assign(n + 1, n);
  for (std::size_t i = n; i-- > 1;) {
    nextFixedBlank_[i - 1] = isFixedBlankBetween(run.word(i - 1), run.word(i)) ? i : nextFixedBlank_[i];
  }
}

bool CandidateScreen::certainlyFails(std::size_t first, std::size_t last) const {
  if (last - first < 2 || last >= triggerEnd_[first] || nextFixedBlank_[first] >= last) return false;
  // Identifiers are ASCII and the lookup folds code point by code point, so
  // a text of more code points than the longest identifier is none. The
  // words alone, without blanks, are already too long for both joined forms
  // (when trimming takes nothing off them).
  if (untrimmed_[first] && untrimmed_[last - 1] &&
      codePointsBefore_[last] - codePointsBefore_[first] > longestId_) {
    return true;
  }
  const std::string_view name = unicode::trimSpace(run_.words(first, last));
  joined_.clear();
  for (const char c : name) {
    if (c != ' ') joined_.push_back(c);
  }
  if (!catalogue::lookupLicense(unicode::trimSpace(joined_)).empty()) return false;
  joined_.assign(name);
  std::replace(joined_.begin(), joined_.end(), ' ', '-');
  return catalogue::lookupLicense(unicode::trimSpace(joined_)).empty();
}

}  // namespace spdxkit::lax
