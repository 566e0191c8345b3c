// SPDX-License-Identifier: Apache-2.0
#include "precise/key.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "unicode/ascii.h"
#include "unicode/text.h"

namespace spdxkit::precise {
namespace {

// Keys are lower-cased before they are split, so a letter here is a lower-case one.
bool isDigit(char c) { return unicode::isAsciiDigit(c); }
bool isLetter(char c) { return unicode::isAsciiLower(c); }

// The bytes that separate words, as a table: every byte of every lookup is
// tested against it. They end words, as "+" does, which is a word itself.
constexpr auto kSeparators = [] {
  std::array<bool, 256> table = kEndsKeyWord;
  table['+'] = false;
  return table;
}();

bool isSeparator(char c) { return kSeparators[static_cast<unsigned char>(c)]; }

constexpr const std::array<bool, 256>& kEndsWord = kEndsKeyWord;

// The first letters of the words a test below looks for, as a mask: a word
// that begins with none of them is not compared with each.
constexpr std::uint32_t firstLetters(std::string_view letters) {
  std::uint32_t mask = 0;
  for (const char c : letters) mask |= std::uint32_t{1} << (c - 'a');
  return mask;
}

// The bit of a word's first letter in such a mask, or none: a word whose
// tests all look at its first letter takes it once.
std::uint32_t firstLetterBit(std::string_view w) {
  const auto c = static_cast<unsigned char>(w.empty() ? 0 : w.front());
  return c >= 'a' && c <= 'z' ? std::uint32_t{1} << (c - 'a') : 0;
}

bool beginsWithOneOf(std::string_view w, std::uint32_t mask) { return (firstLetterBit(w) & mask) != 0; }

// Every word that makeKey drops, merges, spells out or reads as a qualifier
// or a count, sorted. Any other word without digits stands in the key as it
// is written.
constexpr std::string_view kRewrittenWords[] = {
    "agpl",     "alike",       "and",           "any",       "attribution", "commercial", "commons",
    "creative", "derivatives", "derivs",        "fdl",       "four",        "gfdl",       "gnu",
    "gpl",      "greater",     "international", "invariant", "later",       "lgpl",       "licence",
    "licences", "license",     "licenses",      "newer",     "niv",         "no",         "noderivatives",
    "noderivs", "non",         "noncommercial", "one",       "only",        "openldap",   "or",
    "share",    "sharealike",  "the",           "three",     "two",         "unported",   "v",
    "ver",      "version",     "zero",
};

// The Creative Commons words that the identifiers abbreviate ("Attribution"
// is "by"), or empty.
std::string_view creativeCommonsShort(std::string_view w) {
  if (w == "attribution") return "by";
  if (w == "sharealike") return "sa";
  if (w == "noncommercial") return "nc";
  if (w == "noderivatives" || w == "noderivs") return "nd";
  return {};
}

// The abbreviation of two Creative Commons words written apart ("Share
// Alike" is "sa"), or empty.
std::string_view creativeCommonsPair(std::string_view first, std::string_view second) {
  if (first == "creative" && second == "commons") return "cc";
  if (first == "share" && second == "alike") return "sa";
  if (first == "non" && second == "commercial") return "nc";
  if (first == "no" && (second == "derivatives" || second == "derivs")) return "nd";
  return {};
}

// The lower-cased words of a name; they view `lower`, or are the Creative
// Commons abbreviations: those names are written out ("Attribution-
// ShareAlike") or abbreviated as the identifiers do ("BY-SA"), and both
// spell one key. A word is a run of bytes that are neither separators nor
// "+"; each "+" is a word of its own. False where a word that stands in the
// key as written fails the filter: the key can then match nothing, whatever
// the other words are.
bool splitWords(const LowerText& lower, WordList& words, WordFilter mayBeKeyWord) {
  const std::string_view text = lower.view();
  const std::size_t n = text.size();
  const bool testEarly = mayBeKeyWord != nullptr && n > 32;
  std::size_t cut = 0;    // words cut, before two are made one
  std::string_view last;  // the word before, where it stands as written
  const auto add = [&](std::string_view w) {
    // More words than a key holds: the key is left empty.
    if (++cut > WordList::kCapacity) return words.markOverflow();
    constexpr std::uint32_t kFirst = firstLetters("acdns");  // of every word the two tables above read
    if (beginsWithOneOf(w, kFirst)) {
      if (const std::string_view pair = last.empty() ? last : creativeCommonsPair(last, w); !pair.empty()) {
        words.replaceLast(pair);
        last = {};
        return;
      }
      if (const std::string_view shortened = creativeCommonsShort(w); !shortened.empty()) {
        words.push(shortened);
        last = {};
        return;
      }
    }
    words.push(w);
    last = w;
  };
  std::size_t i = 0;
  while (i < n) {
    if (text[i] == '+') {
      add("+");
      ++i;
      continue;
    }
    if (isSeparator(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < n && !kEndsWord[static_cast<unsigned char>(text[i])]) ++i;
    // A trailing dot ends a sentence or an abbreviation ("v.", "Inc."): it
    // is never part of the word.
    std::size_t end = i;
    while (end > start && text[end - 1] == '.') --end;
    if (end == start) continue;
    const std::string_view w = text.substr(start, end - start);
    // Short names are tested once, as their words are spelled; long ones here
    // as well, where a failing word saves the work on all that follow.
    if (testEarly && !mayBeKeyWord(w) && keptAsWritten(w)) return false;
    add(w);
  }
  return true;
}

// The first letters of the words addSpelledOut() spells out.
constexpr std::uint32_t kSpelledOutFirst = firstLetters("glafnio");

// The GNU names are written out or abbreviated; both spell one key.
// Out of line, as most words begin with none of the letters above and are
// pushed as they are by the caller.
[[gnu::noinline]] void addSpelledOut(WordList& out, std::string_view w) {
  const std::span<const std::string_view> spelled = spelledOut(w);
  if (spelled.empty()) {
    out.push(w);
    return;
  }
  for (const std::string_view s : spelled) out.push(s);
}

// The order of std::string_view (bytes compared as unsigned char), byte by
// byte: words are short, and a call to memcmp per comparison costs more.
bool lessWord(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
  }
  return a.size() < b.size();
}

// Words the key drops: they tell no listed license from another.
// `first`: the word's firstLetterBit.
bool isDropped(std::string_view w, std::uint32_t first) {
  // "Unported" is the international text every port of a Creative Commons
  // license is measured against, and every Creative Commons 4.0 license is
  // "International": neither word tells one identifier from another.
  constexpr std::uint32_t kFirst = firstLetters("lvgui");
  if ((first & kFirst) == 0) return false;
  return w == "license" || w == "licence" || w == "licenses" || w == "licences" || w == "version" || w == "ver" ||
         w == "v" || w == "gnu" || w == "unported" || w == "international";
}

}  // namespace

std::span<const std::string_view> rewrittenWords() { return kRewrittenWords; }

bool keptAsWritten(std::string_view w) {
  if (w == "+" || std::any_of(w.begin(), w.end(), isDigit)) return false;
  return !std::binary_search(std::begin(kRewrittenWords), std::end(kRewrittenWords), w);
}

bool isVersion(std::string_view w) {
  if (w.empty() || !isDigit(w.front()) || !isDigit(w.back())) return false;
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (!isDigit(w[i]) && !(w[i] == '.' && isDigit(w[i + 1]))) return false;
  }
  return true;
}

