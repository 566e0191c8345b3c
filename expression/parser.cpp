// SPDX-License-Identifier: Apache-2.0
#include "expression/parser.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "expression/lexer.h"
#include "expression/small_stack.h"
#include "expression/tree_access.h"
#include "unicode/ascii.h"
#include "unicode/text.h"

namespace spdxkit {
namespace expression {
namespace {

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
      if (unicode::asciiLower(rest[at + i]) != kSeparator[i]) break;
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

// The special value the word is when upper-cased, or null; cheap for the
// common words that are not.
const std::string_view* specialValue(std::string_view word) noexcept {
  // Only "n" upper-cases to "N", so the first byte decides most words.
  if ((word[0] | 0x20) != 'n') return nullptr;
  for (const std::string_view* entry : {noneEntry(), noAssertionEntry()}) {
    const std::string_view special = *entry;
    // "ı" and "ſ" upper-case to ASCII from two bytes, so a match is at most
    // twice as long as the keyword.
    if (word.size() >= special.size() && word.size() <= 2 * special.size() && unicode::upperEquals(word, special)) {
      return entry;
    }
  }
  return nullptr;
}

// One level of parentheses (or the whole text). Each operand is built in
// the slot where it stays; the pointers name slots inside the tree, which
// never move while the parse goes on.
struct Level {
  Expression* value;           // the level's expression: an OR chain, or its one and-term
  Expression* term = nullptr;  // the and-term being read, inside the OR chain; null while there is no OR
  Expression* next = nullptr;  // where the and-term's next operand goes; null while the term is empty

  Expression& termSlot() const noexcept { return term ? *term : *value; }
  Expression& destination() const noexcept { return next ? *next : termSlot(); }
};

// The token being read lives in a local of the parse loop, passed by
// reference to the rules (all inlined into it), so it stays in registers:
// as a member it would go through memory at every call the loop makes.
class Parser {
 public:
  // `offset` is where the text starts in the caller's text, for error spans.
  Parser(std::string_view text, std::size_t offset) : lexer_(text), text_(text), offset_(offset) {}

  // The recursive-descent rules, with each "(" pushing a level where the
  // recursion would have called the expression rule, and the whole of the
  // text required. Every return names `out`, so it is built in the caller.
  [[gnu::always_inline]] Result<Expression> parseWhole() {
    Result<Expression> out{tl::in_place, SpecialValue{}};
    Access::clear(*out);
    if (auto error = parseInto(*out)) out = tl::unexpected(std::move(*error));
    return out;
  }

 private:
  using Access = ExpressionAccess;

  [[gnu::always_inline]] std::optional<Error> parseInto(Expression& root) {
    Token current = lexer_.next();
    Level outermost{&root};
    SmallStack<Level, 8> nested;
    Level* level = &outermost;  // the innermost open level
    for (;;) {
      // A with-term: an atom, after any number of opening parentheses.
      while (current.type() == TokenType::OpenParen) {
        current = lexer_.next();
        nested.push(Level{&level->destination()});
        level = &nested.top();
      }
      if (auto error = parseWithTerm(*level, current)) return error;
      // Close the groups that end here; AND or OR continues the current one.
      while (current.type() != TokenType::And && current.type() != TokenType::Or) {
        if (nested.empty()) {
          if (current.type() != TokenType::Eof) return fail(ErrUnexpectedToken, current, current.value());
          return std::nullopt;
        }
        if (current.type() == TokenType::Eof) return unclosedGroup();
        if (current.type() != TokenType::CloseParen) return fail(ErrUnbalancedParens, current);
        current = lexer_.next();
        // The group is an atom of the enclosing level and may take WITH.
        Expression* group = nested.pop().value;
        level = nested.empty() ? &outermost : &nested.top();
        if (auto error = parseWithAfterGroup(*group, current)) return error;
        link(*level, group, current);
      }
      current = lexer_.nextInline();  // past AND or OR
    }
  }

  // Every error arises at a token; its span is that token's bytes.
  Span where(const Token& at) const noexcept {
    const std::string_view bytes = at.written();
    return Span{offset_ + static_cast<std::size_t>(bytes.data() - text_.data()), bytes.size()};
  }
  [[gnu::cold]] Error fail(ErrorValue value, Token at) const { return Error::Bare(value, where(at)); }
  [[gnu::cold]] Error fail(ErrorValue value, Token at, std::string_view detail) const {
    return Error::Wrapped(value, std::string(detail), where(at));
  }

  // The text ended inside a group: the error points at the "(" that opened
  // the innermost one, which is what the reader must close. Every "(" and ")"
  // byte of a text lexed to its end is a token, so counting them back from
  // the end finds it.
  [[gnu::cold]] Error unclosedGroup() const {
    std::size_t open = 0;
    for (std::size_t at = text_.size(), depth = 0; at-- > 0;) {
      if (text_[at] == ')') {
        ++depth;
      } else if (text_[at] == '(' && depth-- == 0) {
        open = at;
        break;
      }
    }
    return Error::Bare(ErrUnbalancedParens, Span{offset_ + open, 1});
  }

