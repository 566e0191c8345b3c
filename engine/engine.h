// SPDX-License-Identifier: Apache-2.0
// The reference expression engine: an SPDX expression reader of its own,
// apart from the library's parser, that validates lists of expressions and
// lists the distinct licenses of one. It shares only the SPDX list data with
// the catalogue, and its errors are plain messages.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

namespace spdxkit::engine {

struct ValidationResult {
  bool valid = true;
  std::vector<std::string> invalid;  // failing entries in input order, duplicates kept
};

ValidationResult validate(std::span<const std::string_view> expressions);

struct ExtractionError {
  std::string message;
  std::size_t offset = 0;  // the bytes of the expression it points at
  std::size_t length = 0;
};

// On failure, the engine's message and where it arose. Past the expansion
// limit the licenses come in byte order; the second form always gives that
// order.
tl::expected<std::vector<std::string>, ExtractionError> extract(std::string_view expression);
tl::expected<std::vector<std::string>, ExtractionError> extractInByteOrder(std::string_view expression);

}  // namespace spdxkit::engine
