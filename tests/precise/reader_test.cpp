// SPDX-License-Identifier: Apache-2.0
// The expression reader over a small table of names, so that each case shows
// what the reader itself does with the operators, commas, slashes and R's
// forms; the names' own rules are tested with the name reader.
#include "precise/reader.h"
#include "precise/reader_tokens.h"
#include "unicode/text.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

namespace spdxkit::precise {
namespace {

NameResult tableName(std::string_view words) {
  static const std::map<std::string, License, std::less<>> mapped = {
      {"MIT", {"MIT"}},
      {"Expat", {"MIT"}},
      {"Apache-2.0", {"Apache-2.0"}},
      {"Artistic", {"Artistic-1.0-Perl"}},
      {"BSD-3-clause", {"BSD-3-Clause"}},
      {"GPL-1+", {"GPL-1.0-or-later"}},
      {"GPL-2", {"GPL-2.0-only"}},
      {"GPL-2+", {"GPL-2.0-or-later"}},
      {"GPL-3", {"GPL-3.0-only"}},
      {"GPL-3+", {"GPL-3.0-or-later"}},
      {"GPL v2 or later", {"GPL-2.0-or-later"}},
      {"LGPL-2.1+", {"LGPL-2.1-or-later"}},
      {"Apache 2+", {"Apache-2.0", true}},
      {"X11", {"X11"}},
      {"X Consortium License", {"X11"}},
      {"zlib/libpng", {"Zlib"}},
      {"Apache License, Version 2.0", {"Apache-2.0"}},
      {"Common Development and Distribution License 1.0", {"CDDL-1.0"}},
      {"GPL-2.0-with-classpath-exception", {"GPL-2.0-only", false, "Classpath-exception-2.0"}},
  };
  static const std::map<std::string, std::vector<std::string>, std::less<>> ambiguous = {
      {"Artistic-1", {"Artistic-1.0-Perl", "Artistic-1.0"}},
      {"GPL", {"GPL-2.0-only", "GPL-2.0-or-later"}},
      {"MIT/X", {"MIT", "X11"}},
      {"BSD License", {"BSD-2-Clause", "BSD-3-Clause"}},
  };
  if (const auto m = mapped.find(words); m != mapped.end()) return Reading{m->second, How::Alias, 1};
  if (const auto a = ambiguous.find(words); a != ambiguous.end()) {
    return tl::unexpected(Refusal{Doubt::Ambiguous, a->second, 2});
  }
  return tl::unexpected(Refusal{Doubt::Unknown, {}, words == "public-domain" ? 3 : 0});
}

ExpressionReading read(std::string_view text, ReadOptions options = {}) {
  return readExpression(text, tableName, resolveException, options);
}

std::string answerOf(std::string_view text, ReadOptions options = {}) {
  const ExpressionReading r = read(text, options);
  if (!r.answer) return "refused";
  return r.answer->String();
}

TEST(PreciseExpression, EcosystemSyntax) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"MIT", "MIT"},
      {"  Expat  ", "MIT"},
      {"Expat or Apache-2.0", "MIT OR Apache-2.0"},
      {"Expat AND Apache-2.0", "MIT AND Apache-2.0"},
      {"GPL-2+ oR Artistic aNd Expat", "GPL-2.0-or-later OR (Artistic-1.0-Perl AND MIT)"},
      // DEP-5: the comma lowers the operator after it.
      {"GPL-1+ or Artistic, and Expat", "(GPL-1.0-or-later OR Artistic-1.0-Perl) AND MIT"},
      {"Expat and Artistic, or GPL-2", "(MIT AND Artistic-1.0-Perl) OR GPL-2.0-only"},
      {"(Expat or Apache-2.0) and GPL-2", "(MIT OR Apache-2.0) AND GPL-2.0-only"},
      {"((MIT))", "MIT"},
      // Full names that hold operator words and commas are taken whole.
      {"Apache-2.0 or Common Development and Distribution License 1.0", "Apache-2.0 OR CDDL-1.0"},
      {"GPL v2 or later and MIT", "GPL-2.0-or-later AND MIT"},
      {"Apache License, Version 2.0 or MIT", "Apache-2.0 OR MIT"},
      // "/" as OR, unless the words it joins are a name.
      {"MIT/Apache-2.0", "MIT OR Apache-2.0"},
      {"MIT / Apache-2.0", "MIT OR Apache-2.0"},
      {"GPL-2/GPL-3/MIT", "GPL-2.0-only OR GPL-3.0-only OR MIT"},
      {"zlib/libpng", "Zlib"},
      {"zlib/libpng or MIT", "Zlib OR MIT"},
      {"MIT/X Consortium License", "refused"},
      {"MIT/X11", "MIT OR X11"},
      {"MIT/Expat", "MIT"},
      // Perl's terms fix which Artistic 1.0 is meant.
      {"GPL-1+ or Artistic-1", "GPL-1.0-or-later OR Artistic-1.0-Perl"},
      {"Artistic-1 or GPL-1+, and Expat", "(Artistic-1.0-Perl OR GPL-1.0-or-later) AND MIT"},
      {"Artistic-1 and GPL-1+", "refused"},
      {"Artistic-1 or GPL-2+", "refused"},
      {"Artistic-1", "refused"},
      // R.
      {"GPL-2 | GPL-3", "GPL-2.0-only OR GPL-3.0-only"},
      {"GPL (>= 2)", "GPL-2.0-or-later"},
      {"GPL(>=2)", "GPL-2.0-or-later"},
      {"Apache (>= 2)", "Apache-2.0+"},
      {"GPL (>= 2) | MIT + file LICENSE", "GPL-2.0-or-later OR MIT"},
      {"MIT + file LICENSE", "MIT"},
      {"GPL (>= 2.)", "refused"},
      {"GPL (< 3)", "refused"},
      {"GPL (== 2)", "GPL-2.0-only"},
      {"GPL (== 2.0.1)", "refused"},
      {"+ file LICENSE", "refused"},
      // Exceptions.
      {"GPL-2+ with Autoconf exception", "GPL-2.0-or-later WITH Autoconf-exception-2.0"},
      {"GPL-3+ WITH Autoconf exception and MIT", "GPL-3.0-or-later WITH Autoconf-exception-3.0 AND MIT"},
      {"GPL-2 WITH Classpath-exception-2.0", "GPL-2.0-only WITH Classpath-exception-2.0"},
      {"GPL-2+ with OpenSSL exception", "refused"},
      {"GPL-2+ with exception", "refused"},
      {"GPL-2+ with the exception", "refused"},
      {"GPL-2.0-with-classpath-exception with Autoconf exception", "refused"},  // two exceptions
      {"(MIT or GPL-2) with Autoconf exception", "refused"},
      {"GPL-2+-weird-exception", "refused"},
      {"Expat with directory exception", "refused"},
      {"GPL-2 with server exception", "refused"},
      {"GPL-2+ with Directory Server exception", "refused"},
      {"Expat with 389 Directory Server Exception", "MIT WITH 389-exception"},
      {"GPL-2+ with 389 exception", "GPL-2.0-or-later WITH 389-exception"},
      // An exception's name that holds a comma or operator word is taken
      // whole after "with", as a license's is; a comma after it is DEP-5's.
      {"GPL-2 with Universal FOSS Exception, Version 1.0", "GPL-2.0-only WITH Universal-FOSS-exception-1.0"},
      {"GPL-2 with Universal FOSS Exception, Version 1.0, and Expat",
       "GPL-2.0-only WITH Universal-FOSS-exception-1.0 AND MIT"},
      {"Expat or GPL-2 with Universal FOSS Exception, Version 1.0",
       "MIT OR (GPL-2.0-only WITH Universal-FOSS-exception-1.0)"},
      {"GPL-2+ with Autoconf exception, and Expat", "GPL-2.0-or-later WITH Autoconf-exception-2.0 AND MIT"},
      {"GPL-2+ with Autoconf exception, or Expat", "(GPL-2.0-or-later WITH Autoconf-exception-2.0) OR MIT"},
      {"GPL-2 with Universal FOSS Exception, Expat", "refused"},
      {"GPL-2 with Macros and Inline Functions Exception", "GPL-2.0-only WITH mif-exception"},
      {"GPL-2 with Macros and Inline Functions Exception and Expat", "GPL-2.0-only WITH mif-exception AND MIT"},
      {"GPL-3 with GPL-3.0 Linking Exception (with Corresponding Source)",
       "GPL-3.0-only WITH GPL-3.0-linking-source-exception"},
      {"GPL-2 with Erlang/OTP Linking Exception", "GPL-2.0-only WITH erlang-otp-linking-exception"},
      {"GPL-2 with PS/PDF font exception (2017-08-17) or MIT",
       "(GPL-2.0-only WITH PS-or-PDF-font-exception-20170817) OR MIT"},
      {"Apache License, Version 2.0 with LLVM exception", "Apache-2.0 WITH LLVM-exception"},
      {"Apache License, Version 2.0, and Expat", "Apache-2.0 AND MIT"},
      // Grammar the text lacks.
      {"", "refused"},
      {"MIT or", "refused"},
      {"or MIT", "refused"},
      {"(MIT", "refused"},
      {"MIT)", "refused"},
      {"MIT Apache-2.0", "refused"},
      {"MIT (Apache-2.0 or GPL-2)", "refused"},
      {"with Autoconf exception", "refused"},
      // Names in parentheses must agree with the name, or pick one reading.
      {"BSD License (BSD-3-clause)", "BSD-3-Clause"},
      {"Expat (MIT)", "MIT"},
      {"GPL-2 (MIT)", "refused"},
      {"GPL (see COPYING)", "refused"},
      {"Expat (see COPYING)", "MIT"},
      {"Expat (seen elsewhere)", "refused"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(answerOf(text), expected) << '"' << text << '"';
  }
}

