// SPDX-License-Identifier: Apache-2.0
// The alias table, generated at build time from precise/data/aliases.tsv;
// rows keep the file's order and their line numbers.
#pragma once

#include <span>
#include <string_view>

namespace spdxkit::precise {

// A name an ecosystem uses for a license. An empty expression refuses the
// name; candidates (blank-separated) then list its readings when it is
// ambiguous, and are empty when it names no listed license. An alias ending
// in " *" matches every name that starts with the words before it.
struct AliasRow {
  std::string_view alias;
  std::string_view expression;
  std::string_view ecosystem;
  std::string_view note;
  std::string_view candidates;
  int line;
};

std::span<const AliasRow> aliasRows() noexcept;

}  // namespace spdxkit::precise
