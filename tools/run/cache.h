// SPDX-License-Identifier: Apache-2.0
// Recent outcomes by input. Package metadata repeats a few hundred strings
// millions of times; one hash and one comparison replace the parse. An input
// is kept only when it comes again, so that a stream of distinct lines pays
// a hash per line and no copies. Each worker owns its cache, so lookups take
// no lock.
#pragma once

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

  // The outcome of `input` computed by `compute(input, outcome)`, from the
  // cache when it was seen lately. The reference stays valid until the next
  // call.
  template <class Compute>
  const Outcome& Get(std::string_view input, Outcome& scratch, Compute&& compute) {
    if (sets_.empty() || input.size() > kMaxEntryBytes) {
      compute(input, scratch);
      return scratch;
    }
    const std::uint64_t hash = std::hash<std::string_view>{}(input);
    Set& set = sets_[hash & (sets_.size() - 1)];
    ++clock_;
    Slot* victim = &set[0];
    for (Slot& slot : set) {
      if (slot.used && slot.hash == hash && slot.key == input) {
        slot.lastUse = clock_;
        return slot.outcome;
      }
      if (!slot.used || (victim->used && slot.lastUse < victim->lastUse)) victim = &slot;
    }
    if (!seenBefore(hash)) {
      compute(input, scratch);
      return scratch;
    }
    victim->used = false;  // until the compute below has finished
    compute(input, victim->outcome);
    if (victim->outcome.text.size() > kMaxEntryBytes) {
      scratch = std::move(victim->outcome);
      victim->outcome = Outcome{};
      return scratch;
    }
    victim->key.assign(input);
    victim->hash = hash;
    victim->lastUse = clock_;
    victim->used = true;
    return victim->outcome;
  }

 private:
  // Whether the input of `hash` was seen lately; remembers it if not. Two
  // places per hash, so that two hot inputs that share one place do not
  // keep each other out for ever.
  bool seenBefore(std::uint64_t hash) {
    const std::size_t mask = seen_.size() - 1;
    std::uint64_t& first = seen_[hash & mask];
    std::uint64_t& second = seen_[(hash >> 32) & mask];
    if (first == hash || second == hash) return true;
    (first == 0 || (second != 0 && (clock_ & 1) != 0) ? first : second) = hash;
    return false;
  }

  struct Slot {
    std::uint64_t hash = 0;
    std::uint64_t lastUse = 0;
    std::string key;
    Outcome outcome;
    bool used = false;
  };
  using Set = std::array<Slot, kWays>;
  std::vector<Set> sets_;
  std::vector<std::uint64_t> seen_;  // hashes of inputs seen once, two per entry
  std::uint64_t clock_ = 0;
};

inline ResultCache::ResultCache(std::size_t entries) {
  if (entries < kWays) return;
  std::size_t sets = 1;
  while (sets * 2 * kWays <= entries) sets *= 2;
  sets_.resize(sets);
  seen_.resize(2 * kWays * sets);
}

}  // namespace spdxkit::tools
