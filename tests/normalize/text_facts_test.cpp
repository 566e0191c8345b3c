// SPDX-License-Identifier: Apache-2.0
// The shape flags of the text facts, against their definitions read unit by
// unit, on every short text over an alphabet of each kind of white space,
// dots, digits, "v" and plain letters.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "normalize/text_facts.h"
#include "unicode/ascii.h"

namespace spdxkit::normalize {
namespace {

struct Shape {
  bool innerSpace = false;
  bool innerSpaceIgnoringDots = false;
  bool innerRunNotBeforeDigit = false;
  bool innerRunNotBeforeDigitOrV = false;
  bool spaceBeforeDigit = false;
  friend bool operator==(const Shape&, const Shape&) = default;
};

bool isSpace(char c) { return unicode::isAsciiSpace(static_cast<unsigned char>(c)); }
bool isDigit(char c) { return unicode::isAsciiDigit(c); }

// The flags as text_facts.h words them, for ASCII text.
Shape definedShape(std::string_view t) {
  Shape shape;
  const auto solidBefore = [&](std::size_t i, bool dotsAreSpace) {
    for (std::size_t j = 0; j < i; ++j) {
      if (!isSpace(t[j]) && !(dotsAreSpace && t[j] == '.')) return true;
    }
    return false;
  };
  const auto solidAfter = [&](std::size_t i, bool dotsAreSpace) {
    for (std::size_t j = i + 1; j < t.size(); ++j) {
      if (!isSpace(t[j]) && !(dotsAreSpace && t[j] == '.')) return true;
    }
    return false;
  };
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (unicode::isPatternSpace(t[i]) && i + 1 < t.size() && isDigit(t[i + 1])) shape.spaceBeforeDigit = true;
    if (!isSpace(t[i])) continue;
    if (solidBefore(i, false) && solidAfter(i, false)) shape.innerSpace = true;
    if (solidBefore(i, true) && solidAfter(i, true)) shape.innerSpaceIgnoringDots = true;
  }
  // Whole runs of white space with a non-space unit on each side.
  for (std::size_t start = 0; start < t.size();) {
    if (!isSpace(t[start])) {
      ++start;
      continue;
    }
    std::size_t end = start;
    bool holdsVerticalTab = false;
    for (; end < t.size() && isSpace(t[end]); ++end) {
      if (t[end] == '\v') holdsVerticalTab = true;
    }
    if (start > 0 && end < t.size()) {
      const char next = t[end];
      if (holdsVerticalTab || !isDigit(next)) shape.innerRunNotBeforeDigit = true;
      if (holdsVerticalTab || !(isDigit(next) || next == 'v' || next == 'V'))
        shape.innerRunNotBeforeDigitOrV = true;
    }
    start = end;
  }
  return shape;
}

Shape factsShape(std::string_view t) {
  const TextFacts facts(t, catalogue::longestLicenseLength());
  return {facts.innerSpace, facts.innerSpaceIgnoringDots, facts.innerRunNotBeforeDigit,
          facts.innerRunNotBeforeDigitOrV, facts.spaceBeforeDigit};
}

TEST(TextFacts, ShapeFlagsMatchTheirDefinitionsOnEveryShortText) {
  constexpr std::string_view kAlphabet = " \t\n\v\f\r.1vVa-";
  constexpr std::size_t kLongest = 5;
  int disagreements = 0;
  std::string text;
  // Every text of up to kLongest characters, as a counter in base |alphabet|.
  std::vector<std::size_t> digits;
  for (;;) {
    text.clear();
    for (const std::size_t d : digits) text += kAlphabet[d];
    const Shape expected = definedShape(text);
    const Shape actual = factsShape(text);
    if (!(actual == expected) && ++disagreements <= 20) {
      ADD_FAILURE() << "text \"" << text << "\": innerSpace " << actual.innerSpace << " ignoringDots "
                    << actual.innerSpaceIgnoringDots << " notBeforeDigit " << actual.innerRunNotBeforeDigit
                    << " notBeforeDigitOrV " << actual.innerRunNotBeforeDigitOrV << " spaceBeforeDigit "
                    << actual.spaceBeforeDigit;
    }
    std::size_t i = 0;
    while (i < digits.size() && ++digits[i] == kAlphabet.size()) digits[i++] = 0;
    if (i == digits.size()) {
      if (digits.size() == kLongest) break;
      digits.push_back(0);
    }
  }
  EXPECT_EQ(disagreements, 0);
}

}  // namespace
}  // namespace spdxkit::normalize
