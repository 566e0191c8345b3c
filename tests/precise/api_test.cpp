// SPDX-License-Identifier: Apache-2.0
// The public face of the two modes: results, accounts with their spans, and
// refusals as errors.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <spdxkit/spdxkit.h>

namespace spdxkit {
namespace {

// Leaves the second option, which turns refused words into a LicenseRef, at its default, so
// unknown names are refused.
const Options kPrecise{Mode::Precise};

TEST(Modes, CompatibleStaysTheDefault) {
  for (std::string_view name : {"GPL-3.0", "Apache 2", "GUN", "MIT-like"}) {
    // Comparing has_value() first means the second half reads only the side, value or error, that
    // both results hold. Errors are compared by their message.
    const auto same = [](const Result<std::string>& a, const Result<std::string>& b) {
      return a.has_value() == b.has_value() && (a ? *a == *b : a.error().Message() == b.error().Message());
    };
    EXPECT_TRUE(same(NormalizeWith(name, Options{}), Normalize(name))) << name;
    EXPECT_TRUE(same(NormalizeExpressionWith(name, Options{}), NormalizeExpression(name))) << name;
  }
  // The same name gives different licenses in the two modes: the compatible one upgrades a bare
  // GNU version to or-later, the precise one reads it as that version only.
  EXPECT_EQ(*Normalize("GPL-3.0"), "GPL-3.0-or-later");
  EXPECT_EQ(*NormalizeWith("GPL-3.0", kPrecise), "GPL-3.0-only");
}

// A license with its exception still counts as one name, even when the answer is written with
// WITH. OR joins two licenses, so it needs the expression functions.
TEST(Modes, PreciseNameMayCarryItsExceptionNeverAnOperator) {
  EXPECT_EQ(*NormalizeWith("GPL-2.0-with-classpath-exception", kPrecise),
            "GPL-2.0-only WITH Classpath-exception-2.0");
  EXPECT_FALSE(NormalizeWith("MIT OR Apache-2.0", kPrecise).has_value());
}

// Debian's joined words with the real tables: a word the tables know stays
// one name, and each part of a joined word keeps its own account.
TEST(ExplainExpression, JoinedWordsReadAsOperatorsBetweenNames) {
  // The row "GPL-2.0-or-later_or_MIT" holds both readings at once: its first "or" belongs to the
  // identifier and its second is the operator. Splitting at every "or" would break the identifier,
  // and splitting at none would lose MIT.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"GPL-2+-or-X11", "GPL-2.0-or-later OR X11"},
      {"LGPL-2.1+_or_MPL-1.1", "LGPL-2.1-or-later OR MPL-1.1"},
      {"GPL-2.0-or-later_or_MIT", "GPL-2.0-or-later OR MIT"},
      {"MIT_or_Apache-2.0", "MIT OR Apache-2.0"},
      {"BSD-3-clause_or_GPL-2+", "BSD-3-Clause OR GPL-2.0-or-later"},
      {"GPL-2.0-or-later", "GPL-2.0-or-later"},
      {"LGPL-2.1-or-later", "LGPL-2.1-or-later"},
  };
  for (const auto& [text, expected] : cases) {
    const auto answer = NormalizeExpressionWith(text, kPrecise);
    ASSERT_TRUE(answer.has_value()) << text << ": " << answer.error().Message();
    EXPECT_EQ(*answer, expected) << text;
  }
  const auto explained = ExplainExpression("LGPL-2.1+_or_MPL-1.1", kPrecise);
  ASSERT_TRUE(explained.has_value());
  ASSERT_EQ(explained->Licenses.size(), 2u);
  // Spans count from the start of the joined word: "LGPL-2.1+" takes bytes 0 to 8, "_or_" the next
  // four, and "MPL-1.1" starts at 13.
  EXPECT_EQ(explained->Licenses[0].Offset, 0u);
  EXPECT_EQ(explained->Licenses[0].Length, 9u);
  EXPECT_EQ(explained->Licenses[1].Offset, 13u);
  EXPECT_EQ(explained->Licenses[1].Length, 7u);
  // A word splits only if its parts can be read. Here one cannot, so the whole word is refused as
  // a single run, although MIT alone would be known.
  const auto refused = NormalizeExpressionWith("MIT_or_Nonesuch-9", kPrecise);
  ASSERT_FALSE(refused.has_value());
  ASSERT_EQ(refused.error().Refusals().size(), 1u);
  EXPECT_EQ(refused.error().Refusals()[0].Words, "MIT_or_Nonesuch-9");
}

// Through every path that fits an exception (after "with", joined to the
// license in one word, or as the whole text): an answer keeps every number
// the exception's words write, or the text is refused where they stand.
TEST(Refusals, ExceptionTextKeepsEveryNumberItWrites) {
  // An empty second field means the text must be refused. A number is kept when the exception's
  // identifier contains it: "Classpath exception 2.0" fits Classpath-exception-2.0, while "LLVM
  // exception 2.0" is refused because LLVM-exception has no place for 2.0. Leaving a number out is
  // fine, as in "Classpath exception".
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"MIT with 3.0 389 exception", ""},
      {"MIT with 389 3.0 exception", ""},
      {"GPL-2.0 with Classpath 1.0 2.0 exception", ""},
      {"GPL-2.0 with GPL-2.0 389 DS Base exception", ""},
      {"GPL-2+-389-3.0-exception", ""},
      {"GPL-2+-classpath-1.0-exception-2.0", ""},
      {"Apache-2.0 with LLVM exception 2.0", ""},
      {"MIT with 389 Directory Server Exception", "MIT WITH 389-exception"},
      {"MIT with 389-exception", "MIT WITH 389-exception"},
      {"GPL-3.0-or-later with 389 exception", "GPL-3.0-or-later WITH 389-exception"},
      {"GPL-2+-389-exception", "GPL-2.0-or-later WITH 389-exception"},
      {"MIT with GPL-3.0 389 DS Base Exception", "MIT WITH GPL-3.0-389-ds-base-exception"},
      {"GPL-2.0 with Classpath exception", "GPL-2.0-only WITH Classpath-exception-2.0"},
      {"GPL-2.0 with Classpath exception 2.0", "GPL-2.0-only WITH Classpath-exception-2.0"},
      {"GPL-3.0-or-later with GCC exception 3.1", "GPL-3.0-or-later WITH GCC-exception-3.1"},
      {"GPL-3.0-or-later with Autoconf exception 3.0", "GPL-3.0-or-later WITH Autoconf-exception-3.0"},
      {"GPL-2.0-or-later with Font exception 2.0", "GPL-2.0-or-later WITH Font-exception-2.0"},
      {"Apache-2.0 with LLVM exception", "Apache-2.0 WITH LLVM-exception"},
      {"LGPL-2.1-only with Qt LGPL exception 1.1", "LGPL-2.1-only WITH Qt-LGPL-exception-1.1"},
      {"GPL-3.0-only with Qt-GPL-exception-1.0", "GPL-3.0-only WITH Qt-GPL-exception-1.0"},
      {"GPL-2.0-only with Universal FOSS Exception Version 1.0", "GPL-2.0-only WITH Universal-FOSS-exception-1.0"},
      {"GPL-2.0-or-later with WxWindows Library Exception 3.1", "GPL-2.0-or-later WITH WxWindows-exception-3.1"},
      {"GPL-2.0-with-classpath-exception", "GPL-2.0-only WITH Classpath-exception-2.0"},
  };
  for (const auto& [text, expected] : cases) {
    const auto answer = NormalizeExpressionWith(text, kPrecise);
    if (expected.empty()) {
      // The streamed *answer is evaluated only when the assertion fails, which is exactly when
      // there is a value to read.
      ASSERT_FALSE(answer.has_value()) << text << " gave " << *answer;
      ASSERT_FALSE(answer.error().Refusals().empty()) << text;
      const Refusal& refusal = answer.error().Refusals()[0];
      // The refusal must cover the exception's own words, not just the license before them. The
      // search is case-sensitive, so a new row to be refused has to write "exception" in lower
      // case.
      EXPECT_NE(text.substr(refusal.Offset, refusal.Length).find("exception"), std::string_view::npos) << text;
    } else {
      ASSERT_TRUE(answer.has_value()) << text << ": " << answer.error().Message();
      EXPECT_EQ(*answer, expected) << text;
    }
  }
}

