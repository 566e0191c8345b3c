// SPDX-License-Identifier: Apache-2.0
// The substitution stages: a known phrase or misspelling replaced by a fixed
// text ("GNU Lesser General Public License v2.1", " License", "GUN"), and
// tell-tale keywords anywhere in a name ("APACHE", "GPLV2", "BSD").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "normalize/account.h"

namespace spdxkit::normalize {

struct SubstitutionRow {
  std::string_view from;
  std::string_view to;
};

struct KeywordRow {
  std::string_view keyword;  // upper case; compared with the upper-cased name
  std::string_view license;  // returned as it stands
};

// The tables in their declared order, and in the order the stages try them:
// the longer key first, keys of one length in byte order.
std::span<const SubstitutionRow> declaredSubstitutions() noexcept;
std::span<const KeywordRow> declaredKeywords() noexcept;
std::span<const SubstitutionRow> sortedSubstitutions();
std::span<const KeywordRow> sortedKeywords();
// The upper-cased `from` of each row of sortedSubstitutions(), in that order
// (as the key scan numbers them).
const std::vector<std::string>& upperSortedFroms();

// Whether a row applies to s: `from` occurs in s, in its own case or after
// both are upper-cased.
bool applies(std::string_view s, const SubstitutionRow& row);

// s with every exact occurrence of `from` replaced by `to`; when there is
// none, every occurrence under Unicode simple case folding instead.
std::string correct(std::string_view s, const SubstitutionRow& row);

// s with every occurrence of the ASCII `from` under Unicode simple case
// folding replaced by `to`, left to right without overlap; bytes that are not
// UTF-8 never match and are copied unchanged.
std::string replaceIgnoringCase(std::string_view s, std::string_view from, std::string_view to);

std::string trySubstitutions(std::string_view s);
std::string tryKeywords(std::string_view s);
std::string trySubstitutionsWithKeywords(std::string_view s);

// What the cascade already knows of the name itself when a substitution
// stage starts: with kFailed, the name failed what the stage does with a
// corrected name (the lookup and the transforms, or the keywords), so a row
// that leaves it unchanged is skipped. For findBySubstitution kFailed also
// says that the name without its final "+" failed the lookup and the
// transforms, as the transform stage tries that base with the name: a row
// that only drops that "+" is not tried again, but for its keyword.
enum class NameTried : bool { kNotYet, kFailed };

// The stages for a name whose applicable rows are known already, with their
// account; each returns false, the account untouched, when it finds nothing.
// Bit i of `applicableRows` stands for sorted row i. `keyword` is a sorted
// keyword row, or -1.
// What the substitution stage learns for the stage after the keywords: the
// first row it tried in vain whose corrected text holds a keyword, and that
// keyword (both sorted; -1 when none). Both stages try the same rows in the
// same order, so the later one needs no corrected text of its own.
struct KeywordAfterSubstitution {
  int row = -1;
  int keyword = -1;
};

// `asciiUpper` is s upper-cased when s is ASCII, which saves correcting
// it by case folding; empty says nothing.
bool findBySubstitution(std::string_view s, std::uint64_t applicableRows, NameTried name, NameAccount& account,
                        KeywordAfterSubstitution* later = nullptr, std::string_view asciiUpper = {});
bool findByKeyword(int keyword, NameAccount& account);
bool findBySubstitutionAndKeyword(std::string_view s, std::uint64_t applicableRows, NameTried name,
                                  NameAccount& account);
// The same from what findBySubstitution found for it, with NameTried::kFailed.
bool findBySubstitutionAndKeyword(const KeywordAfterSubstitution& later, NameAccount& account);

}  // namespace spdxkit::normalize