  // Joins the operand at `at`, the level's destination, to the level by the
  // operator that follows it, and says where the operand now lives.
  Expression* link(Level& level, Expression* at, const Token& following) {
    if (following.type() == TokenType::And) return linkBranch(level, at, true);
    if (following.type() == TokenType::Or) return linkBranch(level, at, false);
    return at;
  }

  // AND wraps the and-term, OR wraps the level's whole expression, and an
  // operand that was the wrapped slot moves to the new branch's left side.
  [[gnu::noinline, gnu::aligned(64)]] Expression* linkBranch(Level& level, Expression* at, bool isAnd) {
    if (isAnd) {
      Expression& term = level.termSlot();
      const auto sides = Access::wrap(term, true, nodes_);
      level.next = sides.right;
      return &term == at ? sides.left : at;
    }
    const auto sides = Access::wrap(*level.value, false, nodes_);
    level.term = sides.right;
    level.next = nullptr;
    return level.value == at ? sides.left : at;
  }

  // Where a new leaf goes: linked before it is built, so that it is built
  // once, in its final slot.
  Expression& leafSlot(Level& level, const Token& following) {
    return *link(level, &level.destination(), following);
  }

  // The exception's entry after WITH, with `current` at WITH.
  Result<const std::string_view*> parseException(Token& current) {
    current = lexer_.next();
    if (current.type() != TokenType::License) {
      return tl::unexpected(fail(ErrMissingOperand, current, "expected exception after WITH"));
    }
    const std::string_view* exception = catalogue::findException(current.written());
    if (!exception) return tl::unexpected(fail(ErrInvalidException, current, current.written()));
    current = lexer_.next();
    return exception;
  }

  // A parenthesised group followed by WITH: only a single license takes it,
  // and its exception is replaced.
  std::optional<Error> parseWithAfterGroup(Expression& group, Token& current) {
    if (current.type() != TokenType::With) return std::nullopt;
    License* license = Access::license(group);
    if (!license) return fail(ErrUnexpectedToken, current, "WITH can only follow a license");
    auto exception = parseException(current);
    if (!exception) return std::move(exception.error());
    IdentifierAccess::assign(license->Exception, *exception);
    return std::nullopt;
  }

  // An atom that is not a parenthesised group, and its WITH clause.
  std::optional<Error> parseWithTerm(Level& level, Token& current) {
    const Token token = current;
    switch (token.type()) {
      case TokenType::License: {
        if (const std::string_view* special = specialValue(token.written())) {
          current = lexer_.next();
          if (auto error = rejectWith(current)) return error;
          Access::setSpecial(leafSlot(level, current), special);
          return std::nullopt;
        }
        const std::string_view* id = catalogue::findLicense(token.written());
        if (!id) return fail(ErrInvalidLicenseID, token, token.written());
        current = lexer_.nextInline();
        bool plus = false;
        if (current.type() == TokenType::Plus) {
          plus = true;
          current = lexer_.next();
        }
        const std::string_view* exception = nullptr;
        if (current.type() == TokenType::With) {
          auto parsed = parseException(current);
          if (!parsed) return std::move(parsed.error());
          exception = *parsed;
        }
        Access::setLicense(leafSlot(level, current), id, plus, exception);
        return std::nullopt;
      }
      case TokenType::LicenseRef:
        current = lexer_.next();
        if (auto error = rejectWith(current)) return error;
        Access::setRef(leafSlot(level, current), parseLicenseRef(token.written()));
        return std::nullopt;
      case TokenType::DocumentRef:
        current = lexer_.next();
        if (auto error = rejectWith(current)) return error;
        Access::setRef(leafSlot(level, current), parseDocumentRef(token.written()));
        return std::nullopt;
      case TokenType::Eof: return fail(ErrMissingOperand, token);
      default: return fail(ErrUnexpectedToken, token, token.value());
    }
  }

  std::optional<Error> rejectWith(const Token& current) const {
    if (current.type() == TokenType::With)
      return fail(ErrUnexpectedToken, current, "WITH can only follow a license");
    return std::nullopt;
  }

  Lexer lexer_;
  std::string_view text_;
  std::size_t offset_;
  BranchSource nodes_;
};

// One bit per open group, the first 64 in a word and deeper ones on the heap:
// a validation of everyday text costs no memory at all.
class BitStack {
 public:
  bool empty() const noexcept { return depth_ == 0; }
  void push(bool bit) {
    if (depth_ % 64 == 0 && depth_ > 0) {
      spilled_.push_back(word_);
      word_ = 0;
    }
    word_ = (word_ << 1) | static_cast<std::uint64_t>(bit);
    ++depth_;
  }
  bool pop() noexcept {
    const bool bit = (word_ & 1) != 0;
    word_ >>= 1;
    --depth_;
    if (depth_ % 64 == 0 && depth_ > 0) {
      word_ = spilled_.back();
      spilled_.pop_back();
    }
    return bit;
  }
  void clearTop() noexcept { word_ &= ~std::uint64_t{1}; }

