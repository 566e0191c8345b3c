// SPDX-License-Identifier: Apache-2.0
// The rewriter: turns the lenient tokens into strict SPDX expression text.
// Each run of words between operators and parentheses becomes identifier
// text (after WITH: one exception identifier); operators and parentheses are
// copied. Grammar is left to the strict parser.
#include "lax/lax.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "catalogue/catalogue.h"
#include "lax/grouping.h"
#include "lax/tokenizer.h"
#include "unicode/text.h"

namespace spdxkit::lax {
namespace {

// What a step of the rewriting returns: nothing when it succeeded, else its
// error. A tl::expected<void, Error> would say the same, but every success
// of one is built by zeroing a whole Error first.
using Failure = std::optional<Error>;
// The word of a run from which no candidate normalizes, if any.
using FailedWord = std::optional<std::size_t>;

// The groupings of the runs of several words met so far in one text, by the
// run's words: metadata that repeats a long name pays for its grouping once.
// What it holds is bounded; past the bound runs are simply grouped again.
class GroupedRuns {
 public:
  // Appends the run's identifiers to `out`, as appendLicenseWords does.
  FailedWord group(const WordRun& words, std::string& out) {
    // A run of up to three words costs at most six normalizations, and
    // mostly one: less than keeping it.
    if (words.size() <= kLongestUncachedRun) return appendLicenseWords(words, out);
    return groupLong(words, out);
  }

 private:
  // Out of line, so that the usual short run pays nothing for the map.
  [[gnu::noinline]] FailedWord groupLong(const WordRun& words, std::string& out) {
    if (!runs_) runs_.emplace();
    if (const auto found = runs_->find(words.joined()); found != runs_->end()) {
      out += found->second;
      return std::nullopt;
    }
    const std::size_t start = out.size();
    const FailedWord failed = appendLicenseWords(words, out);
    const std::size_t cost = words.joined().size() + (out.size() - start) + kEntryOverhead;
    if (!failed && bytes_ + cost <= kBudget) {
      bytes_ += cost;
      runs_->emplace(words.joined(), out.substr(start));
    }
    return failed;
  }

  static constexpr std::size_t kLongestUncachedRun = 3;
  static constexpr std::size_t kBudget = std::size_t{4} << 20;
  static constexpr std::size_t kEntryOverhead = 64;

  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
  };
  // Made for the first long run: most texts have none, and pay nothing.
  std::optional<std::unordered_map<std::string, std::string, Hash, std::equal_to<>>> runs_;
  std::size_t bytes_ = 0;
};

// Where each piece of the rewritten text came from in the text that was
// rewritten. Only an error that has to be located records one: the
// successful path pays nothing for it.
struct SourceMap {
  struct Piece {
    std::size_t begin;  // in the rewritten text
    std::size_t end;
    Span source;
  };
  std::vector<Piece> pieces;
  std::vector<LicenseSource> licenses;  // kept only when asked for
  bool keepLicenses = false;
};

// A two-state machine: the pending words name a license, or, after WITH, an
// exception. Any operator or parenthesis first flushes them by that state.
class Rewriter {
 public:
  Rewriter(std::string_view text, RewriteBuffers& buffers, SourceMap* map = nullptr)
      : text_(text), map_(map), result_(buffers.text), pending_(buffers.pending), wordSpans_(buffers.wordSpans) {
    buffers.clear();
    // One allocation each for most texts, and none once the buffers have
    // grown: the rewritten text is seldom much longer than the text, and a
    // run, mostly viewed in the text, grows its own buffer only when copied.
    constexpr std::size_t kWordsReserved = 8;
    pending_.reserve(0, kWordsReserved);
    result_.reserve(2 * text.size());
  }

  // Takes one token; false once a flush has failed, with the error kept.
  // A word, the most frequent token, is taken where the tokens are read.
  [[gnu::always_inline]] bool take(const TokenForNorm& token) {
    if (token.isWord()) {
      // Words are cut from the text, in order: a run is viewed there.
      pending_.appendViewed(token.value);
      wordSpans_.push_back(spanOf(token.written));
      return true;
    }
    return takeMark(token);
  }

