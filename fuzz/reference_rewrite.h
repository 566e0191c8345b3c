// SPDX-License-Identifier: Apache-2.0
// A plain rewrite of loose license text into strict text, written straight
// from the rules of the lenient pre-pass: every candidate through Normalize,
// nothing screened or remembered. The Parse check compares the library's
// optimised pre-pass against it.
#pragma once

#include <string>
#include <string_view>

#include <spdxkit/spdxkit.h>

namespace spdxkit::checks {

// How far candidates reach: in a run of up to `shortRun` words, to its end; in
// a longer run, at most `longRunSpan` words.
struct CandidateBound {
  std::size_t shortRun;
  std::size_t longRunSpan;
};

// The strict text for trimmed, non-empty input, or the pre-pass's
// LicenseError.
Result<std::string> referenceRewrite(std::string_view trimmed, CandidateBound bound);

}  // namespace spdxkit::checks
