// SPDX-License-Identifier: Apache-2.0
// Rules of the candidate screen (see screen.cpp): which runs of blanks in a
// keyword-free text no transform but the two blank-removing ones can take
// away, and which texts begin a listed identifier.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "normalize/transforms.h"
#include "unicode/ascii.h"
#include "unicode/text.h"

namespace spdxkit::normalize {

// Whether a blank run between the word `before` and the word `after` is
// fixed: one that every transform but the joining ones keeps, in a text that
// holds no keyword. Of the word before, a letter or digit stays whatever the
// transforms delete (their `deletes` hold neither). The word after begins
// with a letter (words that begin otherwise may be deleted or joined, such as
// "." or ",2") and is none before which a transform may take the blank away.
inline bool isFixedBlankBetween(std::string_view before, std::string_view after) noexcept {
  if (std::none_of(before.begin(), before.end(), unicode::isAsciiAlnum)) return false;
  if (!unicode::isAsciiLetter(after.front())) return false;
  const auto takes = [&](const BlankTaker& taker) { return taker.takes(after); };
  const std::span<const BlankTaker> takers = blankTakers();
  return std::none_of(takers.begin(), takers.end(), takes);
}

// Calls found(position, afterWordEnd, fixed) for each run of blanks in text
// that has a word on each side, left to right, while it returns true.
template <class Found>
void forEachBlankRun(std::string_view text, Found&& found) {
  std::size_t wordStart = 0;
  for (std::size_t pos = text.find(' '); pos != std::string_view::npos;) {
    const std::size_t runEnd = text.find_first_not_of(' ', pos);
    if (runEnd == std::string_view::npos) return;
    const std::size_t next = text.find(' ', runEnd);
    const std::size_t wordEnd = next == std::string_view::npos ? text.size() : next;
    const std::string_view before = text.substr(wordStart, pos - wordStart);
    if (!before.empty() &&
        !found(pos, wordEnd, isFixedBlankBetween(before, text.substr(runEnd, wordEnd - runEnd)))) {
      return;
    }
    wordStart = runEnd;
    pos = next;
  }
}

// Whether text has a fixed blank (with its following word whole).
inline bool hasFixedBlank(std::string_view text) {
  bool has = false;
  forEachBlankRun(text, [&](std::size_t, std::size_t, bool fixed) {
    has = fixed;
    return !fixed;
  });
  return has;
}

// Every beginning of every listed license identifier, lower-cased. Listed
// identifiers are ASCII.
const std::unordered_set<std::string>& identifierBeginnings();

// The end of the first word of an ASCII text, from `start`, at which both
// joined forms of the text so far (blanks deleted, or each run of them made
// "-"), lower-cased, begin no identifier: any longer text's joined forms are
// then none. SIZE_MAX when there is no such word or the text is not ASCII.
std::size_t joinedFormsStopBeginning(std::string_view text, std::size_t start = 0);

}  // namespace spdxkit::normalize
