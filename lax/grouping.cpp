#include "lax/grouping.h"

#include <algorithm>

#include "normalize/normalize.h"
#include "unicode/text.h"

namespace spdxkit::lax {
namespace {

// About 16 MiB of remembered names at most; past that the cache starts over.
constexpr std::size_t kCacheBudget = std::size_t{16} << 20;

// A run of one word may be a special value or a reference, which the strict
// parser reads as such; the empty view when it is neither.
std::string_view specialWord(std::string_view word) {
  if (unicode::upperEquals(word, "NONE")) return "NONE";
  if (unicode::upperEquals(word, "NOASSERTION")) return "NOASSERTION";
  if (unicode::upperStartsWith(word, "LICENSEREF-") || unicode::upperStartsWith(word, "DOCUMENTREF-")) {
    return word;
  }
  return {};
}

// The identifier text for one candidate: the name as a whole, or, when it
// ends in "+", the name without it followed by the "+" (with the GNU-family
// upgrade that a "+" implies). Empty when neither normalizes.
std::string resolveCandidate(std::string_view candidate, NameCache& cache) {
  if (const std::string_view id = cache.normalize(candidate); !id.empty()) return std::string(id);
  if (!candidate.ends_with('+')) return {};
  const std::string_view base = cache.normalize(candidate.substr(0, candidate.size() - 1));
  if (base.empty()) return {};
  std::string withPlus(base);
  withPlus.push_back('+');
  return normalize::upgradeGPL(withPlus);
}

}  // namespace

std::string_view NameCache::normalize(std::string_view name) {
  if (const auto found = entries_.find(name); found != entries_.end()) return found->second;
  std::string id = normalize::normalizeName(name);
  const std::size_t cost = name.size() + id.size() + 64;  // 64: node and string overhead
  if (bytes_ + cost > kCacheBudget) {
    entries_.clear();
    bytes_ = 0;
  }
  bytes_ += cost;
  return entries_.emplace(std::string(name), std::move(id)).first->second;
}

// Longest match first: from each position, the longest run of words that
// normalizes is one license, and the next position follows it.
//
// Work bound: a candidate never spans more than kMaxCandidateWords words. Runs
// of up to that many words are therefore grouped exactly as if every
// candidate were tried; in a longer run a name is looked for only among the
// next kMaxCandidateWords words, so a longer name is split into pieces (or
// fails) where trying the whole would have found it. No real license name is
// that long, and the bound keeps the work linear in the run's length:
// without it a run of n words costs on the order of n * n normalizations of
// texts of length n.
Result<std::string> normalizeLicenseWords(const WordRun& words, NameCache& cache) {
  if (words.size() == 1) {
    if (const std::string_view special = specialWord(words.word(0)); !special.empty()) {
      return std::string(special);
    }
  }
  std::string results;
  for (std::size_t first = 0; first < words.size();) {
    std::size_t last = std::min(words.size(), first + kMaxCandidateWords);
    std::string id;
    for (; last > first; --last) {
      id = resolveCandidate(words.words(first, last), cache);
      if (!id.empty()) break;
    }
    if (last == first) {
      return tl::unexpected(Error::FromLicenseError({std::string(words.word(first)), ErrInvalidLicenseID}));
    }
    if (!results.empty()) results.push_back(' ');
    results += id;
    first = last;
  }
  return results;
}

Result<std::string> normalizeLicenseWords(const WordRun& words) {
  NameCache cache;
  return normalizeLicenseWords(words, cache);
}

}  // namespace spdxkit::lax
