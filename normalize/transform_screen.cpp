// SPDX-License-Identifier: Apache-2.0
#include "normalize/transform_screen.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/list_data.h"
#include "normalize/transforms.h"
#include "unicode/ascii.h"
#include "unicode/swar.h"
#include "unicode/text.h"

namespace spdxkit::normalize {
namespace {

// A text of up to eight ASCII bytes, lower-cased, seven bits a byte, with
// its length above them: one word that no other such text shares.
constexpr std::size_t kShortStart = 8;
std::uint64_t shortKey(std::string_view ascii) {
  std::uint64_t key = std::uint64_t{ascii.size()} << 56;
  for (std::size_t i = 0; i < ascii.size(); ++i) {
    key |= std::uint64_t{static_cast<unsigned char>(unicode::asciiLower(ascii[i]))} << (7 * i);
  }
  return key;
}

// The same key from the first `size` (at most eight) of the eight ASCII
// bytes at p, all read at once.
std::uint64_t shortKeyOf8(const char* p, std::size_t size) {
  using unicode::kEveryByte;
  std::uint64_t x = unicode::load64(p);
  if (size < 8) x &= (std::uint64_t{1} << (8 * size)) - 1;
  // Lower-case the letters: a byte from 'A' to 'Z' gains 0x20.
  const std::uint64_t aboveZ = x + kEveryByte * (0x7F - 'Z');
  const std::uint64_t atLeastA = x + kEveryByte * (0x80 - 'A');
  x |= (atLeastA & ~aboveZ & (kEveryByte * 0x80)) >> 2;
  // Seven bits a byte, packed: pairs, then fours, then all eight.
  x = (x & 0x007F007F007F007Full) | (x >> 1 & 0x3F803F803F803F80ull);
  x = (x & 0x00003FFF00003FFFull) | (x >> 2 & 0x0FFFC0000FFFC000ull);
  x = (x & 0x000000000FFFFFFFull) | (x >> 4 & 0x00FFFFFFF0000000ull);
  return x | std::uint64_t{size} << 56;
}

struct StartFacts {
  // Bytes at which some transform, or the trimming of its output, may begin
  // to change a text.
  std::array<bool, 256> changes{};
  // The transforms' tests for texts they may change from the start, each once.
  std::vector<bool (*)(std::string_view)> changesStart;
  // Every listed identifier, lower-cased, in byte order.
  std::vector<std::string> identifiers;
  // The keys of every beginning of up to eight bytes of an identifier, open
  // addressed (0 is a free slot; no key is 0).
  std::vector<std::uint64_t> shortStarts;
  unsigned shortShift = 0;

  StartFacts() {
    for (const Transform& row : transforms()) {
      for (const char c : row.facts.changesFrom) changes[static_cast<unsigned char>(c)] = true;
      if (row.facts.changesNonAscii) std::fill(changes.begin() + 0x80, changes.end(), true);
      const auto test = row.facts.mayChangeStart;
      if (test && std::find(changesStart.begin(), changesStart.end(), test) == changesStart.end()) {
        changesStart.push_back(test);
      }
    }
    // The trimming takes white space, ASCII or not, from either end.
    for (unsigned char c = 0; c < 0x80; ++c) changes[c] = changes[c] || unicode::isAsciiSpace(c);
    std::fill(changes.begin() + 0x80, changes.end(), true);

    for (const catalogue::LicenseRecord& record : catalogue::licenseRecords()) {
      identifiers.push_back(unicode::toLower(record.ID));
    }
    std::sort(identifiers.begin(), identifiers.end());
    std::vector<std::uint64_t> keys;
    for (const std::string& id : identifiers) {
      for (std::size_t n = 1; n <= std::min(id.size(), kShortStart); ++n) keys.push_back(shortKey(id.substr(0, n)));
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    unsigned bits = 4;
    while ((std::size_t{1} << bits) < 2 * keys.size()) ++bits;
    shortShift = 64 - bits;
    shortStarts.assign(std::size_t{1} << bits, 0);
    for (const std::uint64_t key : keys) {
      std::size_t at = slotOf(key);
      while (shortStarts[at] != 0) at = (at + 1) & (shortStarts.size() - 1);
      shortStarts[at] = key;
    }
  }

  std::size_t slotOf(std::uint64_t key) const { return (key * 0x9E3779B97F4A7C15ull) >> shortShift; }

  bool isShortStart(std::uint64_t key) const {
    for (std::size_t at = slotOf(key); shortStarts[at] != 0; at = (at + 1) & (shortStarts.size() - 1)) {
      if (shortStarts[at] == key) return true;
    }
    return false;
  }
};

const StartFacts& startFacts() {
  static const StartFacts built;
  return built;
}

// beginsIdentifier for text known to be ASCII; with `readable` bytes there
// from its start (at least its size), which lets its key be read at once.
bool beginsIdentifierAscii(std::string_view asciiText, std::size_t readable = 0) {
  if (asciiText.empty()) return true;
  const StartFacts& facts = startFacts();
  // A text whose first eight bytes begin no identifier begins none, and most
  // texts that begin none fail there.
  const std::size_t start = std::min(asciiText.size(), kShortStart);
  const std::uint64_t key =
      readable >= kShortStart ? shortKeyOf8(asciiText.data(), start) : shortKey(asciiText.substr(0, start));
  if (!facts.isShortStart(key)) return false;
  if (asciiText.size() <= kShortStart) return true;
  if (asciiText.size() > catalogue::longestLicenseLength()) return false;
  const std::string text = unicode::toLower(asciiText);
  // The identifiers that begin with the text follow one another in byte
  // order, from the first that is not less than it.
  const auto found = std::lower_bound(facts.identifiers.begin(), facts.identifiers.end(), text);
  return found != facts.identifiers.end() && found->starts_with(text);
}

}  // namespace

bool beginsIdentifier(std::string_view asciiText) {
  // Identifiers are ASCII: a text with another byte begins none.
  return asciiText.empty() || (unicode::isAscii(asciiText) && beginsIdentifierAscii(asciiText));
}

bool transformsCannotFind(std::string_view text) {
  // A long text is left to the transforms' own bounds on length, which
  // reject it as cheaply as the tests below would pass over it.
  constexpr std::size_t kLongestScreened = 256;
  if (text.size() > kLongestScreened) return false;
  const StartFacts& facts = startFacts();
  // The stage also tries the text without its final "+", whose start is
  // the text's but for that "+"; whatever start the tests below find in it,
  // the text holds too.
  const std::size_t end = text.ends_with('+') ? text.size() - 1 : text.size();
  std::size_t kept = 0;
  while (kept < end && !facts.changes[static_cast<unsigned char>(text[kept])]) ++kept;
  // Every byte outside ASCII may change: the kept start is ASCII.
  if (kept == 0 || beginsIdentifierAscii(text.substr(0, kept), text.size())) return false;
  for (const auto changesStart : facts.changesStart) {
    if (changesStart(text)) return false;
  }
  return true;
}

}  // namespace spdxkit::normalize
