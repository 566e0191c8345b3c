// SPDX-License-Identifier: Apache-2.0
// Recent outcomes by input. Package metadata repeats a few hundred strings
// millions of times; one hash and one comparison replace the parse. An input
// is kept only when it comes again, so that a stream of distinct lines pays
// a hash per line and no copies. Each worker owns its cache, so lookups take
// no lock.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/run/task.h"

namespace spdxkit::tools {

class ResultCache {
 public:
  // Inputs or records longer than this are not kept, which bounds the
  // cache's memory by its number of entries.
  static constexpr std::size_t kMaxEntryBytes = 256;
  // Entries per set. Four ways keep a few hundred hot strings from evicting
  // each other the way a direct-mapped table would.
  static constexpr std::size_t kWays = 4;

  // `entries` is rounded down to a multiple of kWays and a power of two
  // sets; fewer than kWays turns the cache off.
  explicit ResultCache(std::size_t entries);
  // The number of sets for `entries`: 0, or a power of two.
  static std::size_t SetsFor(std::size_t entries) noexcept;

  // The outcome of `input` computed by `compute(input, outcome)`, from the
  // cache when it was seen lately. The reference stays valid until the next
  // call.
  template <class Compute>
  const Outcome& Get(std::string_view input, Outcome& scratch, Compute&& compute) {
    if (sets_.empty() || input.size() > kMaxEntryBytes || skipLookup()) {
      compute(input, scratch);
      return scratch;
    }
    const std::uint64_t hash = std::hash<std::string_view>{}(input);
    const std::uint64_t tag = hash | 1;  // 0 marks an empty way
    const std::size_t index = indexOf(hash);
    Set& set = sets_[index];
    ++clock_;
    for (std::size_t way = 0; way < kWays; ++way) {
      if (set.tags[way] == tag && set.slots[way].key == input) {
        ++served_;
        set.slots[way].lastUse = clock_;
        return set.slots[way].outcome;
      }
    }
    if (!seenBefore(index, tag)) {
      compute(input, scratch);
      return scratch;
    }
    std::size_t victim = 0;
    for (std::size_t way = 0; way < kWays; ++way) {
      if (set.tags[way] == 0) {
        victim = way;
        break;
      }
      if (set.slots[way].lastUse < set.slots[victim].lastUse) victim = way;
    }
    Slot& slot = set.slots[victim];
    set.tags[victim] = 0;  // until the compute below has finished
    compute(input, slot.outcome);
    if (slot.outcome.text.size() > kMaxEntryBytes) {
      scratch = std::move(slot.outcome);
      slot.outcome = Outcome{};
      return scratch;
    }
    slot.key.assign(input);
    slot.lastUse = clock_;
    set.tags[victim] = tag;
    return slot.outcome;
  }

 private:
  struct Set;

  // A stream of distinct lines is served nothing, and a lookup in a table
  // larger than the processor's caches costs a miss per line: after a window
  // of lookups almost none of which were served, only one line in
  // kSparseStride is looked up (and may be kept), until a window is served
  // again.
  static constexpr std::uint64_t kWindow = 4096, kSparseStride = 8;
  bool skipLookup() noexcept {
    if (++calls_ % kWindow == 0) {
      sparse_ = served_ * 64 < clock_ - windowStart_;
      served_ = 0;
      windowStart_ = clock_;
    }
    return sparse_ && calls_ % kSparseStride != 0;
  }

  std::size_t indexOf(std::uint64_t hash) const noexcept { return (hash >> 1) & (sets_.size() - 1); }

  // Whether the input of `tag` was seen lately in its set; remembers it if
  // not, in place of the oldest one remembered there.
  bool seenBefore(std::size_t index, std::uint64_t tag) {
    Set& set = sets_[index];
    for (const std::uint64_t seen : set.seen) {
      if (seen == tag) return true;
    }
    set.seen[nextSeen_[index]++ % kWays] = tag;
    return false;
  }

  struct Slot {
    std::uint64_t lastUse = 0;
    std::string key;
    Outcome outcome;
  };
  // What a lookup reads first, the tags and the inputs seen once, shares one
  // cache line, so that an input the cache does not hold, as in a stream of
  // distinct lines, costs one miss there and no more.
  struct alignas(64) Set {
    std::uint64_t tags[kWays] = {};
    std::uint64_t seen[kWays] = {};
    std::array<Slot, kWays> slots;
  };
  std::vector<Set> sets_;
  std::vector<std::uint8_t> nextSeen_;  // per set, which seen place is the oldest
  std::uint64_t clock_ = 0;             // lookups
  std::uint64_t calls_ = 0, served_ = 0, windowStart_ = 0;
  bool sparse_ = false;
};

inline std::size_t ResultCache::SetsFor(std::size_t entries) noexcept {
  if (entries < kWays) return 0;
  // Divided, not multiplied, so that no count overflows; past the largest
  // table a vector can hold, the table's allocation fails as one too large
  // for memory does.
  const std::size_t most = std::min(entries / (2 * kWays), std::vector<Set>().max_size() / 2);
  std::size_t sets = 1;
  while (sets <= most) sets *= 2;
  return sets;
}

inline ResultCache::ResultCache(std::size_t entries) {
  const std::size_t sets = SetsFor(entries);
  if (sets == 0) return;
  sets_.resize(sets);
  nextSeen_.resize(sets);
}

}  // namespace spdxkit::tools
