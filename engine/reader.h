// SPDX-License-Identifier: Apache-2.0
// The engine's parser. AND binds tighter than OR, both group to the left;
// WITH may follow only a license identifier (and its "+"). Parentheses and
// operator precedence are handled with explicit stacks, so neither nesting
// depth nor chain length touches the call stack.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

#include "engine/items.h"
#include "engine/messages.h"
#include "engine/tokenizer.h"

namespace spdxkit::engine {

// A parsed expression in postfix order: each Step::Item pushes the next item,
// each And or Or combines the two operands on top. Items are kept as their
// rendered text, which is all the extraction needs of them.
struct Program {
  enum class Step : std::uint8_t { Item, And, Or };
  std::vector<std::string> texts;  // each distinct item text once
  std::vector<std::size_t> items;  // the text of each item, in reading order
  std::vector<Step> steps;
};

// Whether the text is an expression: the failure, or none. Builds nothing and
// allocates nothing.
std::optional<Failure> check(std::string_view text) noexcept;

// The text as a program. The failure views into the text.
tl::expected<Program, Failure> read(std::string_view text);

}  // namespace spdxkit::engine
