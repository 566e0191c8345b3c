// SPDX-License-Identifier: Apache-2.0
#include "normalize/run_correction.h"

#include <algorithm>

#include "normalize/keyword_scan.h"
#include "normalize/screen_rules.h"
#include "unicode/ascii.h"
#include "unicode/text.h"

namespace spdxkit::normalize {
namespace {

constexpr std::size_t kNotYet = SIZE_MAX - 1;  // worked out when first asked

// For each of `points` (ascending), the smallest end among spans (start,
// end) that start at or after it; SIZE_MAX when none.
std::vector<std::size_t> smallestEndFrom(std::vector<std::pair<std::size_t, std::size_t>> spans,
                                         const std::vector<std::size_t>& points) {
  std::sort(spans.begin(), spans.end());
  std::vector<std::size_t> suffixMin(spans.size() + 1, SIZE_MAX);
  for (std::size_t k = spans.size(); k-- > 0;) suffixMin[k] = std::min(suffixMin[k + 1], spans[k].second);
  std::vector<std::size_t> out(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto at = std::lower_bound(spans.begin(), spans.end(), std::make_pair(points[i], std::size_t{0}));
    out[i] = suffixMin[static_cast<std::size_t>(at - spans.begin())];
  }
  return out;
}

}  // namespace

RunCorrection::RunCorrection(const WordRun& run, const SubstitutionRow& row) : run_(run), row_(row) {
  const std::string_view text = run.joined();
  for (std::size_t i = 0; i < run.size(); ++i) {
    const std::string_view word = run.word(i);
    wordStarts_.push_back(static_cast<std::size_t>(word.data() - text.data()));
    wordEnds_.push_back(wordStarts_.back() + word.size());
  }
  std::vector<std::pair<std::size_t, std::size_t>> exact;
  for (std::size_t at = text.find(row.from); at != std::string_view::npos; at = text.find(row.from, at + 1)) {
    exact.emplace_back(at, at + row.from.size());
  }
  exactFrom_ = smallestEndFrom(std::move(exact), wordStarts_);
}

void RunCorrection::build(Way& way, bool exact) {
  way.state = Way::State::Unusable;
  const std::string_view run = run_.joined();
  const std::string_view from = row_.from;
  if (!exact && !unicode::isAscii(run)) return;
  // The occurrences the row replaces, left to right without overlap.
  const char lower = unicode::asciiLower(from[0]);
  const char upper = unicode::asciiUpper(lower);
  const auto find = [&](std::size_t at) {
    if (exact) return run.find(from, at);
    for (; at + from.size() <= run.size(); ++at) {
      if (run[at] != lower && run[at] != upper) continue;
      std::size_t i = 1;
      while (i < from.size() && unicode::asciiLower(run[at + i]) == unicode::asciiLower(from[i])) ++i;
      if (i == from.size()) return at;
    }
    return std::string_view::npos;
  };
  std::size_t done = 0;
  for (std::size_t at = find(0); at != std::string_view::npos; at = find(done)) {
    way.matchStarts.push_back(at);
    way.matchEnds.push_back(at + from.size());
    way.text.append(run.substr(done, at - done)).append(row_.to);
    done = at + from.size();
  }
  way.text.append(run.substr(done));
  if (way.matchStarts.empty()) return;
  // The run's own correction takes this way when it has an exact occurrence
  // or has none; then it must agree. Otherwise the first slice is checked.
  const bool runHasExact = run.find(from) != std::string_view::npos;
  if (exact == runHasExact) {
    if (correct(run, row_) != way.text) return;
    way.verified = true;
  }

  // Where each word's start and end fall in the corrected run.
  const std::size_t n = run_.size();
  way.startAt.resize(n);
  way.endAt.resize(n);
  way.startClean.assign(n, true);
  way.endClean.assign(n, true);
  const auto place = [&](std::size_t offset, std::size_t& at, std::vector<bool>::reference clean) {
    // Matches that end at or before offset shift it; one around it spoils it.
    const auto k = static_cast<std::size_t>(std::upper_bound(way.matchEnds.begin(), way.matchEnds.end(), offset) -
                                            way.matchEnds.begin());
    at = offset - k * from.size() + k * row_.to.size();
    if (k < way.matchStarts.size() && way.matchStarts[k] < offset) {
      // Inside a replaced occurrence: no place of its own, and never used
      // but kept within the text.
      clean = false;
      at = std::min(at, way.text.size());
    }
  };
  for (std::size_t i = 0; i < n; ++i) {
    place(wordStarts_[i], way.startAt[i], way.startClean[i]);
    place(wordEnds_[i], way.endAt[i], way.endClean[i]);
  }

  // Units, upper-cased bytes, fixed blanks and keywords of the corrected run.
  // ASCII text upper-cases byte for byte, so its offsets stay.
  const std::string& text = way.text;
  const bool ascii = unicode::isAscii(text);
  std::vector<std::uint32_t> unitsBefore(text.size() + 1, 0);
  std::vector<std::uint32_t> upperBefore;
  std::string upperText;
  if (ascii) {
    upperText.resize(text.size());
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
      const char c = text[pos];
      upperText[pos] = unicode::asciiUpper(c);
      unitsBefore[pos + 1] = unitsBefore[pos] + (c != ' ');
    }
  } else {
    upperBefore.assign(text.size() + 1, 0);
    for (std::size_t pos = 0; pos < text.size();) {
      const auto c = static_cast<unsigned char>(text[pos]);
      const std::size_t length = c < 0x80 ? 1 : unicode::decodeUnit(text, pos).length;
      unicode::appendUpper(upperText, text.substr(pos, length));
      for (std::size_t j = 1; j <= length; ++j) {
        unitsBefore[pos + j] = unitsBefore[pos] + (c != ' ');
        upperBefore[pos + j] = static_cast<std::uint32_t>(upperText.size());
      }
      pos += length;
    }
  }
  const auto upperAt = [&](std::size_t offset) { return ascii ? offset : std::size_t{upperBefore[offset]}; };
  way.unitsAtStart.resize(n);
  way.unitsAtEnd.resize(n);
  way.upperAtEnd.resize(n);
  std::vector<std::size_t> upperAtStart(n);
  for (std::size_t i = 0; i < n; ++i) {
    way.unitsAtStart[i] = unitsBefore[way.startAt[i]];
    way.unitsAtEnd[i] = unitsBefore[way.endAt[i]];
    upperAtStart[i] = upperAt(way.startAt[i]);
    way.upperAtEnd[i] = upperAt(way.endAt[i]);
  }
  std::vector<std::pair<std::size_t, std::size_t>> fixedBlanks;
  forEachBlankRun(text, [&](std::size_t pos, std::size_t wordEnd, bool fixed) {
    if (fixed) fixedBlanks.emplace_back(pos, wordEnd);
    return true;
  });
  way.fixedFrom = smallestEndFrom(std::move(fixedBlanks), way.startAt);
  std::vector<std::pair<std::size_t, std::size_t>> keywords;
  if (firstKeyword(upperText) >= 0) {
    for (const auto& row : declaredKeywords()) {
      const std::string_view key = row.keyword;
      for (std::size_t at = upperText.find(key); at != std::string::npos; at = upperText.find(key, at + 1)) {
        keywords.emplace_back(at, at + key.size());
      }
    }
  }
  way.keywordFrom = smallestEndFrom(std::move(keywords), upperAtStart);
  way.joinedUpTo.assign(n, kNotYet);
  way.state = Way::State::Usable;
}

