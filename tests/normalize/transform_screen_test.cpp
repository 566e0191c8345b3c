// SPDX-License-Identifier: Apache-2.0
// The transform stage's screen: each transform keeps the start its facts
// say it keeps, and the screen rejects only texts the stage finds nothing
// for.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/list_data.h"
#include "normalize/transform_screen.h"
#include "normalize/transforms.h"
#include "reference_cascade.h"
#include "unicode/ascii.h"

namespace spdxkit::normalize {
namespace {

// Pieces at the edges of the facts: every byte some transform begins to
// change at, white space that none does, characters that fold or trim, the
// wordings that change a text from its start, and letters that begin
// identifiers and letters that begin none.
const std::vector<std::string>& pieces() {
  // clang-format off
  static const std::vector<std::string> all = {
      " ", "\t", "\v", "\n", "\r", "\f", "\xC2\xA0", "\xE2\x80\x83", "-", "/", ",", ".", "+", "_",
      "v", "V", "0", "2", "3.0", "2.1", "Version", "clause", "BSD", "bsd", "b\xC5\xBF" "d", "New",
      "Free", "Net", "Clear", "Old", "Simplified", "Attribution", "NonCommercial", "NoDerivatives",
      "ShareAlike", " International", "BY-", "by-", "CC-", "cc", "\xC5\xBF", "\xE2\x84\xAA", "\xC4\xB1",
      "\xFF", "\xC3\xA9", "MIT", "mit", "Apache", "GPL", "LGPL", "Zed", "NOT", "A", "LICENSE", "Totally",
      "Invalid", "Q", "x", "only", "or-later", "Lic", "apache-2.", "BSD-3-Clause", "AGPL",
  };
  // clang-format on
  return all;
}

std::vector<std::string> generatedTexts() {
  std::mt19937 random(1412);
  std::vector<std::string> texts;
  for (int i = 0; i < 20000; ++i) {
    const std::size_t count = 1 + random() % 5;
    std::string text;
    for (std::size_t p = 0; p < count; ++p) text += pieces()[random() % pieces().size()];
    texts.push_back(text);
  }
  return texts;
}

// Where the facts of a transform say it may begin to change the text.
std::size_t keptStart(const TransformFacts& facts, std::string_view text) {
  if (facts.mayChangeStart && facts.mayChangeStart(text)) return 0;
  std::size_t kept = 0;
  while (kept < text.size()) {
    const auto c = static_cast<unsigned char>(text[kept]);
    if (facts.changesFrom.find(static_cast<char>(c)) != std::string_view::npos) break;
    if (facts.changesNonAscii && c >= 0x80) break;
    ++kept;
  }
  return kept;
}

bool sameLettersAside(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (unicode::asciiLower(a[i]) != unicode::asciiLower(b[i])) return false;
  }
  return true;
}

TEST(TransformStartFacts, EachTransformKeepsTheStartItsFactsName) {
  const std::vector<std::string> texts = generatedTexts();
  int failures = 0;
  std::string out;
  for (int number = 1; number <= kTransformCount; ++number) {
    const TransformFacts& facts = transforms()[number - 1].facts;
    for (const std::string& text : texts) {
      const std::size_t kept = keptStart(facts, text);
      applyTransform(number, text, out);
      const std::string_view start = std::string_view(text).substr(0, kept);
      if (!sameLettersAside(std::string_view(out).substr(0, kept), start) && ++failures <= 20) {
        ADD_FAILURE() << "transform " << number << " on \"" << text << "\" gives \"" << out
                      << "\", which does not begin with \"" << start << "\"";
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(TransformScreen, RejectsOnlyWhatTheStageFindsNothingFor) {
  int proofs = 0;
  int failures = 0;
  for (const std::string& text : generatedTexts()) {
    if (!transformsCannotFind(text)) continue;
    ++proofs;
    if (const std::string id = reference::tryTransforms(text); !id.empty() && ++failures <= 20) {
      ADD_FAILURE() << "screened \"" << text << "\", which the stage turns into " << id;
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(proofs, 1000);  // the texts reach the proof, not only its preconditions
}

TEST(TransformScreen, CasesAtItsEdges) {
  struct Case {
    std::string_view text;
    bool proved;
  } cases[] = {
      {"NOT-A-LICENSE", true},          // "NOT" begins no identifier
      {"TOTALLYINVALIDLICENSE", true},  // nor does "TOTALLYIN", before the "V"
      {"NOT-A", true},
      {"NOTE+", true},
      {"mit", false},   // begins one, and transform 1 finds it
      {"mit+", false},  // the base is "mit"
      {"MITx", true},
      {"Zed Vim", false},     // "zed" is an identifier
      {" NOT", false},        // trimming changes the start
      {"NOT\xC2\xA0", true},  // ... but only the end here
      {"\xC2\xA0NOT", false},
      {"BY-NOT", false},           // transform 23 writes "CC-" in front
      {"Xyz Attribution", false},  // so does transform 24
      {"Xyz 4", false},
      {"Xyz New BSD", false},  // the BSD wordings may rewrite anything
      // clang-format would break apart the literals split after an escape.
      // clang-format off
      {"Xyz Newb\xC5\xBF" "d", false},
      // clang-format on
      {"Xyzbsx", true},
      {"", false},
      {"+", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(transformsCannotFind(c.text), c.proved) << c.text;
    if (c.proved) {
      EXPECT_EQ(reference::tryTransforms(c.text), "") << c.text;
    }
  }
}

TEST(TransformScreen, BeginningsOfIdentifiers) {
  struct Case {
    std::string_view text;
    bool begins;
  } cases[] = {
      {"", true},     {"a", true},    {"APACHE", true}, {"apache-2.0", true}, {"Apache-2.0x", false},
      {"not", false}, {"0bsd", true}, {"zzz", false},   {"ZPL-2.1", true},    {"zlib-acknowledgement", true},
      {"{", false},
  };
  for (const Case& c : cases) EXPECT_EQ(beginsIdentifier(c.text), c.begins) << c.text;
}

// Every beginning of every listed identifier, in either case, short ones
// through the hashed set and longer ones through the search; one letter more
// that no identifier has after it begins none.
TEST(TransformScreen, EveryBeginningOfEveryIdentifier) {
  int failures = 0;
  for (const catalogue::LicenseRecord& record : catalogue::licenseRecords()) {
    const std::string id(record.ID);
    for (std::size_t n = 1; n <= id.size(); ++n) {
      const std::string start = id.substr(0, n);
      std::string upper = start;
      for (char& c : upper) c = unicode::asciiUpper(c);
      if ((!beginsIdentifier(start) || !beginsIdentifier(upper)) && ++failures <= 20) {
        ADD_FAILURE() << "\"" << start << "\" begins " << id;
      }
    }
    if (beginsIdentifier(id + "\x7F") && ++failures <= 20) ADD_FAILURE() << id << " and one more byte";
    // The screen reads the start of a text of eight bytes or more at once:
    // the stage finds every identifier, so no start of one may be refused.
    std::string upper = id;
    for (char& c : upper) c = unicode::asciiUpper(c);
    for (const std::string& text : {id, upper, id + "+", upper + " x"}) {
      if (transformsCannotFind(text) && ++failures <= 20) ADD_FAILURE() << "screened \"" << text << "\"";
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace spdxkit::normalize
