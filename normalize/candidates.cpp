// SPDX-License-Identifier: Apache-2.0
#include "normalize/candidates.h"

#include "normalize/normalize.h"
#include "normalize/screen.h"
#include "unicode/ascii.h"

namespace spdxkit::normalize {

CandidateNames::CandidateNames(const WordRun& run, Known wholeRun) : run_(run), wholeRun_(wholeRun) {}
CandidateNames::~CandidateNames() = default;

std::string CandidateNames::identifier(std::size_t first, std::size_t last) {
  if (failedLongCandidate_ && !screen_) screen_ = std::make_unique<const CandidateScreen>(run_);
  const std::string_view candidate = run_.words(first, last);
  // Words are joined by a blank, which no identifier holds, and hold no
  // ASCII white space: a name of several words that begins and ends with an
  // ASCII byte keeps a blank when it is trimmed. (A word may be all other
  // white space, which the trimming takes away.)
  const auto known = [&](std::string_view name) {
    return last - first > 1 && unicode::isAsciiByte(static_cast<unsigned char>(name.front())) &&
                   unicode::isAsciiByte(static_cast<unsigned char>(name.back()))
               ? Known::kUnlisted
               : Known::kNothing;
  };
  std::string id;
  if (!screen_ || !screen_->certainlyFails(first, last, Plus::kAsWritten)) {
    const bool whole = first == 0 && last == run_.size();
    id = normalizeName(candidate, whole && wholeRun_ == Known::kUnlisted ? Known::kUnlisted : known(candidate));
  }
  if (id.empty() && candidate.ends_with('+') &&
      !(screen_ && screen_->certainlyFails(first, last, Plus::kDropped))) {
    const std::string_view base = candidate.substr(0, candidate.size() - 1);
    id = normalizeName(base, known(base));
    if (!id.empty()) {
      id.push_back('+');
      id = upgradeGPL(id);
    }
  }
  if (id.empty() && last - first > 1) failedLongCandidate_ = true;
  return id;
}

}  // namespace spdxkit::normalize
