// SPDX-License-Identifier: Apache-2.0
// The corpus file of the real-world checks: real_licenses.json in the working
// directory, a JSON object of license strings found in package metadata, each
// with a count (a signed 64-bit integer) that the checks do not use.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

namespace spdxkit::selfcheck {

inline constexpr const char* kCorpusFileName = "real_licenses.json";

// The whole file, or nothing when it cannot be read for any reason.
std::optional<std::string> readCorpusFile(const char* path = kCorpusFileName);

// The member names of the corpus, each once, in byte order. Anything but an
// object whose member values are all signed 64-bit integers is an error,
// described by the returned message.
tl::expected<std::vector<std::string>, std::string> decodeCorpus(std::string_view json);

}  // namespace spdxkit::selfcheck