std::string_view trimmedVersion(std::string_view digits) {
  while (digits.size() > 2 && digits.ends_with(".0")) digits.remove_suffix(2);
  return digits;
}

std::string normalVersion(std::string_view digits) { return std::string(trimmedVersion(digits)); }

LowerText::LowerText(std::string_view text) {
  if (text.size() <= kShort) {
    // ASCII is lowered in the one pass that finds it is ASCII.
    unsigned char seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      seen |= static_cast<unsigned char>(text[i]);
      short_[i] = unicode::asciiLower(text[i]);
    }
    if (seen < 0x80) {
      view_ = std::string_view(short_, text.size());
      return;
    }
  }
  ascii_ = unicode::isAscii(text);
  long_ = ascii_ ? std::string(text) : unicode::toLower(text);
  for (char& c : long_) c = unicode::asciiLower(c);
  view_ = long_;
}

Key makeKey(std::string_view name, StemTest isVersionedStem, WordFilter mayBeKeyWord) {
  const LowerText lower(name);
  return makeKey(lower, isVersionedStem, mayBeKeyWord);
}

namespace {

// The key as Key{} has it, for a name whose key is empty. Every path of
// makeKey returns the one object, which is then made in the caller's place.
void emptied(Key& key) {
  key.length = 0;
  key.wordsLength = 0;
  key.stemOffset = 0;
  key.qualifier = Qualifier::None;
  key.versions = 0;
}

}  // namespace

