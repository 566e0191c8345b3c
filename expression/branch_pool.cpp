// SPDX-License-Identifier: Apache-2.0
// Branch nodes are the one allocation a parse makes per operator, and callers
// typically parse, read and drop trees in a loop. Each thread keeps a short
// list of freed nodes for its next parse, so that loop does not go through
// the general allocator for every AND and OR. A large tree takes its nodes
// from blocks instead (see BranchSource); each thread keeps a few freed
// small blocks too, since memory fresh from the system costs a page fault
// per page, which is more than the parse of the page's nodes.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <pthread.h>

#include "expression/branch_pool.h"
#include "spdxkit/expression.h"

#ifdef SPDXKIT_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace spdxkit {
namespace {

using expression::BranchSource;
using expression::NodeHome;

static_assert(sizeof(AndExpression) == sizeof(OrExpression) && alignof(AndExpression) == alignof(OrExpression),
              "both branch kinds share one list");
constexpr std::size_t kNodeSize = sizeof(AndExpression);
static_assert(kNodeSize == BranchSource::kNodeBytes, "a block holds nodes side by side");

void poison([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t size = kNodeSize) noexcept {
#ifdef SPDXKIT_ASAN
  ASAN_POISON_MEMORY_REGION(memory, size);
#endif
}

void unpoison([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t size = kNodeSize) noexcept {
#ifdef SPDXKIT_ASAN
  ASAN_UNPOISON_MEMORY_REGION(memory, size);
#endif
}

// A block's first line; node i (from 1) is the i-th line after it. `live`
// counts the nodes not yet freed, and one more while a BranchSource still
// carves from the block, so the block outlives its builder's last node.
// Trees may be freed on any thread, so the count is atomic.
struct alignas(64) BlockHeader {
  std::atomic<std::size_t> live;
  unsigned sizeClass;
};
static_assert(sizeof(BlockHeader) == kNodeSize, "node i of a block is its i-th line");

// Blocks are 4 KiB << class, up to 2 MiB: doubling keeps the count of
// allocations logarithmic in a tree's size, and the cap bounds the unused
// tail of the last block.
constexpr unsigned kBlockClasses = 10;
constexpr std::size_t blockBytes(unsigned sizeClass) noexcept { return std::size_t{4096} << sizeClass; }
constexpr NodeHome blockNodes(unsigned sizeClass) noexcept {
  return static_cast<NodeHome>(blockBytes(sizeClass) / kNodeSize - 1);
}
static_assert(blockNodes(0) >= BranchSource::kNodesBeforeBlocks / 2);
constexpr std::align_val_t kBlockAlignment{alignof(BlockHeader)};

// The classes a thread keeps one freed block of: together under 512 KiB, so
// parsing texts of tens of KiB in a loop reuses its blocks.
using expression::detail::kCachedBlockClasses;
static_assert(blockBytes(0) * ((1u << kCachedBlockClasses) - 1) < 512 * 1024);

using FreeNode = expression::FreeLink;
using expression::detail::branchCache;
using expression::detail::CacheState;

FreeNode* popCached() noexcept {
  FreeNode* node = branchCache.head;
  unpoison(node);
  branchCache.head = node->next;
  --branchCache.count;
  return node;
}

void deleteBlock(void* block) noexcept { ::operator delete(block, kBlockAlignment); }

// Frees the thread's cached nodes and blocks when the thread ends.
void drainCache(void*) noexcept {
  branchCache.state = CacheState::Closed;
  while (branchCache.head) ::operator delete(popCached());
  for (unsigned c = 0; c < kCachedBlockClasses; ++c) {
    if (void* block = branchCache.blocks[c]) {
      unpoison(block, blockBytes(c));
      deleteBlock(block);
    }
    branchCache.blocks[c] = nullptr;
  }
}

// The drain hangs on a thread-specific key, not on a thread_local object's
// destructor: registering such a destructor allocates on the thread's first
// use, and the C library aborts when that fails, which would make the first
// free on a thread a crash under memory pressure. Setting a key allocates
// nothing for a process's first keys and otherwise reports failure, which
// only means that the thread keeps nothing. Key destructors run after the
// thread's thread_local objects are destroyed, so trees those hold are freed
// into the cache and drained with it. Key destructors do not run for the
// thread that calls exit, so an exit handler drains that one's cache (if it
// cannot be registered, the memory only goes with the process).
pthread_once_t drainKeyOnce = PTHREAD_ONCE_INIT;
pthread_key_t drainKey;
bool drainKeyMade = false;

void drainExitingThread() noexcept { drainCache(nullptr); }

void makeDrainKey() noexcept {
  drainKeyMade = pthread_key_create(&drainKey, drainCache) == 0;
  if (drainKeyMade) (void)std::atexit(drainExitingThread);
}

// On the allocation paths only, so that a free never allocates.
void registerDrain() noexcept {
  if (branchCache.state != CacheState::Unregistered) return;
  pthread_once(&drainKeyOnce, makeDrainKey);
  const bool registered = drainKeyMade && pthread_setspecific(drainKey, &branchCache) == 0;
  branchCache.state = registered ? CacheState::Open : CacheState::Closed;
}

void* allocateBlock(unsigned sizeClass) {
  if (sizeClass < kCachedBlockClasses) {
    if (void* block = branchCache.blocks[sizeClass]) {
      branchCache.blocks[sizeClass] = nullptr;
      unpoison(block, blockBytes(sizeClass));
      return block;
    }
  }
  registerDrain();
  return ::operator new(blockBytes(sizeClass), kBlockAlignment);
}

void freeBlock(void* block, unsigned sizeClass) noexcept {
  if (sizeClass < kCachedBlockClasses && branchCache.state == CacheState::Open && !branchCache.blocks[sizeClass]) {
    branchCache.blocks[sizeClass] = block;
    poison(block, blockBytes(sizeClass));
    return;
  }
  deleteBlock(block);
}

void dropBlockReference(BlockHeader* block, std::size_t count) noexcept {
  if (block->live.fetch_sub(count, std::memory_order_acq_rel) != count) return;
  const unsigned sizeClass = block->sizeClass;
  unpoison(block, blockBytes(sizeClass));
  block->~BlockHeader();
  freeBlock(block, sizeClass);
}

}  // namespace

namespace expression {

constinit thread_local detail::BranchCache detail::branchCache;

void* detail::allocateBranchNodeSlow() {
  if (branchCache.head) return popCached();
  registerDrain();
  return ::operator new(kNodeSize);
}

void freeBranchNode(void* p, NodeHome home) noexcept {
  if (!p) return;
  if (home != 0) {
    poison(p);
    dropBlockReference(reinterpret_cast<BlockHeader*>(static_cast<char*>(p) - std::size_t{home} * kNodeSize), 1);
    return;
  }
  if (branchCache.state == CacheState::Open && branchCache.count < kMaxCachedBranchNodes) {
    branchCache.head = new (p) FreeNode{branchCache.head};
    ++branchCache.count;
    poison(p);
    return;
  }
  ::operator delete(p);
}

void detail::freeBranchListSlow(FreeLink* head, FreeLink* tail, std::size_t count) noexcept {
  if (branchCache.state == CacheState::Open && count <= kMaxCachedBranchNodes - branchCache.count) {
    tail->next = branchCache.head;
#ifdef SPDXKIT_ASAN
    FreeLink* node = head;
    for (std::size_t i = 0; i < count; ++i) {
      FreeLink* next = node->next;
      poison(node);
      node = next;
    }
#endif
    branchCache.head = head;
    branchCache.count += count;
    return;
  }
  while (head) {
    FreeLink* next = head->next;
    freeBranchNode(head, 0);
    head = next;
  }
}

void BranchSource::newBlock() {
  const unsigned sizeClass = block_ ? std::min(sizeClass_ + 1, kBlockClasses - 1) : 0;
  if (block_) releaseBlock();
  void* memory = allocateBlock(sizeClass);
  const NodeHome nodes = blockNodes(sizeClass);
  new (memory) BlockHeader{{std::size_t{nodes} + 1}, sizeClass};
  block_ = memory;
  sizeClass_ = sizeClass;
  next_ = 1;
  end_ = nodes + 1;
}

// Gives up the builder's reference and the nodes it never handed out.
void BranchSource::releaseBlock() noexcept {
  dropBlockReference(static_cast<BlockHeader*>(block_), std::size_t{end_ - next_} + 1);
  block_ = nullptr;
}

std::size_t cachedBranchNodes() noexcept { return branchCache.count; }

}  // namespace expression

}  // namespace spdxkit
