// SPDX-License-Identifier: Apache-2.0
// The transforms' digit, version and blank patterns, matched by hand in one
// pass: they run for nearly every name, and a regular-expression engine
// costs several times as much and shares a lock between threads. Each
// function gives exactly what replacing the pattern in its comment gives
// under the regular-expression dialect of the rest of the transforms (\s is
// the five ASCII blanks without \v, \d an ASCII digit, (?i) simple case
// folding, matches leftmost-first and without overlap); the tests hold the
// regular expressions and compare. The result goes to `out`.
#pragma once

#include <string>
#include <string_view>

namespace spdxkit::normalize {

// \s+ deleted, or each run made "-".
void deleteBlankRuns(std::string_view text, std::string& out);
void hyphenateBlankRuns(std::string_view text, std::string& out);
// ,?\s*(\d) to "-$1", all.
void hyphenateDigits(std::string_view text, std::string& out);
// ,?\s*(\d)$ to "-$1.0".
void hyphenateFinalDigit(std::string_view text, std::string& out);
// (?i),?\s*(V\.?|Version)\s*(\d) to "-$2", all.
void hyphenateVersions(std::string_view text, std::string& out);
// (?i),?\s*(V\.?|Version)\s*(\d)$ to "-$2.0".
void hyphenateFinalVersion(std::string_view text, std::string& out);
// (\d)$ to "-$1.0".
void zeroFinalDigit(std::string_view text, std::string& out);
// (?i)(-|\s)?(\d)$ to "-$2-Clause".
void clauseFinalDigit(std::string_view text, std::string& out);
// (?i)(-|\s)clause(-|\s)(\d) to "-$3-Clause", all.
void hyphenateClauses(std::string_view text, std::string& out);
// \s+(\d) to "-$1", all.
void hyphenateBlanksBeforeDigits(std::string_view text, std::string& out);
// Whether \d\.\d occurs.
bool holdsDigitDotDigit(std::string_view text) noexcept;

}  // namespace spdxkit::normalize
