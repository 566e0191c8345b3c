// SPDX-License-Identifier: Apache-2.0
// The body of every fuzz target: run one check, and turn a broken property
// into a crash that libFuzzer records with its input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/checks.h"

#define SPDXKIT_FUZZ_TARGET(check)                                                    \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    const std::string_view input(reinterpret_cast<const char*>(data), size);          \
    const std::string broken = check(input);                                          \
    if (!broken.empty()) {                                                            \
      std::fprintf(stderr, "property broken: %s\ninput: %s\n", broken.c_str(),        \
                   spdxkit::checks::quote(input).c_str());                            \
      std::abort();                                                                   \
    }                                                                                 \
    return 0;                                                                         \
  }