std::optional<RunCorrection::Corrected> RunCorrection::slice(std::size_t first, std::size_t last, bool dropPlus) {
  // Without the final "+", the text ends a byte sooner.
  const std::size_t end = wordEnds_[last - 1] - (dropPlus ? 1 : 0);
  const bool exact = exactFrom_[first] <= end;
  Way& way = exact ? exact_ : ignoringCase_;
  if (way.state == Way::State::Unknown) build(way, exact);
  if (way.state != Way::State::Usable || !way.startClean[first]) return std::nullopt;
  // The candidate's own occurrences are the run's between its ends: at least
  // one, and none across them.
  const auto k = static_cast<std::size_t>(
      std::lower_bound(way.matchStarts.begin(), way.matchStarts.end(), wordStarts_[first]) -
      way.matchStarts.begin());
  if (k == way.matchStarts.size() || way.matchEnds[k] > end) return std::nullopt;
  std::size_t endAt = way.endAt[last - 1];
  if (!way.endClean[last - 1]) return std::nullopt;
  if (dropPlus) {
    // The "+" must stand in the corrected text as it stood, outside any
    // occurrence, to be dropped from it too.
    const auto after = std::upper_bound(way.matchEnds.begin(), way.matchEnds.end(), end);
    if (after != way.matchEnds.end() &&
        way.matchStarts[static_cast<std::size_t>(after - way.matchEnds.begin())] < end + 1) {
      return std::nullopt;
    }
    --endAt;
  }
  const std::size_t begin = way.startAt[first];
  const std::string_view text = std::string_view(way.text).substr(begin, endAt - begin);
  if (!way.verified) {
    std::string_view name = run_.words(first, last);
    if (dropPlus) name.remove_suffix(1);
    if (correct(name, row_) != text) {
      way.state = Way::State::Unusable;
      return std::nullopt;
    }
    way.verified = true;
  }
  const std::size_t units = way.unitsAtEnd[last - 1] - way.unitsAtStart[first] - (dropPlus ? 1 : 0);
  // A keyword in the text with its "+" may end with it: then the text without
  // it is judged to hold one too, which only forgoes a rejection.
  const bool hasKeyword = way.keywordFrom[first] <= way.upperAtEnd[last - 1];
  // Dropping the "+" changes the last word, which a fixed blank before it
  // looks at: look again.
  const bool fixed = dropPlus ? hasFixedBlank(text) : way.fixedFrom[first] <= endAt;
  if (way.joinedUpTo[first] == kNotYet) way.joinedUpTo[first] = joinedFormsStopBeginning(way.text, begin);
  return Corrected{text, hasKeyword, fixed, units, endAt <= way.joinedUpTo[first]};
}

}  // namespace spdxkit::normalize
