// SPDX-License-Identifier: Apache-2.0
#include "lax/grouping.h"

#include <algorithm>

#include "normalize/normalize.h"
#include "unicode/text.h"

namespace spdxkit::lax {
namespace {

// A run of one word may be a special value or a reference, which the strict
// parser reads as such; the empty view when it is neither.
std::string_view specialWord(std::string_view word) {
  // Only "n", "l" and "d" upper-case to the first letters below.
  if (const char first = unicode::asciiUpper(word.front());
      unicode::isAsciiByte(static_cast<unsigned char>(first)) && first != 'N' && first != 'L' && first != 'D') {
    return {};
  }
  if (unicode::upperEquals(word, "NONE")) return "NONE";
  if (unicode::upperEquals(word, "NOASSERTION")) return "NOASSERTION";
  if (unicode::upperStartsWith(word, "LICENSEREF-") || unicode::upperStartsWith(word, "DOCUMENTREF-")) {
    return word;
  }
  return {};
}

// Longest match first: from each position, the longest run of words that
// normalizes is one license, and the next position follows it.
//
// Work bound. Runs of up to kMaxCandidateWords words are grouped exactly as
// if every candidate were tried. In a longer run a candidate spans at most
// kMaxCandidateWordsInLongRuns words: a name is looked for only among the
// next that many words, so a longer name is split into pieces, or fails,
// where trying the whole would have found it (a keyword far into a long text
// no longer names the text as a whole, for one). Such runs are not license
// names but prose or junk, and the bound keeps their cost linear in their
// length: without it a run of n words costs on the order of n * n
// normalizations of texts of length n; with it, about ten per word. Within
// the bound the candidate screen (normalize/candidates.h) spares the
// normalizations that it proves would find nothing, and so changes no result.
std::optional<std::size_t> appendGroupedWords(const WordRun& words, std::string& out,
                                              std::vector<WordRange>* ranges,
                                              normalize::Known wholeRun = normalize::Known::kNothing) {
  const std::size_t start = out.size();
  normalize::CandidateNames names(words, wholeRun);
  const std::size_t span = words.size() <= kMaxCandidateWords ? kMaxCandidateWords : kMaxCandidateWordsInLongRuns;
  for (std::size_t first = 0; first < words.size();) {
    std::size_t last = std::min(words.size(), first + span);
    std::string id;
    for (; last > first; --last) {
      id = names.identifier(first, last);
      if (!id.empty()) break;
    }
    if (last == first) {
      out.resize(start);
      return first;
    }
    if (out.size() != start) out.push_back(' ');
    out += id;
    if (ranges) ranges->push_back({first, last, out.size() - start});
    first = last;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> appendLicenseWords(const WordRun& words, std::string& out,
                                              std::vector<WordRange>* ranges) {
  const std::size_t start = out.size();
  if (words.size() == 1) {
    const std::string_view word = words.word(0);
    if (const std::string_view special = specialWord(word); !special.empty()) {
      out += special;
    } else if (!normalize::appendListedIdentifier(word, out)) {
      return appendGroupedWords(words, out, ranges, normalize::Known::kUnlisted);
    }
    // A listed identifier, the usual one-word run, needs no candidates.
    if (ranges) ranges->push_back({0, 1, out.size() - start});
    return std::nullopt;
  }
  return appendGroupedWords(words, out, ranges);
}

Result<std::string> normalizeLicenseWords(const WordRun& words, std::vector<WordRange>* ranges) {
  std::string results;
  if (const std::optional<std::size_t> failed = appendLicenseWords(words, results, ranges)) {
    const std::string_view word = words.word(*failed);
    const Span where{static_cast<std::size_t>(word.data() - words.joined().data()), word.size()};
    return tl::unexpected(Error::FromLicenseError({std::string(word), ErrInvalidLicenseID, where}));
  }
  return results;
}

}  // namespace spdxkit::lax
