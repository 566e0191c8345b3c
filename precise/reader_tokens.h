// SPDX-License-Identifier: Apache-2.0
// The precise reader's tokens: license text as the ecosystems write it, cut
// into words and the marks that may join names. Every token keeps its place
// in the caller's text, so that whatever is mapped or refused later can say
// where its words were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace spdxkit::precise {

enum class Mark : std::uint8_t {
  Word,        // a run of bytes with no separator and none of "(),|/"
  Open,        // "("
  Close,       // ")"
  Comma,       // ","
  Slash,       // "/" (written between words, with or without blanks)
  Pipe,        // "|", R's alternative
  And,         // "and" in any case
  Or,          // "or" in any case
  With,        // "with" in any case
  AndOr,       // "and/or": a choice or a conjunction, the text does not say
  AtLeast,     // R's "(>= 2)"; `version` holds the version's bytes
  Exactly,     // R's "(== 2)"
  FileClause,  // R's "+ file LICENSE", which adds terms to the license before it
};

struct Token {
  Mark mark;
  std::size_t offset;  // in the caller's text
  std::size_t length;
  std::size_t versionOffset = 0;  // AtLeast and Exactly only
  std::size_t versionLength = 0;
  // Whether separators lie right before this token; an unspaced "/" binds
  // the two words it touches.
  bool spacedBefore = false;

  std::size_t end() const noexcept { return offset + length; }
};

constexpr bool isBound(Mark mark) noexcept { return mark == Mark::AtLeast || mark == Mark::Exactly; }

// Marks that an operator can be; a full name may hold any of them.
constexpr bool isJoiner(Mark mark) noexcept {
  return mark == Mark::And || mark == Mark::Or || mark == Mark::With || mark == Mark::Comma ||
         mark == Mark::Slash || mark == Mark::Pipe || mark == Mark::AndOr;
}

// Whether ASCII text, already trimmed, is one word that tokenize would make
// a single Word token of: the common license field ("GPL-2+", "Apache-2.0").
bool isOneAsciiWord(std::string_view text) noexcept;

// Cuts the text into `tokens`, which it clears first. Never fails: bytes it
// does not understand stay in words.
void tokenize(std::string_view text, std::vector<Token>& tokens);

}  // namespace spdxkit::precise
