// SPDX-License-Identifier: Apache-2.0
// The two reading modes, the account of a mapping, and the precise mode's
// refusals as errors.
#include <atomic>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/boundary.h"
#include "lax/lax.h"
#include "normalize/normalize.h"
#include "precise/account.h"
#include "precise/expression.h"
#include "precise/names.h"
#include "spdxkit/spdxkit.h"
#include "unicode/text.h"

namespace spdxkit {

namespace {

std::string describe(const Refusal& refusal, bool withGuess) {
  using namespace std::string_view_literals;
  const std::string guess = withGuess ? refusal.Suggestion() : std::string();
  const std::string_view why = refusal.Why == Refusal::Reason::Ambiguous ? "ambiguous \""sv : "unknown \""sv;
  // Written into one buffer of the full size: a refused name is a common
  // answer, and an append per piece costs more than the pieces.
  constexpr std::size_t kFixed = 96;  // the fixed words and the two numbers, at most
  std::size_t size = kFixed + refusal.Words.size() + guess.size();
  for (const std::string& c : refusal.Candidates) size += c.size() + 1;
  std::string out(size, '\0');
  char* at = out.data();
  char* const end = at + size;
  const auto put = [&](std::string_view piece) {
    std::memcpy(at, piece.data(), piece.size());
    at += piece.size();
  };
  const auto putNumber = [&](std::size_t n) { at = std::to_chars(at, end, n).ptr; };
  put(why);
  put(refusal.Words);
  put("\" at "sv);
  putNumber(refusal.Offset);
  *at++ = '+';
  putNumber(refusal.Length);
  if (!refusal.Candidates.empty() || !guess.empty()) {
    put(" ("sv);
    if (!refusal.Candidates.empty()) {
      put("candidates:"sv);
      for (const std::string& c : refusal.Candidates) {
        *at++ = ' ';
        put(c);
      }
      if (!guess.empty()) put("; "sv);
    }
    if (!guess.empty()) {
      put("guess: "sv);
      put(guess);
    }
    *at++ = ')';
  }
  out.resize(static_cast<std::size_t>(at - out.data()));
  return out;
}

}  // namespace

std::string Refusal::Suggestion() const {
  // The guess is offered for words of a name's length; for longer runs it
  // would cost more than it tells.
  constexpr std::size_t kMaxSuggestedBytes = 256;
  if (Words.size() > kMaxSuggestedBytes) return {};
  return normalize::normalizeName(Words);
}

std::string Refusal::Message() const { return describe(*this, true); }

struct Error::RefusedWords {
  explicit RefusedWords(std::vector<Refusal>&& r) noexcept : refusals(std::move(r)) {}
  explicit RefusedWords(Refusal&& r) noexcept : one(std::move(r)), single(true) {}
  RefusedWords(const RefusedWords&) = delete;
  RefusedWords& operator=(const RefusedWords&) = delete;
  ~RefusedWords() { delete detail.load(std::memory_order_acquire); }

  std::span<const Refusal> view() const noexcept {
    return single ? std::span<const Refusal>(&one, 1) : std::span<const Refusal>(refusals);
  }

  std::vector<Refusal> refusals;
  // Most refusals name one run of words: it is held here, and the list stays
  // empty, one allocation less for each.
  Refusal one;
  bool single = false;
  // Written once, by the first reader; a copy of the error shares it.
  mutable std::atomic<const std::string*> detail{nullptr};
};

Error Error::Refused(std::vector<Refusal> refusals) {
  // Where() is the first refused run, as for the other errors of a parse.
  std::optional<Span> where;
  if (!refusals.empty()) where = Span{refusals.front().Offset, refusals.front().Length};
  Error error(Form::Refused, ErrInvalidLicenseID, {}, where);
  error.refusals_ = std::make_shared<const RefusedWords>(std::move(refusals));
  return error;
}

Error Error::RefusedRun(Refusal refusal) {
  Error error(Form::Refused, ErrInvalidLicenseID, {}, Span{refusal.Offset, refusal.Length});
  error.refusals_ = std::make_shared<const RefusedWords>(std::move(refusal));
  return error;
}

std::span<const Refusal> Error::Refusals() const noexcept {
  if (!refusals_) return {};
  return refusals_->view();
}

std::string_view Error::refusedDetail() const noexcept {
  std::atomic<const std::string*>& detail = refusals_->detail;
  if (const std::string* written = detail.load(std::memory_order_acquire)) return *written;
  // The detail leaves out the guesses: they are worked out only on request.
  std::string* fresh = nullptr;
  try {
    fresh = new std::string;
    for (const Refusal& r : refusals_->view()) {
      if (!fresh->empty()) *fresh += "; ";
      *fresh += describe(r, false);
    }
  } catch (...) {
    delete fresh;
    return {};  // no room for the text: the refusals themselves still say it all
  }
  const std::string* expected = nullptr;
  if (detail.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel, std::memory_order_acquire)) {
    return *fresh;
  }
  delete fresh;  // another thread wrote it first
  return *expected;
}

