// SPDX-License-Identifier: Apache-2.0
// What one pass over a text tells about it: enough to prove, without running
// them, that most transforms either change nothing or cannot produce a
// catalogue identifier. Identifiers are ASCII, hold no white space and are at
// most catalogue::longestLicenseLength() characters long, so a rewrite whose
// trimmed output keeps more ASCII non-space characters than that, or keeps a
// white-space character between two others, can be skipped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace spdxkit::normalize {

// The most ASCII non-space characters that one match deletes, net, of the
// version rewrites (a comma and "Version", for a "-") and of the BSD wording
// rewrites ("Simplified-BSD-License" for "BSD-2-Clause").
inline constexpr std::size_t kMostDeletedByAVersionMatch = 7;
inline constexpr std::size_t kMostDeletedByABsdWording = 10;

// The words the Creative Commons rewrite shortens, in the order it replaces
// them, and " International", which it deletes last; what each deletes, net,
// counts the ASCII non-space characters.
struct CreativeCommonsWord {
  std::string_view text, replacement;
  constexpr std::size_t deletes() const noexcept {
    return text.size() - (text.front() == ' ' ? 1 : 0) - replacement.size();
  }
};
inline constexpr CreativeCommonsWord kCreativeCommonsWords[] = {
    {"Attribution", "BY"}, {"NonCommercial", "NC"}, {"NoDerivatives", "ND"}, {"ShareAlike", "SA"}};
inline constexpr CreativeCommonsWord kInternational = {" International", ""};

struct TextFacts {
  // The shape flags below are worked out only when some transform could
  // bring the text down to `longest` ASCII non-space characters; otherwise
  // they stay false and no transform consults them.
  TextFacts(std::string_view text, std::size_t longest);
  // The facts of `base`, which is `whole` without its final "+".
  TextFacts(const TextFacts& whole, std::string_view base, std::size_t longest);

  // How often an ASCII byte occurs.
  std::size_t count(char asciiChar) const noexcept {
    const auto i = static_cast<unsigned char>(asciiChar) & 0x7F;
    const std::uint8_t n = ascii[i];
    return n == kTooMany ? (*exact_)[i] : n;
  }
  std::size_t countBoth(char upperLetter) const noexcept {
    return count(upperLetter) + count(static_cast<char>(upperLetter + 32));
  }
  std::size_t digits = 0;
  std::size_t reSpaces = 0;  // bytes that "\s" matches

  // Whether the ASCII-upper-case literal may occur in the text under RE2's
  // case folding. Also true when the text holds a character that folds to an
  // ASCII letter (the long s, the Kelvin sign), which only RE2 can judge.
  bool mayContainFolded(std::string_view upperLiteral) const;
  // Which wordings "X BSD" of transforms 18 to 22 may occur: bit 0 for
  // Modified/New/Revised, 1 Simplified, 2 Free/Net, 3 Clear, 4 Old/Original,
  // each written before "BSD" with at most a hyphen or one "\s" between, in
  // any case. Exact but for the word boundary, which only the engine checks.
  unsigned bsdWordings() const;

  std::string_view text;
  // Each ASCII byte's count, up to kTooMany: a small table, cleared by a
  // copy (a larger one, or a cleared member, costs a string instruction whose
  // start-up is dearer than all the rest of the facts of a short name). A
  // text with a byte that occurs that often, which is long, is counted again
  // in full, in `exact_`.
  static constexpr std::uint8_t kTooMany = 255;
  std::array<std::uint8_t, 128> ascii;
  std::size_t asciiSolid = 0;  // ASCII bytes that are not white space
  bool foldsToAscii = false;   // holds the long s or the Kelvin sign
  bool asciiOnly = false;

  // The most ASCII non-space characters a transform can delete, net of what
  // it inserts, whatever the order of the text.
  std::size_t deletableByDots() const noexcept { return count('.'); }
  std::size_t deletableByVersions() const noexcept;
  std::size_t deletableByBSDWording(std::size_t perMatch) const noexcept { return perMatch * countBoth('B'); }
  // The fewest ASCII non-space characters a rewrite can leave when each of
  // at most `maxMatches` matches deletes at most `deletes` of them, net, and
  // leaves at least `keeps` of its own.
  std::size_t fewestKept(std::size_t maxMatches, std::size_t deletes, std::size_t keeps) const;
  std::size_t deletableByCreativeCommons() const noexcept;  // cheap, loose
  std::size_t deletableByCreativeCommonsWords() const;      // one pass per word, tight; kept

  // A white-space unit with a non-space unit somewhere on each side.
  bool innerSpace = false;
  // The same, counting "." as white space.
  bool innerSpaceIgnoringDots = false;
  // A run of inner white space that holds a unit "\s" does not match, or
  // that the next unit does not follow as an ASCII digit (or as "v"/"V").
  bool innerRunNotBeforeDigit = false;
  bool innerRunNotBeforeDigitOrV = false;
  // A byte that "\s" matches directly before an ASCII digit.
  bool spaceBeforeDigit = false;

 private:
  std::size_t countExactly();  // the counts in full; the bytes outside ASCII
  void derive(std::size_t longest);
  void findShape();
  void findAsciiShape();
  void findUnitShape();

  mutable int bsdWordings_ = -1;                         // unknown until asked
  mutable std::size_t creativeCommonsWords_ = 0;         // 0: not yet counted, else count + 1
  std::unique_ptr<std::array<std::size_t, 128>> exact_;  // with a count of kTooMany
  std::size_t nonAscii_ = 0;                             // bytes outside ASCII
  std::size_t verticalTabs_ = 0;                         // white space that "\s" does not match
};

}  // namespace spdxkit::normalize
