// SPDX-License-Identifier: Apache-2.0
// Checks where an error points in the text it was raised for, shared by the
// parsers' tests so each states only its cases.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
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
    return ::testing::AssertionFailure()
           << "span {" << where->Offset << ", " << where->Length << "} runs past the text, on: " << error.Message();
  if (where->Offset != offset)
    return ::testing::AssertionFailure()
           << "offset " << where->Offset << ", expected " << offset << ", on: " << error.Message();
  const std::string_view got = input.substr(where->Offset, where->Length);
  if (got != pointed)
    return ::testing::AssertionFailure()
           << "points at '" << got << "', expected '" << pointed << "', on: " << error.Message();
  return ::testing::AssertionSuccess();
}

// A text that must fail, the offset its error starts at and the bytes it covers.
struct SpanCase {
  std::string input;
  std::size_t offset;
  std::string pointed;
};

// Checks that parse fails on every case, pointing where the case says; a
// case that parses is reported and the rest still run.
template <class Parse>
void expectErrorsPointAt(std::span<const SpanCase> cases, Parse parse) {
  for (const SpanCase& c : cases) {
    const auto result = parse(c.input);
    if (result) {
      ADD_FAILURE() << "expected an error: " << c.input;
      continue;
    }
    EXPECT_TRUE(pointsAt(result.error(), c.input, c.offset, c.pointed)) << c.input;
  }
}

}  // namespace spdxkit::testing_support
