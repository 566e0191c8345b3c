// SPDX-License-Identifier: Apache-2.0
#include "normalize/keyword_scan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "normalize/substitutions.h"
#include "unicode/ascii.h"
#include "unicode/swar.h"
#include "unicode/text.h"

namespace spdxkit::normalize {
namespace {

struct Key {
  enum class Table : bool { kKeywords, kSubstitutions };
  std::string text;  // upper case
  Table table;
  int index;  // place in the sorted table
  // The key's first eight bytes as a word (little-endian, zero beyond the
  // key), and the mask of the bytes it has: most tries end at one
  // comparison of a word of the text.
  std::uint64_t head = 0;
  std::uint64_t headMask = 0;
};

// Keys are bucketed by their first two bytes; a key shorter than that (only
// "+") is found by its single byte.
struct KeyIndex {
  std::vector<Key> keys;
  std::array<std::uint8_t, 65536> bucketOfPair{};  // bucket number + 1, or 0
  std::vector<std::vector<std::uint16_t>> buckets;
  std::array<std::int16_t, 256> shortKeyOfByte{};  // key number + 1, or 0

  KeyIndex() {
    const auto rows = sortedSubstitutions();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      keys.push_back({unicode::toUpper(rows[i].from), Key::Table::kSubstitutions, static_cast<int>(i)});
    }
    const auto keywords = sortedKeywords();
    for (std::size_t i = 0; i < keywords.size(); ++i) {
      keys.push_back({std::string(keywords[i].keyword), Key::Table::kKeywords, static_cast<int>(i)});
    }
    for (Key& key : keys) {
      const std::size_t n = std::min<std::size_t>(key.text.size(), 8);
      std::memcpy(&key.head, key.text.data(), n);
      key.headMask = n == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
    }
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const std::string& text = keys[k].text;
      if (text.size() < 2) {
        shortKeyOfByte[static_cast<unsigned char>(text[0])] = static_cast<std::int16_t>(k + 1);
        continue;
      }
      const std::size_t pair = pairAt(text, 0);
      if (bucketOfPair[pair] == 0) {
        buckets.emplace_back();
        bucketOfPair[pair] = static_cast<std::uint8_t>(buckets.size());
      }
      buckets[bucketOfPair[pair] - 1].push_back(static_cast<std::uint16_t>(k));
    }
  }

  static std::size_t pairAt(std::string_view text, std::size_t pos) {
    return static_cast<std::size_t>(static_cast<unsigned char>(text[pos])) << 8 |
           static_cast<unsigned char>(text[pos + 1]);
  }
};

const KeyIndex& keyIndex() {
  static const KeyIndex built;
  return built;
}

bool occursAt(std::string_view text, std::size_t pos, const Key& key) {
  const std::size_t left = text.size() - pos;
  if (left < key.text.size()) return false;
  if (left >= 8) {
    if ((unicode::load64(text.data() + pos) & key.headMask) != key.head) return false;
    return key.text.size() <= 8 ||
           std::memcmp(text.data() + pos + 8, key.text.data() + 8, key.text.size() - 8) == 0;
  }
  return std::memcmp(text.data() + pos, key.text.data(), key.text.size()) == 0;
}

// Calls found(key) for each key occurring in upper, once per occurrence.
template <class Found>
void forEachOccurrence(std::string_view upper, Found found) {
  const KeyIndex& index = keyIndex();
  for (std::size_t pos = 0; pos < upper.size(); ++pos) {
    if (const int k = index.shortKeyOfByte[static_cast<unsigned char>(upper[pos])]; k != 0) {
      if (!found(index.keys[k - 1])) return;
    }
    if (pos + 1 == upper.size()) break;
    const std::uint8_t bucket = index.bucketOfPair[KeyIndex::pairAt(upper, pos)];
    if (bucket == 0) continue;
    for (const std::uint16_t k : index.buckets[bucket - 1]) {
      const Key& key = index.keys[k];
      if (occursAt(upper, pos, key) && !found(key)) return;
    }
  }
}

}  // namespace

KeyHits scanKeys(std::string_view upper) {
  KeyHits hits;
  forEachOccurrence(upper, [&](const Key& key) {
    if (key.table == Key::Table::kSubstitutions) {
      hits.rows |= std::uint64_t{1} << key.index;
    } else if (hits.firstKeyword < 0 || key.index < hits.firstKeyword) {
      hits.firstKeyword = key.index;
    }
    return true;
  });
  return hits;
}

int firstKeyword(std::string_view upper) {
  int first = -1;
  forEachOccurrence(upper, [&](const Key& key) {
    if (key.table == Key::Table::kKeywords && (first < 0 || key.index < first)) first = key.index;
    return first != 0;  // nothing is tried before the first keyword
  });
  return first;
}

std::size_t findLiteral(std::string_view text, std::string_view word, std::size_t from) {
  if (from > text.size()) return std::string_view::npos;
  if (word.empty()) return from;
  // A name is short, and memmem's set-up costs more than a plain search of
  // it; the plain search's quadratic worst case stays within this bound.
  constexpr std::size_t kShortText = 64;
  if (text.size() - from <= kShortText) {
    return text.find(word, from);
  }
  const void* hit = ::memmem(text.data() + from, text.size() - from, word.data(), word.size());
  if (hit == nullptr) return std::string_view::npos;
  return static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

std::string_view upperCase(std::string_view text, std::span<char> small, std::string& large) {
  if (text.size() > small.size() || !unicode::isAscii(text)) {
    upperCase(text, large);
    return large;
  }
  for (std::size_t i = 0; i < text.size(); ++i) small[i] = unicode::asciiUpper(text[i]);
  return {small.data(), text.size()};
}

void upperCase(std::string_view text, std::string& out) {
  out.clear();
  if (!unicode::isAscii(text)) return unicode::appendUpper(out, text);
  out.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    out[i] = unicode::asciiUpper(c);
  }
}

}  // namespace spdxkit::normalize
