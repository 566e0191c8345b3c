// SPDX-License-Identifier: Apache-2.0
// The precise mode's lookup tables, built once from the list data, the
// deprecated identifiers' table and the alias table: which reading each key of
// a name has, which versioned licenses share a stem, the exceptions' words
// and the license-exception pairings of the deprecated identifiers.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "precise/key.h"
#include "precise/names.h"

namespace spdxkit::precise {

// One bit per word: whether some words can all be among others is first
// told by one integer test, before any text is compared.
std::uint64_t wordBit(std::string_view word) noexcept;

// One exception of the list, as words: those of its identifier must all be
// written, any of its full name may be.
struct ExceptionWords {
  std::string_view id;
  std::vector<std::string> required;
  std::vector<std::string> allowed;
  std::string version;  // normalised, or empty
  // Every number its identifier and its full name write, normalised: a text
  // that writes another is not this exception.
  std::vector<std::string> numbers;
  std::uint64_t numberBits = 0;    // the wordBit of every number
  std::uint64_t versionBit = 0;    // of the version, or 0
  std::uint64_t requiredBits = 0;  // the wordBit of every required word
  std::uint64_t allowedBits = 0;   // and of every allowed one
};

// The words of an exception's text, as views of its key's parts: sorted,
// without its versions and without "exception(s)" and "with".
struct WrittenWords {
  WrittenWords() {}  // leaves `words` uninitialised: only the first `count` are ever read
  union {
    std::string_view words[WordList::kCapacity];  // as many as a key holds
  };
  union {
    std::string_view versions[WordList::kCapacity];  // every one of them, sorted
  };
  std::size_t count = 0;
  std::size_t versionCount = 0;
  std::uint64_t bits = 0;         // the wordBit of every word
  std::uint64_t versionBits = 0;  // and of every version
};
void exceptionWords(const KeyParts& parts, WrittenWords& out);

// One exception's identifier, listed or deprecated, as the words a text must
// hold to be it or to fit it: the words of its key, without its versions and
// without "exception(s)" and "with", which a fit drops.
struct ExceptionIdWords {
  std::vector<std::size_t> kept;  // their TextHash
  std::uint64_t keptBits = 0;     // their wordBit
  // The wordBit of every word the exception allows; all bits for a
  // deprecated one, which only its identifier names.
  std::uint64_t allowedBits = ~std::uint64_t{0};
  // The version a fit must have, if any; a deprecated one takes any.
  std::string_view version;
  bool anyVersion = true;
};

// A pairing the list uses in a deprecated identifier: GPL-2.0 with
// Autoconf-exception-2.0.
struct Pairing {
  std::string licenseBase;  // "GPL-2.0": the identifier without "-only" / "-or-later"
  std::string_view exception;
};

// Maps looked up by a view of the text, without a copy. Keys are short, so
// the hash takes eight bytes at a time.
struct TextHash {
  using is_transparent = void;
  // Inlined: every word of a screened name is hashed, and a call costs about
  // as much as the hash of a short word.
  [[gnu::always_inline]] std::size_t operator()(std::string_view text) const noexcept {
    std::uint64_t hash = 0x9E3779B97F4A7C15u ^ text.size();
    const auto mix = [&](std::uint64_t word) {
      hash = (hash ^ word) * 0xFF51AFD7ED558CCDu;
      hash ^= hash >> 32;
    };
    // Loads of a fixed size only: the last one overlaps the one before, and
    // text shorter than eight bytes is read as two or three overlapping parts.
    const char* const p = text.data();
    const std::size_t n = text.size();
    const auto load = [](const char* at, auto word) {
      std::memcpy(&word, at, sizeof word);
      return static_cast<std::uint64_t>(word);
    };
    if (n >= 8) {
      for (std::size_t at = 0; at + 8 < n; at += 8) mix(load(p + at, std::uint64_t{}));
      mix(load(p + n - 8, std::uint64_t{}));
    } else if (n >= 4) {
      mix(load(p, std::uint32_t{}) | load(p + n - 4, std::uint32_t{}) << 32);
    } else if (n > 0) {
      mix(static_cast<unsigned char>(p[0]) | std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8 |
          std::uint64_t{static_cast<unsigned char>(p[n - 1])} << 16);
    }
    return static_cast<std::size_t>(hash);
  }
};
template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

// A map built once and then only read: open addressing over a power-of-two
// table of slots that hold each key's hash, so that a lookup reads one slot
// and, where the hashes agree, one entry.
template <class Value>
class FrozenMap {
 public:
  FrozenMap() = default;
  template <class Map>
  explicit FrozenMap(Map&& map) {
    entries_.reserve(map.size());
    for (auto& [key, value] : map) entries_.emplace_back(std::string(key), std::move(value));
    std::size_t size = 16;
    while (size < 2 * entries_.size()) size *= 2;
    slots_.assign(size, Slot{});
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const std::size_t hash = TextHash{}(entries_[i].first);
      std::size_t at = hash & (size - 1);
      while (slots_[at].entry != 0) at = (at + 1) & (size - 1);
      slots_[at] = Slot{hash, static_cast<std::uint32_t>(i + 1)};
    }
  }

