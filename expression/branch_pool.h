// SPDX-License-Identifier: Apache-2.0
// The per-thread cache of freed branch nodes: the memory of every
// AndExpression and OrExpression a tree holds comes from here.
#pragma once

#include <cstddef>

namespace spdxkit::expression {

// Memory for one branch node (both kinds have one size), and its return.
void* allocateBranchNode();
void freeBranchNode(void* node) noexcept;

// How many freed nodes the calling thread holds for reuse.
std::size_t cachedBranchNodes() noexcept;

// The most a thread holds; further frees go to the allocator.
inline constexpr std::size_t kMaxCachedBranchNodes = 64;  // a few KiB

}  // namespace spdxkit::expression
