// SPDX-License-Identifier: Apache-2.0
// The cascade written the plain way, every stage in full with no shortcut,
// as an oracle for the library's pruned one.
#pragma once

#include <string>
#include <string_view>

namespace spdxkit::normalize::reference {

std::string normalizeName(std::string_view license);

// The transform stage alone: every transform, on the text and on its base.
std::string tryTransforms(std::string_view s);

}  // namespace spdxkit::normalize::reference