std::string Error::refusedMessage() const {
  std::string out(value_.Text());
  out += ": ";
  bool first = true;
  for (const Refusal& r : Refusals()) {
    if (!first) out += "; ";
    first = false;
    out += r.Message();
  }
  return out;
}

std::string_view RuleName(Rule rule) noexcept {
  switch (rule) {
    case Rule::Identifier: return "identifier";
    case Rule::DeprecatedIdentifier: return "deprecated identifier";
    case Rule::FullName: return "full name";
    case Rule::Alias: return "alias";
    case Rule::VersionForm: return "version form";
    case Rule::Transform: return "transform";
    case Rule::Substitution: return "substitution";
    case Rule::Keyword: return "keyword";
    case Rule::SubstitutionKeyword: return "substitution and keyword";
    case Rule::GnuUpgrade: return "GNU upgrade";
    case Rule::LicenseRef: return "license reference";
  }
  return {};
}

namespace {

// The byte span of the trimmed name inside the caller's text.
std::pair<std::size_t, std::size_t> spanOf(std::string_view text, std::string_view trimmed) {
  return {static_cast<std::size_t>(trimmed.data() - text.data()), trimmed.size()};
}

// A precise reading of one name, handed to `found` when there is one; else
// the LicenseRef- of the option, or the refusal.
template <class Found>
auto readPrecise(std::string_view license, const Options& options, Found found)
    -> decltype(found(std::declval<const precise::Reading&>(), std::size_t{}, std::size_t{})) {
  const std::string_view name = unicode::trimSpace(license);
  const auto [offset, length] = spanOf(license, name);
  precise::NameResult reading = precise::resolveName(name);
  if (reading) return found(*reading, offset, length);
  if (name.empty()) return tl::unexpected(Error::Bare(ErrInvalidLicense));
  if (options.refusedAsLicenseRef) {
    precise::Reading ref;
    ref.license.ID = precise::licenseRefOf(name);
    return found(ref, offset, length);
  }
  return tl::unexpected(Error::RefusedRun(precise::refusalOf(std::move(reading.error()), license, offset, length)));
}

Result<Account> explainPrecise(std::string_view license, const Options& options) {
  return readPrecise(license, options,
                     [&](const precise::Reading& r, std::size_t offset, std::size_t length) -> Result<Account> {
                       if (r.license.ID.starts_with("LicenseRef-"))
                         return Account{r.license.ID, Rule::LicenseRef, {}, offset, length};
                       return precise::accountOf(r, offset, length);
                     });
}

// The compatible cascade's own account, in the public terms: the step as the
// rule, its rows and what adjusted the result as the detail.
Account accountOf(const normalize::NameAccount& found) {
  Account account;
  account.License = found.id;
  std::string& detail = account.Detail;
  const auto note = [&](std::string_view what, int row) {
    if (row == 0) return;
    if (!detail.empty()) detail += ", ";
    detail += what;
    detail += ' ';
    detail += std::to_string(row);
  };
  switch (found.rule) {
    case normalize::Rule::None:
    case normalize::Rule::Identifier: account.How = Rule::Identifier; break;
    case normalize::Rule::DeprecatedIdentifier: account.How = Rule::DeprecatedIdentifier; break;
    case normalize::Rule::FullName: account.How = Rule::FullName; break;
    case normalize::Rule::Transform: account.How = Rule::Transform; break;
    case normalize::Rule::Substitution: account.How = Rule::Substitution; break;
    case normalize::Rule::Keyword: account.How = Rule::Keyword; break;
    case normalize::Rule::SubstitutionAndKeyword: account.How = Rule::SubstitutionKeyword; break;
  }
  note("substitution row", found.substitution);
  note("transform", found.transform);
  note("keyword row", found.keyword);
  const auto flag = [&](bool set, std::string_view what) {
    if (!set) return;
    if (!detail.empty()) detail += ", ";
    detail += what;
  };
  flag(found.withoutPlus, "found without its \"+\"");
  flag(found.keptOrLater, "\"+\" kept as or-later");
  // An exact identifier that only the GNU upgrade changed is that upgrade's
  // doing; after a fuzzy step it is a note on the step.
  if (found.gnuUpgrade && (account.How == Rule::Identifier || account.How == Rule::DeprecatedIdentifier)) {
    account.How = Rule::GnuUpgrade;
  } else {
    flag(found.gnuUpgrade, "GNU upgrade");
  }
  return account;
}

}  // namespace

