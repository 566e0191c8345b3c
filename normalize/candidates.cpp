// SPDX-License-Identifier: Apache-2.0
#include "normalize/candidates.h"

#include "normalize/normalize.h"
#include "normalize/screen.h"

namespace spdxkit::normalize {

CandidateNames::CandidateNames(const WordRun& run) : run_(run) {}
CandidateNames::~CandidateNames() = default;

std::string CandidateNames::identifier(std::size_t first, std::size_t last) {
  if (failedLongCandidate_ && !screen_) screen_ = std::make_unique<const CandidateScreen>(run_);
  const std::string_view candidate = run_.words(first, last);
  std::string id;
  if (!screen_ || !screen_->certainlyFails(first, last, Plus::kAsWritten)) {
    id = normalizeName(candidate);
  }
  if (id.empty() && candidate.ends_with('+') &&
      !(screen_ && screen_->certainlyFails(first, last, Plus::kDropped))) {
    id = normalizeName(candidate.substr(0, candidate.size() - 1));
    if (!id.empty()) {
      id.push_back('+');
      id = upgradeGPL(id);
    }
  }
  if (id.empty() && last - first > 1) failedLongCandidate_ = true;
  return id;
}

}  // namespace spdxkit::normalize