TEST(Explain, PreciseAccountNamesRuleRowAndSpan) {
  // Offset and length refer to the text as passed in: the two leading spaces are counted in the
  // offset, and the trailing one is left out of the length.
  const Result<Account> alias = Explain("  Expat ", kPrecise);
  ASSERT_TRUE(alias.has_value());
  EXPECT_EQ(alias->License, "MIT");
  EXPECT_EQ(alias->How, Rule::Alias);
  // Only the start is compared, so the alias can move to another line of the table without
  // breaking the test.
  EXPECT_TRUE(alias->Detail.starts_with("aliases.tsv line ")) << alias->Detail;
  EXPECT_EQ(alias->Offset, 2u);
  EXPECT_EQ(alias->Length, 5u);

  struct Case {
    std::string_view name;
    Rule how;
  };
  // "mit" and "GPL-2.0" are both found as identifiers, but a deprecated one is reported under its
  // own rule because the answer is a different identifier, GPL-2.0-only.
  for (const Case& c : {Case{"mit", Rule::Identifier}, Case{"GPL-2.0", Rule::DeprecatedIdentifier},
                        Case{"BSD Zero Clause License", Rule::FullName}, Case{"GPLv2+", Rule::VersionForm}}) {
    const Result<Account> a = Explain(c.name, kPrecise);
    ASSERT_TRUE(a.has_value()) << c.name;
    EXPECT_EQ(a->How, c.how) << c.name << ": " << RuleName(a->How);
  }
}