TEST(PreciseExpression, RefusalsSayWhichWordsWhereAndWhy) {
  struct Case {
    std::string_view text;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    Doubt doubt;
  };
  const Case cases[] = {
      {"Expat or Less", {{9, 4}}, Doubt::Unknown},
      {"GPL-3+ or Less, and Foo Bar", {{10, 4}, {20, 7}}, Doubt::Unknown},
      {"GPL or Artistic", {{0, 3}}, Doubt::Ambiguous},
      {"BSD-3-clause and/or GPL-2+", {{13, 6}}, Doubt::Ambiguous},
      {"MIT, Apache-2.0", {{3, 1}}, Doubt::Ambiguous},
      {"LGPL-2.1+ with staticLink exception", {{0, 35}}, Doubt::Unknown},
      // Words that several exceptions hold: the license and its exception
      // are refused together, as for any exception that does not fit.
      {"GPL-2+ with OpenSSL exception", {{0, 29}}, Doubt::Ambiguous},
      {"Expat or GPL-2+ with OpenSSL exception, and GPL-3", {{9, 29}}, Doubt::Ambiguous},
      {"GPL-2+ with OpenSSL exception 2.0", {{0, 33}}, Doubt::Unknown},
      {"public-domain or Expat", {{0, 13}}, Doubt::Unknown},
      {"LicenseRef-Mine or MIT", {{0, 15}}, Doubt::Unknown},
      {" MIT or ", {{1, 6}}, Doubt::Unknown},  // grammar: the whole text
  };
  for (const Case& c : cases) {
    const ExpressionReading r = read(c.text);
    EXPECT_FALSE(r.answer) << c.text;
    ASSERT_EQ(r.refusals.size(), c.spans.size()) << c.text;
    for (std::size_t i = 0; i < c.spans.size(); ++i) {
      EXPECT_EQ(r.refusals[i].words, (Span{c.spans[i].first, c.spans[i].second})) << c.text;
      EXPECT_EQ(r.refusals[i].doubt, c.doubt) << c.text;
      EXPECT_FALSE(r.refusals[i].why.empty()) << c.text;
    }
  }
}

