// SPDX-License-Identifier: Apache-2.0
// The account of one normalization: the identifier together with the step of
// the cascade that found it and the table row that step used, so that a
// caller can tell an exact identifier from a guess.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace spdxkit::normalize {

// The step of the cascade that found the identifier.
enum class Rule : std::uint8_t {
  None,                   // nothing fits: the name does not normalize
  Identifier,             // a current listed identifier, in any letter case
  DeprecatedIdentifier,   // a deprecated listed identifier, in any letter case
  FullName,               // a listed license's full name, in any letter case
  Transform,              // one transform rewrote the name into an identifier
  Substitution,           // a substitution row, then a lookup or a transform
  Keyword,                // a keyword somewhere in the name
  SubstitutionAndKeyword  // a substitution row, then a keyword in its output
};

// Rows are numbered from 1 in the order the tables declare them (the
// transforms in list order); 0 where the rule uses no such row.
struct NameAccount {
  std::string id;  // empty when the rule is None
  Rule rule = Rule::None;
  std::uint8_t transform = 0;     // with Transform, and with Substitution when a transform followed
  std::uint8_t substitution = 0;  // with Substitution and SubstitutionAndKeyword
  std::uint8_t keyword = 0;       // with Keyword and SubstitutionAndKeyword
  // The identifier was found for the name without its final "+", which the
  // result then keeps ("Apache-2.0+") or turns into "-or-later".
  bool withoutPlus = false;
  // The GNU-family upgrade rewrote what was found ("GPL-2.0" to "GPL-2.0-only").
  bool gnuUpgrade = false;
  // A fuzzy step's "-only" became "-or-later" because the name ends in "+".
  bool keptOrLater = false;
};

// Whether a step found its identifier for the name itself or for the name
// without its final "+".
enum class FoundFor : bool { kName, kNameWithoutPlus };

// Records what a step found (a catalogue identifier, or a keyword's license)
// as the account's identifier: found for the name without its "+", followed
// by "+"; then through the GNU-family upgrade.
void settle(NameAccount& account, std::string_view found, FoundFor foundFor);

}  // namespace spdxkit::normalize
