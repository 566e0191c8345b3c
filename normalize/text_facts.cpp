// SPDX-License-Identifier: Apache-2.0
#include "normalize/text_facts.h"

#include <algorithm>
#include <cstring>

#include "normalize/keyword_scan.h"
#include "unicode/ascii.h"
#include "unicode/text.h"

namespace spdxkit::normalize {
namespace {

alignas(16) constexpr std::array<std::uint8_t, 128> kNoCounts{};

}  // namespace

TextFacts::TextFacts(std::string_view t, std::size_t longest) : text(t) {
  // A text shorter than kTooMany bytes counts in bytes; a longer one in full
  // words, the bytes then read from them.
  std::size_t nonAscii = 0;  // a local: the counts' bytes may alias any member
  if (text.size() < kTooMany) {
    std::memcpy(ascii.data(), kNoCounts.data(), sizeof ascii);
    for (const char c : text) {
      if (static_cast<unsigned char>(c) < 0x80) {
        ++ascii[static_cast<unsigned char>(c)];
      } else {
        ++nonAscii;
      }
    }
  } else {
    nonAscii = countExactly();
  }
  nonAscii_ = nonAscii;
  foldsToAscii = nonAscii_ != 0 && (text.find("\xC5\xBF") != std::string_view::npos ||
                                    text.find("\xE2\x84\xAA") != std::string_view::npos);
  // Below kTooMany bytes no count reaches it: the table holds the counts.
  const bool tableExact = t.size() < kTooMany;
  const auto counted = [&](char c) -> std::size_t {
    return tableExact ? ascii[static_cast<unsigned char>(c)] : count(c);
  };
  for (char c = '0'; c <= '9'; ++c) digits += counted(c);
  reSpaces = counted(' ') + counted('\t') + counted('\n') + counted('\f') + counted('\r');
  verticalTabs_ = counted('\v');
  derive(longest);
}

std::size_t TextFacts::countExactly() {
  exact_ = std::make_unique<std::array<std::size_t, 128>>();
  std::array<std::size_t, 128>& counts = *exact_;
  std::size_t nonAscii = 0;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x80) {
      ++counts[static_cast<unsigned char>(c)];
    } else {
      ++nonAscii;
    }
  }
  for (std::size_t i = 0; i < ascii.size(); ++i) {
    ascii[i] = static_cast<std::uint8_t>(std::min<std::size_t>(counts[i], kTooMany));
  }
  return nonAscii;
}

// A final "+" takes part in no folded character and no BSD wording, and is
// neither a digit nor white space.
TextFacts::TextFacts(const TextFacts& whole, std::string_view base, std::size_t longest)
    : digits(whole.digits),
      reSpaces(whole.reSpaces),
      text(base),
      ascii(whole.ascii),
      foldsToAscii(whole.foldsToAscii),
      bsdWordings_(whole.bsdWordings_),
      exact_(whole.exact_ ? std::make_unique<std::array<std::size_t, 128>>(*whole.exact_) : nullptr),
      nonAscii_(whole.nonAscii_),
      verticalTabs_(whole.verticalTabs_) {
  constexpr auto kPlus = static_cast<unsigned char>('+');
  if (ascii[kPlus] != kTooMany) {
    --ascii[kPlus];
  } else if (--(*exact_)[kPlus] < kTooMany) {
    ascii[kPlus] = static_cast<std::uint8_t>((*exact_)[kPlus]);
  }
  derive(longest);
}

void TextFacts::derive(std::size_t longest) {
  asciiOnly = nonAscii_ == 0;
  asciiSolid = text.size() - nonAscii_ - reSpaces - verticalTabs_;
  const std::size_t deletable = std::max({kMostDeletedByAVersionMatch, deletableByDots(), deletableByVersions(),
                                          deletableByBSDWording(kMostDeletedByABsdWording)});
  if (asciiSolid > longest + deletable && (asciiSolid > longest + deletableByCreativeCommons() ||
                                           asciiSolid > longest + deletableByCreativeCommonsWords())) {
    return;
  }
  // Every shape flag is about white space; ASCII text without any has none.
  if (asciiOnly && reSpaces + count('\v') == 0) return;
  findShape();
}

namespace {

// What the shape flags ask of a unit, looked up once per ASCII byte.
enum UnitClass : std::uint8_t { kSpace = 1, kReSpace = 2, kDigit = 4, kVee = 8, kDot = 16 };
constexpr std::array<std::uint8_t, 128> kAsciiClass = [] {
  std::array<std::uint8_t, 128> table{};
  for (unsigned char c = 0; c < 0x80; ++c) {
    if (unicode::isAsciiSpace(c)) table[c] |= kSpace;
    if (unicode::isPatternSpace(static_cast<char>(c))) table[c] |= kReSpace;
    if (unicode::isAsciiDigit(static_cast<char>(c))) table[c] |= kDigit;
  }
  table['v'] = table['V'] = kVee;
  table['.'] = kDot;
  return table;
}();

}  // namespace