  const Value* find(std::string_view key) const noexcept {
    if (slots_.empty()) return nullptr;
    const std::size_t hash = TextHash{}(key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.entry == 0) return nullptr;
      const auto& [text, value] = entries_[slot.entry - 1];
      if (slot.hash == hash && text == key) return &value;
    }
  }
  auto begin() const noexcept { return entries_.begin(); }
  auto end() const noexcept { return entries_.end(); }

 private:
  struct Slot {
    std::size_t hash = 0;
    std::uint32_t entry = 0;  // the entry's index plus one; 0 marks a free slot
  };
  std::vector<std::pair<std::string, Value>> entries_;
  std::vector<Slot> slots_;  // at most half full
};

// Two words, in either order, as one number.
// `x` and `y` are the words' TextHash.
inline std::uint64_t wordPairHash(std::uint64_t x, std::uint64_t y) noexcept {
  if (x > y) std::swap(x, y);
  return (x * 0xFF51AFD7ED558CCDu) ^ y;
}
inline std::uint64_t wordPairHash(std::string_view a, std::string_view b) noexcept {
  return wordPairHash(TextHash{}(a), TextHash{}(b));
}

// A set of hashes that may hold a few more than were added: it answers
// "surely not" with two bit tests, where a sorted list would take a dozen
// steps. `kBits`: its size, a power of two.
template <std::size_t kBits>
class HashBloom {
  static_assert(std::has_single_bit(kBits));

 public:
  void addHashed(std::uint64_t h) noexcept {
    for (const std::size_t probe : probes(h)) bits_[probe / 64] |= std::uint64_t{1} << (probe % 64);
  }
  bool mayHoldHashed(std::uint64_t h) const noexcept {
    for (const std::size_t probe : probes(h)) {
      if ((bits_[probe / 64] & (std::uint64_t{1} << (probe % 64))) == 0) return false;
    }
    return true;
  }

 private:
  static std::array<std::size_t, 2> probes(std::uint64_t h) noexcept { return {h % kBits, (h >> 32) % kBits}; }
  std::uint64_t bits_[kBits / 64] = {};
};

// Words, about one in a hundred told "may hold" wrongly.
class WordBloom : public HashBloom<std::size_t{1} << 15> {
 public:
  void add(std::string_view word) noexcept { addHashed(TextHash{}(word)); }
  bool mayHold(std::string_view word) const noexcept { return mayHoldHashed(TextHash{}(word)); }
};

// Pairs of words by wordPairHash: the few thousand pairs of the tables' texts,
// about one pair in a hundred and fifty told "may hold" wrongly.
class PairBloom : public HashBloom<std::size_t{1} << 17> {
 public:
  void add(std::uint64_t x, std::uint64_t y) noexcept { addHashed(wordPairHash(x, y)); }
  bool mayHold(std::uint64_t x, std::uint64_t y) const noexcept { return mayHoldHashed(wordPairHash(x, y)); }
};

// The full name lengths below which Index::exceptionNameLengths tells.
inline constexpr std::size_t kExceptionNameLengthsKept = 256;

struct Index {
  Index();

