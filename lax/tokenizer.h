// The lenient tokenizer: cuts loosely written license text into words,
// operators, parentheses and plus marks. It judges nothing and never fails;
// grouping words into names and checking the grammar come later.
#pragma once

#include <string_view>
#include <vector>

namespace spdxkit::lax {

// One token. At most one flag is set; a token with none is a word.
//   word         value as written: never empty, holds no separator and none
//                of "(", ")", "+"
//   operator     "AND", "OR" or "WITH", upper case whatever the input's case
//   parenthesis  "(" or ")"
//   plus mark    "+"
// Values view the input text (words) or static text (the others), so a token
// list lives no longer than the text it was cut from.
struct TokenForNorm {
  std::string_view value;
  bool isOp = false;
  bool isParen = false;
  bool isPlus = false;

  bool isWord() const noexcept { return !isOp && !isParen && !isPlus; }
  friend bool operator==(const TokenForNorm&, const TokenForNorm&) = default;
};

// Separators are those of the strict lexer (unicode::separatorLength), and
// operators are the words it reads as AND, OR and WITH, in any letter case.
std::vector<TokenForNorm> tokenizeForNormalization(std::string_view expression);

}  // namespace spdxkit::lax
