// SPDX-License-Identifier: Apache-2.0
// A thread's first frees of tree nodes, parses that run out of memory on a
// fresh thread, and a thread's end with nodes, blocks and reader buffers kept. The
// binary replaces the allocator: it counts the library's live allocations and,
// outside the sanitizer builds (whose runtimes own malloc), makes the C
// library's allocation functions fail on request, as the C library's own
// internals call those and not operator new.
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <thread>

#include "expression/branch_pool.h"
#include "spdxkit/spdxkit.h"

// ThreadSanitizer's runtime also owns operator new.
#if defined(__SANITIZE_THREAD__)
#define SPDXKIT_TEST_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SPDXKIT_TEST_TSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(SPDXKIT_TEST_TSAN)
#define SPDXKIT_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define SPDXKIT_TEST_SANITIZED 1
#endif
#endif

namespace {

// Live operator new allocations, over all threads.
std::atomic<long> liveAllocations{0};

#ifndef SPDXKIT_TEST_SANITIZED
// The allocations this thread may still make through malloc and its kin;
// negative for no limit. Once it reaches zero every allocation fails and is
// counted in `refused`.
thread_local std::ptrdiff_t mallocRoom = -1;
thread_local int refused = 0;

bool mayAllocate() noexcept {
  if (mallocRoom == 0) {
    ++refused;
    return false;
  }
  if (mallocRoom > 0) --mallocRoom;
  return true;
}
#endif

#ifndef SPDXKIT_TEST_TSAN
void* allocate(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) {
  void* p = alignment <= alignof(std::max_align_t)
                ? std::malloc(size ? size : 1)
                : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  if (!p) throw std::bad_alloc();
  ++liveAllocations;
  return p;
}

void release(void* p) noexcept {
  if (!p) return;
  --liveAllocations;
  std::free(p);
}
#endif

}  // namespace

#ifndef SPDXKIT_TEST_SANITIZED
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

void* malloc(std::size_t size) { return mayAllocate() ? __libc_malloc(size) : nullptr; }
void* calloc(std::size_t count, std::size_t size) { return mayAllocate() ? __libc_calloc(count, size) : nullptr; }
void* realloc(void* p, std::size_t size) { return mayAllocate() ? __libc_realloc(p, size) : nullptr; }
void* memalign(std::size_t alignment, std::size_t size) {
  return mayAllocate() ? __libc_memalign(alignment, size) : nullptr;
}
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  void* p = memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
#endif

