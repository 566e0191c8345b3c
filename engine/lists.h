// SPDX-License-Identifier: Apache-2.0
// The engine's identifier tables, built once from the SPDX License List data
// that the catalogue carries too, but looked up on the engine's own terms:
// ASCII letters compared without regard to case, nothing else folded.
#pragma once

#include <string_view>

namespace spdxkit::engine {

// The canonical spelling of the identifier whose letters match `head`
// followed by `tail`, or empty when the list has none. The two pieces let a
// caller try a word with a suffix appended without building the joined text.
std::string_view findCurrentLicense(std::string_view head, std::string_view tail = {}) noexcept;
std::string_view findDeprecatedLicense(std::string_view word) noexcept;
std::string_view findException(std::string_view word) noexcept;

}  // namespace spdxkit::engine
