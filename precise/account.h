// SPDX-License-Identifier: Apache-2.0
// The precise mode's readings and refusals as the public API reports them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "precise/names.h"
#include "spdxkit/spdxkit.h"

namespace spdxkit::precise {

// The account of a reading of the words at [offset, offset + length).
Account accountOf(const Reading& reading, std::size_t offset, std::size_t length);

// The public refusal of the words at [offset, offset + length) of text; it
// takes the candidates over.
spdxkit::Refusal refusalOf(precise::Refusal&& refusal, std::string_view text, std::size_t offset,
                           std::size_t length);

// "LicenseRef-" and the words, every character outside letters, digits, "."
// and "-" written as "-", runs of "-" made one.
std::string licenseRefOf(std::string_view words);

}  // namespace spdxkit::precise
