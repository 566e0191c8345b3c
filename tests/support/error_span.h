// SPDX-License-Identifier: Apache-2.0
// Checks where an error points in the text it was raised for, shared by the
// parsers' tests so each states only its cases.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string_view>

#include <spdxkit/spdxkit.h>

namespace spdxkit::testing_support {

// Succeeds when error's span lies inside input, starts at offset and covers
// exactly pointed; the failure names the message to show what went wrong.
inline ::testing::AssertionResult pointsAt(const Error& error, std::string_view input, std::size_t offset,
                                           std::string_view pointed) {
  const std::optional<Span> where = error.Where();
  if (!where) return ::testing::AssertionFailure() << "no span on: " << error.Message();
  if (where->Offset > input.size() || where->Length > input.size() - where->Offset)
    return ::testing::AssertionFailure() << "span {" << where->Offset << ", " << where->Length
                                         << "} runs past the text, on: " << error.Message();
  if (where->Offset != offset)
    return ::testing::AssertionFailure() << "offset " << where->Offset << ", expected " << offset
                                         << ", on: " << error.Message();
  const std::string_view got = input.substr(where->Offset, where->Length);
  if (got != pointed)
    return ::testing::AssertionFailure() << "points at '" << got << "', expected '" << pointed
                                         << "', on: " << error.Message();
  return ::testing::AssertionSuccess();
}

}  // namespace spdxkit::testing_support