TEST(PreciseExpression, AmbiguousOperatorsOfferBothReadings) {
  const ExpressionReading r = read("BSD-3-clause and/or GPL-2+");
  ASSERT_EQ(r.refusals.size(), 1u);
  EXPECT_EQ(r.refusals[0].candidates,
            (std::vector<std::string>{"BSD-3-Clause AND GPL-2.0-or-later", "BSD-3-Clause OR GPL-2.0-or-later"}));
  const ExpressionReading gpl = read("GPL or Artistic");
  ASSERT_EQ(gpl.refusals.size(), 1u);
  EXPECT_EQ(gpl.refusals[0].candidates.front(), "GPL-2.0-only");
  // Each exception that the words may be, with the license.
  const ExpressionReading openssl = read("GPL-2+ with OpenSSL exception");
  ASSERT_EQ(openssl.refusals.size(), 1u);
  EXPECT_EQ(openssl.refusals[0].candidates.size(), 6u);
  EXPECT_EQ(openssl.refusals[0].candidates.front(), "GPL-2.0-or-later WITH cryptsetup-OpenSSL-exception");
  EXPECT_EQ(openssl.refusals[0].candidates.back(), "GPL-2.0-or-later WITH x11vnc-openssl-exception");
}

TEST(PreciseExpression, MappingsRecordTheWordsOfEachLicense) {
  const std::string_view text = "GPL-1+ or Artistic, and Expat with LLVM exception";
  const ExpressionReading r = read(text);
  ASSERT_TRUE(r.answer);
  ASSERT_EQ(r.mappings.size(), 3u);
  const std::pair<std::string_view, std::string_view> expected[] = {
      {"GPL-1+", "GPL-1.0-or-later"}, {"Artistic", "Artistic-1.0-Perl"}, {"Expat with LLVM exception", "MIT"}};
  for (std::size_t i = 0; i < 3; ++i) {
    const Mapping& m = r.mappings[i];
    EXPECT_EQ(text.substr(m.words.Offset, m.words.Length), expected[i].first);
    EXPECT_EQ(m.reading.license.ID, expected[i].second);
  }
  // Autoconf pairs with no MIT version: the exception is ambiguous, and the
  // license is not kept without it.
  EXPECT_FALSE(read("Expat with Autoconf exception").answer);
  const ExpressionReading slash = read("MIT/Apache-2.0");
  ASSERT_EQ(slash.mappings.size(), 2u);
  EXPECT_EQ(slash.mappings[1].words, (Span{4, 10}));
  const ExpressionReading bound = read("GPL (>= 2) | MIT");
  ASSERT_EQ(bound.mappings.size(), 2u);
  EXPECT_EQ(bound.mappings[0].words, (Span{0, 10}));
}

