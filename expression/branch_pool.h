// SPDX-License-Identifier: Apache-2.0
// The per-thread cache of freed branch nodes behind AndExpression's and
// OrExpression's operator new and delete, seen from inside the library.
#pragma once

#include <cstddef>

namespace spdxkit::expression {

// How many freed nodes the calling thread holds for reuse.
std::size_t cachedBranchNodes() noexcept;

// The most a thread holds; further frees go to the allocator.
inline constexpr std::size_t kMaxCachedBranchNodes = 64;  // a few KiB

}  // namespace spdxkit::expression
