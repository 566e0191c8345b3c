// SPDX-License-Identifier: Apache-2.0
// How an operation reads its text, from the keyword arguments strict=,
// precise= and refused_as_license_ref=.
#pragma once

#include <string>
#include <string_view>

#include <pybind11/pybind11.h>

#include "spdxkit/spdxkit.h"

namespace spdxkit::python {

namespace py = pybind11;

struct Reading {
  bool strict = false;
  Options options{};

  // The compatible mode calls the library's default operations themselves.
  Result<Expression> Parse(std::string_view text) const {
    if (strict) return ParseStrict(text);
    return options.mode == Mode::Compatible ? spdxkit::Parse(text) : ParseWith(text, options);
  }
  Result<std::string> NormalizeExpression(std::string_view text) const {
    return options.mode == Mode::Compatible ? spdxkit::NormalizeExpression(text)
                                            : NormalizeExpressionWith(text, options);
  }
};

// Raises ValueError for combinations that mean nothing: strict with precise
// (strict text has nothing to map), refused_as_license_ref without precise.
inline Reading ReadReading(bool strict, bool precise, bool refusedAsLicenseRef) {
  if (strict && precise) throw py::value_error("strict and precise exclude each other");
  if (refusedAsLicenseRef && !precise) {
    throw py::value_error("refused_as_license_ref applies to the precise mode only");
  }
  Reading reading;
  reading.strict = strict;
  reading.options.mode = precise ? Mode::Precise : Mode::Compatible;
  reading.options.refusedAsLicenseRef = refusedAsLicenseRef;
  return reading;
}

}  // namespace spdxkit::python
