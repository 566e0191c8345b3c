// Grouping: maps one run of words to license identifier text through the
// name normalization, longest candidate first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "lax/word_run.h"
#include "spdxkit/spdxkit.h"

namespace spdxkit::lax {

// No candidate name spans more words than this. Runs of up to this many words
// are grouped with every candidate; see grouping.cpp for longer runs.
inline constexpr std::size_t kMaxCandidateWords = 32;

// normalizeName by candidate text, remembered for the length of one parse:
// package metadata repeats the same names, and a name that failed once fails
// again. The memory it holds is bounded.
class NameCache {
 public:
  // The identifier for a name, or empty when nothing fits.
  std::string_view normalize(std::string_view name);

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
      return std::hash<std::string_view>{}(text);
    }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> entries_;
  std::size_t bytes_ = 0;
};

// The identifiers of one non-empty run, joined with single blanks, or a
// LicenseError naming the first word from which no candidate normalizes.
Result<std::string> normalizeLicenseWords(const WordRun& words, NameCache& cache);
Result<std::string> normalizeLicenseWords(const WordRun& words);

}  // namespace spdxkit::lax