// Names joined by operators alone are read without the search for names
// across them: the records and the answer must be the ones that search-led
// reading gives, with or without the records asked for.
TEST(PreciseExpression, PlainOperatorsKeepEveryRecord) {
  struct Case {
    std::string_view text;
    std::string_view answer;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
  };
  const Case cases[] = {
      {"MIT | Expat, and GPL-2+ with Autoconf exception",
       "(MIT OR MIT) AND GPL-2.0-or-later WITH Autoconf-exception-2.0",
       {{0, 3}, {6, 5}, {17, 30}}},
      {"GPL-2+ with Autoconf exception or MIT and X11, or Apache-2.0",
       "(GPL-2.0-or-later WITH Autoconf-exception-2.0) OR (MIT AND X11) OR Apache-2.0",
       {{0, 30}, {34, 3}, {42, 3}, {50, 10}}},
      {"X Consortium License and Apache License, Version 2.0", "X11 AND Apache-2.0", {{0, 20}, {25, 27}}},
      // A term that does not read leaves the text to the full search.
      {"GPL v2 or later and MIT", "GPL-2.0-or-later AND MIT", {{0, 15}, {20, 3}}},
  };
  for (const Case& c : cases) {
    const ExpressionReading r = read(c.text);
    ASSERT_TRUE(r.answer) << c.text;
    EXPECT_EQ(r.answer->String(), c.answer) << c.text;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (const Mapping& m : r.mappings) spans.emplace_back(m.words.Offset, m.words.Length);
    EXPECT_EQ(spans, c.spans) << c.text;
    const ExpressionReading bare = read(c.text, ReadOptions{false, false});
    ASSERT_TRUE(bare.answer) << c.text;
    EXPECT_EQ(bare.answer->String(), c.answer) << c.text;
  }
  EXPECT_EQ(read("MIT and GPL-2+ with Autoconf exception").mappings.back().reading.license.Exception,
            "Autoconf-exception-2.0");
  // "with" after a license that has an exception, or after an operator, is refused as before.
  EXPECT_FALSE(read("GPL-2.0-with-classpath-exception with Autoconf exception or MIT").answer);
  EXPECT_FALSE(read("MIT or with Autoconf exception").answer);
  EXPECT_FALSE(read("MIT, Expat").answer);
}

