// SPDX-License-Identifier: Apache-2.0
#include "precise/expression.h"

#include <string>
#include <string_view>
#include <vector>

#include "precise/account.h"
#include "precise/names.h"
#include "unicode/text.h"

namespace spdxkit::precise {
namespace {

enum class Kind : unsigned char { Word, Open, Close, And, Or, With };

struct Token {
  Kind kind;
  std::size_t offset;
  std::size_t length;
};

bool equalsIgnoringCase(std::string_view word, std::string_view upper) {
  if (word.size() != upper.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i] >= 'a' && word[i] <= 'z' ? static_cast<char>(word[i] - 32) : word[i];
    if (c != upper[i]) return false;
  }
  return true;
}

std::vector<Token> tokenize(std::string_view text) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    if (const std::size_t sep = unicode::separatorLength(text, i); sep > 0) {
      i += sep;
      continue;
    }
    if (text[i] == '(' || text[i] == ')') {
      tokens.push_back({text[i] == '(' ? Kind::Open : Kind::Close, i, 1});
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && text[i] != '(' && text[i] != ')' && unicode::separatorLength(text, i) == 0) ++i;
    const std::string_view word = text.substr(start, i - start);
    Kind kind = Kind::Word;
    if (equalsIgnoringCase(word, "AND")) kind = Kind::And;
    else if (equalsIgnoringCase(word, "OR")) kind = Kind::Or;
    else if (equalsIgnoringCase(word, "WITH")) kind = Kind::With;
    tokens.push_back({kind, start, i - start});
  }
  return tokens;
}

// References and special values stand for themselves.
bool isVerbatim(std::string_view run) {
  const auto startsWith = [&](std::string_view prefix) {
    return run.size() > prefix.size() && equalsIgnoringCase(run.substr(0, prefix.size()), prefix);
  };
  return startsWith("LICENSEREF-") || startsWith("DOCUMENTREF-") || equalsIgnoringCase(run, "NONE") ||
         equalsIgnoringCase(run, "NOASSERTION");
}

}  // namespace

Result<ParsedExpression> parseExpression(std::string_view text, const Options& options) {
  const std::vector<Token> tokens = tokenize(text);
  std::string strict;
  std::vector<Account> accounts;
  std::vector<spdxkit::Refusal> refusals;
  std::string lastLicense;  // the license a WITH attaches to
  bool afterWith = false;
  for (std::size_t i = 0; i < tokens.size();) {
    const Token& t = tokens[i];
    if (t.kind != Kind::Word) {
      switch (t.kind) {
        case Kind::Open: strict += '('; break;
        case Kind::Close: strict += ')'; break;
        case Kind::And: strict += " AND "; break;
        case Kind::Or: strict += " OR "; break;
        case Kind::With: strict += " WITH "; afterWith = true; break;
        case Kind::Word: break;
      }
      ++i;
      continue;
    }
    // A run of words up to the next operator or parenthesis.
    std::size_t end = i;
    while (end < tokens.size() && tokens[end].kind == Kind::Word) ++end;
    const std::size_t offset = t.offset;
    const std::size_t length = tokens[end - 1].offset + tokens[end - 1].length - offset;
    const std::string_view run = text.substr(offset, length);
    i = end;
    if (afterWith) {
      afterWith = false;
      auto exception = resolveException(run, lastLicense);
      if (exception) {
        strict += *exception;
        if (!accounts.empty()) accounts.back().License += " WITH " + *exception;
      } else {
        refusals.push_back(refusalOf(exception.error(), text, offset, length));
      }
      continue;
    }
    if (isVerbatim(run)) {
      strict += run;
      continue;
    }
    const NameResult name = resolveName(run);
    if (name) {
      lastLicense = name->license.ID;
      strict += render(*name);
      accounts.push_back(accountOf(*name, offset, length));
    } else if (options.refusedAsLicenseRef) {
      const std::string ref = licenseRefOf(run);
      strict += ref;
      accounts.push_back(Account{ref, Rule::LicenseRef, {}, offset, length});
    } else {
      refusals.push_back(refusalOf(name.error(), text, offset, length));
    }
  }
  if (!refusals.empty()) return tl::unexpected(Error::Refused(std::move(refusals)));
  auto tree = ParseStrict(strict);
  if (!tree) return tl::unexpected(std::move(tree.error()));
  return ParsedExpression{std::move(*tree), std::move(accounts)};
}

}  // namespace spdxkit::precise
