// SPDX-License-Identifier: Apache-2.0
// The library's way into Identifier: an identifier made straight from an
// entry of the constant data (a catalogue record's field, or a special
// value), with no lookup and no copy.
#pragma once

#include <cstdint>
#include <string_view>

#include "spdxkit/identifier.h"

namespace spdxkit {

struct IdentifierAccess {
  // `entry` must live as long as the program, and be aligned as a
  // std::string_view is (the low bit marks a copy of our own).
  static Identifier of(const std::string_view* entry) noexcept {
    Identifier id;
    id.bits_ = reinterpret_cast<std::uintptr_t>(entry);
    return id;
  }
  static void assign(Identifier& id, const std::string_view* entry) noexcept {
    id.release();
    id.bits_ = reinterpret_cast<std::uintptr_t>(entry);
  }
};

namespace expression {

// The entries of the two special values, and the entry whose text is
// exactly `text` (a license, exception or special value as the list spells
// it), or null.
const std::string_view* noneEntry() noexcept;
const std::string_view* noAssertionEntry() noexcept;
const std::string_view* canonicalEntry(std::string_view text);

}  // namespace expression
}  // namespace spdxkit
