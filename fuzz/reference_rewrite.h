// A plain rewrite of loose license text into strict text, written straight
// from the rules of the lenient pre-pass: every candidate through Normalize,
// nothing screened or remembered. The Parse check compares the library's
// optimised pre-pass against it.
#pragma once

#include <string>
#include <string_view>

#include <spdxkit/spdxkit.h>

namespace spdxkit::checks {

// The strict text for trimmed, non-empty input, or the pre-pass's
// LicenseError. Candidates span at most `maxCandidateWords` words.
Result<std::string> referenceRewrite(std::string_view trimmed, std::size_t maxCandidateWords);

}  // namespace spdxkit::checks