void TextFacts::findShape() {
  if (asciiOnly) {
    findAsciiShape();
  } else {
    findUnitShape();
  }
}

// The flags of ASCII text read off its runs of white space alone: every
// other byte is one unit, and a run is inner when it neither begins nor ends
// the text.
void TextFacts::findAsciiShape() {
  const std::string_view t = text;
  const auto isSpace = [&](std::size_t i) { return (kAsciiClass[static_cast<unsigned char>(t[i])] & kSpace) != 0; };
  const auto isKept = [&](std::size_t i) { return !isSpace(i) && t[i] != '.'; };
  // White space between these two counts for innerSpaceIgnoringDots.
  std::size_t firstKept = 0;
  while (firstKept < t.size() && !isKept(firstKept)) ++firstKept;
  std::size_t lastKept = t.size();
  while (lastKept > firstKept && !isKept(lastKept - 1)) --lastKept;
  for (std::size_t start = 0;;) {
    while (start < t.size() && !isSpace(start)) ++start;
    if (start == t.size()) return;
    std::size_t end = start;
    bool holdsOther = false;  // a "\v", which "\s" does not match
    for (; end < t.size() && isSpace(end); ++end) holdsOther = holdsOther || t[end] == '\v';
    if (end == t.size()) return;
    const std::uint8_t next = kAsciiClass[static_cast<unsigned char>(t[end])];
    if ((next & kDigit) && t[end - 1] != '\v') spaceBeforeDigit = true;
    if (start > 0) {
      innerSpace = true;
      if (holdsOther || !(next & kDigit)) innerRunNotBeforeDigit = true;
      if (holdsOther || !(next & (kDigit | kVee))) innerRunNotBeforeDigitOrV = true;
      if (start + 1 < lastKept && end > firstKept + 1) innerSpaceIgnoringDots = true;
    }
    start = end;
  }
}

void TextFacts::findUnitShape() {
  bool seenSolid = false;       // a non-space unit so far
  bool seenKept = false;        // a unit that is neither white space nor "."
  bool runOpen = false;         // inside white space after a non-space unit
  bool runHasOther = false;     // ... holding a unit "\s" does not match
  bool spaceAfterKept = false;  // white space after a kept unit
  bool previousReSpace = false;
  for (std::size_t pos = 0; pos < text.size();) {
    std::uint8_t k;
    if (const auto byte = static_cast<unsigned char>(text[pos]); byte < 0x80) {
      k = kAsciiClass[byte];
      ++pos;
    } else {
      // Outside ASCII a unit is at most white space.
      const unicode::Unit unit = unicode::decodeUnit(text, pos);
      k = unit.valid && unicode::isWhiteSpace(unit.codePoint) ? kSpace : 0;
      pos += unit.length;
    }
    if ((k & kDigit) && previousReSpace) spaceBeforeDigit = true;
    previousReSpace = (k & kReSpace) != 0;
    if (k & kSpace) {
      if (seenSolid) {
        if (!runOpen) runOpen = true, runHasOther = false;
        if (!(k & kReSpace)) runHasOther = true;
      }
      if (seenKept) spaceAfterKept = true;
      continue;
    }
    if (runOpen) {
      innerSpace = true;
      if (runHasOther || !(k & kDigit)) innerRunNotBeforeDigit = true;
      if (runHasOther || !(k & (kDigit | kVee))) innerRunNotBeforeDigitOrV = true;
      runOpen = false;
    }
    seenSolid = true;
    if (!(k & kDot)) {
      if (spaceAfterKept) innerSpaceIgnoringDots = true;
      seenKept = true;
    }
  }
}

std::size_t TextFacts::fewestKept(std::size_t maxMatches, std::size_t deletes, std::size_t keeps) const {
  // max(solid - deletes * m, keeps * m) falls, then rises, with the number
  // of matches m; its least value lies next to where the two lines cross.
  const auto kept = [&](std::size_t m) {
    const std::size_t left = deletes * m >= asciiSolid ? 0 : asciiSolid - deletes * m;
    return std::max(left, keeps * m);
  };
  const std::size_t cross = std::min(maxMatches, asciiSolid / (deletes + keeps));
  return std::min(kept(cross), kept(std::min(maxMatches, cross + 1)));
}

// Each match of reVersion takes one digit and one "v".
std::size_t TextFacts::deletableByVersions() const noexcept {
  return kMostDeletedByAVersionMatch * std::min(digits, countBoth('V'));
}

namespace {

constexpr CreativeCommonsWord kCreativeCommonsWordsAndInternational[] = {
    kCreativeCommonsWords[0], kCreativeCommonsWords[1], kCreativeCommonsWords[2], kCreativeCommonsWords[3],
    kInternational};
constexpr std::size_t kMostDeletedByALicenseWord = kCreativeCommonsWords[1].deletes();
constexpr std::size_t kDeletedByInternational = kInternational.deletes();
static_assert(kMostDeletedByALicenseWord >= kCreativeCommonsWords[0].deletes() &&
              kMostDeletedByALicenseWord >= kCreativeCommonsWords[2].deletes() &&
              kMostDeletedByALicenseWord >= kCreativeCommonsWords[3].deletes() &&
              std::size(kCreativeCommonsWords) == 4);

}  // namespace

