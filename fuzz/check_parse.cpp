// SPDX-License-Identifier: Apache-2.0
// Parse: the strict parse of loosely written text. Its trees render to strict
// text that parses back to itself, it accepts everything ParseStrict accepts
// (with the GNU identifiers in their current form), and its errors name what
// it could not map.
#include <vector>

#include "catalogue/catalogue.h"
#include "expression/parser.h"
#include "fuzz/checks.h"
#include "fuzz/reference_rewrite.h"
#include "lax/grouping.h"
#include "normalize/normalize.h"
#include "unicode/text.h"

namespace spdxkit::checks {
namespace {

std::string describe(const Result<Expression>& result) {
  return result ? "tree " + quote(result->String()) : "error " + quote(result.error().Message());
}

bool sameOutcome(const Result<Expression>& a, const Result<Expression>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (a) return *a == *b;
  return a.error().GetForm() == b.error().GetForm() && a.error().Message() == b.error().Message();
}

// The license of a strict tree as Parse writes it: Normalize maps a listed
// identifier, with its "+", through the GNU upgrade alone.
License upgraded(const License& strict) {
  const std::string name = strict.ID + (strict.Plus ? "+" : "");
  const std::string id = normalize::upgradeGPL(name);
  if (id.size() > 1 && id.back() == '+')
    return License{std::string_view(id).substr(0, id.size() - 1), true, strict.Exception};
  return License{id, false, strict.Exception};
}

// Walks both trees together without recursion.
std::string compareWithStrict(const Expression& strict, const Expression& lax) {
  std::vector<std::pair<const Expression*, const Expression*>> pending{{&strict, &lax}};
  while (!pending.empty()) {
    const auto [s, l] = pending.back();
    pending.pop_back();
    if (s->GetKind() != l->GetKind()) return "tree shape differs from ParseStrict's";
    if (const auto* a = s->As<AndExpression>()) {
      const auto* b = l->As<AndExpression>();
      pending.push_back({&a->Left, &b->Left});
      pending.push_back({&a->Right, &b->Right});
    } else if (const auto* o = s->As<OrExpression>()) {
      const auto* p = l->As<OrExpression>();
      pending.push_back({&o->Left, &p->Left});
      pending.push_back({&o->Right, &p->Right});
    } else if (const auto* license = s->As<License>()) {
      if (!(upgraded(*license) == *l->As<License>())) {
        return "license " + quote(s->String()) + " became " + quote(l->String());
      }
    } else if (!(*s == *l)) {
      return "leaf " + quote(s->String()) + " became " + quote(l->String());
    }
  }
  return {};
}

// A word of the input as the rewriter holds it: plus marks glued on.
bool isPendingWord(std::string_view text) noexcept {
  while (!text.empty() && text.back() == '+') text.remove_suffix(1);
  return isWord(text);
}

std::string checkLicenseError(const Error& error) {
  const std::string_view text = error.Detail();
  if (error.Is(ErrInvalidLicenseID)) {
    if (!isPendingWord(text)) return "unmapped license " + quote(text) + " is not one word";
    if (Normalize(text)) return "unmapped license " + quote(text) + " normalizes";
    if (text.back() == '+' && Normalize(text.substr(0, text.size() - 1))) {
      return "unmapped license " + quote(text) + " normalizes without its plus";
    }
    return {};
  }
  if (!error.Is(ErrInvalidException)) return "license error of class " + error.Message();
  std::string joined;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    if (!isPendingWord(text.substr(start, end - start))) {
      return "unmapped exception " + quote(text) + " is not words joined by blanks";
    }
    joined.append(text.substr(start, end - start));
    if (end < text.size()) joined += '-';
    start = end + 1;
  }
  if (!catalogue::lookupException(joined).empty()) return "unmapped exception " + quote(text) + " is listed";
  return {};
}

// The library's pre-pass screens candidates and remembers results; the plain
// rewrite does neither, and both must come to the same tree or error. Long
// inputs are left out only to keep the fuzzer fast.
std::string compareWithPlainRewrite(std::string_view input, const Result<Expression>& tree) {
  const std::string_view trimmed = unicode::trimSpace(input);
  if (trimmed.empty() || input.size() > 1024) return {};
  const auto text = referenceRewrite(trimmed, {lax::kMaxCandidateWords, lax::kMaxCandidateWordsInLongRuns});
  const Result<Expression> expected =
      text ? expression::parseTrimmed(*text, 0) : Result<Expression>(tl::unexpected(text.error()));
  if (sameOutcome(tree, expected)) return {};
  return "Parse gives " + describe(tree) + " where the plain rewrite " +
         (text ? quote(*text) + " gives " : std::string("gives ")) + describe(expected);
}

}  // namespace

std::string checkParse(std::string_view input) {
  const auto tree = Parse(input);
  if (!sameOutcome(tree, ParseLax(input))) return "ParseLax differs from Parse";
  const auto text = NormalizeExpression(input);
  if (tree ? (!text || *text != tree->String()) : (text || text.error().Message() != tree.error().Message())) {
    return "NormalizeExpression differs from Parse";
  }
  if (std::string broken = compareWithPlainRewrite(input, tree); !broken.empty()) return broken;
  const auto strict = ParseStrict(input);
  if (strict && !tree) return "ParseStrict accepts what Parse rejects: " + describe(tree);

  if (!tree) {
    const Error& error = tree.error();
    if (std::string broken = checkSpan(input, error, false); !broken.empty()) return broken;
    if (isValidUtf8(input) && !isValidUtf8(error.Message())) return "message is not valid UTF-8";
    if (error.GetForm() == Error::Form::License) {
      if (unicode::trimSpace(input).empty()) return "license error for empty text";
      return checkLicenseError(error);
    }
    return checkParserError(input, error, false);
  }

  if (std::string broken = checkTree(input, *tree); !broken.empty()) return broken;
  if (strict) {
    if (std::string broken = compareWithStrict(*strict, *tree); !broken.empty()) return broken;
  }
  // Its own rendering is text that Parse leaves as it is, but for the
  // trimming of the whole text (see checkTree).
  const std::string rendered = tree->String();
  const auto again = Parse(rendered);
  if (!again || again->String() != unicode::trimSpace(rendered)) {
    return "Parse of its rendering " + quote(rendered) + " gives " + describe(again);
  }
  return {};
}

}  // namespace spdxkit::checks
