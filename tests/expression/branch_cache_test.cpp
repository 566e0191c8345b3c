// SPDX-License-Identifier: Apache-2.0
// Freed branch nodes are reused by the next parse on the same thread. These
// tests catch a node handed out while still in use, and a cache that grows
// without bound; thread_exit_test.cpp covers a thread's first frees and its end.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "expression/branch_pool.h"
#include "spdxkit/spdxkit.h"
#include "tests/support/run_together.h"

namespace spdxkit {
namespace {

using expression::cachedBranchNodes;
using expression::kMaxCachedBranchNodes;

std::string chainOf(int operands) {
  std::string text = "MIT";
  for (int i = 1; i < operands; ++i) text += i % 2 ? " AND ISC" : " OR Apache-2.0";
  return text;
}

TEST(BranchCache, ReusesFreedNodesUpToItsBound) {
  {
    auto big = ParseStrict(chainOf(1000));
    ASSERT_TRUE(big);
  }
  EXPECT_EQ(cachedBranchNodes(), kMaxCachedBranchNodes);
  auto three = ParseStrict("(MIT OR ISC) AND (Apache-2.0 OR BSD-3-Clause)");
  ASSERT_TRUE(three);
  EXPECT_EQ(cachedBranchNodes(), kMaxCachedBranchNodes - 3);
  EXPECT_EQ(three->String(), "(MIT OR ISC) AND (Apache-2.0 OR BSD-3-Clause)");
}

// A tree's nodes go back to the cache together: as many as fit, the rest to
// the allocator, whether the tree was parsed or built by hand (whose nodes
// all come one by one from the cache or the allocator).
TEST(BranchCache, FreedTreesFillTheCacheToItsBoundAndNoFurther) {
  const auto builtChain = [](int branches) {
    Expression tree = License{"MIT"};
    for (int i = 0; i < branches; ++i) tree = Expression::And(std::move(tree), License{"ISC"});
    return tree;
  };
  { auto drain = builtChain(static_cast<int>(kMaxCachedBranchNodes)); }  // the cache is full
  {
    auto taken = builtChain(10);
    EXPECT_EQ(cachedBranchNodes(), kMaxCachedBranchNodes - 10);
    auto more = builtChain(5);
    EXPECT_EQ(cachedBranchNodes(), kMaxCachedBranchNodes - 15);
    { auto partly = std::move(more); }
    EXPECT_EQ(cachedBranchNodes(), kMaxCachedBranchNodes - 10);
    auto large = builtChain(300);  // empties the cache, then takes nodes from the allocator
    EXPECT_EQ(cachedBranchNodes(), 0u);
  }
  EXPECT_EQ(cachedBranchNodes(), kMaxCachedBranchNodes);
  auto reused = builtChain(3);
  EXPECT_EQ(reused.String(), "MIT AND ISC AND ISC AND ISC");
}

// Trees pass between threads and are freed where they land, while every
// thread keeps parsing: a node handed out twice would change a tree in use.
TEST(BranchCache, TreesFreedOnOtherThreadsStayIntact) {
  constexpr int kThreads = 8;
  const std::vector<std::string> texts = {
      chainOf(2), chainOf(7), chainOf(80), chainOf(3000),
      "(MIT OR ISC) AND (Apache-2.0 OR GPL-2.0-only WITH Classpath-exception-2.0)"};
  std::vector<std::string> rendered;
  for (const std::string& text : texts) rendered.push_back(ParseStrict(text)->String());
  std::mutex exchange;
  std::vector<std::vector<Expression>> mailbox(kThreads);
  const int wrong = testing_support::failuresAcrossThreads(kThreads, [&](int t) {
    int failures = 0;
    for (int round = 0; round < 200; ++round) {
      std::vector<Expression> mine;
      for (const std::string& text : texts) mine.push_back(*ParseStrict(text));
      {
        const std::lock_guard lock(exchange);
        std::swap(mine, mailbox[(t + round) % kThreads]);
      }
      // What arrived was parsed elsewhere and is freed here.
      for (std::size_t i = 0; i < mine.size(); ++i) failures += mine[i].String() != rendered[i % texts.size()];
    }
    return failures;
  });
  EXPECT_EQ(wrong, 0);
  for (const auto& box : mailbox) {
    for (std::size_t i = 0; i < box.size(); ++i) EXPECT_EQ(box[i].String(), rendered[i % texts.size()]);
  }
}

// Past the cache's share, a tree's nodes come from blocks that are freed with
// their last node: a copy, a tree freed while a larger one is kept, and a
// parse that fails deep into a long text must each leave every other tree
// whole (and, under the sanitizers, leak nothing).
TEST(BranchBlocks, TreesOverManyBlocksStayWholeUntilTheirOwnEnd) {
  const std::string text = chainOf(200000);
  std::optional<Result<Expression>> first(ParseStrict(text));
  ASSERT_TRUE(*first);
  const std::string rendered = (*first)->String();
  const Expression copy = **first;
  {
    auto small = ParseStrict(chainOf(500));
    ASSERT_TRUE(small);
  }
  auto failed = ParseStrict(text + " AND NOT-A-LICENSE");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().Where(), (Span{text.size() + 5, 13}));
  first.reset();
  EXPECT_TRUE(copy.String() == rendered);  // not EXPECT_EQ: megabytes of text
  auto again = ParseStrict(text);
  ASSERT_TRUE(again);
  EXPECT_TRUE(*again == copy);
}

// Under AddressSanitizer a cached node stays poisoned until it is reused, so
// reading a freed node is still reported.
#if defined(__SANITIZE_ADDRESS__)
#define SPDXKIT_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPDXKIT_TEST_ASAN 1
#endif
#endif
#ifdef SPDXKIT_TEST_ASAN
TEST(BranchCacheDeathTest, ReadingAFreedNodeIsReported) {
  const AndExpression* node = nullptr;
  {
    auto tree = ParseStrict("MIT AND ISC");
    ASSERT_TRUE(tree);
    node = tree->As<AndExpression>();
  }
  EXPECT_DEATH((void)*reinterpret_cast<const volatile char*>(node), "use-after-poison");
}
#endif

}  // namespace
}  // namespace spdxkit
