// SPDX-License-Identifier: Apache-2.0
// Grouping: maps one run of words to license identifier text through the
// name normalization, longest candidate first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lax/word_run.h"
#include "spdxkit/spdxkit.h"

namespace spdxkit::lax {

// Runs of up to this many words are grouped with every candidate; no real
// license name is longer.
inline constexpr std::size_t kMaxCandidateWords = 32;
// In a longer run no candidate spans more words than this (see grouping.cpp).
inline constexpr std::size_t kMaxCandidateWordsInLongRuns = 10;

// The identifiers of one non-empty run, joined with single blanks, or a
// LicenseError naming the first word from which no candidate normalizes.
Result<std::string> normalizeLicenseWords(const WordRun& words);

}  // namespace spdxkit::lax