TEST(Explain, CompatibleAccountRetracesTheCascade) {
  struct Case {
    std::string_view name;
    std::string_view expected;
    Rule how;
  };
  // One name for each way the compatible mode can reach an answer. A name that an earlier step
  // starts to accept would keep its license but change its rule, so the rule is checked apart from
  // the license.
  for (const Case& c :
       {Case{"MIT", "MIT", Rule::Identifier}, Case{"GPL-3.0", "GPL-3.0-or-later", Rule::GnuUpgrade},
        Case{"BSD-2-Clause-FreeBSD", "BSD-2-Clause-FreeBSD", Rule::DeprecatedIdentifier},
        Case{"BSD Zero Clause License", "0BSD", Rule::FullName}, Case{"Apache 2", "Apache-2.0", Rule::Transform},
        Case{"Apache License, Version 2.0", "Apache-2.0", Rule::Substitution},
        Case{"Apache License", "Apache-2.0", Rule::Keyword},
        Case{"GUN", "GPL-3.0-or-later", Rule::SubstitutionKeyword}}) {
    const Result<Account> a = Explain(c.name);
    ASSERT_TRUE(a.has_value()) << c.name;
    EXPECT_EQ(a->License, c.expected) << c.name;
    EXPECT_EQ(a->How, c.how) << c.name << ": " << RuleName(a->How);
    // Ties the account to the plain call: Explain must not arrive at another license than
    // Normalize does for the same name.
    EXPECT_EQ(a->License, *Normalize(c.name)) << c.name;
  }
  // The compatible mode reports a name it cannot place as ErrInvalidLicense, while a precise
  // refusal answers to ErrInvalidLicenseID.
  EXPECT_TRUE(Explain("FAKEYLICENSE").error().Is(ErrInvalidLicense));
  // The detail names the rows the cascade used, in the tables' own numbering.
  EXPECT_EQ(Explain("Apache License 2")->Detail, "substitution row 34, transform 8");
  EXPECT_EQ(Explain("GPL-2+")->Detail, "keyword row 38, \"+\" kept as or-later");
}

