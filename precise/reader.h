// SPDX-License-Identifier: Apache-2.0
// The precise reader of license expressions as the ecosystems write them.
//
//   "GPL-1+ or Artistic, and Expat"   (GPL-1.0-or-later OR Artistic-1.0-Perl) AND MIT
//   "GPL-2+ with Autoconf exception"  GPL-2.0-or-later WITH Autoconf-exception-2.0
//   "MIT/Apache-2.0", "GPL-2 | GPL-3" OR
//   "GPL (>= 2)", "MIT + file LICENSE" R's forms
//   "BSD-3-clause and/or GPL-3+"      refused: and/or is ambiguous
//
// Operators are read in any case; AND binds tighter than OR, and a comma
// lowers the operator after it (DEP-5). A full name that holds an operator
// word ("Common Development and Distribution License 1.0", "GPL v2 or
// later") is taken whole before the text is cut at operators; a "/" joins
// two names only when the word it sits in is not itself a name
// ("zlib/libpng"). Each run of words between operators is handed to the
// single-name reader; the answer keeps everything each part says, or the
// reading refuses and names every part it could not map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "precise/names.h"
#include "spdxkit/error.h"
#include "spdxkit/expression.h"

namespace spdxkit::precise {

// The single-name reader and the exception reader the expression is read
// with: resolveName and resolveException, or a table in a test.
using NameReader = NameResult (*)(std::string_view words);
using ExceptionResult = tl::expected<std::string_view, Refusal>;  // a view of static text
using ExceptionReader = ExceptionResult (*)(std::string_view words, std::string_view license);

// One license of the answer and the words it came from; `detail` names the
// expression's own rules that took part ("R's version bound").
struct Mapping {
  Span words;
  Reading reading;
  std::string detail;
};

// One part of the text that no reading maps.
struct RefusedPart {
  Span words;
  Doubt doubt = Doubt::Unknown;
  std::string_view why;                 // static text
  std::vector<std::string> candidates;  // readings the words leave open
  std::string keptAs{};                 // with ReadOptions::refusedAsReference: what stands in the answer
};

struct ReadOptions {
  // Turn each refused part into a LicenseRef- of its own words instead of
  // refusing the whole text.
  bool refusedAsReference = false;
  // The mappings are wanted; without them the reading makes no records (the
  // answer is all a caller without an account needs).
  bool mappings = true;
};

struct ExpressionReading {
  std::optional<Expression> answer;   // set exactly when nothing is refused
  std::vector<Mapping> mappings;      // in text order
  std::vector<RefusedPart> refusals;  // in text order; kept as refs when asked
  bool noWords = false;               // the text is all separators: there is nothing to read

  // Empty again, its lists keeping their room.
  void clear() {
    answer.reset();
    mappings.clear();
    refusals.clear();
    noWords = false;
  }
};

// Longer text is refused whole: no license field is this long, and the
// reading's work stays bounded.
inline constexpr std::size_t kMaxExpressionBytes = 64 * 1024;

ExpressionReading readExpression(std::string_view text, NameReader readName, ExceptionReader readException,
                                 ReadOptions options = {});
// The same into `reading`, which it clears first: a caller that keeps one
// from reading to reading allocates its lists only when a text needs more.
void readExpression(std::string_view text, NameReader readName, ExceptionReader readException, ReadOptions options,
                    ExpressionReading& reading);

}  // namespace spdxkit::precise