  // Deprecated identifier (canonical) -> its reading today.
  FrozenMap<Reading> deprecated;
  // Deprecated exception identifier -> its current successor.
  std::unordered_map<std::string_view, std::string_view> deprecatedExceptions;
  // Alias text, folded to lower case -> its result.
  FrozenMap<NameResult> aliasExact;
  // Alias rows ending in " *": folded prefix and result.
  std::vector<std::pair<std::string, NameResult>> aliasPrefixes;
  // Key text -> the reading of every name with that key. A GNU version
  // without "only" or "or later" is there as the ambiguity it is.
  FrozenMap<NameResult> byKey;
  // Key words without versions and qualifier -> the identifiers sharing them.
  FrozenMap<std::vector<std::string>> byStem;
  std::vector<ExceptionWords> exceptions;
  // For each wordBit, the exceptions whose allowedBits hold it, as bit sets of
  // their places in `exceptions`, 64 to a block, `exceptionBlocks` blocks a
  // bit: a text's fits are among the exceptions that allow each of its bits,
  // so that a fit looks at those few rather than at every exception.
  std::vector<std::uint64_t> allowing;
  std::size_t exceptionBlocks = 0;
  // Every exception's identifier words, deprecated ones too.
  std::vector<ExceptionIdWords> exceptionIds;
  // Their places in `exceptionIds`, by the lowest bit of their keptBits, and
  // apart those that keep no word: an identifier all of whose words a text
  // writes is in the place of one of the text's bits, so that a text looks at
  // a few identifiers rather than at every one.
  std::array<std::vector<std::uint16_t>, 64> exceptionIdsByLowestBit;
  std::vector<std::uint16_t> exceptionIdsKeepingNoWord;
  // The byte length of every exception's full name in lower case, as the
  // catalogue looks names up: text of another length is no such name.
  std::bitset<kExceptionNameLengthsKept> exceptionNameLengths;
  std::vector<Pairing> pairings;
  std::unordered_map<std::string, bool> versionedStems;
  // Every word of a key above: a name with another word matches no key.
  WordBloom keyWords;
  // Every word of a key above, of every listed identifier, full name and
  // alias as written, and every word a key rewrites: a name with another
  // word that holds no digit is none of them.
  WordBloom nameWords;
  // Every two words (a word with itself too) of each key, stem, listed
  // identifier, full name and alias above: two words that a key keeps as
  // written and that are no pair here are in no one of them together.
  PairBloom wordPairs;
  // Every word makeKey rewrites: a word it lacks that holds no digit stands
  // in a key as written.
  WordBloom rewritten;
  // Every word an exception allows, the words an exception's text may hold
  // beside them, every word of an exception's identifier and every word a
  // key rewrites: a text with another word fits no exception, and is none.
  WordBloom allowedWords;
};

const Index& tables();

// Calls visit(e) for each listed exception that allows every bit of `bits`,
// in the list's order, until visit returns false: the only exceptions a text
// with those word bits can fit.
template <typename Visit>
void forEachExceptionAllowing(std::uint64_t bits, Visit&& visit) {
  const Index& t = tables();
  const std::size_t blocks = t.exceptionBlocks;
  for (std::size_t block = 0; block < blocks; ++block) {
    const std::size_t first = 64 * block;
    const std::size_t inBlock = std::min<std::size_t>(64, t.exceptions.size() - first);
    std::uint64_t candidates = inBlock == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << inBlock) - 1;
    for (std::uint64_t left = bits; left != 0 && candidates != 0; left &= left - 1) {
      candidates &= t.allowing[static_cast<std::size_t>(std::countr_zero(left)) * blocks + block];
    }
    for (; candidates != 0; candidates &= candidates - 1) {
      if (!visit(t.exceptions[first + static_cast<std::size_t>(std::countr_zero(candidates))])) return;
    }
  }
}

// The key of a name, with glued versions split by the list's own stems.
Key keyOf(std::string_view name);
Key keyOf(const LowerText& lower);  // of the name `lower` holds in lower case

// The key of a name for a lookup in the tables: empty where a word of it is
// in no key of the tables, which no lookup could then find.
Key lookupKeyOf(std::string_view name);
Key lookupKeyOf(const LowerText& lower);  // of the name `lower` holds in lower case

// The key of an exception's text, as its parts, for a fit to the listed
// exceptions: false where a word of it is allowed by no exception, or the
// key is empty.
bool exceptionKeyParts(const LowerText& lower, KeyParts& parts);

// The listed exceptions whose words hold every word and number the text
// writes, in the list's order; for a text that fits none, "OpenSSL
// exception" is a part of six names and names none of them. Empty for a
// text of no word (a number or "exception" alone is a part of too many to
// tell anything) and for one that says "only" or "or later", as a license
// does and no exception. `parts` are the text's key parts, made by
// exceptionKeyParts, and `written` its words.
std::vector<std::string> exceptionsHolding(const KeyParts& parts, const WrittenWords& written);

// Lower-cased words of an exception's text, without "exception(s)", and
// its versions.
void exceptionWords(std::string_view text, std::vector<std::string>& words, std::vector<std::string>& versions);

// A table cell holding "ID", "ID+" or "ID WITH EXC" as a reading.
bool readingOf(std::string_view expression, Reading& out);

}  // namespace spdxkit::precise