TEST(ExplainExpression, CompatibleAccountsPointAtTheWordsOfEachLicense) {
  // The leading spaces, the parenthesis and the two-word names make sure that spans are measured
  // in the original text and not in a trimmed or rewritten one.
  const std::string_view text = "  Apache 2 OR (MIT License AND gpl-2.0+ WITH Classpath-exception-2.0)";
  const Result<Explanation> e = ExplainExpression(text);
  ASSERT_TRUE(e.has_value()) << e.error().Message();
  EXPECT_EQ(e->Expression, *NormalizeExpression(text));
  struct Expected {
    std::string_view words;
    std::string_view license;
    Rule how;
  };
  // In this mode the account of "gpl-2.0+" ends before WITH, and the exception gets no account, so
  // four names in the text give three rows.
  const Expected expected[] = {{"Apache 2", "Apache-2.0", Rule::Transform},
                               {"MIT License", "MIT", Rule::FullName},
                               {"gpl-2.0+", "GPL-2.0-or-later", Rule::GnuUpgrade}};
  // Fatal, because the loop indexes both lists by the same counter.
  ASSERT_EQ(e->Licenses.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const Account& a = e->Licenses[i];
    EXPECT_EQ(text.substr(a.Offset, a.Length), expected[i].words);
    EXPECT_EQ(a.License, expected[i].license);
    EXPECT_EQ(a.How, expected[i].how) << RuleName(a.How);
  }
  // One unknown name fails the whole expression, with no partial account for MIT.
  EXPECT_FALSE(ExplainExpression("MIT OR FAKEYLICENSE").has_value());
}

TEST(Refusals, SayWhichWordsWhereAndWhy) {
  const Result<std::string> r = NormalizeWith(" GPL", kPrecise);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().GetForm(), Error::Form::Refused);
  EXPECT_TRUE(r.error().Is(ErrInvalidLicenseID));
  // Where() gives the span of the refused run. The leading space is skipped but counted, hence
  // offset 1 and length 3.
  EXPECT_EQ(r.error().Where(), (Span{1, 3}));
  ASSERT_EQ(r.error().Refusals().size(), 1u);
  const Refusal& refusal = r.error().Refusals()[0];
  // Ambiguous means the words fit several licenses, which are listed as candidates. Unknown,
  // checked below, means they fit none.
  EXPECT_EQ(refusal.Why, Refusal::Reason::Ambiguous);
  EXPECT_EQ(refusal.Words, "GPL");
  EXPECT_EQ(refusal.Offset, 1u);
  EXPECT_EQ(refusal.Length, 3u);
  EXPECT_FALSE(refusal.Candidates.empty());
  EXPECT_EQ(refusal.Suggestion(), *Normalize("GPL")) << "the compatible mode's guess";
  // Positions in messages are written as offset+length.
  EXPECT_NE(r.error().Message().find("ambiguous \"GPL\" at 1+3"), std::string::npos) << r.error().Message();

  // Close in spelling to the listed Unlicense, yet the precise mode must not take one for the
  // other.
  const Result<std::string> npm = NormalizeWith("UNLICENSED", kPrecise);
  ASSERT_FALSE(npm.has_value());
  EXPECT_EQ(npm.error().Refusals()[0].Why, Refusal::Reason::Unknown);
}

TEST(Refusals, ExpressionReportsEveryRefusedRun) {
  const std::string_view text = "MIT-like AND (Apache-2.0 OR GPL)";
  const Result<Expression> r = ParseWith(text, kPrecise);
  ASSERT_FALSE(r.has_value());
  const auto refusals = r.error().Refusals();
  // Reading goes on after the first refusal, so a caller can report both problems at once. They
  // come in text order, and the valid Apache-2.0 between them is not listed.
  ASSERT_EQ(refusals.size(), 2u);
  EXPECT_EQ(text.substr(refusals[0].Offset, refusals[0].Length), "MIT-like");
  EXPECT_EQ(text.substr(refusals[1].Offset, refusals[1].Length), "GPL");
}

