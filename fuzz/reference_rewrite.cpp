// SPDX-License-Identifier: Apache-2.0
#include "fuzz/reference_rewrite.h"

#include <algorithm>
#include <vector>

#include "catalogue/catalogue.h"
#include "lax/tokenizer.h"
#include "normalize/normalize.h"
#include "unicode/text.h"

namespace spdxkit::checks {
namespace {

using Words = std::vector<std::string>;

// Joins the half-open range from first up to, but not including, last.
std::string join(const Words& words, std::size_t first, std::size_t last, std::string_view glue) {
  std::string text;
  for (std::size_t i = first; i < last; ++i) {
    if (i > first) text += glue;
    text += words[i];
  }
  return text;
}

tl::unexpected<Error> licenseError(std::string text, ErrorValue value) {
  return tl::unexpected(Error::FromLicenseError({std::move(text), value}));
}

// Greedy, longest candidate first. With shortRun 4 and longRunSpan 2, a run of five words tries
// words 0-1, then word 0 alone, and goes on after whichever matched.
Result<std::string> normalizeWords(const Words& words, CandidateBound bound) {
  if (words.size() == 1) {
    const std::string upper = unicode::toUpper(words[0]);
    // Special values come back in upper case, while references keep the spelling of the input.
    if (upper == "NONE" || upper == "NOASSERTION") return upper;
    if (upper.starts_with("LICENSEREF-") || upper.starts_with("DOCUMENTREF-")) return words[0];
  }
  const std::size_t span = words.size() <= bound.shortRun ? bound.shortRun : bound.longRunSpan;
  std::string results;
  for (std::size_t first = 0; first < words.size();) {
    std::string id;
    std::size_t last = std::min(words.size(), first + span);
    for (; last > first; --last) {
      const std::string candidate = join(words, first, last, " ");
      if (auto found = Normalize(candidate)) {
        id = *found;
        break;
      }
      // Reached only when the candidate with its plus found nothing. The plus is put back before
      // upgradeGPL, which therefore sees the identifier and the mark together.
      if (candidate.ends_with('+')) {
        if (auto found = Normalize(std::string_view(candidate).substr(0, candidate.size() - 1))) {
          id = normalize::upgradeGPL(*found + "+");
          break;
        }
      }
    }
    // No candidate from this position matched, so the whole run fails, naming its first unmatched
    // word; the results so far are dropped.
    if (last == first) return licenseError(words[first], ErrInvalidLicenseID);
    if (!results.empty()) results += ' ';
    results += id;
    first = last;
  }
  return results;
}

// Collects words until an operator, a parenthesis or the end of the text flushes them into
// result_. The state is not reset after a run, so each text needs a new object.
class Rewriter {
 public:
  explicit Rewriter(CandidateBound bound) : bound_(bound) {}

  Result<std::string> run(std::string_view text) {
    for (const auto& token : lax::tokenizeForNormalization(text)) {
      // A plus joins the pending word before it; with no word pending it adds nothing.
      if (token.isPlus) {
        if (!words_.empty()) words_.back() += '+';
      } else if (token.isOp || token.isParen) {
        // The pending words must be written before the mark that ends them, and flush clears
        // expectException_, so the flag is set only afterwards.
        if (auto flushed = flush(); !flushed) return tl::unexpected(flushed.error());
        if (token.isOp) {
          result_ += ' ';
          result_ += token.value;
          expectException_ = token.value == "WITH";
        } else if (token.value == "(") {
          if (!result_.empty() && result_.back() != '(') result_ += ' ';
          result_ += '(';
        } else {
          result_ += ')';
        }
      } else {
        words_.emplace_back(token.value);
      }
    }
    if (auto flushed = flush(); !flushed) return tl::unexpected(flushed.error());
    // An operator at the very start leaves a leading space, which is trimmed here.
    return std::string(unicode::trimSpace(result_));
  }

 private:
  Result<bool> flush() {
    // Cleared even when no words are pending, so in "WITH (" the words after the parenthesis are
    // read as licenses.
    const bool exception = expectException_;
    expectException_ = false;
    if (words_.empty()) return true;
    if (exception) {
      // The lookup wants hyphens, so "Classpath exception 2.0" is sought as
      // "Classpath-exception-2.0"; the error keeps the spaces.
      const std::string_view id = catalogue::lookupException(join(words_, 0, words_.size(), "-"));
      if (id.empty()) return licenseError(join(words_, 0, words_.size(), " "), ErrInvalidException);
      result_ += ' ';
      result_ += id;
    } else {
      auto normalized = normalizeWords(words_, bound_);
      if (!normalized) return tl::unexpected(normalized.error());
      if (!result_.empty() && result_.back() != '(') result_ += ' ';
      result_ += *normalized;
    }
    words_.clear();
    return true;
  }

  CandidateBound bound_;
  std::string result_;
  Words words_;
  bool expectException_ = false;
};

}  // namespace

Result<std::string> referenceRewrite(std::string_view trimmed, CandidateBound bound) {
  return Rewriter(bound).run(trimmed);
}

}  // namespace spdxkit::checks
