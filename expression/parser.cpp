#include "expression/parser.h"

#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "expression/lexer.h"
#include "unicode/text.h"

namespace spdxkit {
namespace expression {
namespace {

Error fail(ErrorValue value) { return Error::Bare(value); }
Error fail(ErrorValue value, std::string_view detail) {
  return Error::Wrapped(value, std::string(detail));
}

// The bytes of a reference word's prefix. The lexer recognised the prefix by
// upper-casing, under which "ı" and "ſ" are "I" and "S" in two bytes each, so
// the prefix is its count of characters, not of bytes: cutting bytes would
// split a character or keep part of the prefix.
std::size_t prefixBytes(std::string_view word, std::size_t characters) noexcept {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < characters && pos < word.size(); ++i) {
    pos += unicode::decodeUnit(word, pos).length;
  }
  return pos;
}

LicenseRef parseLicenseRef(std::string_view word) {
  return LicenseRef{{}, std::string(word.substr(prefixBytes(word, 11)))};  // after "LicenseRef-"
}

// Finds ":LicenseRef-" comparing ASCII letters without regard to case.
std::size_t findLicenseRefSeparator(std::string_view rest) noexcept {
  constexpr std::string_view kSeparator = ":licenseref-";
  for (std::size_t at = 0; at + kSeparator.size() <= rest.size(); ++at) {
    std::size_t i = 0;
    for (; i < kSeparator.size(); ++i) {
      auto c = static_cast<unsigned char>(rest[at + i]);
      if (c >= 'A' && c <= 'Z') c += 32;
      if (c != static_cast<unsigned char>(kSeparator[i])) break;
    }
    if (i == kSeparator.size()) return at;
  }
  return std::string_view::npos;
}

LicenseRef parseDocumentRef(std::string_view word) {
  const std::string_view rest = word.substr(prefixBytes(word, 12));  // after "DocumentRef-"
  const std::size_t at = findLicenseRefSeparator(rest);
  if (at == std::string_view::npos) return LicenseRef{{}, std::string(word)};
  return LicenseRef{std::string(rest.substr(0, at)), std::string(rest.substr(at + 12))};
}

// Whether the word, upper-cased, is the special value; cheap for the common
// ASCII identifiers that are not.
bool isSpecial(std::string_view word, std::string_view upper) noexcept {
  // "ı" and "ſ" upper-case to ASCII from two bytes, so a match is at most
  // twice as long as the keyword.
  if (word.size() < upper.size() || word.size() > 2 * upper.size()) return false;
  return unicode::upperEquals(word, upper);
}

// One open group: the expression read so far at one level of parentheses.
struct Group {
  std::optional<Expression> orLeft;   // the OR chain before the current and-term
  std::optional<Expression> andLeft;  // the AND chain of the current and-term
};

class Parser {
 public:
  explicit Parser(std::string_view text) : lexer_(text), current_(lexer_.next()) {}

  // The recursive-descent rules, with each "(" pushing a group where the
  // recursion would have called the expression rule, and the whole of the
  // text required.
  Result<Expression> parseWhole() {
    // The outermost group lives here; only "(" costs an allocation.
    Group outermost;
    std::vector<Group> nested;
    std::optional<Expression> term;
    for (;;) {
      // A with-term: an atom, after any number of opening parentheses.
      while (current_.type == TokenType::OpenParen) {
        advance();
        nested.emplace_back();
      }
      {
        // The first term of an and-term is parsed where it will stay.
        Group& group = nested.empty() ? outermost : nested.back();
        std::optional<Expression>& into = group.andLeft ? term : group.andLeft;
        if (auto error = parseWithTerm(into)) return tl::unexpected(std::move(*error));
      }
      for (;;) {
        Group& group = nested.empty() ? outermost : nested.back();
        if (term) {
          group.andLeft = Expression::And(std::move(*group.andLeft), std::move(*term));
          term.reset();
        }
        if (current_.type == TokenType::And) break;  // next with-term
        if (group.orLeft) {
          group.orLeft = Expression::Or(std::move(*group.orLeft), std::move(*group.andLeft));
          group.andLeft.reset();
        }
        if (current_.type == TokenType::Or) {  // next and-term
          if (!group.orLeft) {
            group.orLeft.swap(group.andLeft);
          }
          break;
        }
        // The group's expression is complete.
        std::optional<Expression>& done = group.orLeft ? group.orLeft : group.andLeft;
        if (nested.empty()) {
          if (current_.type != TokenType::Eof) {
            return tl::unexpected(fail(ErrUnexpectedToken, current_.value));
          }
          return std::move(*done);
        }
        if (current_.type != TokenType::CloseParen) return tl::unexpected(fail(ErrUnbalancedParens));
        advance();
        // The group is an atom of the enclosing one and may take WITH.
        std::optional<Expression> atom = std::move(done);
        nested.pop_back();
        if (auto error = parseWithAfterGroup(atom)) return tl::unexpected(std::move(*error));
        Group& enclosing = nested.empty() ? outermost : nested.back();
        (enclosing.andLeft ? term : enclosing.andLeft) = std::move(atom);
      }
      advance();  // past AND or OR
    }
  }

