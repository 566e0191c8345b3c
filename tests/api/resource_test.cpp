// SPDX-License-Identifier: Apache-2.0
// Exhausted memory: every public operation, given room for only so many
// allocations, either completes with its usual result or reports
// ErrResourceExhausted; nothing is thrown, and (under the sanitizers) nothing
// built before the failure leaks.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include <spdxkit/metadata.h>
#include <spdxkit/policy.h>
#include <spdxkit/simplify.h>
#include <spdxkit/spdxkit.h>

#include "tests/support/allocation_limit.h"

namespace spdxkit {
namespace {

using testing_support::allocationsLeft;
using testing_support::limitReached;

// What a call gave: whether it reported exhausted memory, and otherwise its
// result reduced to text.
struct Outcome {
  bool exhausted = false;
  std::string text;
};

bool isExhaustion(const Error& error) {
  return error.Is(ErrResourceExhausted) && error.GetForm() == Error::Form::Bare && !error.Where() &&
         error.Message() == "resource exhausted";
}

template <class T, class Render>
Outcome judge(const Result<T>& result, Render render) {
  if (result) return {false, "ok " + render(*result)};
  const Error& error = result.error();
  if (isExhaustion(error)) return {true, {}};
  return {false,
          "error " + error.Message() + (error.Where() ? " at " + std::to_string(error.Where()->Offset) : "")};
}

struct Operation {
  std::string name;
  // Runs the operation with room for so many allocations (negative: no
  // limit); the outcome is judged after the limit is lifted.
  std::function<Outcome(std::ptrdiff_t room)> run;
};

template <class Call, class Judge>
Operation operation(std::string name, Call call, Judge judgeResult) {
  return {std::move(name), [call, judgeResult](std::ptrdiff_t room) {
            allocationsLeft = room;
            limitReached = false;
            auto result = call();
            allocationsLeft = -1;
            return judgeResult(result);
          }};
}

// Room for 0, 1, 2, ... allocations, until the call completes within it:
// each shorter run must report exhaustion, and the run that completes must
// give what an unlimited run gives.
void expectExhaustionReported(const Operation& op) {
  const Outcome expected = op.run(-1);
  ASSERT_FALSE(expected.exhausted) << op.name;
  for (std::ptrdiff_t room = 0;; ++room) {
    Outcome got;
    try {
      got = op.run(room);
    } catch (...) {
      allocationsLeft = -1;
      FAIL() << op.name << " threw with room for " << room << " allocations";
    }
    if (!limitReached) {
      EXPECT_FALSE(got.exhausted) << op.name;
      EXPECT_EQ(got.text, expected.text) << op.name << " with room for " << room;
      return;
    }
    ASSERT_TRUE(got.exhausted) << op.name << " gave " << got.text << " though allocation " << room << " failed";
  }
}

std::string renderTree(const Expression& tree) { return tree.String(); }
std::string renderText(const std::string& text) { return text; }
std::string renderList(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& item : list) out += item + ";";
  return out;
}

std::string longChain() {
  std::string text = "MIT";
  for (int i = 0; i < 60; ++i) text += i % 2 ? " OR (ISC AND Zlib)" : " AND Apache-2.0+";
  return text;
}

TEST(ResourceExhaustion, EveryOperationReportsItAndNothingThrows) {
  const std::string chain = longChain();
  const Expression parsed = *ParseStrict("GPL-2.0 AND (LGPL-2.1+ OR StandardML-NJ)");
  const std::vector<std::string> list{"MIT", "Apache-2.0 OR FAKE", "GPL-2.0+"};
  const auto tree = [](const Result<Expression>& r) { return judge(r, renderTree); };
  const auto text = [](const Result<std::string>& r) { return judge(r, renderText); };
  const auto items = [](const Result<std::vector<std::string>>& r) { return judge(r, renderList); };
  const auto truth = [](const Result<bool>& r) {
    return judge(r, [](bool b) { return std::string(b ? "yes" : "no"); });
  };
  const auto allowed = LicenseSet::Of({"GPL-3.0-only", "ISC", "LicenseRef-a"});
  // One operation a row, however long.
  // clang-format off
  const Operation operations[] = {
      operation("ParseStrict", [] { return ParseStrict(" MIT OR (Apache-2.0 AND GPL-2.0-only WITH Classpath-exception-2.0)"); }, tree),
      operation("ParseStrict chain", [&] { return ParseStrict(chain); }, tree),
      operation("ParseStrict error", [] { return ParseStrict("MIT OR FAKEYLICENSE"); }, tree),
      operation("ParseStrict nested", [] { return ParseStrict("((((MIT OR ISC) AND Zlib) OR LicenseRef-x) AND NONE)"); }, tree),
      operation("Parse", [] { return Parse("Apache 2 OR GPL v3+ AND (MIT License)"); }, tree),
      operation("Parse chain", [&] { return Parse(chain); }, tree),
      operation("Parse error", [] { return Parse("Apache 2 OR Zed Qqqq"); }, tree),
      operation("Parse strict error", [] { return Parse("Zed Vim"); }, tree),
      operation("ParseLax", [] { return ParseLax("gpl v2 or bsd"); }, tree),
      operation("UpgradeDeprecated", [] { return UpgradeDeprecated("GPL-2.0+ WITH Nokia-Qt-exception-1.1 OR eCos-2.0"); }, tree),
      operation("UpgradeDeprecated tree", [&] { return UpgradeDeprecated(parsed); }, tree),
      operation("Normalize", [] { return Normalize("GNU Lesser General Public License v2.1"); }, text),
      operation("Normalize failure", [] { return Normalize("TOTALLYINVALIDLICENSE"); }, text),
      operation("NormalizeExpression", [] { return NormalizeExpression("mit or apache 2 and bsd 3 clause"); }, text),
      operation("ExtractLicenses", [] { return ExtractLicenses("(MIT OR ISC) AND (Zlib OR Apache-2.0)"); }, items),
      operation("ExtractLicenses error", [] { return ExtractLicenses("MIT OR FAKE"); }, items),
      operation("ParseWith precise", [] { return ParseWith("GPL-3.0 OR (Apache License 2.0)", {Mode::Precise}); }, tree),
      operation("ParseWith refusal", [] { return ParseWith("GPL OR MIT", {Mode::Precise}); }, tree),
      operation("NormalizeWith precise", [] { return NormalizeWith("GNU General Public License v2.0 only", {Mode::Precise}); }, text),
      operation("NormalizeExpressionWith", [] { return NormalizeExpressionWith("gpl-3.0 or mit", {Mode::Precise}); }, text),
      operation("Explain", [] { return Explain("GPL v2+"); },
                [](const Result<Account>& r) { return judge(r, [](const Account& a) { return a.License + a.Detail; }); }),
      operation("ExplainExpression", [] { return ExplainExpression("GPL-3.0 OR MIT", {Mode::Precise}); },
                [](const Result<Explanation>& r) { return judge(r, [](const Explanation& e) { return e.Expression; }); }),
      operation("LicenseSet", [] { return LicenseSet::Of({"MIT", "GPL-3.0-only WITH Classpath-exception-2.0"}); },
                [](const Result<LicenseSet>& r) { return judge(r, [](const LicenseSet& set) { return set.Entries()[1]; }); }),
      operation("Satisfies", [&] { return Satisfies("GPL-2.0+ OR (LicenseRef-a AND ISC)", *allowed); }, truth),
      operation("Violations", [&] { return Violations("GPL-2.0-or-later AND (MIT OR ISC)", *allowed); },
                [](const Result<DeniedUse>& r) { return judge(r, [](const DeniedUse& u) { return renderList(u.Required); }); }),
      operation("Choices", [] { return Choices("(MIT OR ISC) AND (ISC OR Zlib) OR NONE"); },
                [](const Result<std::vector<Choice>>& r) {
                  return judge(r, [](const std::vector<Choice>& c) { return std::to_string(c.size()) + renderList(c[0]); });
                }),
      operation("Simplify", [] { return Simplify("MIT AND (MIT OR ISC) AND (Zlib OR Zlib)"); }, tree),
      operation("Simplify tree", [&] { return Simplify(parsed); }, tree),
      operation("Equivalent", [] { return Equivalent("MIT AND (ISC OR Zlib)", "(MIT AND Zlib) OR (ISC AND MIT)"); }, truth),
      // Exhaustion is a no: a valid text must be judged valid or exhausted.
      operation("Valid", [] { return Valid("MIT OR (Apache-2.0 AND ISC)"); },
                [](bool valid) { return Outcome{!valid, "valid"}; }),
      operation("ValidateLicenses", [&] { return ValidateLicenses(list); },
                [](const Validation& result) {
                  if (!result.Failure) return Outcome{false, renderList(result.Invalid)};
                  const bool wellFormed = isExhaustion(*result.Failure) && !result.Valid && result.Invalid.empty();
                  return Outcome{wellFormed, "malformed failure"};
                }),
  };
  // clang-format on
  // Everything built once, as a program's first calls do: the catalogue and
  // the fixed tables, which later calls only read.
  for (const Operation& op : operations) op.run(-1);
  for (const Operation& op : operations) expectExhaustionReported(op);
}

// The tree is a value type: a copy that runs out of memory throws
// std::bad_alloc, as the standard containers do, and frees what it built.
TEST(ResourceExhaustion, ATreeCopyThrowsAndFreesWhatItBuilt) {
  const Expression tree = AndExpression{*ParseStrict(longChain()),
                                        OrExpression{License{"hand-made", false, "mine"}, LicenseRef{"doc", "x"}}};
  for (std::ptrdiff_t room = 0;; ++room) {
    allocationsLeft = room;
    limitReached = false;
    bool threw = false;
    try {
      const Expression copy = tree;
      allocationsLeft = -1;
      EXPECT_TRUE(copy == tree);
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    allocationsLeft = -1;
    EXPECT_EQ(threw, limitReached) << "with room for " << room;
    if (!threw) break;
  }
}

}  // namespace
}  // namespace spdxkit
