// SPDX-License-Identifier: Apache-2.0
#include "tests/precise/label_score.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace spdxkit::testing {
namespace {

// Reduces license expressions to a canonical text and tallies an answerer's results against a
// label file. scoreLabels passes the label's expressions and the answer through the same
// canonicalForScore, so a plain set lookup decides right or wrong. Canon splits the text in its
// constructor, then run() parses the tokens into a Node tree and renders it. Unparsable, thrown
// while parsing, is caught in canonicalForScore, which falls back to collapseBlanks.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// A leaf uses only text; an operator node uses only items, of which chain() gives it at least two.
struct Node {
  std::string op;  // "leaf", "AND" or "OR"
  std::string text;
  std::vector<Node> items;
};

struct Unparsable {};

// The scorer's little recursive-descent grammar; labels are short.
class Canon {
 public:
  explicit Canon(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && isBlank(text[i])) ++i;
      if (i >= text.size()) break;
      if (text[i] == '(' || text[i] == ')') {
        // A parenthesis is a token even without blanks around it: "(A" gives "(" and "A".
        tokens_.emplace_back(1, text[i++]);
        continue;
      }
      const std::size_t start = i;
      while (i < text.size() && !isBlank(text[i]) && text[i] != '(' && text[i] != ')') ++i;
      tokens_.emplace_back(text.substr(start, i - start));
    }
  }

  std::string run() {
    Node tree = orExpr();
    // Leftover tokens mean the text is no single expression. Without this check "A B" would come
    // out as "A".
    if (pos_ != tokens_.size()) throw Unparsable{};
    return render(tree);
  }

 private:
  const std::string* peek() const { return pos_ < tokens_.size() ? &tokens_[pos_] : nullptr; }
  const std::string& take() {
    if (pos_ >= tokens_.size()) throw Unparsable{};
    return tokens_[pos_++];
  }
  bool peekIs(std::string_view op) const { return peek() && upper(*peek()) == op; }

  Node atom() {
    const std::string t = take();
    if (t == "(") {
      Node e = orExpr();
      if (take() != ")") throw Unparsable{};
      return e;
    }
    const std::string u = upper(t);
    // Operator words cannot stand as a license, so "A OR OR B" is unparsable instead of naming a
    // license "OR".
    if (u == "AND" || u == "OR" || u == "WITH" || u == ")") throw Unparsable{};
    if (peekIs("WITH")) {
      take();
      return {"leaf", t + " WITH " + take(), {}};
    }
    return {"leaf", t, {}};
  }

  // Parses operands with next, the tighter-binding level, so "a or c and b" becomes OR(a, AND(c,
  // b)). A lone operand is returned unwrapped, which is why redundant parentheses leave no trace
  // in the tree.
  Node chain(std::string_view op, Node (Canon::*next)()) {
    std::vector<Node> items{(this->*next)()};
    while (peekIs(op)) {
      take();
      items.push_back((this->*next)());
    }
    if (items.size() == 1) return std::move(items.front());
    return {std::string(op), {}, std::move(items)};
  }
  Node andExpr() { return chain("AND", &Canon::atom); }
  Node orExpr() { return chain("OR", &Canon::andExpr); }

  static std::string render(const Node& n) {
    if (n.op == "leaf") return n.text;
    std::vector<const Node*> flat;
    for (const Node& c : n.items) {
      if (c.op == n.op) {
        for (const Node& g : c.items) flat.push_back(&g);
      } else {
        flat.push_back(&c);
      }
    }
    // The set both sorts the operands bytewise and drops repeats, so "A OR A" gives "A". Operands
    // are rendered first, so (B AND A) and (A AND B) become equal and merge.
    std::set<std::string> parts;
    for (const Node* c : flat) {
      std::string part = render(*c);
      // Only one level is flattened above, so a deeper node of the same operator can still arrive
      // here; it needs no parentheses. "(" sorts before letters, hence "(b AND c) OR a".
      if (c->op != "leaf" && c->op != n.op) part = '(' + part + ')';
      parts.insert(std::move(part));
    }
    std::string out;
    for (const std::string& p : parts) {
      if (!out.empty()) out += " " + n.op + " ";
      out += p;
    }
    return out;
  }

  std::vector<std::string> tokens_;
  std::size_t pos_ = 0;
};

std::string collapseBlanks(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isBlank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !isBlank(text[i])) ++i;
    // Trailing blanks leave start equal to i, so they add nothing.
    if (i > start) {
      if (!out.empty()) out += ' ';
      out.append(text.substr(start, i - start));
    }
  }
  return out;
}

}  // namespace

std::string canonicalForScore(std::string_view expression) {
  try {
    return Canon(expression).run();
  } catch (const Unparsable&) {
    return collapseBlanks(expression);
  }
}

// Each non-blank line adds to exactly one of right, wrong and abstained. Malformed JSON or a label
// without "input" throws and ends the scoring.
LabelScore scoreLabels(const std::string& labelsPath, const Answerer& answer) {
  std::ifstream in(labelsPath);
  if (!in) throw std::runtime_error("cannot read " + labelsPath);
  LabelScore score;
  std::string line;
  while (std::getline(in, line)) {
    if (std::all_of(line.begin(), line.end(), isBlank)) continue;
    const nlohmann::json label = nlohmann::json::parse(line);
    const std::string input = label.at("input").get<std::string>();
    std::set<std::string> right;
    // A missing, null or empty "expected" means no answer is due: the label stays out of recall,
    // but an answer to it still counts as right or wrong.
    const bool hasExpected = label.contains("expected") && label["expected"].is_string() &&
                             !label["expected"].get<std::string>().empty();
    if (hasExpected) right.insert(canonicalForScore(label["expected"].get<std::string>()));
    if (label.contains("acceptable") && label["acceptable"].is_array()) {
      for (const auto& a : label["acceptable"]) {
        if (a.is_string() && !a.get<std::string>().empty()) right.insert(canonicalForScore(a.get<std::string>()));
      }
    }
    if (hasExpected) ++score.mappable;
    const std::optional<std::string> got = answer(input);
    // An empty answer counts as an abstention, like no answer.
    if (!got || got->empty()) {
      ++score.abstained;
      if (hasExpected) score.missed.push_back(input + " -> (none)   label " + label["expected"].get<std::string>());
    } else if (right.count(canonicalForScore(*got))) {
      ++score.right;
      // Acceptable answers count here too, but only for labels with an expected one, which keeps
      // recalled within mappable.
      if (hasExpected) ++score.recalled;
    } else {
      ++score.wrong;
      const std::string expected = hasExpected ? label["expected"].get<std::string>() : "null";
      score.wrongAnswers.push_back(input + " -> " + *got + "   (label " + expected + ")");
      if (hasExpected) score.missed.push_back(input + " -> " + *got + "   label " + expected);
    }
  }
  return score;
}

}  // namespace spdxkit::testing