// Without the mappings the general reading keeps no records: its answers
// and refusals are those of a reading with them, "with" and all.
TEST(PreciseExpression, AReadingWithoutRecordsAnswersAsOneWithThem) {
  const auto refusalsOf = [](const ExpressionReading& r) {
    std::string out;
    for (const RefusedPart& p : r.refusals) {
      out += std::to_string(p.words.Offset) + "+" + std::to_string(p.words.Length) + " " + std::string(p.why) +
             " " + p.keptAs;
      for (const std::string& c : p.candidates) out += " " + c;
      out += "; ";
    }
    return out;
  };
  for (const std::string_view text :
       {"(GPL-2+ with Autoconf exception) or MIT", "(MIT or X11) with Autoconf exception",
        "GPL-2+ with Janik exception or MIT", "GPL-2+ with GCC exception and (MIT)",
        "GPL (>= 2) with Classpath exception", "GPL-2.0-with-classpath-exception with Autoconf exception",
        "MIT/Apache-2.0 with Autoconf exception", "GPL v2 or later", "(GPL v2 or later)", "GPL-1+ or Artistic-1",
        "LGPL-2.1+_or_MPL-1.1 and (MIT)", "MIT + file LICENSE or (X11)",
        "BSD License (BSD-3-clause) with Autoconf exception", "MIT and/or GPL-2", "Janik, (MIT)",
        "Apache License, Version 2.0 with Autoconf exception", "public-domain or (MIT)"}) {
    for (const bool references : {false, true}) {
      const ExpressionReading kept = read(text, ReadOptions{references, true});
      const ExpressionReading bare = read(text, ReadOptions{references, false});
      EXPECT_EQ(bare.answer ? bare.answer->String() : "refused", kept.answer ? kept.answer->String() : "refused")
          << text;
      EXPECT_EQ(refusalsOf(bare), refusalsOf(kept)) << text;
    }
  }
}

TEST(PreciseExpression, RefusedPartsAsReferencesWhenAsked) {
  const ReadOptions refs{true};
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Expat or Foo bar", "MIT OR LicenseRef-Foo-bar"},
      {"BSD-3-Viagénie and MIT", "LicenseRef-BSD-3-Viag-nie AND MIT"},
      {"LGPL-2.1+ with staticLink exception", "LicenseRef-LGPL-2.1-with-staticLink-exception"},
      {"BSD-3-clause and/or GPL-2+", "LicenseRef-BSD-3-clause-and-or-GPL-2"},
      {"LicenseRef-Mine or MIT", "LicenseRef-Mine OR MIT"},
      {"DocumentRef-spdx-tool-1.2:LicenseRef-MIT-Style-2", "DocumentRef-spdx-tool-1.2:LicenseRef-MIT-Style-2"},
      {"NOASSERTION", "NOASSERTION"},
      {"MIT or", "LicenseRef-MIT-or"},
      {"++", "LicenseRef-unknown"},
  };
  for (const auto& [text, expected] : cases) {
    const ExpressionReading r = read(text, refs);
    ASSERT_TRUE(r.answer) << text;
    EXPECT_EQ(r.answer->String(), expected) << text;
    EXPECT_FALSE(r.refusals.empty()) << text;  // the account still says what was refused
  }
}

