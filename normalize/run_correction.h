// SPDX-License-Identifier: Apache-2.0
// How one substitution row corrects a whole run of words, and what that says
// about the corrected text of each candidate name in the run: the candidates
// of a run are slices of it, and mostly so are their corrected texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "normalize/substitutions.h"
#include "normalize/word_run.h"

namespace spdxkit::normalize {

class RunCorrection {
 public:
  RunCorrection(const WordRun& run, const SubstitutionRow& row);

  // What the screen asks of the corrected text of words [first, last).
  struct Corrected {
    std::string_view text;
    bool hasKeyword;     // a keyword occurs in it, upper-cased
    bool hasFixedBlank;  // see screen.cpp
    std::size_t units;   // its units that are not blanks
    bool mayJoin;        // its joined forms may still be identifiers
  };
  // The row's correction of words [first, last), without their final "+"
  // with dropPlus (they must have one), as a slice of the run's correction,
  // when it is one; empty when the run's correction does not tell.
  std::optional<Corrected> slice(std::size_t first, std::size_t last, bool dropPlus);

 private:
  // One way of correcting: replacing the exact occurrences, or (for ASCII
  // text, where simple case folding is ASCII's) those in any letter case.
  // A candidate is corrected exactly when it holds an exact occurrence.
  struct Way {
    enum class State : std::uint8_t { Unknown, Usable, Unusable };
    State state = State::Unknown;
    bool verified = false;                            // seen to agree with the row's own correction
    std::vector<std::size_t> matchStarts, matchEnds;  // replaced, in run offsets
    std::string text;                                 // the corrected run
    // For each word: where its start and end fall in the corrected run,
    // whether no replaced occurrence runs across them, and how many non-blank
    // units and upper-cased bytes come before them there.
    std::vector<std::size_t> startAt, endAt;
    std::vector<bool> startClean, endClean;
    std::vector<std::size_t> unitsAtStart, unitsAtEnd, upperAtEnd;
    // For each word: the smallest end (corrected offsets) of a fixed blank's
    // following word, and (upper-cased offsets) of a keyword, that starts at
    // or after the word's start; SIZE_MAX when none.
    std::vector<std::size_t> fixedFrom, keywordFrom;
    // For each word: see joinedFormsStopBeginning, from its start.
    std::vector<std::size_t> joinedUpTo;
  };
  void build(Way& way, bool exact);

  const WordRun& run_;
  const SubstitutionRow& row_;
  std::vector<std::size_t> wordStarts_, wordEnds_;  // run offsets
  // For each word, the smallest end of an exact occurrence that starts at or
  // after its start; SIZE_MAX when none.
  std::vector<std::size_t> exactFrom_;
  Way exact_, ignoringCase_;
};

}  // namespace spdxkit::normalize
