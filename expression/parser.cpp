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

using Unexpected = tl::unexpected<Error>;

Unexpected fail(ErrorValue value) { return Unexpected(Error::Bare(value)); }
Unexpected fail(ErrorValue value, std::string_view detail) {
  return Unexpected(Error::Wrapped(value, std::string(detail)));
}

LicenseRef parseLicenseRef(std::string_view word) {
  return LicenseRef{{}, std::string(word.substr(11))};  // after "LicenseRef-"
}

// Finds ":LicenseRef-" comparing ASCII letters without regard to case.
std::size_t findLicenseRefSeparator(std::string_view rest) noexcept {
  constexpr std::string_view kSeparator = ":licenseref-";
  if (rest.size() < kSeparator.size()) return std::string_view::npos;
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
  const std::string_view rest = word.substr(12);  // after "DocumentRef-"
  const std::size_t at = findLicenseRefSeparator(rest);
  if (at == std::string_view::npos) return LicenseRef{{}, std::string(word)};
  return LicenseRef{std::string(rest.substr(0, at)), std::string(rest.substr(at + 12))};
}

// One open group: the expression read so far at one level of parentheses.
struct Group {
  std::optional<Expression> orLeft;   // the OR chain before the current and-term
  std::optional<Expression> andLeft;  // the AND chain of the current and-term
};

template <class Branch>
void extend(std::optional<Expression>& chain, Expression term) {
  if (chain) {
    chain = Expression(Branch{std::move(*chain), std::move(term)});
  } else {
    chain.emplace(std::move(term));
  }
}

class Parser {
 public:
  explicit Parser(std::string_view text) : lexer_(text), current_(lexer_.next()) {}

  Result<Expression> parseWhole() {
    auto tree = parseExpression();
    if (!tree) return tree;
    if (current_.type != TokenType::Eof) return fail(ErrUnexpectedToken, current_.value);
    return tree;
  }

 private:
  void advance() { current_ = lexer_.next(); }

  // The recursive-descent rules, with each "(" pushing a group where the
  // recursion would have called parseExpression.
  Result<Expression> parseExpression() {
    std::vector<Group> groups(1);
    for (;;) {
      // An atom, after any number of opening parentheses.
      while (current_.type == TokenType::OpenParen) {
        advance();
        groups.emplace_back();
      }
      auto atom = parseAtom();
      if (!atom) return atom;
      Expression term = std::move(*atom);
      for (;;) {
        auto withTerm = parseWith(std::move(term));
        if (!withTerm) return withTerm;
        Group& group = groups.back();
        extend<AndExpression>(group.andLeft, std::move(*withTerm));
        if (current_.type == TokenType::And) break;  // next with-term
        extend<OrExpression>(group.orLeft, std::move(*group.andLeft));
        group.andLeft.reset();
        if (current_.type == TokenType::Or) break;  // next and-term
        // The group's expression is complete.
        Expression done = std::move(*group.orLeft);
        groups.pop_back();
        if (groups.empty()) return done;
        if (current_.type != TokenType::CloseParen) return fail(ErrUnbalancedParens);
        advance();
        term = std::move(done);  // the group is an atom of the enclosing one
      }
      advance();  // past AND or OR
    }
  }

  Result<Expression> parseWith(Expression atom) {
    if (current_.type != TokenType::With) return atom;
    const License* license = atom.As<License>();
    if (!license) return fail(ErrUnexpectedToken, "WITH can only follow a license");
    advance();
    if (current_.type != TokenType::License) {
      return fail(ErrMissingOperand, "expected exception after WITH");
    }
    const std::string_view exception = catalogue::lookupException(current_.value);
    if (exception.empty()) return fail(ErrInvalidException, current_.value);
    advance();
    // A second WITH after a parenthesised license replaces its exception.
    return Expression(License{license->ID, license->Plus, std::string(exception)});
  }

  // Every atom but a parenthesised group, which parseExpression handles.
  Result<Expression> parseAtom() {
    const Token token = current_;
    switch (token.type) {
      case TokenType::License: {
        if (unicode::upperEquals(token.value, "NONE")) {
          advance();
          return Expression(SpecialValue{"NONE"});
        }
        if (unicode::upperEquals(token.value, "NOASSERTION")) {
          advance();
          return Expression(SpecialValue{"NOASSERTION"});
        }
        const std::string_view id = catalogue::lookupLicense(token.value);
        if (id.empty()) return fail(ErrInvalidLicenseID, token.value);
        advance();
        License license{std::string(id), false, {}};
        if (current_.type == TokenType::Plus) {
          license.Plus = true;
          advance();
        }
        return Expression(std::move(license));
      }
      case TokenType::LicenseRef:
        advance();
        return Expression(parseLicenseRef(token.value));
      case TokenType::DocumentRef:
        advance();
        return Expression(parseDocumentRef(token.value));
      case TokenType::Eof:
        return fail(ErrMissingOperand);
      default:
        return fail(ErrUnexpectedToken, token.value);
    }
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