// Debian's joined words: "_or_", "_and_" (any case) and "-or-" after a "+"
// are operators only where each part is a name and the word is none.
TEST(PreciseExpression, JoinedWordsSplitOnlyIntoNames) {
  struct Case {
    std::string_view text;
    std::string_view answer;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // mapped, or else refused
  };
  const Case cases[] = {
      {"GPL-2+-or-X11", "GPL-2.0-or-later OR X11", {{0, 6}, {10, 3}}},
      {"LGPL-2.1+_or_Expat", "LGPL-2.1-or-later OR MIT", {{0, 9}, {13, 5}}},
      {"MIT_OR_Apache-2.0", "MIT OR Apache-2.0", {{0, 3}, {7, 10}}},
      {"MIT_or_GPL-2_And_X11", "MIT OR (GPL-2.0-only AND X11)", {{0, 3}, {7, 5}, {17, 3}}},
      {"GPL-2_and_X11_or_MIT", "(GPL-2.0-only AND X11) OR MIT", {{0, 5}, {10, 3}, {17, 3}}},
      {"GPL-2+-or-X11 and Expat", "(GPL-2.0-or-later OR X11) AND MIT", {{0, 6}, {10, 3}, {18, 5}}},
      // "-or-" is a joiner only after "+"; "-or-later" never is one.
      {"GPL-2-or-X11", "refused", {{0, 12}}},
      {"GPL-2+-or-later", "refused", {{0, 15}}},
      {"GPL-2_or_later", "refused", {{0, 14}}},
      // A part that is no name, or only an ambiguous one, leaves the word refused whole.
      {"MIT_or_Foo", "refused", {{0, 10}}},
      {"GPL_or_MIT", "refused", {{0, 10}}},
      {"MIT_or_", "refused", {{0, 7}}},
      {"_or_MIT", "refused", {{0, 7}}},
      {"MIT_or__or_X11", "refused", {{0, 14}}},
  };
  for (const Case& c : cases) {
    const ExpressionReading r = read(c.text);
    EXPECT_EQ(r.answer ? r.answer->String() : "refused", c.answer) << c.text;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    if (r.answer) {
      for (const Mapping& m : r.mappings) spans.emplace_back(m.words.Offset, m.words.Length);
    } else {
      for (const RefusedPart& p : r.refusals) spans.emplace_back(p.words.Offset, p.words.Length);
    }
    EXPECT_EQ(spans, c.spans) << c.text;
  }
}

// The tokenizer's ASCII fast path ends a word exactly where the separator
// rule and the marks say.
TEST(PreciseTokens, AsciiBytesEndWordsAsTheSeparatorRuleSays) {
  std::vector<Token> tokens;
  for (int b = 0; b < 128; ++b) {
    // Each place of a word's first eight bytes, which are looked at four a step.
    for (std::size_t at = 1; at < 9; ++at) {
      std::string text = "abcdefghij";
      text[at] = static_cast<char>(b);
      tokenize(text, tokens);
      const bool separates = unicode::separatorLength(text, at) != 0;
      const bool mark = std::string_view("(),|/").find(static_cast<char>(b)) != std::string_view::npos;
      const std::size_t words = static_cast<std::size_t>(
          std::count_if(tokens.begin(), tokens.end(), [](const Token& t) { return t.mark == Mark::Word; }));
      EXPECT_EQ(words, separates || mark ? 2u : 1u) << "byte " << b << " at " << at;
      EXPECT_EQ(tokens.front().length, separates || mark ? at : text.size()) << "byte " << b << " at " << at;
    }
  }
}

// The reader takes a run of tokens whose end bytes are ASCII as its words
// untrimmed: no token, compound or bound, begins or ends in a blank.
TEST(PreciseTokens, NoTokenBeginsOrEndsInABlank) {
  std::vector<Token> tokens;
  for (int b = 0; b < 128; ++b) {
    const std::string c(1, static_cast<char>(b));
    for (const std::string& text :
         {c + "MIT" + c + "and" + c + "GPL-2" + c, "GPL" + c + "(>=" + c + "2" + c + ")" + c,
          "MIT" + c + "+" + c + "file" + c + "LICENSE" + c, "BSD" + c + "and" + c + "/" + c + "or" + c + "MIT",
          c + "(" + c + "MIT" + c + ")" + c + "," + c + "|" + c}) {
      tokenize(text, tokens);
      for (const Token& t : tokens) {
        ASSERT_GT(t.length, 0u) << "byte " << b;
        EXPECT_EQ(unicode::separatorLength(text, t.offset), 0u) << "byte " << b << " token at " << t.offset;
        EXPECT_EQ(unicode::separatorLength(text, t.end() - 1), 0u) << "byte " << b << " token at " << t.offset;
      }
    }
  }
}