  [[gnu::noinline]] bool takeMark(const TokenForNorm& token) {
    if (token.isPlus) {
      // A plus mark belongs to the word before it; with none, it is dropped.
      if (!pending_.empty()) {
        pending_.appendPlusViewed(token.written);
        wordSpans_.back().Length = spanOf(token.written).Offset + 1 - wordSpans_.back().Offset;
      }
      return true;
    }
    if (!flush()) return false;
    std::size_t begin = result_.size();
    if (token.isOp) {
      result_.push_back(' ');
      begin = result_.size();
      result_ += token.value;
      expectException_ = token.value == "WITH";
    } else if (token.value == "(") {
      writeBlankIfNeeded();
      begin = result_.size();
      result_.push_back('(');
    } else {
      result_.push_back(')');
    }
    if (map_) map_->pieces.push_back({begin, result_.size(), spanOf(token.written)});
    return true;
  }

  // After the last token; the text is then in the buffers.
  Failure finish() {
    if (failure_ || !flush()) return std::move(failure_);
    // An operator that opens the text leaves a blank at its start.
    const std::string_view trimmed = unicode::trimSpace(result_);
    const auto lead = static_cast<std::size_t>(trimmed.data() - result_.data());
    if (map_) {
      for (SourceMap::Piece& piece : map_->pieces) {
        piece.begin -= lead;
        piece.end -= lead;
      }
    }
    result_.resize(lead + trimmed.size());
    result_.erase(0, lead);
    return std::nullopt;
  }

 private:
  // Flushes the pending words by the state; false with the error kept in
  // failure_. The steps answer with a bool, not a Status: this runs for
  // every run of words, and only the last one can fail. One copy, out of
  // line: inlined into each caller it doubled the code every text runs.
  [[gnu::noinline]] bool flush() {
    const bool flushed = expectException_ ? flushException() : flushLicense();
    expectException_ = false;
    return flushed;
  }

  bool fail(Error error) {
    failure_ = std::move(error);
    return false;
  }

  // The identifiers go straight into the result; a failure ends the
  // rewriting, so what it leaves there does not matter. The record of where
  // they came from and the error are made out of line: the usual run needs
  // neither, and pays for no frame that could hold them.
  bool flushLicense() {
    if (pending_.empty()) return true;
    writeBlankIfNeeded();
    if (map_) return flushLicenseRecorded();
    if (const FailedWord failed = groupedRuns_.group(pending_, result_)) return failLicense(*failed);
    clearPending();
    return true;
  }

  [[gnu::noinline]] bool flushLicenseRecorded() {
    const std::size_t base = result_.size();
    std::vector<WordRange> ranges;
    if (const FailedWord failed = appendLicenseWords(pending_, result_, &ranges)) return failLicense(*failed);
    recordIdentifiers(base, ranges);
    clearPending();
    return true;
  }

  [[gnu::cold, gnu::noinline]] bool failException() {
    return fail(Error::FromLicenseError(
        {std::string(pending_.joined()), ErrInvalidException, sourceOfWords(0, pending_.size() - 1)}));
  }

  [[gnu::cold, gnu::noinline]] bool failLicense(std::size_t word) {
    return fail(Error::FromLicenseError(
        {std::string(pending_.word(word)), ErrInvalidLicenseID, sourceOfWords(word, word)}));
  }

  // With no words after WITH nothing is written, and the strict parser
  // reports the missing exception. Out of line: few texts name one.
  [[gnu::noinline]] bool flushException() {
    if (pending_.empty()) return true;
    // The words joined with "-" are looked up where the identifier is then
    // written, in place of it: no string of their own.
    result_.push_back(' ');
    const std::size_t begin = result_.size();
    result_ += pending_.joined();
    for (std::size_t i = begin; i < result_.size(); ++i) {
      if (result_[i] == ' ') result_[i] = '-';  // the joining blanks: words hold no blank
    }
    const std::string_view exception = catalogue::lookupException(std::string_view(result_).substr(begin));
    if (exception.empty()) return failException();
    result_.resize(begin);
    if (map_) {
      map_->pieces.push_back({begin, begin + exception.size(), sourceOfWords(0, pending_.size() - 1)});
    }
    result_ += exception;
    clearPending();
    return true;
  }

