// SPDX-License-Identifier: Apache-2.0
#include "engine/reader.h"

namespace spdxkit::engine {
namespace {

// Receives what the parser recognises; check() needs none of it.
struct Discard {
  void item(const Item&) noexcept {}
  void open() noexcept {}
  void close() noexcept {}
  void binary(Program::Step) noexcept {}
  void finish() noexcept {}
};

// Turns the parser's events into postfix steps (the shunting-yard method).
class PostfixWriter {
 public:
  void item(const Item& item) {
    renderItem(rendered_, item);
    program_.items.push_back(texts_.add(rendered_));
    program_.steps.push_back(Program::Step::Item);
  }
  void open() { pending_.push_back(Pending::Open); }
  void close() {
    emitDownTo(Pending::Or);
    pending_.pop_back();  // the "(", which the parser guarantees
  }
  // An AND waits for earlier ANDs only; an OR for earlier ANDs and ORs.
  void binary(Program::Step op) {
    if (op == Program::Step::And) {
      emitDownTo(Pending::And);
      pending_.push_back(Pending::And);
    } else {
      emitDownTo(Pending::Or);
      pending_.push_back(Pending::Or);
    }
  }
  void finish() { emitDownTo(Pending::Or); }

  Program take() {
    program_.texts = std::move(texts_.texts());
    return std::move(program_);
  }

 private:
  enum class Pending : std::uint8_t { Open, Or, And };  // in order of binding

  // Emits the waiting operators that bind at least as tightly as `weakest`.
  void emitDownTo(Pending weakest) {
    while (!pending_.empty() && pending_.back() >= weakest) {
      program_.steps.push_back(pending_.back() == Pending::And ? Program::Step::And : Program::Step::Or);
      pending_.pop_back();
    }
  }

  Program program_;
  DistinctTexts texts_;
  std::string rendered_;  // reused for every item
  std::vector<Pending> pending_;
};

template <class Sink>
class Parser {
 public:
  Parser(std::string_view text, Sink& sink) noexcept : text_(text), tokens_(text), sink_(sink) {}

  std::optional<Failure> run() {
    if (text_.empty()) return Failure{Problem::EmptyText};  // the empty span at 0
    for (;;) {
      if (auto failure = tokens_.advance()) return failure;
      const Token& token = tokens_.current();
      if (auto failure = step(token)) {
        failure->where = Span{token.offset, token.text.size()};
        return failure;
      }
      if (token.kind == TokenKind::End) return std::nullopt;
    }
  }

 private:
  // What the parser expects next.
  enum class State : std::uint8_t {
    Operand,       // a license, reference or "("
    AfterLicense,  // a license that may still take "+" or WITH
    AfterPlus,     // a license with its "+" that may still take WITH
    Exception,     // the exception after WITH
    Operator,      // a complete operand: AND, OR, ")" or the end
  };
  // What stands before an expected operand, for the messages.
  enum class Before : std::uint8_t { Start, Open, And, Or };

  static std::optional<Failure> fail(Problem problem) { return Failure{problem}; }

  std::optional<Failure> step(const Token& token) {
    switch (state_) {
      case State::Operand: return operand(token);
      case State::Exception: return exception(token);
      case State::AfterLicense:
        if (token.kind == TokenKind::Plus) return plus(token);
        [[fallthrough]];
      case State::AfterPlus:
        if (token.kind == TokenKind::With) {
          state_ = State::Exception;
          return std::nullopt;
        }
        [[fallthrough]];
      case State::Operator: return afterOperand(token);
    }
    return fail(Problem::SyntaxError);
  }

  std::optional<Failure> operand(const Token& token) {
    switch (token.kind) {
      case TokenKind::License:
        current_ = Item{token.id, token.plus, {}, {}, {}};
        itemPending_ = true;
        state_ = token.consumedPlus ? State::AfterPlus : State::AfterLicense;
        return std::nullopt;
      case TokenKind::Reference:
        current_ = Item{{}, false, {}, token.documentRef, token.id};
        itemPending_ = true;
        state_ = State::Operator;
        return std::nullopt;
      case TokenKind::OpenParen:
        ++depth_;
        sink_.open();
        before_ = Before::Open;
        return std::nullopt;
      case TokenKind::Exception:  // listed, but not as a license
        return Failure{Problem::UnknownLicense, token.offset, token.text};
      case TokenKind::End: return fail(missingOperand());
      case TokenKind::Or:
        return fail(before_ == Before::Start ? Problem::StartsWithOr : Problem::OrInsteadOfOperand);
      case TokenKind::And:
        return fail(before_ == Before::Start ? Problem::StartsWithAnd : Problem::AndInsteadOfOperand);
      case TokenKind::CloseParen:
        return fail(before_ == Before::Start ? Problem::StartsWithCloseParen : Problem::CloseParenInsteadOfOperand);
      case TokenKind::Plus:
      case TokenKind::With: return fail(Problem::SyntaxError);
    }
    return fail(Problem::SyntaxError);
  }

  Problem missingOperand() const noexcept {
    switch (before_) {
      case Before::Start: return Problem::NoTokens;
      case Before::Open: return Problem::UnclosedParen;
      case Before::And: return Problem::NothingAfterAnd;
      case Before::Or: return Problem::NothingAfterOr;
    }
    return Problem::SyntaxError;
  }

  std::optional<Failure> plus(const Token& token) {
    if (token.blankBefore) return fail(Problem::SpaceBeforePlus);
    current_.plus = true;
    state_ = State::AfterPlus;
    return std::nullopt;
  }

  std::optional<Failure> exception(const Token& token) {
    if (token.kind != TokenKind::Exception) return fail(Problem::ExpectedException);
    current_.exception = token.id;
    state_ = State::Operator;
    return std::nullopt;
  }

  // The token after a complete operand; the operand's item is final now.
  std::optional<Failure> afterOperand(const Token& token) {
    flushItem();
    switch (token.kind) {
      case TokenKind::And:
      case TokenKind::Or:
        sink_.binary(token.kind == TokenKind::And ? Program::Step::And : Program::Step::Or);
        before_ = token.kind == TokenKind::And ? Before::And : Before::Or;
        state_ = State::Operand;
        return std::nullopt;
      case TokenKind::CloseParen:
        if (depth_ == 0) return fail(Problem::UnopenedParen);
        --depth_;
        sink_.close();
        state_ = State::Operator;
        return std::nullopt;
      case TokenKind::End:
        if (depth_ != 0) return fail(Problem::UnclosedParen);
        sink_.finish();
        return std::nullopt;
      case TokenKind::License:
      case TokenKind::Exception:
      case TokenKind::Reference:
      case TokenKind::OpenParen: return fail(Problem::MissingOperator);
      case TokenKind::Plus:
      case TokenKind::With: return fail(Problem::SyntaxError);
    }
    return fail(Problem::SyntaxError);
  }

  void flushItem() {
    if (!itemPending_) return;
    sink_.item(current_);
    itemPending_ = false;
  }

  std::string_view text_;
  Tokenizer tokens_;
  Sink& sink_;
  State state_ = State::Operand;
  Before before_ = Before::Start;
  std::size_t depth_ = 0;
  Item current_{};
  bool itemPending_ = false;
};

}  // namespace

std::optional<Failure> check(std::string_view text) noexcept {
  Discard sink;
  return Parser<Discard>(text, sink).run();
}

tl::expected<Program, Failure> read(std::string_view text) {
  PostfixWriter sink;
  if (auto failure = Parser<PostfixWriter>(text, sink).run()) return tl::unexpected(*failure);
  return sink.take();
}

}  // namespace spdxkit::engine
