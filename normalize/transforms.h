// SPDX-License-Identifier: Apache-2.0
// The transform stage: 24 small rewrites, each applied on its own to a whole
// name, the first whose output is a catalogue identifier deciding.
#pragma once

#include <string>
#include <string_view>

#include <re2/re2.h>

#include "normalize/account.h"

namespace spdxkit::normalize {

// The fifteen patterns of the transforms, compiled once on first use and then
// shared read-only by every thread (RE2 matching is thread-safe).
struct Patterns {
  Patterns();

  RE2 reWhitespace;
  RE2 reDigit;
  RE2 reDigitEnd;
  RE2 reVersion;
  RE2 reVersionEnd;
  RE2 reTrailingDigit;
  RE2 reBSDNum;
  RE2 reBSDClause;
  RE2 reNewBSD;
  RE2 reSimplifiedBSD;
  RE2 reFreeNetBSD;
  RE2 reClearBSD;
  RE2 reOldBSD;
  RE2 reCCSpaceDigit;
  RE2 reCCVersion;
};
const Patterns& patterns();

// An RE2 rewrite ("\1") from a template written with "$1"-style groups;
// everything else in the template is literal.
std::string toRewrite(std::string_view dollarTemplate);

// Replaces the matches of `re` in text, all of them (non-overlapping, left to
// right) or only the first, by an RE2 rewrite; a group that took no part in
// a match inserts nothing. The result goes to `out`.
void replaceMatches(const RE2& re, std::string_view text, std::string_view rewrite, bool all,
                    std::string& out);

inline constexpr int kTransformCount = 24;

// The output of transform `number` (1 to 24, in list order) on text, written
// to `out`; untrimmed.
void applyTransform(int number, std::string_view text, std::string& out);

// The identifier the first fitting transform leads to, through upgradeGPL,
// or the empty string.
std::string tryTransforms(std::string_view s);
// The same, with its account; false, and the account untouched, when no
// transform fits.
bool findByTransform(std::string_view s, NameAccount& account);

}  // namespace spdxkit::normalize
