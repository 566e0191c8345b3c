// SPDX-License-Identifier: Apache-2.0
// The candidate screen: proves, for the candidate names of one run of words,
// that the name normalization would find nothing, without running it. The
// grouping of a run of plain identifiers ("Zed Vim NTP ...", "Zed License
// Vim License ...") tries every longer candidate around each word before the
// word alone, and nearly all of them fail; the screen lets most of those fail
// for the price of a lookup or two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "normalize/run_correction.h"
#include "normalize/substitutions.h"
#include "normalize/word_run.h"

namespace spdxkit::normalize {

// A candidate as it stands, or without its final "+" (which it must have).
enum class Plus : bool { kAsWritten, kDropped };

class CandidateScreen {
 public:
  explicit CandidateScreen(const WordRun& run);

  // True only when normalizeName of words [first, last) is certainly empty,
  // with or without the final "+" as `plus` says. False says nothing: the
  // candidate must be normalized. Candidates of one word are never screened.
  // Cheapest when the candidates from one first word come longest first, as
  // the grouping asks for them.
  bool certainlyFails(std::size_t first, std::size_t last, Plus plus) const;

 private:
  struct Span {
    std::size_t firstWord, end;  // words [firstWord, end) hold the occurrence
  };
  // Where one substitution row that occurs in the run occurs.
  struct RowSpans {
    const SubstitutionRow* row;
    std::vector<Span> spans;
    mutable std::optional<RunCorrection> correction{};  // made when first needed
  };

  std::vector<Span> occurrences(std::string_view pattern) const;
  bool nameTransformsFail(std::size_t first, std::size_t last, bool dropPlus, std::string_view name) const;
  bool rewrittenCandidateFails(std::size_t first, std::size_t last, bool dropPlus, bool whole,
                               std::string_view name) const;
  bool correctionFails(const RowSpans& row, std::size_t first, std::size_t last, bool dropPlus, bool whole,
                       std::string_view name) const;

  const WordRun& run_;
  std::string upper_;  // the run upper-cased, word by word
  std::vector<std::size_t> upperStarts_;
  // For each first word, the smallest end (one past the last word) of a
  // candidate that holds a keyword, and of one that holds a substitution
  // row's `from`; candidates that end sooner hold none.
  std::vector<std::size_t> keywordEnd_;
  std::vector<std::size_t> substitutionEnd_;
  std::vector<RowSpans> rowSpans_;
  // For each first word, the first later word whose preceding blank is fixed
  // (see screen.cpp); size() when none.
  std::vector<std::size_t> nextFixedBlank_;
  // Code points of words [0, i), and whether word i has no white space at
  // either end, for a length bound without a pass over the candidate.
  std::vector<std::size_t> codePointsBefore_;
  std::vector<bool> untrimmed_;
  // For each first word, the last end up to which the candidate's words,
  // with the blanks deleted or turned into "-", still begin some identifier;
  // beyond it neither joined form can be one.
  mutable std::vector<std::size_t> deletedFormEnd_;  // worked out when first asked
  mutable std::vector<std::size_t> hyphenFormEnd_;
  std::size_t longestId_;
  mutable std::string scratch_, corrected_, upperCorrected_;
};

}  // namespace spdxkit::normalize
