// SPDX-License-Identifier: Apache-2.0
#include "engine/tokenizer.h"

#include "engine/lists.h"
#include "unicode/ascii.h"

namespace spdxkit::engine {
namespace {

// Turns the text into one token per advance() call, without copying any of it. advance() skips
// blanks and reads single-byte tokens itself; a word goes to readWord(), which tries the
// operators, then hands prefixed words to readReference() and the rest to resolveIdentifier().
// They all work on token_ and pos_, so each step relies on what the one before has stored there.
// The token's text views into the input, which must outlive it.
constexpr std::string_view kDocumentRef = "DocumentRef-";
constexpr std::string_view kLicenseRef = "LicenseRef-";
constexpr std::string_view kOnly = "-only";
constexpr std::string_view kOrLater = "-or-later";

// A ":" is no delimiter, so "DocumentRef-a:LicenseRef-b" stays one word; neither is a tab, which
// ends up inside a word and makes it fail.
bool isDelimiter(char c) noexcept { return c == ' ' || c == '(' || c == ')' || c == '+'; }

bool isIdByte(char c) noexcept { return unicode::isAsciiAlnum(c) || c == '-' || c == '.'; }

// The end of the run of id bytes that starts at `from`.
std::size_t idRunEnd(std::string_view word, std::size_t from) noexcept {
  while (from < word.size() && isIdByte(word[from])) ++from;
  return from;
}

// Folds only the word, so the suffix must already be in lower case.
bool endsWithIgnoringCase(std::string_view word, std::string_view lowerSuffix) noexcept {
  if (word.size() < lowerSuffix.size()) return false;
  const std::string_view tail = word.substr(word.size() - lowerSuffix.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (unicode::asciiLower(tail[i]) != lowerSuffix[i]) return false;
  }
  return true;
}

// The word must end with the suffix: the subtraction would wrap on a shorter word.
std::string_view withoutSuffix(std::string_view word, std::string_view suffix) noexcept {
  return word.substr(0, word.size() - suffix.size());
}

// Operators count in upper case only.
std::optional<TokenKind> operatorKind(std::string_view word) noexcept {
  if (word == "AND") return TokenKind::And;
  if (word == "OR") return TokenKind::Or;
  if (word == "WITH") return TokenKind::With;
  return std::nullopt;
}

struct Resolution {
  TokenKind kind;  // License or Exception
  std::string_view id;
  bool plus = false;
  bool consumesPlus = false;
};

// The identifier rules, in order; the first that fits wins. `plusFollows`
// tells whether a "+" directly follows the word.
std::optional<Resolution> resolveIdentifier(std::string_view word, bool plusFollows) noexcept {
  constexpr TokenKind kLicense = TokenKind::License;
  // Whole words go first, so a listed id such as "GPL-2.0-only" keeps its suffix. "Apache-2.0+"
  // also ends here, and its "+" is left to become a Plus token of its own.
  if (const auto id = findCurrentLicense(word); !id.empty()) return Resolution{kLicense, id};
  if (const auto id = findException(word); !id.empty()) return Resolution{TokenKind::Exception, id};
  if (word.ends_with(kOnly)) {  // "Apache-2.0-only" stands for "Apache-2.0"
    if (const auto id = findCurrentLicense(withoutSuffix(word, kOnly)); !id.empty()) {
      return Resolution{kLicense, id};
    }
  }
  if (plusFollows) {  // "GPL-2.0+" stands for "GPL-2.0-or-later"
    if (const auto id = findCurrentLicense(word, kOrLater); !id.empty()) {
      return Resolution{kLicense, id, true, true};
    }
  }
  if (endsWithIgnoringCase(word, kOrLater)) {  // "Apache-2.0-or-later" is "Apache-2.0+"
    if (const auto id = findCurrentLicense(withoutSuffix(word, kOrLater)); !id.empty()) {
      return Resolution{kLicense, id, true};
    }
  }
  // Deprecated ids come last, so that "GPL-2.0+" has already become the "-or-later" id above and
  // only a bare "GPL-2.0" gets this far.
  if (const auto id = findDeprecatedLicense(word); !id.empty()) return Resolution{kLicense, id};
  return std::nullopt;
}

}  // namespace

std::optional<Failure> Tokenizer::advance() noexcept {
  // Clears what the last token set; the default kind is End, which the return at the end of the
  // text relies on.
  token_ = Token{};
  while (pos_ < text_.size() && text_[pos_] == ' ') {
    ++pos_;
    token_.blankBefore = true;
  }
  token_.offset = pos_;
  if (pos_ == text_.size()) return std::nullopt;  // End
  switch (text_[pos_]) {
    case '(': token_.kind = TokenKind::OpenParen; break;
    case ')': token_.kind = TokenKind::CloseParen; break;
    case '+': token_.kind = TokenKind::Plus; break;
    default: {
      std::optional<Failure> failure = readWord();
      // Every failure of a word is the whole word's.
      if (failure) failure->where = Span{token_.offset, token_.text.size()};
      return failure;
    }
  }
  token_.text = text_.substr(pos_, 1);
  ++pos_;
  return std::nullopt;
}

std::optional<Failure> Tokenizer::readWord() noexcept {
  std::size_t end = pos_;
  while (end < text_.size() && !isDelimiter(text_[end])) ++end;
  const std::string_view word = text_.substr(pos_, end - pos_);
  // Stored before anything can fail: readReference() reads the word from here, and advance() takes
  // a failure's span from it.
  token_.text = word;
  pos_ = end;

  if (const std::optional<TokenKind> keyword = operatorKind(word)) {
    token_.kind = *keyword;
    return std::nullopt;
  }
  // Must precede the id byte check below, which would reject the ":" of a document reference.
  if (word.starts_with(kDocumentRef) || word.starts_with(kLicenseRef)) return readReference();
  const Failure unknown{Problem::UnknownLicense, token_.offset, word};
  if (idRunEnd(word, 0) != word.size()) return unknown;

  // pos_ is already past the word, so this sees the byte right behind it; in "GPL-2.0 +" that is a
  // blank and the "+" does not count.
  const std::optional<Resolution> resolved = resolveIdentifier(word, pos_ < text_.size() && text_[pos_] == '+');
  if (!resolved) return unknown;
  token_.kind = resolved->kind;
  token_.id = resolved->id;
  token_.plus = resolved->plus;
  if (resolved->consumesPlus) {
    token_.consumedPlus = true;
    // For "GPL-2.0+" at offset 0 the text grows from 7 to 8 bytes and pos_ moves from 7 to 8, so
    // the "+" is not read again as a Plus.
    token_.text = text_.substr(token_.offset, word.size() + 1);
    ++pos_;
  }
  return std::nullopt;
}

// "LicenseRef-id" or "DocumentRef-id:LicenseRef-id", the whole word.
std::optional<Failure> Tokenizer::readReference() noexcept {
  const std::string_view word = token_.text;
  std::size_t at = 0;
  if (word.starts_with(kDocumentRef)) {
    const std::size_t idEnd = idRunEnd(word, kDocumentRef.size());
    if (idEnd == kDocumentRef.size()) return Failure{Problem::ExpectedId, token_.offset + idEnd};
    if (idEnd == word.size() || word[idEnd] != ':') return Failure{Problem::ExpectedColon};
    // In "DocumentRef-a:LicenseRef-b" idEnd is 13, this is "a", and the second prefix starts at
    // 14, leaving the id "b" at 25.
    token_.documentRef = word.substr(kDocumentRef.size(), idEnd - kDocumentRef.size());
    at = idEnd + 1;
    if (!word.substr(at).starts_with(kLicenseRef)) return Failure{Problem::ExpectedLicenseRef};
  }
  at += kLicenseRef.size();
  const std::size_t idEnd = idRunEnd(word, at);
  if (idEnd == at) return Failure{Problem::ExpectedId, token_.offset + at};
  // Stray bytes after the id make the word no reference at all.
  if (idEnd != word.size()) return Failure{Problem::UnknownLicense, token_.offset, word};
  token_.id = word.substr(at);
  token_.kind = TokenKind::Reference;
  return std::nullopt;
}

}  // namespace spdxkit::engine
