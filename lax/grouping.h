// Grouping: maps one run of words to license identifier text through the
// name normalization, longest candidate first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lax/word_run.h"
#include "spdxkit/spdxkit.h"

namespace spdxkit::lax {

// No candidate name spans more words than this. Runs of up to this many words
// are grouped with every candidate; see grouping.cpp for longer runs.
inline constexpr std::size_t kMaxCandidateWords = 32;

// The identifiers of one non-empty run, joined with single blanks, or a
// LicenseError naming the first word from which no candidate normalizes.
Result<std::string> normalizeLicenseWords(const WordRun& words);

}  // namespace spdxkit::lax
