// SPDX-License-Identifier: Apache-2.0
#include "lax/rewriter.h"

#include <optional>
#include <unordered_map>

#include "catalogue/catalogue.h"
#include "lax/grouping.h"
#include "lax/lax.h"
#include "unicode/text.h"

namespace spdxkit::lax {
namespace {

using Status = tl::expected<void, Error>;

// The groupings of the runs of several words met so far in one text, by the
// run's words: metadata that repeats a long name pays for its grouping once.
// What it holds is bounded; past the bound runs are simply grouped again.
class GroupedRuns {
 public:
  Result<std::string> group(const WordRun& words) {
    if (words.size() < 2) return normalizeLicenseWords(words);  // one candidate or two: cheap
    if (const auto found = runs_.find(words.joined()); found != runs_.end()) return found->second;
    Result<std::string> grouped = normalizeLicenseWords(words);
    const std::size_t cost = words.joined().size() + (grouped ? grouped->size() : 0) + kEntryOverhead;
    if (grouped && bytes_ + cost <= kBudget) {
      bytes_ += cost;
      runs_.emplace(words.joined(), *grouped);
    }
    return grouped;
  }

 private:
  static constexpr std::size_t kBudget = std::size_t{4} << 20;
  static constexpr std::size_t kEntryOverhead = 64;

  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> runs_;
  std::size_t bytes_ = 0;
};

// A two-state machine: the pending words name a license, or, after WITH, an
// exception. Any operator or parenthesis first flushes them by that state.
class Rewriter {
 public:
  // Takes one token; false once a flush has failed, with the error kept.
  bool take(const TokenForNorm& token) {
    if (token.isPlus) {
      // A plus mark belongs to the word before it; with none, it is dropped.
      if (!pending_.empty()) pending_.appendPlus();
      return true;
    }
    if (token.isWord()) {
      pending_.append(token.value);
      return true;
    }
    if (!flush()) return false;
    if (token.isOp) {
      result_.push_back(' ');
      result_ += token.value;
      expectException_ = token.value == "WITH";
    } else if (token.value == "(") {
      writeBlankIfNeeded();
      result_.push_back('(');
    } else {
      result_.push_back(')');
    }
    return true;
  }

  // After the last token.
  Result<std::string> finish() {
    if (failure_ || !flush()) return tl::unexpected(std::move(*failure_));
    // An operator that opens the text leaves a blank at its start.
    return std::string(unicode::trimSpace(result_));
  }

 private:
  // Flushes the pending words by the state; the error, if any, is kept.
  bool flush() {
    Status flushed = expectException_ ? flushException() : flushLicense();
    expectException_ = false;
    if (!flushed) failure_ = std::move(flushed.error());
    return flushed.has_value();
  }

  Status flushLicense() {
    if (pending_.empty()) return {};
    Result<std::string> normalized = groupedRuns_.group(pending_);
    if (!normalized) return tl::unexpected(std::move(normalized.error()));
    writeBlankIfNeeded();
    result_ += *normalized;
    pending_.clear();
    return {};
  }

  // With no words after WITH nothing is written, and the strict parser
  // reports the missing exception.
  Status flushException() {
    if (pending_.empty()) return {};
    std::string hyphenated(pending_.joined());
    for (char& c : hyphenated) {
      if (c == ' ') c = '-';  // the joining blanks: words hold no blank
    }
    const std::string_view exception = catalogue::lookupException(hyphenated);
    if (exception.empty()) {
      return tl::unexpected(Error::FromLicenseError({std::string(pending_.joined()), ErrInvalidException}));
    }
    result_.push_back(' ');
    result_ += exception;
    pending_.clear();
    return {};
  }

  void writeBlankIfNeeded() {
    if (!result_.empty() && result_.back() != '(') result_.push_back(' ');
  }

  std::string result_;
  WordRun pending_;
  bool expectException_ = false;
  std::optional<Error> failure_;
  GroupedRuns groupedRuns_;
};

}  // namespace

Result<std::string> normalizeTokens(std::span<const TokenForNorm> tokens) {
  Rewriter rewriter;
  for (const TokenForNorm& token : tokens) {
    if (!rewriter.take(token)) break;
  }
  return rewriter.finish();
}

// The tokens go straight from the tokenizer to the rewriter; no list is built.
Result<std::string> normalizeExpressionString(std::string_view expression) {
  Rewriter rewriter;
  forEachToken(expression, [&](const TokenForNorm& token) { return rewriter.take(token); });
  return rewriter.finish();
}

}  // namespace spdxkit::lax
