// The engine's parser. AND binds tighter than OR, both group to the left;
// WITH may follow only a license identifier (and its "+"). Parentheses and
// operator precedence are handled with explicit stacks, so neither nesting
// depth nor chain length touches the call stack.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

#include "engine/messages.h"
#include "engine/tokenizer.h"

namespace spdxkit::engine {

// One license item of an expression. Views point into the list data or into
// the text that was read.
struct Item {
  std::string_view license;    // canonical identifier; empty for a reference
  bool plus = false;
  std::string_view exception;  // canonical exception after WITH, or empty
  std::string_view documentRef;
  std::string_view licenseRef;  // the id after "LicenseRef-" of a reference

  bool isReference() const noexcept { return license.empty(); }
};

// A parsed expression in postfix order: each Step::Item pushes the next item,
// each And or Or combines the two operands on top.
struct Program {
  enum class Step : std::uint8_t { Item, And, Or };
  std::vector<Item> items;
  std::vector<Step> steps;
};

// Whether the text is an expression: the failure, or none. Builds nothing and
// allocates nothing.
std::optional<Failure> check(std::string_view text) noexcept;

// The text as a program. The items and the failure view into the text.
tl::expected<Program, Failure> read(std::string_view text);

}  // namespace spdxkit::engine
