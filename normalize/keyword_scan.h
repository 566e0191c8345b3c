// SPDX-License-Identifier: Apache-2.0
// One pass over an upper-cased name finds every key of both substitution
// tables that occurs in it, instead of one search per row.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace spdxkit::normalize {

struct KeyHits {
  std::uint64_t rows = 0;  // bit i: the upper-cased `from` of sorted substitution row i occurs
  int firstKeyword = -1;   // the sorted keyword tried first that occurs, or -1
};

// The keys that occur in `upper`, an upper-cased text.
KeyHits scanKeys(std::string_view upper);

// Only the first keyword in the order of trial, or -1.
int firstKeyword(std::string_view upper);

// The first occurrence of `word` in text at or after `from`, or npos; memmem
// keeps long texts with many near misses linear and fast.
std::size_t findLiteral(std::string_view text, std::string_view word, std::size_t from = 0);

// Text upper-cased by the Unicode simple mapping, into `out`; ASCII text
// takes a byte-wise path.
void upperCase(std::string_view text, std::string& out);
// The same into `small` when the text is ASCII and fits, so that a short
// name costs no allocation; into `large` otherwise. The view of the result.
std::string_view upperCase(std::string_view text, std::span<char> small, std::string& large);

}  // namespace spdxkit::normalize
