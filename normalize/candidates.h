// SPDX-License-Identifier: Apache-2.0
// What the lenient parser asks of the name normalization: the identifier of
// each candidate name in a run of words. Most candidates of a long run fail;
// a screen proves most of those failures without normalizing them, so that
// asking costs little and answers exactly what normalizing each would.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "normalize/normalize.h"
#include "normalize/word_run.h"

namespace spdxkit::normalize {

class CandidateScreen;

class CandidateNames {
 public:
  // `wholeRun`: what the caller knows of the whole run as one name.
  explicit CandidateNames(const WordRun& run, Known wholeRun = Known::kNothing);
  ~CandidateNames();
  CandidateNames(const CandidateNames&) = delete;
  CandidateNames& operator=(const CandidateNames&) = delete;

  // The identifier text of words [first, last) of the run: the name as a
  // whole, or, when it ends in "+", the name without it followed by the "+"
  // (with the GNU-family upgrade a "+" implies). Empty when neither
  // normalizes. Cheapest when the candidates from one first word are asked
  // for longest first.
  std::string identifier(std::size_t first, std::size_t last);

 private:
  const WordRun& run_;
  Known wholeRun_;
  // Built once a candidate of several words has failed: most runs are one
  // name, found at the first try, and never need it.
  std::unique_ptr<const CandidateScreen> screen_;
  bool failedLongCandidate_ = false;
};

}  // namespace spdxkit::normalize
