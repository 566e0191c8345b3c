// SPDX-License-Identifier: Apache-2.0
// The hand-matched patterns against the regular expressions they stand for:
// every text of a few pieces at the patterns' edges (digits, dots, commas,
// hyphens, blanks of each kind, version words and "clause" in each case,
// look-alikes that fold or do not), and longer random ones.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "normalize/transforms.h"
#include "tests/normalize/reference_patterns.h"

namespace spdxkit::normalize {
namespace {

// Laid out by hand; clang-format would give each word a line of its own.
// clang-format off
constexpr std::string_view kPieces[] = {
    "2", "0", ".", ",", "-", " ", "\t", "\n", "\f", "\r", "\v", "\xC2\xA0", "\xE3\x80\x80",
    "v", "V", "x", "version", "VERSION", "ver\xC5\xBFion", "vers\xC4\xB1on", "clause", "CLAU\xC5\xBF" "E",
    "cl\xC3\xA0use", "\xEF\xBC\x92", "\xD9\xA3", "\xC5", "Attribution", "ShareAlike", " International", "BY",
};
// clang-format on

int transformsCompared() {
  int n = 0;
  for (int number = 1; number <= kTransformCount; ++number) n += hasReference(number);
  return n;
}

int disagreements = 0;

void expectAgree(std::string_view text) {
  std::string mine;
  std::string theirs;
  for (int number = 1; number <= kTransformCount; ++number) {
    if (!hasReference(number)) continue;
    applyTransform(number, text, mine);
    referenceTransform(number, text, theirs);
    if (mine != theirs && ++disagreements <= 20) {
      ADD_FAILURE() << "transform " << number << " on \"" << text << "\": \"" << mine
                    << "\", the expression gives \"" << theirs << "\"";
    }
  }
}

TEST(HandMatchedPatterns, AgreeWithTheExpressionsOnEveryShortText) {
  ASSERT_EQ(transformsCompared(), 10);
  constexpr std::size_t kCount = std::size(kPieces);
  std::string text;
  for (std::size_t a = 0; a <= kCount; ++a) {
    for (std::size_t b = 0; b <= kCount; ++b) {
      for (std::size_t c = 0; c <= kCount; ++c) {
        text.clear();
        for (const std::size_t i : {a, b, c}) {
          if (i < kCount) text += kPieces[i];
        }
        expectAgree(text);
        expectAgree(text + "2");
        expectAgree("v" + text + "3");
      }
    }
  }
  EXPECT_EQ(disagreements, 0);
}

TEST(HandMatchedPatterns, AgreeWithTheExpressionsOnLongerTexts) {
  std::mt19937 random(11);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
  std::uniform_int_distribution<int> length(4, 16);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (int i = length(random); i > 0; --i) text += kPieces[pick(random)];
    expectAgree(text);
  }
  EXPECT_EQ(disagreements, 0);
}

}  // namespace
}  // namespace spdxkit::normalize
