// Branch nodes are the one allocation a parse makes per operator, and callers
// typically parse, read and drop trees in a loop. Each thread keeps a short
// list of freed nodes for its next parse, so that loop does not go through
// the general allocator for every AND and OR.
#include <cstddef>
#include <new>

#include "expression/branch_pool.h"
#include "spdxkit/expression.h"

namespace spdxkit {
namespace {

static_assert(sizeof(AndExpression) == sizeof(OrExpression) &&
                  alignof(AndExpression) == alignof(OrExpression),
              "both branch kinds share one list");
constexpr std::size_t kNodeSize = sizeof(AndExpression);

// Sanitizer builds see every allocation and free, so a use after free is
// caught rather than hidden by reuse.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
#else
constexpr bool kPooling = true;
#endif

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

void drainCache() noexcept {
  while (cache.head) {
    FreeNode* node = cache.head;
    cache.head = node->next;
    ::operator delete(node, kNodeSize);
  }
  cache.count = 0;
}

// Frees the thread's cached nodes when the thread ends.
struct Drain {
  bool armed = false;
  ~Drain() {
    drainCache();
    cache.closed = true;
  }
};
thread_local Drain drain;

void* allocateNode(std::size_t size) {
  if (kPooling && size == kNodeSize && cache.head) {
    FreeNode* node = cache.head;
    cache.head = node->next;
    --cache.count;
    return node;
  }
  return ::operator new(size);
}

void freeNode(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (kPooling && size == kNodeSize && !cache.closed && cache.count < expression::kMaxCachedBranchNodes) {
    if (!cache.drainRegistered) {
      drain.armed = true;  // the first use constructs it and registers its destructor
      cache.drainRegistered = true;
    }
    cache.head = new (p) FreeNode{cache.head};
    ++cache.count;
    return;
  }
  ::operator delete(p, size);
}

}  // namespace

namespace expression {
bool branchCacheEnabled() noexcept { return kPooling; }
std::size_t cachedBranchNodes() noexcept { return cache.count; }
}  // namespace expression

void* AndExpression::operator new(std::size_t size) { return allocateNode(size); }
void AndExpression::operator delete(void* p, std::size_t size) noexcept { freeNode(p, size); }
void* OrExpression::operator new(std::size_t size) { return allocateNode(size); }
void OrExpression::operator delete(void* p, std::size_t size) noexcept { freeNode(p, size); }

}  // namespace spdxkit