 private:
  void advance() { current_ = lexer_.next(); }

  // The exception after WITH, with current_ at WITH.
  Result<std::string_view> parseException() {
    advance();
    if (current_.type != TokenType::License) {
      return tl::unexpected(fail(ErrMissingOperand, "expected exception after WITH"));
    }
    const std::string_view exception = catalogue::lookupException(current_.value);
    if (exception.empty()) return tl::unexpected(fail(ErrInvalidException, current_.value));
    advance();
    return exception;
  }

  // A parenthesised group followed by WITH: only a single license takes it,
  // and its exception is replaced.
  std::optional<Error> parseWithAfterGroup(std::optional<Expression>& group) {
    if (current_.type != TokenType::With) return std::nullopt;
    const License* license = group->As<License>();
    if (!license) return fail(ErrUnexpectedToken, "WITH can only follow a license");
    License replaced = *license;
    auto exception = parseException();
    if (!exception) return std::move(exception.error());
    replaced.Exception.assign(*exception);
    group.emplace(std::move(replaced));
    return std::nullopt;
  }

  // An atom that is not a parenthesised group, and its WITH clause.
  std::optional<Error> parseWithTerm(std::optional<Expression>& out) {
    const Token token = current_;
    switch (token.type) {
      case TokenType::License: {
        for (std::string_view special : {std::string_view("NONE"), std::string_view("NOASSERTION")}) {
          if (isSpecial(token.value, special)) {
            advance();
            out.emplace(SpecialValue{std::string(special)});
            return rejectWith();
          }
        }
        const std::string_view id = catalogue::lookupLicense(token.value);
        if (id.empty()) return fail(ErrInvalidLicenseID, token.value);
        advance();
        bool plus = false;
        if (current_.type == TokenType::Plus) {
          plus = true;
          advance();
        }
        std::string_view exception;
        if (current_.type == TokenType::With) {
          auto parsed = parseException();
          if (!parsed) return std::move(parsed.error());
          exception = *parsed;
        }
        out.emplace(License{std::string(id), plus, std::string(exception)});
        return std::nullopt;
      }
      case TokenType::LicenseRef:
        advance();
        out.emplace(parseLicenseRef(token.value));
        return rejectWith();
      case TokenType::DocumentRef:
        advance();
        out.emplace(parseDocumentRef(token.value));
        return rejectWith();
      case TokenType::Eof:
        return fail(ErrMissingOperand);
      default:
        return fail(ErrUnexpectedToken, token.value);
    }
  }

  std::optional<Error> rejectWith() const {
    if (current_.type == TokenType::With) return fail(ErrUnexpectedToken, "WITH can only follow a license");
    return std::nullopt;
  }

  Lexer lexer_;
  Token current_;
};

}  // namespace

Result<Expression> parseTrimmed(std::string_view text) { return Parser(text).parseWhole(); }

}  // namespace expression

Result<Expression> ParseStrict(std::string_view expression) {
  const std::string_view trimmed = unicode::trimSpace(expression);
  if (trimmed.empty()) return tl::unexpected(Error::Bare(ErrEmptyExpression));
  return expression::parseTrimmed(trimmed);
}

}  // namespace spdxkit
