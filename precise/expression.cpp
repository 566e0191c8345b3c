// SPDX-License-Identifier: Apache-2.0
// The precise mode's expression entry: the reader over the single-name and
// exception readers, its records turned into the public account and refusals.
#include "precise/expression.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expression/thread_kept.h"
#include "precise/account.h"
#include "precise/names.h"
#include "precise/reader.h"
#include "unicode/text.h"

namespace spdxkit::precise {
namespace {

// A reading's lists, kept by each thread from text to text, so that a
// reading allocates them only when a text needs more than any before.
struct KeptReading {
  ExpressionReading reading;
  bool inUse = false;
};

spdxkit::Refusal publicRefusal(RefusedPart&& part, std::string_view text) {
  spdxkit::Refusal out;
  out.Why =
      part.doubt == Doubt::Ambiguous ? spdxkit::Refusal::Reason::Ambiguous : spdxkit::Refusal::Reason::Unknown;
  out.Words = std::string(text.substr(part.words.Offset, part.words.Length));
  out.Offset = part.words.Offset;
  out.Length = part.words.Length;
  out.Candidates = std::move(part.candidates);
  return out;
}

}  // namespace

namespace {

// Reads the text into a reading, kept by the thread where it can be, and
// hands the answer to `done`; refused words become the error.
template <class Done>
auto withReading(std::string_view text, const Options& options, bool mappings, Done done)
    -> decltype(done(std::declval<ExpressionReading&>())) {
  if (unicode::trimSpace(text).empty()) return tl::unexpected(Error::Bare(ErrEmptyExpression));
  // A name reader that parses an expression itself gets a reading of its
  // own, as does a thread that cannot keep one.
  KeptReading* kept = expression::ThreadKept<KeptReading>::get();
  std::optional<ExpressionReading> own;
  const bool useKept = kept != nullptr && !kept->inUse;
  ExpressionReading& reading = useKept ? kept->reading : own.emplace();
  struct Release {
    KeptReading* kept;
    ~Release() {
      if (kept == nullptr) return;
      kept->reading.clear();
      // A hostile text leaves no lasting large buffer behind.
      constexpr std::size_t kKept = 64;
      if (kept->reading.mappings.capacity() > kKept) std::vector<Mapping>().swap(kept->reading.mappings);
      if (kept->reading.refusals.capacity() > kKept) std::vector<RefusedPart>().swap(kept->reading.refusals);
      kept->inUse = false;
    }
  } release{useKept ? kept : nullptr};
  if (useKept) kept->inUse = true;
  readExpression(text, resolveRun, resolveException, {options.refusedAsLicenseRef, mappings}, reading);
  if (reading.noWords) return tl::unexpected(Error::Bare(ErrEmptyExpression));
  if (!reading.answer) {
    if (reading.refusals.size() == 1) {
      return tl::unexpected(Error::RefusedRun(publicRefusal(std::move(reading.refusals.front()), text)));
    }
    std::vector<spdxkit::Refusal> refusals;
    refusals.reserve(reading.refusals.size());
    for (RefusedPart& part : reading.refusals) refusals.push_back(publicRefusal(std::move(part), text));
    return tl::unexpected(Error::Refused(std::move(refusals)));
  }
  return done(reading);
}

}  // namespace

Result<ParsedExpression> parseExpression(std::string_view text, const Options& options, Accounts keep) {
  return withReading(
      text, options, keep == Accounts::Keep, [&](ExpressionReading& reading) -> Result<ParsedExpression> {
        if (keep == Accounts::Skip) return ParsedExpression{std::move(*reading.answer), {}};
        std::vector<Account> accounts;
        accounts.reserve(reading.mappings.size() + reading.refusals.size());
        for (const Mapping& m : reading.mappings) {
          Account account = accountOf(m.reading, m.words.Offset, m.words.Length);
          if (!m.detail.empty())
            account.Detail = account.Detail.empty() ? m.detail : account.Detail + "; " + m.detail;
          accounts.push_back(std::move(account));
        }
        for (const RefusedPart& part : reading.refusals) {
          accounts.push_back(Account{part.keptAs, Rule::LicenseRef, {}, part.words.Offset, part.words.Length});
        }
        // No two accounts share words; std::sort, unlike stable_sort, allocates
        // nothing, so running out of memory is never silently worked around.
        std::sort(accounts.begin(), accounts.end(),
                  [](const Account& a, const Account& b) { return a.Offset < b.Offset; });
        return ParsedExpression{std::move(*reading.answer), std::move(accounts)};
      });
}

Result<std::string> normalizeExpression(std::string_view text, const Options& options) {
  return withReading(text, options, false, [](const ExpressionReading& reading) -> Result<std::string> {
    return reading.answer->String();
  });
}

}  // namespace spdxkit::precise