#ifndef SPDXKIT_TEST_TSAN
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  return allocate(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return allocate(size, static_cast<std::size_t>(align));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
#endif

namespace spdxkit {
namespace {

std::string chainOf(int operands) {
  std::string text = "MIT";
  for (int i = 1; i < operands; ++i) text += i % 2 ? " AND ISC" : " OR Apache-2.0";
  return text;
}

template <class Body>
void onFreshThread(Body body) {
  std::thread(body).join();
}

// Freeing is noexcept, so an allocation on that path that fails can only
// end the process; the first free on a thread is where a cache would set
// itself up. Every allocation fails while the tree is destroyed, and none
// may even be tried.
TEST(ThreadFirstFree, AllocatesNothing) {
#ifdef SPDXKIT_TEST_SANITIZED
  GTEST_SKIP() << "the sanitizer runtime owns malloc";
#else
  struct Case {
    const char* name;
    int operands;
    bool parsedElsewhere;  // the freeing thread never parsed
  };
  const Case cases[] = {
      {"the thread's own small tree", 10, false},
      {"the thread's own tree over blocks", 5000, false},
      {"a small tree from another thread", 10, true},
      {"a tree over blocks from another thread", 5000, true},
  };
  for (const Case& c : cases) {
    std::optional<Expression> tree;
    if (c.parsedElsewhere) tree = *ParseStrict(chainOf(c.operands));
    int attempts = -1;
    onFreshThread([&] {
      if (!c.parsedElsewhere) tree = *ParseStrict(chainOf(c.operands));
      mallocRoom = 0;
      refused = 0;
      tree.reset();
      attempts = refused;
      mallocRoom = -1;
    });
    EXPECT_EQ(attempts, 0) << c.name;
  }
#endif
}

Result<Expression> parsePrecise(std::string_view text) { return ParseWith(text, {Mode::Precise}); }

// Room for 0, 1, 2, ... allocations on a thread that has not parsed before:
// each parse either completes or reports exhausted memory. On the way out it
// frees the nodes built before the failure, and the first parse on a thread
// is where the readers set up the buffers they keep.
TEST(FreshThread, ParseOutOfMemoryIsReported) {
#ifdef SPDXKIT_TEST_SANITIZED
  GTEST_SKIP() << "the sanitizer runtime owns malloc";
#else
  struct Case {
    const char* name;
    Result<Expression> (*parse)(std::string_view);
    std::string text;
  };
  const Case cases[] = {
      {"strict", ParseStrict, "(MIT AND ISC) OR (Apache-2.0 AND BSD-3-Clause)"},
      {"strict over blocks", ParseStrict, chainOf(300)},
      {"lenient", Parse, "Apache 2 OR (MIT License AND GPL v2+)"},
      {"precise", parsePrecise, "Apache License 2.0 OR (MIT AND GPL-2.0-or-later)"},
  };
  for (const Case& c : cases) {
    const std::string expected = c.parse(c.text)->String();
    for (std::ptrdiff_t room = 0;; ++room) {
      bool done = false;
      bool wrong = false;
      onFreshThread([&] {
        mallocRoom = room;
        auto tree = c.parse(c.text);
        mallocRoom = -1;
        if (tree) {
          done = true;
          wrong = tree->String() != expected;
        } else {
          wrong = !tree.error().Is(ErrResourceExhausted);
        }
      });
      ASSERT_FALSE(wrong) << c.name << " with room for " << room << " allocations";
      if (done) break;
    }
  }
#endif
}

// A tree held by a thread_local object is freed while the thread ends,
// before the cache drains; one freed from a thread-specific key's destructor
// may come after the drain. Neither may be lost, nor the buffers the readers
// keep: once the thread has ended, every allocation it made is returned.
struct HeldTree {
  std::optional<Expression> tree;
};

void freeAfterTheDrain(void* held);
pthread_key_t lateKey;
pthread_once_t lateKeyOnce = PTHREAD_ONCE_INIT;
std::atomic<long> cachedByLateFree{-1};

void freeAfterTheDrain(void* held) {
  auto* late = static_cast<HeldTree*>(held);
  // Key destructors run in rounds while any key is still set: setting this
  // one again puts the free in a later round than the library's drain,
  // whatever order the keys run in.
  if (late->tree) {
    static thread_local bool rearmed = false;
    if (!rearmed) {
      rearmed = true;
      pthread_setspecific(lateKey, held);
      return;
    }
  }
  const std::size_t before = expression::cachedBranchNodes();
  late->tree.reset();
  cachedByLateFree = static_cast<long>(expression::cachedBranchNodes()) - static_cast<long>(before);
  delete late;
}

TEST(ThreadExit, ReturnsEveryNodeAndBlock) {
#ifdef SPDXKIT_TEST_TSAN
  GTEST_SKIP() << "the sanitizer runtime owns operator new";
#endif
  pthread_once(&lateKeyOnce, [] { ASSERT_EQ(pthread_key_create(&lateKey, freeAfterTheDrain), 0); });
  // The catalogue and the readers' tables are built once, outside the count.
  (void)Parse("Apache 2 OR MIT License");
  (void)parsePrecise("Apache License 2.0 OR MIT");
  onFreshThread([] {});
  const long before = liveAllocations.load();
  onFreshThread([] {
    thread_local HeldTree held;
    held.tree = *ParseStrict(chainOf(40));
    auto* late = new HeldTree{*ParseStrict(chainOf(20))};
    ASSERT_EQ(pthread_setspecific(lateKey, late), 0);
    for (int operands : {5, 30, 2000, 20000}) (void)ParseStrict(chainOf(operands));
    (void)Parse("Apache 2 OR MIT License");  // buffers the readers keep
    (void)parsePrecise("Apache License 2.0 OR MIT");
    EXPECT_GT(expression::cachedBranchNodes(), 0u);
  });
  EXPECT_EQ(liveAllocations.load(), before);
  EXPECT_EQ(cachedByLateFree.load(), 0);
}

}  // namespace
}  // namespace spdxkit