 private:
  std::uint64_t word_ = 0;
  std::size_t depth_ = 0;
  std::vector<std::uint64_t> spilled_;
};

// The parser's grammar without the tree: says whether the parse would
// succeed, building and allocating nothing (but for nesting deeper than its
// first 64 levels). It reads exactly the tokens the parser reads, so the two
// agree on every text. The grammar is a state per token, so that the lexer is
// inlined at one place and its position stays in a register.
bool validTokens(std::string_view text) {
  enum class Expect : unsigned char {
    Operand,       // a with-term: "(" or an atom
    PlusOrWith,    // after a license: "+", WITH or what follows an atom
    With,          // after a license's "+": WITH or what follows an atom
    NoWith,        // after a special value or a reference: what follows an atom, but WITH
    Exception,     // after WITH
    AfterGroup,    // after ")": WITH (if the group is one license) or what follows an atom
    AfterOperand,  // AND, OR, ")" or the end
  };
  Lexer lexer(text);
  Expect expect = Expect::Operand;
  // Per open group: whether it is, so far, one license (which WITH may
  // follow). The outermost level needs no entry: nothing follows it.
  BitStack groups;
  bool isLicense = false;  // whether the operand just read is one license
  for (;;) {
    const Token token = lexer.nextInline();
    const TokenType type = token.type();
    switch (expect) {
      case Expect::Operand:
        if (type == TokenType::OpenParen) {
          groups.push(true);
          continue;
        }
        if (type == TokenType::License) {
          if (specialValue(token.written())) {
            expect = Expect::NoWith;
            continue;
          }
          if (!catalogue::findLicense(token.written())) return false;
          expect = Expect::PlusOrWith;
          continue;
        }
        if (type == TokenType::LicenseRef || type == TokenType::DocumentRef) {
          expect = Expect::NoWith;
          continue;
        }
        return false;
      case Expect::PlusOrWith:
        if (type == TokenType::Plus) {
          expect = Expect::With;
          continue;
        }
        [[fallthrough]];
      case Expect::With:
        if (type == TokenType::With) {
          expect = Expect::Exception;
          continue;
        }
        isLicense = true;
        break;
      case Expect::NoWith:
        if (type == TokenType::With) return false;
        isLicense = false;
        break;
      case Expect::Exception:
        if (type != TokenType::License || !catalogue::findException(token.written())) return false;
        isLicense = true;
        expect = Expect::AfterOperand;
        continue;
      case Expect::AfterGroup:
        if (type == TokenType::With) {
          if (!isLicense) return false;
          expect = Expect::Exception;
          continue;
        }
        if (!groups.empty() && !isLicense) groups.clearTop();
        break;
      case Expect::AfterOperand: break;
    }
    // What follows an operand: an operator continues its level, ")" closes
    // the innermost group, which is then an operand of the enclosing level.
    if (type == TokenType::And || type == TokenType::Or) {
      if (!groups.empty()) groups.clearTop();  // no longer one operand
      expect = Expect::Operand;
      continue;
    }
    if (groups.empty()) return type == TokenType::Eof;
    if (type != TokenType::CloseParen) return false;
    // The group is one license if its one operand was; WITH keeps it so.
    isLicense = groups.pop() && isLicense;
    expect = Expect::AfterGroup;
  }
}

// The text without blanks at either end.
std::string_view trimBlanks(std::string_view text) noexcept {
  return detail::needsNoTrim(text) ? text : unicode::trimSpace(text);
}

}  // namespace

// The hot entry points start on a cache line, so that their speed does not
// change with the size of the code placed before them.
[[gnu::aligned(64)]] Result<Expression> parseTrimmed(std::string_view text, std::size_t offset) {
  return Parser(text, offset).parseWhole();
}

[[gnu::aligned(64)]] bool isValid(std::string_view expression) {
  const std::string_view trimmed = trimBlanks(expression);
  return !trimmed.empty() && validTokens(trimmed);
}

[[gnu::aligned(64)]] Result<Expression> parseStrict(std::string_view expression) {
  const std::string_view trimmed = trimBlanks(expression);
  if (trimmed.empty()) return tl::unexpected(Error::Bare(ErrEmptyExpression, Span{0, expression.size()}));
  return parseTrimmed(trimmed, static_cast<std::size_t>(trimmed.data() - expression.data()));
}

}  // namespace expression

}  // namespace spdxkit