// Beyond ASCII the separator rule decides: NBSP separates words, other
// White_Space (U+2028) is trimmed off a word or spaces alone, and letters
// stay in their word.
TEST(PreciseTokens, CharactersBeyondAsciiAsTheSeparatorRuleSays) {
  struct Expected {
    Mark mark;
    std::size_t offset, length;
    bool spaced;
  };
  const std::pair<std::string_view, std::vector<Expected>> cases[] = {
      {"MIT\xC2\xA0or GPL-2", {{Mark::Word, 0, 3, false}, {Mark::Or, 5, 2, true}, {Mark::Word, 8, 5, true}}},
      {"Viag\xC3\xA9nie/MIT", {{Mark::Word, 0, 9, false}, {Mark::Slash, 9, 1, false}, {Mark::Word, 10, 3, false}}},
      {"\xE2\x80\xA8 MIT", {{Mark::Word, 4, 3, true}}},
      {"MIT\xE2\x80\xA8,X", {{Mark::Word, 0, 6, false}, {Mark::Comma, 6, 1, false}, {Mark::Word, 7, 1, false}}},
  };
  std::vector<Token> tokens;
  for (const auto& [text, expected] : cases) {
    tokenize(text, tokens);
    ASSERT_EQ(tokens.size(), expected.size()) << text;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      EXPECT_EQ(tokens[i].mark, expected[i].mark) << text << " token " << i;
      EXPECT_EQ(tokens[i].offset, expected[i].offset) << text << " token " << i;
      EXPECT_EQ(tokens[i].length, expected[i].length) << text << " token " << i;
      EXPECT_EQ(tokens[i].spacedBefore, expected[i].spaced) << text << " token " << i;
    }
  }
}

// Expressions of one word skip the reader's lists: the test for one word
// must agree with the tokenizer on every byte and on the operator words.
TEST(PreciseTokens, OneWordIsOneWordToken) {
  std::vector<Token> tokens;
  const auto oneWordToken = [&](std::string_view text) {
    tokenize(text, tokens);
    return tokens.size() == 1 && tokens[0].mark == Mark::Word && tokens[0].length == text.size();
  };
  for (int b = 0; b < 256; ++b) {
    for (std::size_t at = 0; at < 9; ++at) {
      std::string text = "abcdefghij";
      text[at] = static_cast<char>(b);
      EXPECT_EQ(isOneAsciiWord(text), oneWordToken(text) && b < 0x80) << "byte " << b << " at " << at;
    }
  }
  for (const std::string_view text : {"GPL-2+", "LGPL-2.1+_or_MPL-1.1", "and", "OR", "With", "+", "andor", "ors"}) {
    EXPECT_EQ(isOneAsciiWord(text), oneWordToken(text)) << text;
  }
  EXPECT_FALSE(isOneAsciiWord(""));
  EXPECT_FALSE(isOneAsciiWord("caf\xC3\xA9"));  // ASCII only
}

TEST(PreciseExpression, HostileTextStaysBounded) {
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "(MIT or Expat and ";
  EXPECT_FALSE(read(many).answer);
  std::string deep(30000, '(');
  deep += "MIT";
  deep += std::string(30000, ')');
  const ExpressionReading r = read(deep);
  ASSERT_TRUE(r.answer);
  EXPECT_EQ(r.answer->String(), "MIT");
  EXPECT_FALSE(read(std::string(kMaxExpressionBytes + 1, 'a')).answer);
}

}  // namespace
}  // namespace spdxkit::precise
