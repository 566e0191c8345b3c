// The candidate screen: proves, for the candidate names of one run of words,
// that the name normalization would find nothing, without running it. The
// grouping of a run of plain identifiers ("Zed Vim NTP ...") tries every
// longer candidate around each word before the word alone, and nearly all of
// them fail; the screen lets those fail for the price of two lookups.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lax/word_run.h"

namespace spdxkit::lax {

class CandidateScreen {
 public:
  explicit CandidateScreen(const WordRun& run);

  // True only when normalizeName of words [first, last) is certainly empty.
  // False says nothing: the candidate must be normalized. Candidates of one
  // word are never screened.
  bool certainlyFails(std::size_t first, std::size_t last) const;

 private:
  void noteTriggers(std::string_view text, const std::vector<std::size_t>& starts, std::string_view pattern);

  const WordRun& run_;
  // For each first word, the smallest end (one past the last word) of a
  // candidate that holds a keyword or a substitution phrase; candidates that
  // end sooner hold neither.
  std::vector<std::size_t> triggerEnd_;
  // For each first word, the first word after it whose preceding blank no
  // rewrite but the blank-removing ones can take away; size() when none.
  std::vector<std::size_t> nextFixedBlank_;
  // Code points of words [0, i), for a length bound without a pass, and
  // whether word i has no white space at either end (so that trimming a
  // candidate that starts or ends with it removes nothing).
  std::vector<std::size_t> codePointsBefore_;
  std::vector<bool> untrimmed_;
  std::size_t longestId_;
  mutable std::string joined_;  // scratch for the two joined forms
};

}  // namespace spdxkit::lax
