// SPDX-License-Identifier: Apache-2.0
// Library errors as instances of the exception classes of spdxkit._errors.
#pragma once

#include <pybind11/pybind11.h>

#include "spdxkit/error.h"
#include "text.h"

namespace spdxkit::python {

// Spans the library counts in bytes of `argument`, in the argument's own
// units: characters of a str, bytes of a bytes. The spans of one text (its
// accounts, its refusals) come left to right, so each is counted on from the
// last: a text's spans cost one pass over it, not one each.
class SpanCounter {
 public:
  explicit SpanCounter(const Text& argument) noexcept : argument_(argument) {}
  py::tuple In(std::size_t offset, std::size_t length);

 private:
  std::size_t charactersBefore(std::size_t end) noexcept;

  const Text& argument_;
  std::size_t byte_ = 0;        // counted up to here
  std::size_t characters_ = 0;  // the characters before byte_
};

// One span alone.
py::tuple SpanIn(const Text& argument, std::size_t offset, std::size_t length);

// Looks the exception classes up once, at module import.
void LoadErrorClasses();

// The exception instance for an error of the operation on `argument`: the
// unmapped license text comes back in the argument's type, and the span
// counts in its units (characters of a str, bytes of a bytes), so that
// argument[offset:offset + length] is the text at fault.
py::object MakeError(const Error& error, const Text& argument);

[[noreturn]] void RaiseError(const Error& error, const Text& argument);
// For an operation on a tree, not on text: the error carries no span.
[[noreturn]] void RaiseError(const Error& error, TextKind kind);

}  // namespace spdxkit::python
