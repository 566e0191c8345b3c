// SPDX-License-Identifier: Apache-2.0
// Where the memory of every AndExpression and OrExpression comes from: a
// per-thread cache of freed nodes for the small trees of everyday text, and
// blocks carved in order for the nodes of a large parse or copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// Under AddressSanitizer a cached node is poisoned, so a use after free is
// still reported although the memory is not returned to the allocator.
#if defined(__SANITIZE_ADDRESS__)
#define SPDXKIT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPDXKIT_ASAN 1
#endif
#endif

namespace spdxkit::expression {

// Where a node's memory came from, kept in the node itself (see Expression):
// 0 for the thread's cache or the allocator, otherwise the node's distance
// from the start of its block, in nodes.
using NodeHome = std::uint32_t;

struct PlacedNode {
  void* memory;
  NodeHome home;
};

// A freed node's first word, linking it to the next one.
struct FreeLink {
  FreeLink* next;
};

namespace detail {

// Whether the calling thread may keep freed memory. A thread starts out
// unregistered; its first heap allocation of a node or block registers the
// drain that frees what it keeps at thread exit, and only then may its frees
// be kept. After the drain, or when registering failed, frees go straight
// to the allocator.
enum class CacheState : unsigned char { Unregistered, Open, Closed };

// The classes a thread keeps one freed block of (see branch_pool.cpp).
inline constexpr unsigned kCachedBlockClasses = 7;

// The calling thread's freed nodes and blocks. Trivially destructible, so it
// needs no destructor registered and stays usable while other thread-local
// objects are destroyed at thread exit. Its two hot paths, taking a node
// and giving back a tree's nodes, are inline below; the rest is in
// branch_pool.cpp.
struct BranchCache {
  FreeLink* head = nullptr;
  std::size_t count = 0;
  void* blocks[kCachedBlockClasses] = {};
  CacheState state = CacheState::Unregistered;
};
extern constinit thread_local BranchCache branchCache;

void* allocateBranchNodeSlow();
void freeBranchListSlow(FreeLink* head, FreeLink* tail, std::size_t count) noexcept;

}  // namespace detail

// The most a thread holds; further frees go to the allocator.
inline constexpr std::size_t kMaxCachedBranchNodes = 64;  // a few KiB

// Memory for one branch node (both kinds have one size), and its return.
// Under AddressSanitizer cached nodes are poisoned, which the slow paths do.
inline void* allocateBranchNode() {
#ifndef SPDXKIT_ASAN
  detail::BranchCache& cache = detail::branchCache;
  if (FreeLink* node = cache.head) {
    cache.head = node->next;
    --cache.count;
    return node;
  }
#endif
  return detail::allocateBranchNodeSlow();
}
void freeBranchNode(void* node, NodeHome home) noexcept;

// The nodes of one tree being built. The first come from the thread's cache,
// as single nodes do; past those, nodes are carved in order from blocks of
// growing size, so a large tree lies in memory in the order it is read and
// costs one allocation per block, not per node. A block is freed when its
// last node is; it is not reused for other trees, so a tree kept alive pins
// no more than the blocks of its own nodes.
class BranchSource {
 public:
  BranchSource() noexcept = default;
  BranchSource(const BranchSource&) = delete;
  BranchSource& operator=(const BranchSource&) = delete;
  ~BranchSource() {
    if (block_) releaseBlock();
  }

  PlacedNode allocate() {
    if (fromCache_ < kNodesBeforeBlocks) {
      ++fromCache_;
      return {allocateBranchNode(), 0};
    }
    if (next_ == end_) newBlock();
    const NodeHome home = next_++;
    char* node = static_cast<char*>(block_) + std::size_t{home} * kNodeBytes;
    // A large tree's lines are new to the cache: ask for them ahead of use.
    __builtin_prefetch(node + kPrefetchNodes * kNodeBytes, 1);
    return {node, home};
  }

  // Every tree's first nodes: as many as the thread's cache holds, so the
  // trees of everyday text never allocate a block.
  static constexpr std::size_t kNodesBeforeBlocks = 64;
  static constexpr std::size_t kNodeBytes = 64;  // one cache line
  static constexpr std::size_t kPrefetchNodes = 8;

 private:
  void newBlock();
  void releaseBlock() noexcept;

  void* block_ = nullptr;
  NodeHome next_ = 0;  // the next node to hand out in block_
  NodeHome end_ = 0;   // one past block_'s last node
  unsigned sizeClass_ = 0;
  std::size_t fromCache_ = 0;
};

// Hands a list of freed nodes, all from the thread's cache or the allocator
// (home 0), back in one go: what fits goes into the cache, the rest to the
// allocator.
inline void freeBranchList(FreeLink* head, FreeLink* tail, std::size_t count) noexcept {
#ifndef SPDXKIT_ASAN
  detail::BranchCache& cache = detail::branchCache;
  if (cache.state == detail::CacheState::Open && count <= kMaxCachedBranchNodes - cache.count) {
    tail->next = cache.head;
    cache.head = head;
    cache.count += count;
    return;
  }
#endif
  detail::freeBranchListSlow(head, tail, count);
}

// The nodes of one tree being destroyed: a destruction frees many nodes at
// once, so it gathers them and returns them together instead of one call
// per node. Nodes from blocks go back at once, since each one counts down
// its block.
class FreedBranches {
 public:
  FreedBranches() noexcept = default;
  FreedBranches(const FreedBranches&) = delete;
  FreedBranches& operator=(const FreedBranches&) = delete;
  ~FreedBranches() {
    if (head_) freeBranchList(head_, tail_, count_);
  }

  // `node` is destroyed; its memory is ours to link through.
  void add(void* node, NodeHome home) noexcept {
    if (home != 0) {
      freeBranchNode(node, home);
      return;
    }
    FreeLink* link = new (node) FreeLink{head_};
    if (!head_) tail_ = link;
    head_ = link;
    ++count_;
  }

 private:
  FreeLink* head_ = nullptr;
  FreeLink* tail_ = nullptr;
  std::size_t count_ = 0;
};

// How many freed nodes the calling thread holds for reuse.
std::size_t cachedBranchNodes() noexcept;

}  // namespace spdxkit::expression
