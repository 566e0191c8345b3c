// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "lax/tokenizer.h"
#include "normalize/word_run.h"

namespace spdxkit::lax {
namespace {

// Compact expected tokens: a word as itself, "&AND" an operator, "(" and ")"
// parentheses, "+" a plus mark.
std::vector<std::string> describe(const std::vector<TokenForNorm>& tokens) {
  std::vector<std::string> out;
  for (const TokenForNorm& t : tokens) {
    EXPECT_LE(t.isOp + t.isParen + t.isPlus, 1) << t.value;
    EXPECT_FALSE(t.value.empty());
    std::string text(t.isOp ? "&" : "");
    text += t.value;
    out.push_back(std::move(text));
    if (t.isParen) {
      EXPECT_TRUE(t.value == "(" || t.value == ")");
    }
    if (t.isPlus) {
      EXPECT_EQ(t.value, "+");
    }
  }
  return out;
}

TEST(Tokenizer, SplitsWordsOperatorsParenthesesAndPlusMarks) {
  using Tokens = std::vector<std::string>;
  struct Case {
    std::string input;
    Tokens tokens;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"MIT", {"MIT"}},
      {"mit OR apache 2", {"mit", "&OR", "apache", "2"}},
      {"  Apache 2   OR   MIT  ", {"Apache", "2", "&OR", "MIT"}},
      {"\tApache\n2\r\vOR\fMIT", {"Apache", "2", "&OR", "MIT"}},
      {"MIT and Apache-2.0", {"MIT", "&AND", "Apache-2.0"}},
      {"a Or b wItH c", {"a", "&OR", "b", "&WITH", "c"}},
      {"(Apache 2 OR MIT) AND GPL v3", {"(", "Apache", "2", "&OR", "MIT", ")", "&AND", "GPL", "v3"}},
      {"(MIT License) OR (Apache 2)", {"(", "MIT", "License", ")", "&OR", "(", "Apache", "2", ")"}},
      {"(MIT License)OR(Apache 2)", {"(", "MIT", "License", ")", "&OR", "(", "Apache", "2", ")"}},
      {"GPL v2+", {"GPL", "v2", "+"}},
      {"GPL v2 +", {"GPL", "v2", "+"}},
      {"GPL++", {"GPL", "+", "+"}},
      {"+(+)", {"+", "(", "+", ")"}},
      {"GPL-2.0-only WITH Classpath-exception-2.0", {"GPL-2.0-only", "&WITH", "Classpath-exception-2.0"}},
      {"MIT/Apache-2.0", {"MIT/Apache-2.0"}},
      {"MIT, BSD;ISC&X|Y \"Z\"", {"MIT,", "BSD;ISC&X|Y", "\"Z\""}},
      {"Original or-later and/or ORe", {"Original", "or-later", "and/or", "ORe"}},
      {"LicenseRef-custom", {"LicenseRef-custom"}},
      // U+0085 and U+00A0 separate, whole; so do stray 0x85 and 0xA0 bytes.
      {"MIT\xC2\xA0OR\xC2\x85ISC", {"MIT", "&OR", "ISC"}},
      {"MIT\xA0OR\x85ISC", {"MIT", "&OR", "ISC"}},
      // clang-format would break apart the literals split after an escape.
      // clang-format off
      {"\xC3\xA0" "1\xA0\xC3", {"\xC3\xA0" "1", "\xC3"}},
      // clang-format on
      // No valid character is split: a, Cyrillic Er and kha hold 0xA0 / 0x85.
      {"d\xC3\xA0 \xD0\xA0\xD1\x85 \xC3\x85", {"d\xC3\xA0", "\xD0\xA0\xD1\x85", "\xC3\x85"}},
      // Other White_Space characters (U+3000, U+2003) belong to words.
      {"MIT\xE3\x80\x80OR \xE2\x80\x83", {"MIT\xE3\x80\x80OR", "\xE2\x80\x83"}},
      // Operators by simple upper-casing: dotless i upper-cases to "I", a
      // full-width o does not upper-case to "O".
      {"w\xC4\xB1th", {"&WITH"}},
      {"\xEF\xBD\x8F\x72", {"\xEF\xBD\x8F\x72"}},
      {std::string("A\0B", 3), {std::string("A\0B", 3)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(tokenizeForNormalization(c.input)), c.tokens) << c.input;
  }
}

TEST(Tokenizer, OperatorsAreUpperCaseAndWordsKeepTheirCase) {
  const auto tokens = tokenizeForNormalization("liCenseRef-X with apache-2.0");
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[0], (TokenForNorm{.value = "liCenseRef-X"}));
  EXPECT_EQ(tokens[1], (TokenForNorm{.value = "WITH", .isOp = true}));
  EXPECT_EQ(tokens[2], (TokenForNorm{.value = "apache-2.0"}));
}

// A run of words viewed in the text it was cut from reads as the same run
// copied word by word, whatever stands between its words: one blank, more,
// other separators, a plus mark glued on or apart.
TEST(Tokenizer, RunsViewedInTheTextReadAsRunsCopied) {
  constexpr std::string_view kPieces[] = {"MIT",      "v2", "GPL",      "+", " ", " ", "  ", "\t", "\xC2\xA0",
                                          "\xC2\x85", "-",  "\xC3\xA9", "+", "x", " ", "(",  ")"};
  std::mt19937 random(14);
  for (int i = 0; i < 5000; ++i) {
    std::string text;
    for (int n = 1 + static_cast<int>(random() % 10); n > 0; --n) text += kPieces[random() % std::size(kPieces)];
    normalize::WordRun viewed;
    normalize::WordRun copied;
    const auto compare = [&] {
      ASSERT_EQ(viewed.joined(), copied.joined()) << text;
      ASSERT_EQ(viewed.size(), copied.size()) << text;
      for (std::size_t first = 0; first < viewed.size(); ++first) {
        for (std::size_t last = first + 1; last <= viewed.size(); ++last) {
          ASSERT_EQ(viewed.words(first, last), copied.words(first, last)) << text;
        }
      }
    };
    forEachToken(text, [&](const TokenForNorm& token) {
      if (token.isWord()) {
        viewed.appendViewed(token.value);
        copied.append(token.value);
      } else if (token.isPlus && !viewed.empty()) {
        viewed.appendPlusViewed(token.written);
        copied.appendPlus();
      } else if (!token.isPlus) {
        compare();
        viewed.clear();
        copied.clear();
      }
      return true;
    });
    compare();
  }
}

}  // namespace
}  // namespace spdxkit::lax