bool makeKeyParts(const LowerText& lower, StemTest isVersionedStem, WordFilter mayBeKeyWord, KeyParts& parts) {
  WordList raw;
  WordList& words = parts.words;
  WordList& versions = parts.versions;
  Qualifier& qualifier = parts.qualifier;
  if (!splitWords(lower, raw, mayBeKeyWord)) return false;
  // Adds a word as the key spells it; false where the key can match nothing.
  // `first`: its firstLetterBit.
  const auto spell = [&](std::string_view w, std::uint32_t first) {
    const std::size_t before = words.size();
    if ((first & kSpelledOutFirst) != 0) {
      addSpelledOut(words, w);
    } else {
      words.push(w);
    }
    if (mayBeKeyWord == nullptr) return true;
    for (std::size_t k = before; k < words.size(); ++k) {
      if (!mayBeKeyWord(words[k])) return false;
    }
    return true;
  };
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const std::string_view w = raw[i];
    const bool last = i + 1 == raw.size();
    const std::uint32_t first = firstLetterBit(w);  // a glued version's stem shares it
    if (w == "the" && words.size() == 0 && versions.size() == 0) continue;
    if (isDropped(w, first)) continue;
    if (w == "+") {
      qualifier = Qualifier::OrLater;
      continue;
    }
    if (w == "only") {
      qualifier = Qualifier::Only;
      continue;
    }
    // "or later", "or any later version", "or newer", "and later"
    if ((w == "or" || w == "and") && !last) {
      std::size_t j = i + 1;
      if (raw[j] == "any" && j + 1 < raw.size()) ++j;
      if (raw[j] == "later" || raw[j] == "newer" || raw[j] == "greater") {
        qualifier = Qualifier::OrLater;
        if (j + 1 < raw.size() && raw[j + 1] == "version") ++j;
        i = j;
        continue;
      }
    }
    // Every version below ends in a digit, and no spelled-out count does:
    // most words end in neither and are spelled at once.
    if (isDigit(w.back())) {
      if (isVersion(w)) {
        versions.push(trimmedVersion(w));
        continue;
      }
      // "v2", "v2.0"
      if (w.size() > 1 && w.front() == 'v' && isVersion(w.substr(1))) {
        versions.push(trimmedVersion(w.substr(1)));
        continue;
      }
      // A version glued to a stem: "bsd2", "gplv3", "lgpl2.1".
      std::size_t digitsAt = 0;
      while (digitsAt < w.size() && isLetter(w[digitsAt])) ++digitsAt;
      if (digitsAt >= 2 && digitsAt < w.size() && isVersion(w.substr(digitsAt))) {
        std::string_view stem = w.substr(0, digitsAt);
        bool versioned = isVersionedStem(stem);
        if (!versioned && stem.size() > 2 && stem.back() == 'v' &&
            isVersionedStem(stem.substr(0, stem.size() - 1))) {
          stem.remove_suffix(1);
          versioned = true;
        }
        if (versioned) {
          if (!spell(stem, first)) return false;
          versions.push(trimmedVersion(w.substr(digitsAt)));
          continue;
        }
      }
    } else {
      // "Zero-Clause BSD", "Three-clause BSD": a clause count spelled out.
      constexpr std::string_view kCounts[] = {"zero", "one", "two", "three", "four"};
      constexpr std::string_view kDigits[] = {"0", "1", "2", "3", "4"};
      constexpr std::uint32_t kCountsFirst = firstLetters("zotf");
      if (const auto* count = (first & kCountsFirst) != 0 ? std::find(std::begin(kCounts), std::end(kCounts), w)
                                                          : std::end(kCounts);
          count != std::end(kCounts)) {
        versions.push(kDigits[count - std::begin(kCounts)]);
        continue;
      }
    }
    if (!spell(w, first)) return false;
  }
  if (raw.overflowed() || words.overflowed() || versions.overflowed()) return false;
  // As a lambda, so that the sort inlines the comparison.
  const auto less = [](std::string_view a, std::string_view b) { return lessWord(a, b); };
  std::sort(words.begin(), words.end(), less);
  // A repeated word adds nothing ("The MIT License (MIT)").
  words.truncate(std::unique(words.begin(), words.end()));
  std::sort(versions.begin(), versions.end(), less);
  versions.truncate(std::unique(versions.begin(), versions.end()));
  std::size_t length = 5;  // room for the qualifier
  for (const std::string_view w : words) length += w.size() + 1;
  for (const std::string_view v : versions) length += v.size() + 1;
  return length <= kMaxKeyBytes;
}

Key makeKey(const LowerText& lower, StemTest isVersionedStem, WordFilter mayBeKeyWord) {
  Key key;
  KeyParts parts;
  if (!makeKeyParts(lower, isVersionedStem, mayBeKeyWord, parts)) {
    emptied(key);
    return key;
  }
  const WordList& words = parts.words;
  const WordList& versions = parts.versions;
  key.qualifier = parts.qualifier;
  key.versions = static_cast<int>(versions.size());
  char* const begin = key.bytes;
  char* out = begin;
  const auto append = [&](std::string_view w) {
    if (out != begin) *out++ = ' ';
    out = std::copy(w.begin(), w.end(), out);
  };
  for (const std::string_view v : versions) append(v);
  key.stemOffset = static_cast<std::size_t>(out - begin) + (out != begin && words.size() > 0 ? 1 : 0);
  for (const std::string_view w : words) append(w);
  key.wordsLength = static_cast<std::size_t>(out - begin);
  if (key.wordsLength > 0) {
    if (key.qualifier == Qualifier::Only) append("only");
    if (key.qualifier == Qualifier::OrLater) append("+");
  }
  key.length = static_cast<std::size_t>(out - begin);
  return key;
}

}  // namespace spdxkit::precise
