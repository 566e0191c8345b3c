// SPDX-License-Identifier: Apache-2.0
// The alias table: every identifier it names is listed and current, and
// every row is reached by its own text.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/list_data.h"
#include "precise/index.h"
#include "precise/key.h"
#include "precise/names.h"
#include "precise/reader.h"
#include "precise/table_data.h"

namespace spdxkit::precise {
namespace {

bool isCurrentLicense(std::string_view id) {
  for (const catalogue::LicenseRecord& r : catalogue::licenseRecords()) {
    if (r.ID == id) return !r.Deprecated();
  }
  return false;
}

bool isCurrentException(std::string_view id) {
  for (const catalogue::ExceptionRecord& r : catalogue::exceptionRecords()) {
    if (r.ID == id) return !r.Deprecated();
  }
  return false;
}

// "ID", "ID+" or "ID WITH EXC", each part current and in the list's spelling.
void expectCurrentExpression(std::string_view expression, int line) {
  Reading reading;
  EXPECT_TRUE(readingOf(expression, reading)) << "line " << line << ": " << expression;
  EXPECT_TRUE(isCurrentLicense(reading.license.ID)) << "line " << line << ": " << expression;
  if (!reading.license.Exception.empty()) {
    EXPECT_TRUE(isCurrentException(reading.license.Exception)) << "line " << line << ": " << expression;
  }
}

TEST(AliasTable, NamesOnlyCurrentIdentifiers) {
  ASSERT_FALSE(aliasRows().empty());
  for (const AliasRow& row : aliasRows()) {
    EXPECT_FALSE(row.alias.empty()) << "line " << row.line;
    EXPECT_FALSE(row.ecosystem.empty()) << "line " << row.line;
    EXPECT_FALSE(row.note.empty()) << "line " << row.line << ": every row names its source";
    if (!row.expression.empty()) {
      expectCurrentExpression(row.expression, row.line);
      EXPECT_TRUE(row.candidates.empty()) << "line " << row.line << ": candidates are for refusals";
    }
    std::string_view rest = row.candidates;
    while (!rest.empty()) {
      const std::size_t end = std::min(rest.find(' '), rest.size());
      expectCurrentExpression(rest.substr(0, end), row.line);
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
  }
}

TEST(AliasTable, EveryRowIsReachedByItsOwnText) {
  for (const AliasRow& row : aliasRows()) {
    std::string text(row.alias);
    if (text.ends_with(" *")) text.replace(text.size() - 1, 1, "x");
    const NameResult r = resolveName(text);
    const int line = r ? r->aliasLine : r.error().aliasLine;
    // A row shadowed by a listed identifier or name would never be read.
    EXPECT_EQ(line, row.line) << row.alias;
    if (r) {
      EXPECT_EQ(r->how, How::Alias) << row.alias;
    }
  }
}

// Keys live in a fixed buffer, and text whose key would not fit is taken to
// name nothing: that holds only while every key the tables are built from
// fits with room to spare (a name's key plus a qualifier).
// The split screen walks a name's words from the last.
TEST(Keys, TheWordsWalkedBackwardAreTheWordsWalkedForward) {
  for (const std::string_view text :
       {"", "gpl-2.0+ with gcc-exception-3.1", "  a..b. c.. ...", "+gpl+ +", "lgpl-2.1_or_mpl-1.1", "x. y-:z;(w)",
        "a", ".", "2.0.", "expat/mit, \"bsd\" [x] 'y' ~z"}) {
    std::vector<std::string_view> forward;
    std::vector<std::string_view> backward;
    everyKeyWord(text, [&](std::string_view w) {
      forward.push_back(w);
      return true;
    });
    everyKeyWordBackward(text, [&](std::string_view w) {
      backward.push_back(w);
      return true;
    });
    std::reverse(backward.begin(), backward.end());
    ASSERT_EQ(backward.size(), forward.size()) << text;
    for (std::size_t i = 0; i < forward.size(); ++i) {
      // The same words, at the same places.
      EXPECT_EQ(backward[i].data(), forward[i].data()) << text;
      EXPECT_EQ(backward[i].size(), forward[i].size()) << text;
    }
  }
}

TEST(Keys, EveryTableKeyFitsTheFixedBuffer) {
  std::size_t longest = 0;
  const auto measure = [&](std::string_view text) {
    const Key key = keyOf(text);
    EXPECT_GT(key.length, 0u) << text;
    longest = std::max(longest, key.length);
  };
  for (const catalogue::LicenseRecord& r : catalogue::licenseRecords()) {
    measure(r.ID);
    measure(r.Name);
  }
  for (const catalogue::ExceptionRecord& r : catalogue::exceptionRecords()) {
    measure(r.ID);
    measure(r.Name);
  }
  for (const AliasRow& row : aliasRows()) measure(row.alias);
  EXPECT_LT(longest + 8, kMaxKeyBytes / 2);

  // Past the buffer the key is empty, and the name is refused as unknown.
  std::string many;
  for (int i = 0; many.size() < 2 * kMaxKeyBytes; ++i) many += "word" + std::to_string(i) + "x ";
  EXPECT_EQ(keyOf(many).length, 0u);
  const NameResult r = resolveName(many);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().doubt, Doubt::Unknown);
}

// A lookup key gives up at the first word the filter fails, often while the
// words are still being split: it must then be empty exactly where a word of
// the full key fails, whatever spelling rules the words went through. Each
// word of each text is failed in turn.
std::string failedWord;

TEST(Keys, AFilteredKeyIsEmptyExactlyWhereOneOfItsWordsFails) {
  const StemTest stems = [](std::string_view stem) { return stem == "gpl" || stem == "lgpl" || stem == "bsd"; };
  const WordFilter allButOne = [](std::string_view w) { return w != failedWord; };
  std::vector<std::string> texts = {"GNU GPL v2 or later",
                                    "The LGPL-2.1+",
                                    "Creative Commons Attribution Share Alike 4.0",
                                    "BSD Three Clause",
                                    "gplv3 only",
                                    "GNU Free Documentation License, no invariants",
                                    "AGPL and later version",
                                    "GPL v3 or any later version",
                                    "GFDL NIV",
                                    "OpenLDAP ver 2.8",
                                    "Non Commercial No Derivs"};
  for (const catalogue::LicenseRecord& r : catalogue::licenseRecords()) {
    texts.emplace_back(r.ID);
    texts.emplace_back(r.Name);
  }
  for (const AliasRow& row : aliasRows()) texts.emplace_back(row.alias);
  // The words as the key splits them: at its separators and at "+".
  const auto wordsOf = [](std::string_view text, std::set<std::string>& out) {
    constexpr std::string_view kSeparators = " \t\n\v\f\r-_,/~:;()\"'[]+";
    std::string word;
    const auto flush = [&] {
      while (!word.empty() && word.back() == '.') word.pop_back();
      if (!word.empty()) out.insert(std::exchange(word, {}));
    };
    for (const char c : text) {
      if (kSeparators.find(c) != std::string_view::npos) {
        flush();
      } else {
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
    }
    flush();
  };
  for (const std::string& text : texts) {
    const Key full = makeKey(text, stems);
    std::set<std::string> inKey;
    wordsOf(full.stem(), inKey);
    std::set<std::string> candidates = inKey;
    wordsOf(text, candidates);
    for (const std::string& word : candidates) {
      failedWord = word;
      const Key filtered = makeKey(text, stems, allButOne);
      EXPECT_EQ(filtered.text(), inKey.contains(word) ? std::string_view{} : full.text())
          << text << ", failing " << word;
    }
  }
}

// The screen before a run of words is read as a name: whatever it refuses,
// the reading refuses as unknown, and reading through it changes no answer.
std::string resultText(const NameResult& r) {
  if (r)
    return render(*r) + " how " + std::to_string(static_cast<int>(r->how)) + " row " + std::to_string(r->aliasLine);
  std::string out = r.error().doubt == Doubt::Ambiguous ? "ambiguous" : "unknown";
  for (const std::string& c : r.error().candidates) out += " " + c;
  return out + " row " + std::to_string(r.error().aliasLine);
}

TEST(Screens, WhatTheNameScreenRefusesIsUnknownAndReadingThroughItChangesNothing) {
  std::vector<std::string> listed;  // every text the tables match whole
  for (const catalogue::LicenseRecord& r : catalogue::licenseRecords()) {
    listed.emplace_back(r.ID);
    listed.emplace_back(r.Name);
  }
  for (const AliasRow& row : aliasRows()) {
    if (!std::string_view(row.alias).ends_with(" *")) listed.emplace_back(row.alias);
  }
  for (const std::string& text : listed) EXPECT_TRUE(mayName(text)) << text;

  std::vector<std::string> texts = listed;
  for (const catalogue::ExceptionRecord& r : catalogue::exceptionRecords()) {
    texts.emplace_back(r.ID);
    texts.emplace_back(r.Name);
  }
  for (const std::string_view text :
       {"Janik-permissive", "public domain", "custom", "Permission to use", "GPL v2 or later", "ISC License (ISCL)",
        "GPL-2+-autoconf-exception", "Expat-with-LLVM-exception", "Foo-GPL-2+-autoconf-exception",
        "SEE LICENSE IN COPYING", "https://opensource.org/licenses/MIT", "License :: OSI Approved :: MIT License",
        "The Apache License, Version 2", "GNU GPL v3+", "BSD", "OldBoost1", "Expat_or_PublicDomain", "x",
        "Lic\xC3\xA9nce MIT",
        // Short versions are read before the screen; those that name no
        // identifier are screened as any name.
        "GPL-2+", "LGPL-3", "BSD-2", "MIT-1", "Janik-2", "Janik-2+", "-2", "GPL-2.0-2", "Expat and MIT-1"}) {
    texts.emplace_back(text);
  }
  const std::size_t single = texts.size();
  for (std::size_t i = 0; i < single; ++i) {
    const std::string& t = texts[i];
    for (const std::string& form : {"the " + t, t + " License", t + "+", t + " only", t + " or later"}) {
      texts.push_back(form);
    }
  }
  // Runs across operators, as the reader tries them, and names with a
  // parenthesis, whose parts are read too.
  for (std::size_t i = 0; i + 7 < single; i += 7) {
    texts.push_back(texts[i] + " and " + texts[i + 3]);
    texts.push_back(texts[i + 1] + ", " + texts[i + 5] + " or " + texts[i + 7]);
    texts.push_back(texts[i + 2] + " with " + texts[i + 4]);
    texts.push_back(texts[i + 6] + " (" + texts[i + 1] + ")");
    texts.push_back("Janik " + texts[i + 3] + " (" + texts[i + 5] + " Janik)");
  }
  // Licenses joined to exceptions, as written and as no table holds them:
  // the split search for an exception at the end is screened too.
  for (const catalogue::ExceptionRecord& r : catalogue::exceptionRecords()) {
    std::string name(r.Name);
    if (!LowerText(name).view().ends_with("exception")) name += " exception";
    for (const std::string_view license : {"GPL-2+", "MIT", "Janik", "LGPL-2.1 or later"}) {
      for (const std::string_view joiner : {" with ", "-", "-with-", " "}) {
        texts.push_back(std::string(license) + std::string(joiner) + std::string(r.ID));
        texts.push_back(std::string(license) + std::string(joiner) + name);
      }
    }
  }
  // Versions glued to the words before them in the exception, as the split
  // screen reads them ("GPL3", "GPLv3", "LGPL2.1"), after licenses that read.
  for (const catalogue::ExceptionRecord& r : catalogue::exceptionRecords()) {
    std::string glued(r.ID);
    for (std::size_t i = 1; i + 1 < glued.size(); ++i) {
      if (glued[i] == '-' && std::isdigit(static_cast<unsigned char>(glued[i + 1])) &&
          std::isalpha(static_cast<unsigned char>(glued[i - 1]))) {
        glued.erase(i, 1);
      }
    }
    if (!LowerText(glued).view().ends_with("exception")) glued += "-exception";
    for (const std::string_view license : {"GPL-2+", "GPL-3+", "LGPL-2.1+", "Apache-2.0", "Janik2"}) {
      texts.push_back(std::string(license) + "-" + glued);
      texts.push_back(std::string(license) + " with " + glued);
    }
  }
  for (const std::string_view text :
       {"Apache-2.0-with-GPL2-LGPL2-Exception", "GPL-3+-GPL3-linking-exception",
        "GPL-3+ with GPLv3 linking exception", "LGPL-3+-LGPL3-linking-exception", "GPL2-gpl3-exception",
        "GPLv2-classpath2-exception", "LGPL2.1-with-Qt-LGPL1.1-exception",
        "GPL-3.0-or-later-with-GPL3-linking-exception", "GFDL1.3-niv1-exception", "GPL-2+-openldap2-exception",
        "GPL-2+-gplv2-interface-exception", "x11vnc-openssl2-exception"}) {
    texts.emplace_back(text);
  }
  const Index& t = tables();
  for (const std::string& text : texts) {
    // The split search finds nothing where its screen refuses.
    if (!mayBeJoinedToException(text)) {
      EXPECT_EQ(resultText(joinedToException(text)), "unknown row 0") << text;
    }
    // A whole name's key is looked up unfiltered: where the filter would
    // have emptied it, the tables hold none of its forms either.
    const Key full = keyOf(text);
    if (lookupKeyOf(text).wordsLength == 0 && full.wordsLength != 0) {
      EXPECT_EQ(t.byKey.find(full.text()), nullptr) << text;
      EXPECT_EQ(t.byKey.find(full.words()), nullptr) << text;
      EXPECT_EQ(t.byStem.find(full.stem()), nullptr) << text;
    }
    const NameResult name = resolveName(text);
    EXPECT_EQ(resultText(resolveRun(text)), resultText(name)) << text;
    if (!mayName(text)) {
      EXPECT_EQ(resultText(name), "unknown row 0") << text;
    }
  }

  struct Case {
    std::string_view text;
    bool may;
  } cases[] = {
      {"Janik-permissive and Iconv-PD", false},
      {"Permission to use, copy, modify", false},
      {"", false},
      {"GPL v2 or later", true},
      {"Apache License, Version 2.0", true},
      {"ISC License (ISCL)", true},  // an abbreviation in parentheses is in no table
      {"License :: Other :: Janik", true},
      // No exception's identifier words are among those after the last word
      // that no exception holds.
      {"Janik exception", false},
      {"GPL-2+ with distribution exception", false},
      {"LGPL-2.1+ with staticLink exception", false},
      {"GPL-2+-autoconf-exception", true},
      {"Janik-GPL-2+-autoconf-exception", true},
      // 389-exception's identifier keeps no word: a version or a word of its
      // name is enough.
      {"Janik-389-exception", true},
      {"MIT-directory-exception", true},
      {"GPL-2+-gpl2-exception", true},  // a glued version may stand for any word
      // A word no exception holds ends what the words before it may be.
      {"GPL-2+-gpl2-Janik-exception", false},
      {"Janik-389-Janik-exception", false},
      {"GPL-2+-gpl2-Janik-389-exception", true},
      {"SEE LICENSE IN janik.txt", true},
      {"Janik-2.0", false},  // a version beside an unknown word does not make it a name
      // Known words, but the first and the last are in no one name together.
      {"DEC and Open", false},
      {"PostgreSQL and Custom-regex and Tcl", false},
      {"public domain, Python, 2-Clause BSD, GPL 3 (see COPYING.txt)", false},
      // The first and the last stand together somewhere, two others nowhere.
      {"public domain, Python", false},
      {"Permission is hereby granted, free of charge", false},
      {"Common Development and Distribution License 1.0", true},
      {"GNU General Public License v2 or later", true},
      {"Janik License (MIT)", true},  // the parenthesis may name it
      {"MIT License (Janik)", true},
  };
  for (const Case& c : cases) EXPECT_EQ(mayName(c.text), c.may) << c.text;

  // The split screen reads a version glued to a stem as the stem spelled out
  // beside the version: "GPL3" holds the words of GPL-3.0-linking-exception.
  const Case joined[] = {
      {"Apache-2.0-with-GPL2-LGPL2-Exception", false},
      {"LGPL-2.1+ with staticLink exception", false},
      {"GPL-3+-GPL3-linking-exception", true},
      {"GPL-3+-GPLv3-linking-exception", true},
      {"GPL-2+-autoconf-exception", true},
  };
  for (const Case& c : joined) EXPECT_EQ(mayBeJoinedToException(c.text), c.may) << c.text;
  EXPECT_EQ(resultText(joinedToException("GPL-3+-GPL3-linking-exception")),
            "GPL-3.0-or-later WITH GPL-3.0-linking-exception how 4 row 0");
}

// A run of words across operators that holds, whole, a name with a word no
// table has reads as no name, unless a rule that looks past the words
// applies: reading such runs is skipped, and skipping them changes nothing.
std::vector<std::string> runPieces() {
  std::vector<std::string> pieces = {"JCG",
                                     "Janik EXCEPTIONS",
                                     "Classpath-exception",
                                     "Janik-Less",
                                     "UMich",
                                     "Janik",
                                     "Janik-permissive",
                                     "Kuchling-PD",
                                     "Custom-regex",
                                     "Less",
                                     "By obtaining",
                                     "copying this software",
                                     "Janik-2.0",
                                     "Janik exception",
                                     "Janik Licenses",
                                     "see janik.txt",
                                     "DEC",
                                     "Open",
                                     "public domain",
                                     "Python",
                                     "GPL",
                                     "GPL-2+",
                                     "LGPL-2.1+",
                                     "BSD-3-clause",
                                     "Expat",
                                     "MIT",
                                     "Apache License",
                                     "Version 2.0",
                                     "GPL v2",
                                     "later",
                                     "only",
                                     "exception",
                                     "Classpath exception",
                                     "License",
                                     "SEE LICENSE IN",
                                     "SEE LICENSE IN Janik",
                                     "MIT/X",
                                     "License :: OSI Approved :: Janik",
                                     "https://janik.org",
                                     "License :: OSI Approved :: MIT License",
                                     "https://opensource.org/licenses/MIT",
                                     "Lic\xC3\xA9nce"};
  // The tables' own texts, every few, that a run may end or begin as.
  std::size_t i = 0;
  for (const catalogue::LicenseRecord& r : catalogue::licenseRecords()) {
    if (i++ % 23 == 0) pieces.emplace_back(r.Name);
  }
  for (const catalogue::ExceptionRecord& r : catalogue::exceptionRecords()) {
    if (i++ % 11 == 0) pieces.emplace_back(r.Name);
  }
  for (const AliasRow& row : aliasRows()) {
    if (i++ % 13 == 0 && !std::string_view(row.alias).ends_with(" *")) pieces.emplace_back(row.alias);
  }
  return pieces;
}

TEST(Screens, ARunHoldingANameOfAnUnknownWordReadsAsNoName) {
  // The flag, where the screen finds such a word and only there.
  struct Flag {
    std::string_view text;
    bool unknownWord;
  } flags[] = {
      {"JCG", true},           {"Janik-permissive", true},
      {"Janik-2.0", true},  // a version beside it changes nothing
      {"DEC", false},          {"public domain", false},
      {"MIT", false},                                         // a name, or words some name has
      {"see janik.txt", true}, {"https://janik.org", false},  // a rule reads part of it
  };
  for (const Flag& f : flags) {
    const NameResult r = resolveRun(f.text);
    EXPECT_EQ(!r && r.error().unknownWord, f.unknownWord) << f.text;
  }

  const std::vector<std::string> pieces = runPieces();
  std::vector<std::string> flagged;
  for (const std::string& p : pieces) {
    const NameResult r = resolveRun(p);
    if (!r && r.error().unknownWord) flagged.push_back(p);
  }
  ASSERT_GE(flagged.size(), 8u);
  std::size_t ruledOut = 0;
  const auto check = [&](const std::string& run) {
    if (!unknownWordsRuleOutRunsIn(run) || runMayNameDespiteUnknownWord(run)) return;
    ++ruledOut;
    EXPECT_EQ(resultText(resolveRun(run)), "unknown row 0") << run;
    EXPECT_EQ(resultText(resolveName(run)), "unknown row 0") << run;
  };
  // Every joiner the reader cuts at but "|", which ends no key's word.
  for (const std::string_view joiner : {" and ", " or ", ", ", ", and ", " with ", ",and,", " (", ") ", "(", ")",
                                        " / ", "/", " AND ", " + file "}) {
    const std::string j(joiner);
    for (const std::string& t : flagged) {
      for (const std::string& p : pieces) {
        check(t + j + p);
        check(p + j + t);
        check(p + j + t + j + p);
      }
      // A parenthesis at the end, whose parts are read alone.
      check(t + " (" + j + "MIT)");
      check("MIT License" + j + "(" + t + ")");
    }
  }
  EXPECT_GT(ruledOut, 1000u);  // the rule is asked about runs it does rule out
}

// The same rule in the reader: every reading is the same as without it.
NameResult runWithoutFlag(std::string_view words) {
  NameResult r = resolveRun(words);
  if (!r) r.error().unknownWord = false;
  return r;
}

std::size_t namesRead = 0;
NameResult countedRun(std::string_view words) {
  ++namesRead;
  return resolveRun(words);
}
NameResult countedRunWithoutFlag(std::string_view words) {
  ++namesRead;
  return runWithoutFlag(words);
}

std::string readingText(const ExpressionReading& r) {
  std::string out = r.answer ? r.answer->String() : "refused";
  for (const Mapping& m : r.mappings) {
    out += " | " + render(m.reading) + " at " + std::to_string(m.words.Offset) + "+" +
           std::to_string(m.words.Length) + " " + m.detail;
  }
  for (const RefusedPart& p : r.refusals) {
    out += " | refused " + std::to_string(p.words.Offset) + "+" + std::to_string(p.words.Length) + " " +
           std::string(p.why) + " " + std::to_string(static_cast<int>(p.doubt)) + " " + p.keptAs;
    for (const std::string& c : p.candidates) out += " " + c;
  }
  return out;
}

TEST(Screens, TheReaderSkipsRunsOfUnknownWordsWithoutChangingAReading) {
  const std::vector<std::string> pieces = runPieces();
  std::vector<std::string> texts = {"OpenLDAP-2.8 and JCG and UMich",
                                    "LGPL-2.1+ and Kuchling-PD and Plumb-PD",
                                    "GPL-3+ or Less, and X11",
                                    "By obtaining, using, and/or copying this software",
                                    "Janik | MIT",
                                    "JCG and (MIT or Janik)",
                                    "GPL-2+ with Janik exception, and JCG"};
  const std::string_view joiners[] = {" and ", " or ", ", and ", " with ", " | ", "/", ", "};
  for (std::size_t i = 0; i + 2 < pieces.size(); ++i) {
    const std::string_view a = joiners[i % std::size(joiners)];
    const std::string_view b = joiners[(i / 3) % std::size(joiners)];
    texts.push_back(pieces[i] + std::string(a) + pieces[i + 1] + std::string(b) + pieces[i + 2]);
    texts.push_back("JCG" + std::string(a) + pieces[i] + std::string(b) + pieces[(i * 7) % pieces.size()]);
  }
  for (const std::string& text : texts) {
    for (const ReadOptions options : {ReadOptions{}, ReadOptions{true, true}}) {
      EXPECT_EQ(readingText(readExpression(text, resolveRun, resolveException, options)),
                readingText(readExpression(text, runWithoutFlag, resolveException, options)))
          << text;
    }
  }
  // And it does spare readings.
  namesRead = 0;
  (void)readExpression("OpenLDAP-2.8 and JCG and UMich", countedRun, resolveException);
  const std::size_t spared = namesRead;
  namesRead = 0;
  (void)readExpression("OpenLDAP-2.8 and JCG and UMich", countedRunWithoutFlag, resolveException);
  EXPECT_LT(spared, namesRead);
}

// No identifier holds a byte the expression reader ends a word at, nor one
// that ends a key's word: a run of words across operators is never one.
TEST(Screens, NoIdentifierHoldsAByteThatEndsAWord) {
  for (const catalogue::LicenseRecord& r : catalogue::licenseRecords()) {
    EXPECT_EQ(std::string_view(r.ID).find_first_of(" \t\n\v\f\r(),|/"), std::string_view::npos) << r.ID;
  }
}

// A license joined to its exception is split only after the last word that
// no exception holds: such words must be in the exceptions' word set.
TEST(Screens, EveryExceptionWordIsInTheExceptionWordSet) {
  const Index& t = tables();
  const auto expectHeld = [&](std::string_view text) {
    const LowerText lower(text);
    everyKeyWord(lower.view(), [&](std::string_view w) {
      EXPECT_TRUE(t.allowedWords.mayHold(w)) << text << ": " << w;
      return true;
    });
  };
  for (const catalogue::ExceptionRecord& r : catalogue::exceptionRecords()) expectHeld(r.ID);
  for (const ExceptionWords& e : t.exceptions) {
    for (const std::string& w : e.allowed) EXPECT_TRUE(t.allowedWords.mayHold(w)) << e.id << ": " << w;
  }
  for (const std::string_view w : rewrittenWords()) EXPECT_TRUE(t.allowedWords.mayHold(w)) << w;
}

// The split screen looks only at the identifiers in the places of a text's
// word bits: every identifier that keeps a word must be in the place of its
// lowest bit, and every other among those that keep none.
TEST(Screens, EveryExceptionIdentifierIsInThePlaceOfItsLowestBit) {
  const Index& t = tables();
  std::vector<int> seen(t.exceptionIds.size(), 0);
  for (std::size_t bit = 0; bit < 64; ++bit) {
    for (const std::uint16_t place : t.exceptionIdsByLowestBit[bit]) {
      ASSERT_LT(place, t.exceptionIds.size());
      EXPECT_EQ(std::countr_zero(t.exceptionIds[place].keptBits), static_cast<int>(bit)) << place;
      ++seen[place];
    }
  }
  for (const std::uint16_t place : t.exceptionIdsKeepingNoWord) {
    ASSERT_LT(place, t.exceptionIds.size());
    EXPECT_EQ(t.exceptionIds[place].keptBits, 0u) << place;
    ++seen[place];
  }
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], 1) << i;
}

// A fit looks only at the exceptions that allow each bit of the text's words:
// every exception must be among those of every bit it allows, and the
// identifier written with blanks, which lookupException does not match, must
// still fit it.
TEST(Screens, EveryExceptionIsACandidateOfItsOwnWords) {
  const Index& t = tables();
  ASSERT_EQ(t.allowing.size(), 64 * t.exceptionBlocks);
  ASSERT_GE(64 * t.exceptionBlocks, t.exceptions.size());
  for (std::size_t i = 0; i < t.exceptions.size(); ++i) {
    for (std::size_t bit = 0; bit < 64; ++bit) {
      if ((t.exceptions[i].allowedBits >> bit & 1) == 0) continue;
      EXPECT_TRUE(t.allowing[bit * t.exceptionBlocks + i / 64] >> (i % 64) & 1)
          << t.exceptions[i].id << " bit " << bit;
    }
    std::string spaced(t.exceptions[i].id);
    std::replace(spaced.begin(), spaced.end(), '-', ' ');
    const auto fit = resolveException(spaced, "");
    if (fit) {
      EXPECT_EQ(*fit, t.exceptions[i].id) << spaced;
    } else {
      const std::vector<std::string>& candidates = fit.error().candidates;
      EXPECT_NE(std::find(candidates.begin(), candidates.end(), t.exceptions[i].id), candidates.end()) << spaced;
    }
  }
}

}  // namespace
}  // namespace spdxkit::precise
