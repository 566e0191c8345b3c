// SPDX-License-Identifier: Apache-2.0
// A replaced global allocator that a test can make fail, for the binaries
// that link allocation_limit.cpp (one per binary: it defines operator new).
#pragma once

#include <cstddef>

namespace spdxkit::testing_support {

// The allocations this thread may still make; negative for no limit, zero to
// make every allocation fail. Once the limit is reached every later
// allocation fails too, as when memory is really gone.
extern thread_local std::ptrdiff_t allocationsLeft;
// Set when an allocation failed for the limit.
extern thread_local bool limitReached;

}  // namespace spdxkit::testing_support
