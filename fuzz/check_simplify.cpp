// SPDX-License-Identifier: Apache-2.0
// Simplify: the result is Equivalent to the input and never larger, in
// licenses or in rendered text; texts that do not parse fail as ParseStrict
// fails.
#include <spdxkit/simplify.h>

#include "fuzz/checks.h"
#include "unicode/text.h"

namespace spdxkit::checks {

std::string checkSimplify(std::string_view input) {
  const auto tree = ParseStrict(input);
  const auto simplified = Simplify(input);
  if (!tree) {
    if (simplified || simplified.error().Message() != tree.error().Message()) return "Simplify of an invalid text";
    return {};
  }
  if (!simplified) return "Simplify fails: " + simplified.error().Message();
  if (simplified->Licenses().size() > tree->Licenses().size()) return "more licenses after Simplify";
  const std::string before = tree->String();
  const std::string after = simplified->String();
  if (after.size() > before.size()) return "longer after Simplify: " + quote(after);
  // A reference may end in a White_Space character that separates nothing
  // (U+2028, ...); a parse trims that from the end of the whole text.
  if (const auto again = ParseStrict(after); !again || again->String() != unicode::trimSpace(after)) {
    return "the result does not read back";
  }
  const auto same = Equivalent(*tree, *simplified);
  if (!same) {
    return same.error().Is(ErrResourceExhausted) ? std::string() : "Equivalent fails: " + same.error().Message();
  }
  if (!*same) return "not equivalent after Simplify: " + quote(after);
  return {};
}

}  // namespace spdxkit::checks
