// SPDX-License-Identifier: Apache-2.0
#include "engine/expand.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <span>
#include <vector>

namespace spdxkit::engine {
namespace {

constexpr std::size_t kSaturated = std::numeric_limits<std::size_t>::max();

std::size_t saturatingMultiply(std::size_t a, std::size_t b) noexcept {
  if (a != 0 && b > kSaturated / a) return kSaturated;
  return a * b;
}

std::size_t saturatingAdd(std::size_t a, std::size_t b) noexcept { return b > kSaturated - a ? kSaturated : a + b; }

// The distinct texts in byte order: the place of each text, and the text at
// each place. Comparing places then compares texts.
struct ByteOrder {
  std::vector<std::size_t> placeOfText;
  std::vector<std::size_t> textAtPlace;
};

ByteOrder sortTexts(const std::vector<std::string>& texts) {
  ByteOrder order;
  order.textAtPlace.resize(texts.size());
  std::iota(order.textAtPlace.begin(), order.textAtPlace.end(), std::size_t{0});
  std::sort(order.textAtPlace.begin(), order.textAtPlace.end(),
            [&](std::size_t a, std::size_t b) { return texts[a] < texts[b]; });
  order.placeOfText.resize(texts.size());
  for (std::size_t place = 0; place < texts.size(); ++place) order.placeOfText[order.textAtPlace[place]] = place;
  return order;
}

// The operands of the postfix program, each a list of terms, kept flat on one
// stack. A term is a node: a single item, or the join of two earlier terms,
// so joining never copies items and a term's items are gathered only once, at
// the end. The two operands an operator combines are always the last two:
// OR only forgets the boundary between them; AND replaces both by every
// join of a left term with a right term.
class TermStack {
 public:
  explicit TermStack(std::size_t items) {
    nodes_.reserve(items);  // the leaves; joins add to them
    terms_.reserve(items);
  }

  void push(std::size_t place) {
    operands_.push_back(Operand{terms_.size(), 1});
    terms_.push_back(nodes_.size());
    nodes_.push_back(Node{place, kLeaf});
  }

  void joinOr() {
    const Operand right = operands_.back();
    operands_.pop_back();
    operands_.back().items += right.items;
  }

  // Replaces the last two operands by every join of a left term with a
  // right term. The counting pass has made sure the result fits.
  void joinAnd() {
    const Operand right = operands_.back();
    const Operand left = operands_[operands_.size() - 2];
    const std::size_t leftTerms = right.firstTerm - left.firstTerm;
    const std::size_t rightTerms = terms_.size() - right.firstTerm;
    const std::size_t joinedItems = rightTerms * left.items + leftTerms * right.items;

    scratch_.clear();
    for (std::size_t l = left.firstTerm; l < right.firstTerm; ++l) {
      for (std::size_t r = right.firstTerm; r < terms_.size(); ++r) {
        scratch_.push_back(nodes_.size());
        nodes_.push_back(Node{terms_[l], terms_[r]});
      }
    }
    terms_.resize(left.firstTerm);
    terms_.insert(terms_.end(), scratch_.begin(), scratch_.end());
    operands_.pop_back();
    operands_.back().items = joinedItems;
  }

  // The terms of the one remaining operand as spans of places into `items`:
  // each term sorted within, then the terms in order.
  std::vector<std::span<const std::size_t>> sortedTerms(std::vector<std::size_t>& items) const {
    items.clear();
    std::vector<std::size_t> ends;
    ends.reserve(terms_.size());
    std::vector<std::size_t> pending;  // nodes still to visit, instead of recursion
    for (const std::size_t term : terms_) {
      const std::size_t begin = items.size();
      pending.assign(1, term);
      while (!pending.empty()) {
        const Node node = nodes_[pending.back()];
        pending.pop_back();
        if (node.right == kLeaf) {
          items.push_back(node.left);
        } else {
          pending.push_back(node.right);
          pending.push_back(node.left);
        }
      }
      std::sort(items.begin() + static_cast<std::ptrdiff_t>(begin), items.end());
      ends.push_back(items.size());
    }
    std::vector<std::span<const std::size_t>> terms;
    terms.reserve(ends.size());
    std::size_t begin = 0;
    for (const std::size_t end : ends) {
      terms.emplace_back(items.data() + begin, end - begin);
      begin = end;
    }
    // Position by position; a term that runs out first sorts first.
    std::sort(terms.begin(), terms.end(), [](const auto& a, const auto& b) {
      return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
    });
    return terms;
  }

 private:
  static constexpr std::size_t kLeaf = kSaturated;
  // Every node lies in some term of the stack, so there are never more
  // nodes than the items held plus the leaves.
  struct Node {
    std::size_t left;   // the left term's node; for a leaf, the place of its text
    std::size_t right;  // the right term's node; kLeaf for a leaf
  };
  struct Operand {
    std::size_t firstTerm;
    std::size_t items;  // the items of all its terms together
  };

  std::vector<Node> nodes_;
  std::vector<std::size_t> terms_;  // the node of each term
  std::vector<Operand> operands_;
  std::vector<std::size_t> scratch_;
};

// Whether expanding the program keeps the items of all operands held at once
// within the limit: the expansion's own arithmetic on counts alone, so that
// an expression far past the limit is recognised in one pass over its steps.
bool expansionFits(const Program& program, std::size_t limit) {
  struct Count {
    std::size_t terms;
    std::size_t items;
  };
  std::vector<Count> operands;
  std::size_t live = 0;
  for (const Program::Step step : program.steps) {
    switch (step) {
      case Program::Step::Item:
        operands.push_back(Count{1, 1});
        ++live;
        break;
      case Program::Step::Or: {
        const Count right = operands.back();
        operands.pop_back();
        operands.back().terms += right.terms;
        operands.back().items += right.items;
        break;
      }
      case Program::Step::And: {
        const Count right = operands.back();
        operands.pop_back();
        const Count left = operands.back();
        const Count joined{saturatingMultiply(left.terms, right.terms),
                           saturatingAdd(saturatingMultiply(right.terms, left.items),
                                         saturatingMultiply(left.terms, right.items))};
        live = saturatingAdd(live - left.items - right.items, joined.items);
        if (live > limit) return false;
        operands.back() = joined;
        break;
      }
    }
  }
  return true;
}

}  // namespace

// Every item occurs in some term, so the distinct items are all the texts.
std::vector<std::string> distinctLicensesInByteOrder(const Program& program) {
  std::vector<std::string> texts = program.texts;
  std::sort(texts.begin(), texts.end());
  return texts;
}

std::vector<std::string> distinctLicenses(const Program& program) {
  const std::size_t limit = std::max(kExpansionLimit, program.items.size());
  if (!expansionFits(program, limit)) return distinctLicensesInByteOrder(program);

  const ByteOrder order = sortTexts(program.texts);
  TermStack stack(program.items.size());
  std::size_t nextItem = 0;
  for (const Program::Step step : program.steps) {
    switch (step) {
      case Program::Step::Item: stack.push(order.placeOfText[program.items[nextItem++]]); break;
      case Program::Step::Or: stack.joinOr(); break;
      case Program::Step::And: stack.joinAnd(); break;
    }
  }

  std::vector<std::string> licenses;
  std::vector<bool> listed(program.texts.size(), false);
  std::vector<std::size_t> items;
  for (const auto& term : stack.sortedTerms(items)) {
    for (const std::size_t place : term) {
      if (listed[place]) continue;
      listed[place] = true;
      licenses.push_back(program.texts[order.textAtPlace[place]]);
    }
  }
  return licenses;
}

}  // namespace spdxkit::engine
