// SPDX-License-Identifier: Apache-2.0
// Parse and ParseLax: the lenient pre-pass, then the strict parser over the
// text it wrote.
#include "expression/parser.h"
#include "expression/thread_kept.h"
#include "lax/lax.h"
#include "spdxkit/spdxkit.h"
#include "unicode/text.h"

namespace spdxkit::lax {
namespace {

// The same error at another place.
Error movedTo(const Error& error, std::optional<Span> where) {
  switch (error.GetForm()) {
    case Error::Form::Bare: return Error::Bare(*error.Cause(), where);
    case Error::Form::Wrapped: return Error::Wrapped(*error.Cause(), std::string(error.Detail()), where);
    case Error::Form::License: {
      LicenseError license = *error.AsLicenseError();
      license.Where = where;
      return Error::FromLicenseError(std::move(license));
    }
    case Error::Form::Engine: break;
    case Error::Form::Refused: return error;  // the precise mode's; its spans are its own
  }
  return Error::Engine(std::string(error.Detail()), where);
}

std::optional<Span> shifted(std::optional<Span> where, std::size_t offset) {
  if (where) where->Offset += offset;
  return where;
}

// Each thread rewrites into buffers of its own that outlive the call, so
// that a parse allocates nothing for the text it writes: an allocation per
// call is work, and on many threads contention in the allocator. The
// buffers hold no result from one call to the next.
class ThreadBuffers {
 public:
  ThreadBuffers() noexcept : kept_(claim()), buffers_(kept_ ? kept_->buffers : own_) {}
  ~ThreadBuffers() {
    buffers_.clear();
    buffers_.trim();
    if (kept_) kept_->inUse = false;
  }
  ThreadBuffers(const ThreadBuffers&) = delete;
  ThreadBuffers& operator=(const ThreadBuffers&) = delete;

  RewriteBuffers& get() noexcept { return buffers_; }

 private:
  struct Kept {
    RewriteBuffers buffers;
    bool inUse = false;  // a parse within a parse gets buffers of its own
  };
  // The thread's buffers, unless a parse further out holds them or the
  // thread cannot keep any.
  static Kept* claim() noexcept {
    Kept* kept = expression::ThreadKept<Kept>::get();
    if (!kept || kept->inUse) return nullptr;
    kept->inUse = true;
    return kept;
  }
  Kept* kept_;
  RewriteBuffers own_;
  RewriteBuffers& buffers_;
};

// The strict parse of the text that `trimmed`, which starts at `offset` in
// the caller's text, was rewritten to. Every path returns the one result, so
// that it is built in the caller's place rather than moved there.
Result<Expression> parseRewritten(std::string_view rewritten, std::string_view trimmed, std::size_t offset) {
  // Only plus marks leave no text; the strict parser reports the missing
  // operand.
  Result<Expression> tree = expression::parseTrimmed(rewritten, 0);
  if (!tree) {
    // The strict parser points into the rewritten text; the caller needs
    // the words it was written from.
    const Error& error = tree.error();
    const Span where = sourceOfRewritten(trimmed, *error.Where()).value_or(Span{0, trimmed.size()});
    Error moved = movedTo(error, shifted(where, offset));
    tree = tl::unexpected(std::move(moved));
  }
  return tree;
}

}  // namespace

Result<Expression> parse(std::string_view expression) {
  const std::string_view trimmed = unicode::trimSpace(expression);
  if (trimmed.empty()) return tl::unexpected(Error::Bare(ErrEmptyExpression, Span{0, expression.size()}));
  const auto offset = static_cast<std::size_t>(trimmed.data() - expression.data());
  ThreadBuffers buffers;
  if (std::optional<Error> failure = rewriteInto(trimmed, buffers.get())) {
    if (offset == 0) return tl::unexpected(std::move(*failure));
    return tl::unexpected(movedTo(*failure, shifted(failure->Where(), offset)));
  }
  return parseRewritten(buffers.get().text, trimmed, offset);
}

}  // namespace spdxkit::lax
