// SPDX-License-Identifier: Apache-2.0
// `spdxkit inspect`: every public operation applied to each input string,
// reported as one JSON object per input, one per line, in input order.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace spdxkit::tools {

enum class InputFormat {
  Lines,      // each line is one license string, as bytes
  JsonLines,  // each line is one JSON string
};

// The report on one input, as one line of JSON without the newline. Bytes
// that are not valid UTF-8 come out as U+FFFD, wherever they appear.
std::string inspectOne(std::string_view input);

// Reads inputs from `in` and writes their reports to `out` as it goes.
// Returns the exit status: 0, or 1 after a message on `err` for a line that
// is not a JSON string (JsonLines) or a failed read or write. `source` names
// the input in messages.
int inspectStream(std::istream& in, std::ostream& out, std::ostream& err, InputFormat format,
                  std::string_view source);

}  // namespace spdxkit::tools
