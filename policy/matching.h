// SPDX-License-Identifier: Apache-2.0
// License items in the form the policy checks compare them: deprecated
// identifiers written as today's, "-only" dropped, "+" and "-or-later" read
// as one flag, and the family and version for "or later".
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "policy/families.h"
#include "spdxkit/expression.h"

namespace spdxkit::policy {

struct Item {
  enum class Kind : std::uint8_t { License, Reference, Special };
  Kind kind = Kind::License;
  // A license's identifier without "-only" or "-or-later"; the rendering of a
  // reference; the special value. Views into the leaf or static data.
  std::string_view base;
  bool orLater = false;
  std::string_view exception;
  Family family;
};

// The leaf as an item; `scratch` holds a reference's rendering, and must
// outlive the item. False for a branch. The family is worked out for an
// or-later item and for an entry of a list; other items are compared by
// their base alone.
bool itemOf(const Expression& leaf, std::string& scratch, Item& item, bool entry = false);

// Whether an expression's item may be used under an entry of an allowed list:
// the same license (and exception); for an or-later item, any version of its
// family at or above its own; with `ignoreExceptions`, an entry without an
// exception also takes the license with any exception.
bool allows(const Item& entry, const Item& item, bool ignoreExceptions) noexcept;

// Whether every license the item may be used as is one of the entries: a
// plain item must be an entry; an or-later item needs each listed version
// of its family from its own on.
bool deniedBy(std::span<const Item> entries, const Item& item, bool ignoreExceptions);

}  // namespace spdxkit::policy
