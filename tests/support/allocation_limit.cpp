// SPDX-License-Identifier: Apache-2.0
#include "tests/support/allocation_limit.h"

#include <cstdlib>
#include <new>

namespace spdxkit::testing_support {

// Replaces the global operator new and delete so that allocations can be made to fail on demand.
// The forms of new defined here all end in allocate, which checks and spends the calling thread's
// count before it asks the C library for memory. Nothing here clears limitReached, so a test that
// reuses a thread resets it itself.
thread_local std::ptrdiff_t allocationsLeft = -1;
thread_local bool limitReached = false;

}  // namespace spdxkit::testing_support

namespace {

using spdxkit::testing_support::allocationsLeft;
using spdxkit::testing_support::limitReached;

void* allocate(std::size_t size, std::align_val_t align = std::align_val_t{alignof(std::max_align_t)}) {
  if (allocationsLeft == 0) {
    limitReached = true;
    throw std::bad_alloc();
  }
  // A count of 2 lets two allocations through and fails the third; a negative count is left
  // untouched and so never runs out.
  if (allocationsLeft > 0) --allocationsLeft;
  const auto alignment = static_cast<std::size_t>(align);
  // malloc(0) may return null, which would look like a failure below, so it asks for one byte. The
  // aligned branch rounds the size up to a multiple of the alignment: 100 at 64 becomes 128.
  void* p = alignment <= alignof(std::max_align_t)
                ? std::malloc(size ? size : 1)
                : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return allocate(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocate(size, align); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    // The bad_alloc must be caught here, since leaving a noexcept function would end the program.
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