Result<std::string> NormalizeWith(std::string_view license, const Options& options) {
  return api::guarded([&]() -> Result<std::string> {
    if (options.mode == Mode::Compatible) return Normalize(license);
    // Without the account: only the answer is rendered.
    return readPrecise(license, options,
                       [](const precise::Reading& r, std::size_t, std::size_t) -> Result<std::string> {
                         return precise::render(r);
                       });
  });
}

Result<Expression> ParseWith(std::string_view expression, const Options& options) {
  return api::guarded([&]() -> Result<Expression> {
    if (options.mode == Mode::Compatible) return Parse(expression);
    auto parsed = precise::parseExpression(expression, options, precise::Accounts::Skip);
    if (!parsed) return tl::unexpected(std::move(parsed.error()));
    return std::move(parsed->tree);
  });
}

Result<std::string> NormalizeExpressionWith(std::string_view expression, const Options& options) {
  return api::guarded([&]() -> Result<std::string> {
    if (options.mode == Mode::Compatible) return NormalizeExpression(expression);
    return precise::normalizeExpression(expression, options);
  });
}

Result<Account> Explain(std::string_view license, const Options& options) {
  return api::guarded([&]() -> Result<Account> {
    if (options.mode == Mode::Precise) return explainPrecise(license, options);
    const normalize::NameAccount found = normalize::explainName(license);
    if (found.id.empty()) return tl::unexpected(Error::Bare(ErrInvalidLicense));
    const std::string_view name = unicode::trimSpace(license);
    Account account = accountOf(found);
    std::tie(account.Offset, account.Length) = spanOf(license, name);
    return account;
  });
}

Result<Explanation> ExplainExpression(std::string_view expression, const Options& options) {
  return api::guarded([&]() -> Result<Explanation> {
    if (options.mode == Mode::Precise) {
      auto parsed = precise::parseExpression(expression, options);
      if (!parsed) return tl::unexpected(std::move(parsed.error()));
      return Explanation{parsed->tree.String(), std::move(parsed->accounts)};
    }
    auto tree = Parse(expression);
    if (!tree) return tl::unexpected(std::move(tree.error()));
    // The pre-pass rewrites the text again, recording the words behind each
    // identifier it writes; each is explained as the name it was read as.
    const std::string_view trimmed = unicode::trimSpace(expression);
    const auto shift = static_cast<std::size_t>(trimmed.data() - expression.data());
    Explanation out{tree->String(), {}};
    for (const lax::LicenseSource& source : lax::rewrittenLicenses(trimmed)) {
      const normalize::NameAccount found = normalize::explainName(source.name);
      if (found.id.empty()) continue;  // a reference or special value, written as it stands
      Account account = accountOf(found);
      account.Offset = source.words.Offset + shift;
      account.Length = source.words.Length;
      out.Licenses.push_back(std::move(account));
    }
    return out;
  });
}

}  // namespace spdxkit
