// SPDX-License-Identifier: Apache-2.0
// What a subcommand does with each input line. The runner reads the lines,
// hands them to a Task on its worker threads and writes the records in input
// order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace spdxkit::tools {

// What one input came to. Outcomes are cached by input, so they must not
// depend on anything else (where the line came from goes into Emit).
struct Outcome {
  std::string text;        // the record, or what Emit builds it from
  std::size_t column = 0;  // 1-based byte column of the problem; 0 for none
  bool failed = false;     // the line counts as failed for the exit status
};

// Where an input line came from.
struct Place {
  std::string_view source;  // the file name; "-" for standard input
  std::uint64_t line = 0;   // 1-based
};

class Task {
 public:
  virtual ~Task() = default;

  // Fills `outcome` for one input. Called from several threads at once.
  virtual void Compute(std::string_view input, Outcome& outcome) const = 0;

  // Fills `outcome` for a line that has no input to compute on: too long,
  // not a JSON string, or its work ran out of memory. It always fails.
  virtual void Problem(std::string_view message, Outcome& outcome) const = 0;

  // Appends the record of a line; false when the line gets none.
  virtual bool Emit(const Outcome& outcome, const Place& /*place*/, std::string& out) const {
    out += outcome.text;
    return true;
  }
};

}  // namespace spdxkit::tools
