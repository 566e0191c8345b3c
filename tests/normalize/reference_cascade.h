// SPDX-License-Identifier: Apache-2.0
// The cascade written the plain way, every stage in full with no shortcut,
// as an oracle for the library's pruned one.
#pragma once

#include <string>
#include <string_view>

namespace spdxkit::normalize::reference {

std::string normalizeName(std::string_view license);

}  // namespace spdxkit::normalize::reference