// The detail is written when first read: every copy, on every thread, reads
// the one text, and a copy outlives the error it was made from.
TEST(Refusals, DetailIsOneTextForEveryCopyAndThread) {
  constexpr std::string_view kDetail =
      "unknown \"MIT-like\" at 0+8; ambiguous \"GPL\" at 28+3 (candidates: GPL-1.0-only GPL-1.0-or-later "
      "GPL-2.0-only GPL-2.0-or-later GPL-3.0-only GPL-3.0-or-later)";
  // Declared outside the block so that it is still there after the result it was copied from has
  // been destroyed.
  std::optional<Error> copy;
  {
    const Result<Expression> r = ParseWith("MIT-like AND (Apache-2.0 OR GPL)", kPrecise);
    ASSERT_FALSE(r.has_value());
    copy = r.error();
    // Sized before any thread starts: each thread writes to its own element, and the elements must
    // not move while they are being written.
    std::vector<std::string> seen(8);
    std::vector<std::thread> threads;
    // The capture refers to the vector's element, not to the loop variable, so it stays valid
    // after the round ends. All threads ask the same error for its detail, and any of them may be
    // the first.
    for (std::string& s : seen) threads.emplace_back([&] { s = std::string(r.error().Detail()); });
    // Joining must come before the comparison, which reads what the threads wrote, and before the
    // block destroys the error they use.
    for (std::thread& t : threads) t.join();
    for (const std::string& s : seen) EXPECT_EQ(s, kDetail);
  }
  EXPECT_EQ(copy->Detail(), kDetail);
  EXPECT_EQ(copy->Refusals().size(), 2u);
  // An error built from no refusals has an empty detail.
  EXPECT_EQ(Error::Refused({}).Detail(), "");
  // One refused run is held without a list of its own; a copy reads it alike.
  std::optional<Error> one;
  {
    const Result<std::string> r = NormalizeExpressionWith("  MIT-like", kPrecise);
    ASSERT_FALSE(r.has_value());
    one = r.error();
  }
  ASSERT_EQ(one->Refusals().size(), 1u);
  EXPECT_EQ(one->Refusals()[0].Words, "MIT-like");
  EXPECT_EQ(one->Where(), (Span{2, 8}));
  EXPECT_EQ(one->Detail(), "unknown \"MIT-like\" at 2+8");
  // Building an error from the copied refusal must give the same message as the one the library
  // returned.
  EXPECT_EQ(Error::RefusedRun(one->Refusals()[0]).Message(), one->Message());
}

TEST(Refusals, LicenseRefOptionKeepsTheWords) {
  const Options options{Mode::Precise, true};
  // Each run of characters that a reference cannot hold becomes one hyphen, so " (" gives a single
  // one, and the closing parenthesis leaves none at the end.
  EXPECT_EQ(*NormalizeWith("MIT-like (see COPYING)", options), "LicenseRef-MIT-like-see-COPYING");
  // "/Ü" collapses into one hyphen although it is several bytes, and "ï" gives another, leaving
  // "Custom-n-code". Only the refused words are replaced; MIT is read as usual.
  const Result<Explanation> e = ExplainExpression("Custom/Ünïcode AND MIT", options);
  ASSERT_TRUE(e.has_value()) << e.error().Message();
  EXPECT_EQ(e->Expression, "LicenseRef-Custom-n-code AND MIT");
  ASSERT_EQ(e->Licenses.size(), 2u);
  EXPECT_EQ(e->Licenses[0].How, Rule::LicenseRef);
  // The result must be readable again as an expression, which holds only if no forbidden character
  // gets through.
  EXPECT_TRUE(Valid(e->Expression));
}

TEST(ExplainExpression, OneAccountPerLicenseWithItsSpan) {
  const std::string_view text = "Expat or GPL-2+ with Autoconf exception";
  const Result<Explanation> e = ExplainExpression(text, kPrecise);
  ASSERT_TRUE(e.has_value()) << e.error().Message();
  // The parentheses around the WITH part belong to the rendered expression only; the account's
  // License, checked below, is written without them.
  EXPECT_EQ(e->Expression, "MIT OR (GPL-2.0-or-later WITH Autoconf-exception-2.0)");
  ASSERT_EQ(e->Licenses.size(), 2u);
  EXPECT_EQ(text.substr(e->Licenses[0].Offset, e->Licenses[0].Length), "Expat");
  EXPECT_EQ(e->Licenses[0].How, Rule::Alias);
  // Unlike in the compatible mode, the span runs over the exception too, since the two are
  // accounted for as one license.
  EXPECT_EQ(text.substr(e->Licenses[1].Offset, e->Licenses[1].Length), "GPL-2+ with Autoconf exception");
  EXPECT_EQ(e->Licenses[1].License, "GPL-2.0-or-later WITH Autoconf-exception-2.0");
}

}  // namespace
}  // namespace spdxkit