  void writeBlankIfNeeded() {
    if (!result_.empty() && result_.back() != '(') result_.push_back(' ');
  }

  Span spanOf(std::string_view written) const noexcept {
    return Span{static_cast<std::size_t>(written.data() - text_.data()), written.size()};
  }

  void clearPending() noexcept {
    pending_.clear();
    wordSpans_.clear();
  }

  // The pending run's words [first, last], with their plus marks, in the
  // text.
  Span sourceOfWords(std::size_t first, std::size_t last) const noexcept {
    const Span& from = wordSpans_[first];
    const Span& to = wordSpans_[last];
    return Span{from.Offset, to.Offset + to.Length - from.Offset};
  }

  // One piece for each identifier of a run, pointing at its words; a plus
  // mark written in the text and kept in the identifier gets a piece of its
  // own, since the strict parser may reject it alone.
  void recordIdentifiers(std::size_t base, const std::vector<WordRange>& ranges) {
    const std::string_view normalized = std::string_view(result_).substr(base);
    std::size_t begin = 0;
    for (const WordRange& range : ranges) {
      const Span source = sourceOfWords(range.first, range.last - 1);
      std::size_t end = range.end;
      const std::size_t sourceEnd = source.Offset + source.Length;
      if (normalized[end - 1] == '+' && source.Length > 0 && text_[sourceEnd - 1] == '+') {
        map_->pieces.push_back({base + end - 1, base + end, Span{sourceEnd - 1, 1}});
        --end;
      }
      map_->pieces.push_back({base + begin, base + end, source});
      if (map_->keepLicenses)
        map_->licenses.push_back({source, std::string(pending_.words(range.first, range.last))});
      begin = range.end + 1;
    }
  }

  std::string_view text_;
  SourceMap* map_;
  std::string& result_;
  WordRun& pending_;
  std::vector<Span>& wordSpans_;  // where each pending word stands in text_, with its plus marks
  bool expectException_ = false;
  Failure failure_;
  GroupedRuns groupedRuns_;
};

}  // namespace

void RewriteBuffers::trim() noexcept {
  // Enough for any real license field; a longer text's buffers go.
  constexpr std::size_t kKeptBytes = std::size_t{16} << 10;
  if (text.capacity() > kKeptBytes) std::string().swap(text);
  if (pending.capacity() > kKeptBytes) pending = WordRun();
  if (wordSpans.capacity() * sizeof(Span) > kKeptBytes) std::vector<Span>().swap(wordSpans);
}

// The tokens go straight from the tokenizer to the rewriter; no list is built.
std::optional<Error> rewriteInto(std::string_view expression, RewriteBuffers& buffers) {
  Rewriter rewriter(expression, buffers);
  forEachToken(expression, [&](const TokenForNorm& token) { return rewriter.take(token); });
  return rewriter.finish();
}

Result<std::string> normalizeExpressionString(std::string_view expression) {
  RewriteBuffers buffers;
  if (Failure failure = rewriteInto(expression, buffers)) return tl::unexpected(std::move(*failure));
  return std::move(buffers.text);
}

std::optional<Span> sourceOfRewritten(std::string_view expression, Span where) {
  SourceMap map;
  RewriteBuffers buffers;
  Rewriter rewriter(expression, buffers, &map);
  forEachToken(expression, [&](const TokenForNorm& token) { return rewriter.take(token); });
  if (rewriter.finish()) return std::nullopt;
  const std::string_view rewritten = buffers.text;
  if (where.Offset >= rewritten.size()) return Span{expression.size(), 0};  // the end
  for (const SourceMap::Piece& piece : map.pieces) {
    if (piece.begin <= where.Offset && where.Offset < piece.end) return piece.source;
  }
  return std::nullopt;
}

std::vector<LicenseSource> rewrittenLicenses(std::string_view expression) {
  SourceMap map;
  map.keepLicenses = true;
  RewriteBuffers buffers;
  Rewriter rewriter(expression, buffers, &map);
  forEachToken(expression, [&](const TokenForNorm& token) { return rewriter.take(token); });
  if (rewriter.finish()) return {};
  return std::move(map.licenses);
}

}  // namespace spdxkit::lax
