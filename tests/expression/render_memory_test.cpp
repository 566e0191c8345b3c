// SPDX-License-Identifier: Apache-2.0
// Rendering a long chain holds its text and little else: the heap this
// binary's allocations hold is counted, and its peak during String() is
// compared with the size of the result.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <spdxkit/spdxkit.h>

namespace {

std::atomic<std::size_t> live{0}, peak{0};

void* allocate(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  const std::size_t now = live += malloc_usable_size(p);
  for (std::size_t seen = peak; now > seen && !peak.compare_exchange_weak(seen, now);) {
  }
  return p;
}

void release(void* p) noexcept {
  if (!p) return;
  live -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace spdxkit {
namespace {

// The heap String() held beyond what was live before it, its result included.
std::size_t renderingPeak(const Expression& tree, std::size_t& size) {
  const std::size_t before = live;
  peak = before;
  size = tree.String().size();
  return peak - before;
}

TEST(RenderMemory, ChainsTakeTheirTextAndLittleMore) {
  constexpr int kOperands = 200'000;
  // The parser's left-leaning chain; one whose right sides are groups; one
  // that leans right by its parentheses.
  std::string left = "MIT", grouped = "MIT", nested;
  for (int i = 0; i < kOperands; ++i) {
    left += " OR Apache-2.0";
    grouped += " AND (ISC OR 0BSD)";
    nested += "MIT AND (ISC OR (";
  }
  nested.pop_back();  // the innermost group is a leaf's, which renders bare
  nested += "0BSD" + std::string(2 * kOperands - 1, ')');
  for (const std::string& text : {left, grouped, nested}) {
    const Result<Expression> tree = ParseStrict(text);
    ASSERT_TRUE(tree) << text.substr(0, 40);
    std::size_t size = 0;
    const std::size_t held = renderingPeak(*tree, size);
    EXPECT_EQ(size, text.size());
    EXPECT_LE(held, size + 4096) << text.substr(0, 40);
  }
}

}  // namespace
}  // namespace spdxkit
