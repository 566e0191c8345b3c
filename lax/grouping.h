// SPDX-License-Identifier: Apache-2.0
// Grouping: maps one run of words to license identifier text through the
// name normalization, longest candidate first.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "normalize/candidates.h"
#include "spdxkit/spdxkit.h"

namespace spdxkit::lax {

using normalize::WordRun;

// Runs of up to this many words are grouped with every candidate; no real
// license name is longer.
inline constexpr std::size_t kMaxCandidateWords = 32;
// In a longer run no candidate spans more words than this (see grouping.cpp).
inline constexpr std::size_t kMaxCandidateWordsInLongRuns = 10;

// Words [first, last) of a run, and where the identifier read from them
// ends in the run's result.
struct WordRange {
  std::size_t first;
  std::size_t last;
  std::size_t end;
};

// The identifiers of one non-empty run, joined with single blanks, or a
// LicenseError naming the first word from which no candidate normalizes (its
// Where counts bytes in words.joined()). With `ranges`, the words each
// identifier was read from are appended there, in order.
Result<std::string> normalizeLicenseWords(const WordRun& words, std::vector<WordRange>* ranges = nullptr);

// The same identifiers appended to `out`; the ranges' ends count from where
// the run's identifiers begin there. Returns nothing when they were all
// written, else the word from which no candidate normalizes, and `out` is as
// it was: the caller, who knows where the words stand, makes the error.
[[nodiscard]] std::optional<std::size_t> appendLicenseWords(const WordRun& words, std::string& out,
                                                            std::vector<WordRange>* ranges = nullptr);

}  // namespace spdxkit::lax
