// SPDX-License-Identifier: Apache-2.0
// The transform stage: 24 small rewrites, each applied on its own to a whole
// name, the first whose output is a catalogue identifier deciding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <re2/re2.h>

#include "normalize/account.h"

namespace spdxkit::normalize {

// The patterns of the BSD wording transforms, compiled once on first use and
// then shared read-only by every thread (RE2 matching is thread-safe). They
// run only for texts that hold a wording (see TextFacts::bsdWordings).
struct Patterns {
  Patterns();

  RE2 reNewBSD;
  RE2 reSimplifiedBSD;
  RE2 reFreeNetBSD;
  RE2 reClearBSD;
  RE2 reOldBSD;
};
const Patterns& patterns();

// An RE2 rewrite ("\1") from a template written with "$1"-style groups;
// everything else in the template is literal.
std::string toRewrite(std::string_view dollarTemplate);

enum class Matches : bool { kFirst, kAll };

// Replaces the matches of `re` in text, all of them (non-overlapping, left to
// right) or only the first, by an RE2 rewrite; a group that took no part in
// a match inserts nothing. The result goes to `out`.
void replaceMatches(const RE2& re, std::string_view text, std::string_view rewrite, Matches which,
                    std::string& out);

inline constexpr int kTransformCount = 24;

struct TextFacts;

// What is known of a transform's output before running it.
enum class Verdict {
  kUnchanged,     // the output is the input itself
  kNoIdentifier,  // the trimmed output cannot be a catalogue identifier
  kRun,           // nothing is known: run it
};

enum class LetterCase : bool { kExact, kAny };
// What must follow a BlankTaker's `start` in the word.
enum class ThenComes : std::uint8_t { kAnything, kNothingDigitOrDot, kDigit };

// A word before which a transform may take away the blank in front of it:
// one that begins with `start` (in any case: compared upper-cased, `start`
// being upper case), followed by what `then` says.
struct BlankTaker {
  std::string_view start;
  LetterCase letterCase;
  ThenComes then;

  bool takes(std::string_view word) const noexcept;
  friend constexpr bool operator==(const BlankTaker&, const BlankTaker&) = default;
};

// Texts on which a transform changes nothing but the case of ASCII letters,
// which the catalogue lookup ignores.
enum class CaseOnly : std::uint8_t { kNever, kOnAsciiText, kAlways };

// What a transform may do to a text, as the candidate screen relies on it.
// The facts hold for texts without the keyword `onlyWithKeyword`; with it,
// they claim nothing.
struct TransformFacts {
  // It takes away every blank (deletes each run, or makes it one "-").
  bool joinsWords = false;
  // Otherwise the blanks it may take away between two words are the ones
  // before these words (a blank at either end is trimmed in any case).
  std::span<const BlankTaker> takesBlankBefore{};
  // The ASCII characters that are neither letters nor white space which it
  // may delete, and which it may insert.
  std::string_view deletes{};
  std::string_view inserts{};
  // It changes only texts that hold this keyword.
  std::string_view onlyWithKeyword{};
  CaseOnly caseOnly = CaseOnly::kNever;

  // Where it may begin to change a text, letter case aside: at the first of
  // the ASCII bytes `changesFrom`, at the first byte outside ASCII when
  // `changesNonAscii`, or by appending at the end. Everything before stays,
  // unless `mayChangeStart` holds for the text (null: it never does).
  std::string_view changesFrom{};
  bool changesNonAscii = false;
  bool (*mayChangeStart)(std::string_view text) = nullptr;
};

// One transform: its rewrite, and what can be known of its output from the
// input's facts without running it. `judge` must never claim more than
// `apply` does.
struct Transform {
  std::string_view what;
  void (*apply)(std::string_view text, std::string& out);  // output untrimmed
  Verdict (*judge)(const TextFacts& facts, std::size_t longestIdentifier);
  TransformFacts facts;
};

// The transforms in list order: transform N is row N - 1.
std::span<const Transform> transforms() noexcept;

// Every word before which some transform may take a blank away from a text
// without a keyword, but for the joining transforms: the rows' takers, each
// once.
std::span<const BlankTaker> blankTakers();

// The output of transform `number` (1 to 24, in list order) on text, written
// to `out`; untrimmed.
void applyTransform(int number, std::string_view text, std::string& out);

// The identifier the first fitting transform leads to, through upgradeGPL,
// or the empty string.
std::string tryTransforms(std::string_view s);
// What the caller knows already: whether s, and s without its final "+",
// are texts without white space at either end that the lookup has found to
// be no identifier. A transform that changes only letter case then finds
// nothing in them.
enum class LookedUp : std::uint8_t { kNothing, kText, kTextAndBase };

// The same, with its account; false, and the account untouched, when no
// transform fits.
bool findByTransform(std::string_view s, NameAccount& account, LookedUp known = LookedUp::kNothing);

}  // namespace spdxkit::normalize
