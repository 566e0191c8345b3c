// SPDX-License-Identifier: Apache-2.0
// The regular expressions that the transforms' hand-matched patterns stand
// for, and the transforms written with them: the reference the hand-written
// matching is compared with.
#pragma once

#include <string>
#include <string_view>

#include <re2/re2.h>

namespace spdxkit::normalize {

struct ReferencePatterns {
  ReferencePatterns();

  RE2 reWhitespace;
  RE2 reDigit;
  RE2 reDigitEnd;
  RE2 reVersion;
  RE2 reVersionEnd;
  RE2 reTrailingDigit;
  RE2 reBSDNum;
  RE2 reBSDClause;
  RE2 reCCSpaceDigit;
  RE2 reCCVersion;
};
const ReferencePatterns& referencePatterns();

// Whether transform `number` has a hand-matched pattern, and its output as
// the regular expressions give it.
bool hasReference(int number);
void referenceTransform(int number, std::string_view text, std::string& out);

}  // namespace spdxkit::normalize
