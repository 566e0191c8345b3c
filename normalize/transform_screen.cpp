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
#include "unicode/text.h"

namespace spdxkit::normalize {
namespace {

struct StartFacts {
  // Bytes at which some transform, or the trimming of its output, may begin
  // to change a text.
  std::array<bool, 256> changes{};
  // The transforms' tests for texts they may change from the start, each once.
  std::vector<bool (*)(std::string_view)> changesStart;
  // Every listed identifier, lower-cased, in byte order, and for each first
  // byte where its identifiers start and end.
  std::vector<std::string> identifiers;
  std::array<std::uint16_t, 257> firstWithByte{};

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
    for (std::size_t byte = 0, i = 0; byte <= 256; ++byte) {
      while (i < identifiers.size() && static_cast<unsigned char>(identifiers[i][0]) < byte) ++i;
      firstWithByte[byte] = static_cast<std::uint16_t>(i);
    }
  }
};

const StartFacts& startFacts() {
  static const StartFacts built;
  return built;
}

}  // namespace

bool beginsIdentifier(std::string_view asciiText) {
  if (asciiText.empty()) return true;
  const StartFacts& facts = startFacts();
  char lower[96];
  if (asciiText.size() > sizeof lower || asciiText.size() > catalogue::longestLicenseLength()) return false;
  for (std::size_t i = 0; i < asciiText.size(); ++i) lower[i] = unicode::asciiLower(asciiText[i]);
  const std::string_view text(lower, asciiText.size());
  // The identifiers that begin with the text follow one another in byte
  // order, from the first that is not less than it.
  const auto first = static_cast<unsigned char>(text[0]);
  const auto begin = facts.identifiers.begin() + facts.firstWithByte[first];
  const auto end = facts.identifiers.begin() + facts.firstWithByte[first + 1];
  const auto found =
      std::lower_bound(begin, end, text, [](const std::string& id, std::string_view t) { return id < t; });
  return found != end && std::string_view(*found).starts_with(text);
}

bool transformsCannotFind(std::string_view text) {
  const StartFacts& facts = startFacts();
  // The stage also tries the text without its final "+", whose start is
  // the text's but for that "+"; whatever start the tests below find in it,
  // the text holds too.
  const std::size_t end = text.ends_with('+') ? text.size() - 1 : text.size();
  std::size_t kept = 0;
  while (kept < end && !facts.changes[static_cast<unsigned char>(text[kept])]) ++kept;
  if (kept == 0 || beginsIdentifier(text.substr(0, kept))) return false;
  for (const auto changesStart : facts.changesStart) {
    if (changesStart(text)) return false;
  }
  return true;
}

}  // namespace spdxkit::normalize
