// SPDX-License-Identifier: Apache-2.0
// Branch nodes are the one allocation a parse makes per operator, and callers
// typically parse, read and drop trees in a loop. Each thread keeps a short
// list of freed nodes for its next parse, so that loop does not go through
// the general allocator for every AND and OR.
#include <cstddef>
#include <new>

#include "expression/branch_pool.h"
#include "spdxkit/expression.h"

// Under AddressSanitizer a cached node is poisoned, so a use after free is
// still reported although the memory is not returned to the allocator.
#if defined(__SANITIZE_ADDRESS__)
#define SPDXKIT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPDXKIT_ASAN 1
#endif
#endif
#ifdef SPDXKIT_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace spdxkit {
namespace {

static_assert(sizeof(AndExpression) == sizeof(OrExpression) &&
                  alignof(AndExpression) == alignof(OrExpression),
              "both branch kinds share one list");
constexpr std::size_t kNodeSize = sizeof(AndExpression);

void poison([[maybe_unused]] void* node) noexcept {
#ifdef SPDXKIT_ASAN
  ASAN_POISON_MEMORY_REGION(node, kNodeSize);
#endif
}

void unpoison([[maybe_unused]] void* node) noexcept {
#ifdef SPDXKIT_ASAN
  ASAN_UNPOISON_MEMORY_REGION(node, kNodeSize);
#endif
}

struct FreeNode {
  FreeNode* next;
};

// Trivially destructible, so it stays usable while other thread-local
// objects are destroyed at thread exit; `closed` then sends frees straight
// to the allocator.
struct Cache {
  FreeNode* head = nullptr;
  std::size_t count = 0;
  bool drainRegistered = false;
  bool closed = false;
};
thread_local Cache cache;

FreeNode* popCached() noexcept {
  FreeNode* node = cache.head;
  unpoison(node);
  cache.head = node->next;
  --cache.count;
  return node;
}

// Frees the thread's cached nodes when the thread ends.
struct Drain {
  bool armed = false;
  ~Drain() {
    while (cache.head) ::operator delete(popCached());
    cache.closed = true;
  }
};
thread_local Drain drain;

}  // namespace

namespace expression {

void* allocateBranchNode() {
  if (cache.head) return popCached();
  return ::operator new(kNodeSize);
}

void freeBranchNode(void* p) noexcept {
  if (!p) return;
  if (!cache.closed && cache.count < kMaxCachedBranchNodes) {
    if (!cache.drainRegistered) {
      drain.armed = true;  // the first use constructs it and registers its destructor
      cache.drainRegistered = true;
    }
    cache.head = new (p) FreeNode{cache.head};
    ++cache.count;
    poison(p);
    return;
  }
  ::operator delete(p);
}

std::size_t cachedBranchNodes() noexcept { return cache.count; }

}  // namespace expression

}  // namespace spdxkit