// Each word the Creative Commons rewrite shortens starts with a capital A, N
// or S of the text (its replacements cannot form another), and each deleted
// " International" holds a capital I of the text.
std::size_t TextFacts::deletableByCreativeCommons() const noexcept {
  return kMostDeletedByALicenseWord * (count('A') + count('N') + count('S')) + kDeletedByInternational * count('I');
}

// The same, counted exactly: none of the replacements, nor the hyphens put
// before digits, can form a new occurrence of a later word, so each word is
// shortened at most as often as the text holds it.
std::size_t TextFacts::deletableByCreativeCommonsWords() const {
  if (creativeCommonsWords_ != 0) return creativeCommonsWords_ - 1;
  // Each word is looked for only where its first two characters stand.
  std::size_t deletable = 0;
  for (const CreativeCommonsWord& word : kCreativeCommonsWordsAndInternational) {
    if (count(word.text[0]) == 0 || count(word.text[1]) == 0) continue;
    for (std::size_t pos = 0; (pos = findLiteral(text, word.text, pos)) != std::string_view::npos;
         pos += word.text.size()) {
      deletable += word.deletes();
    }
  }
  creativeCommonsWords_ = deletable + 1;
  return deletable;
}

bool TextFacts::mayContainFolded(std::string_view upperLiteral) const {
  if (foldsToAscii) return true;
  for (const char c : upperLiteral) {
    if (unicode::isAsciiUpper(c) ? countBoth(c) == 0 : count(c) == 0) return false;
  }
  const std::size_t n = upperLiteral.size();
  const char first = upperLiteral[0];
  for (std::size_t i = 0; i + n <= text.size(); ++i) {
    if (unicode::asciiUpper(text[i]) != first) continue;
    std::size_t j = 1;
    while (j < n && unicode::asciiUpper(text[i + j]) == upperLiteral[j]) ++j;
    if (j == n) return true;
  }
  return false;
}

namespace {

// Whether text[0, end) ends with the ASCII upper-case word, in any case.
bool endsWithFolded(std::string_view text, std::size_t end, std::string_view upperWord) {
  if (end < upperWord.size()) return false;
  for (std::size_t i = 0; i < upperWord.size(); ++i) {
    if (unicode::asciiUpper(text[end - upperWord.size() + i]) != upperWord[i]) return false;
  }
  return true;
}

}  // namespace

unsigned TextFacts::bsdWordings() const {
  if (bsdWordings_ >= 0) return static_cast<unsigned>(bsdWordings_);
  // One row for each wording, as holdsBsdWording numbers them.
  // clang-format off
  static constexpr std::string_view kWords[5][3] = {{"MODIFIED", "NEW", "REVISED"},
                                             {"SIMPLIFIED"},
                                             {"FREE", "NET"},
                                             {"CLEAR"},
                                             {"OLD", "ORIGINAL"}};
  // clang-format on
  unsigned found = 0;
  if (foldsToAscii) {
    found = 0x1F;
  } else if (countBoth('B') > 0 && countBoth('S') > 0 && countBoth('D') > 0) {
    // Walk the d's and D's, the rarest letter of "BSD", with memchr.
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* lower = static_cast<const char*>(std::memchr(begin, 'd', text.size()));
    const char* upper = static_cast<const char*>(std::memchr(begin, 'D', text.size()));
    while ((lower != nullptr || upper != nullptr) && found != 0x1F) {
      const char* d = lower == nullptr ? upper : upper == nullptr ? lower : std::min(lower, upper);
      const auto next = [&](char letter) {
        return static_cast<const char*>(std::memchr(d + 1, letter, static_cast<std::size_t>(end - d - 1)));
      };
      if (d == lower) {
        lower = next('d');
      } else {
        upper = next('D');
      }
      const auto dAt = static_cast<std::size_t>(d - begin);
      if (dAt < 2) continue;
      const std::size_t pos = dAt - 2;
      // No wording is shorter than three letters.
      if (pos < 3) continue;
      if (unicode::asciiUpper(text[pos]) != 'B' || unicode::asciiUpper(text[pos + 1]) != 'S') continue;
      const bool separated = pos > 0 && (text[pos - 1] == '-' || unicode::isPatternSpace(text[pos - 1]));
      for (unsigned w = 0; w < 5; ++w) {
        for (std::string_view word : kWords[w]) {
          if (word.empty()) continue;
          if (endsWithFolded(text, pos, word) || (separated && endsWithFolded(text, pos - 1, word))) {
            found |= 1u << w;
          }
        }
      }
    }
  }
  bsdWordings_ = static_cast<int>(found);
  return found;
}

}  // namespace spdxkit::normalize
