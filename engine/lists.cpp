// SPDX-License-Identifier: Apache-2.0
#include "engine/lists.h"

#include <cstdint>
#include <vector>

#include "catalogue/list_data.h"
#include "unicode/ascii.h"

namespace spdxkit::engine {
namespace {

// FNV-1a over the lower-cased bytes of head and then tail.
std::uint64_t foldedHash(std::string_view head, std::string_view tail) noexcept {
  std::uint64_t h = 1469598103934665603ull;
  // One running value passes through both pieces, so the split does not matter: "MIT" with an
  // empty tail hashes like "M" followed by "IT". find depends on this, because the table is filled
  // with whole identifiers.
  for (const std::string_view piece : {head, tail}) {
    for (const char c : piece) {
      // The cast keeps bytes above 127 from being sign-extended into the upper bits where char is
      // signed.
      h ^= static_cast<unsigned char>(unicode::asciiLower(c));
      h *= 1099511628211ull;
    }
  }
  return h;
}

bool foldedEquals(std::string_view id, std::string_view head, std::string_view tail) noexcept {
  if (id.size() != head.size() + tail.size()) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    // Past the head the index restarts in the tail: with a head of 7 bytes, byte 7 of id is
    // compared with tail[0].
    const char c = i < head.size() ? head[i] : tail[i - head.size()];
    if (unicode::asciiLower(id[i]) != unicode::asciiLower(c)) {
      return false;
    }
  }
  return true;
}

// Open addressing over the identifiers themselves: a slot holds the index of
// an identifier, or kEmpty. Twice as many slots as entries keeps probes short.
class FoldedTable {
 public:
  explicit FoldedTable(std::vector<std::string_view> ids) : ids_(std::move(ids)) {
    // The count stays a power of two so that masking with the size minus one can stand in for a
    // modulo; 20 identifiers ask for 40 slots and get 64. At least half the slots stay empty,
    // which guarantees that the probing loops end.
    std::size_t slots = 16;
    while (slots < ids_.size() * 2) slots *= 2;
    slots_.assign(slots, kEmpty);
    for (std::uint32_t index = 0; index < ids_.size(); ++index) {
      std::size_t slot = foldedHash(ids_[index], {}) & (slots_.size() - 1);
      while (slots_[slot] != kEmpty) slot = (slot + 1) & (slots_.size() - 1);
      slots_[slot] = index;
      if (ids_[index].size() > longest_) longest_ = ids_[index].size();
    }
  }

  std::string_view find(std::string_view head, std::string_view tail) const noexcept {
    // No stored identifier is this long, so the word is turned away before any hashing.
    if (head.size() + tail.size() > longest_) return {};
    std::size_t slot = foldedHash(head, tail) & (slots_.size() - 1);
    // Insertion took the first free slot from the same starting point and nothing is ever removed,
    // so reaching an empty slot proves the identifier absent.
    while (slots_[slot] != kEmpty) {
      const std::string_view id = ids_[slots_[slot]];
      if (foldedEquals(id, head, tail)) return id;
      slot = (slot + 1) & (slots_.size() - 1);
    }
    return {};
  }

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  std::vector<std::string_view> ids_;
  std::vector<std::uint32_t> slots_;
  std::size_t longest_ = 0;
};

std::vector<std::string_view> licenseIds(bool deprecated) {
  std::vector<std::string_view> ids;
  for (const catalogue::LicenseRecord& record : catalogue::licenseRecords()) {
    // Each status gets its own table, so a caller learns the status from which lookup succeeds.
    if (record.Deprecated() == deprecated) ids.push_back(record.ID);
  }
  return ids;
}

std::vector<std::string_view> exceptionIds() {
  std::vector<std::string_view> ids;
  for (const catalogue::ExceptionRecord& record : catalogue::exceptionRecords()) {
    ids.push_back(record.ID);
  }
  return ids;
}

struct Tables {
  FoldedTable current{licenseIds(false)};
  FoldedTable deprecated{licenseIds(true)};
  FoldedTable exceptions{exceptionIds()};
};

const Tables& tables() {
  static const Tables built;  // built once, by the first caller; read-only after
  return built;
}

}  // namespace

std::string_view findCurrentLicense(std::string_view head, std::string_view tail) noexcept {
  return tables().current.find(head, tail);
}

std::string_view findDeprecatedLicense(std::string_view word) noexcept {
  return tables().deprecated.find(word, {});
}

std::string_view findException(std::string_view word) noexcept { return tables().exceptions.find(word, {}); }

}  // namespace spdxkit::engine
