#include "catalogue/catalogue.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <deque>
#include <vector>

#include "catalogue/list_data.h"
#include "unicode/text.h"

namespace spdxkit::catalogue {
namespace {

// Every identifier of the list is ASCII, so a folded ASCII key can be built in
// a small buffer on the stack.
constexpr std::size_t kMaxKey = 96;

// FNV-1a over the folded bytes.
constexpr std::uint64_t kHashSeed = 1469598103934665603ull;
constexpr std::uint64_t kHashPrime = 1099511628211ull;

std::uint64_t hashKey(std::string_view key) noexcept {
  std::uint64_t h = kHashSeed;
  for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * kHashPrime;
  return h;
}

// Open addressing over folded keys. A slot keeps the full hash, so a probe
// compares bytes only when the hashes agree.
class IdTable {
 public:
  explicit IdTable(std::size_t capacityHint) {
    std::size_t size = 16;
    while (size < capacityHint * 2) size *= 2;
    slots_.resize(size);
  }

  // Stores id under its folded key unless the key is taken.
  void insertIfAbsent(std::string_view id) {
    std::string key = unicode::toLower(id);
    const std::uint64_t hash = hashKey(key);
    std::size_t at = hash & (slots_.size() - 1);
    while (!slots_[at].id.empty()) {
      if (slots_[at].hash == hash && slots_[at].key == key) return;
      at = (at + 1) & (slots_.size() - 1);
    }
    keys_.push_back(std::move(key));
    slots_[at] = Slot{hash, keys_.back(), id};
    longest_ = std::max(longest_, id.size());
  }

  std::string_view find(std::string_view foldedKey, std::uint64_t hash) const noexcept {
    std::size_t at = hash & (slots_.size() - 1);
    while (!slots_[at].id.empty()) {
      const Slot& slot = slots_[at];
      if (slot.hash == hash && slot.key == foldedKey) return slot.id;
      at = (at + 1) & (slots_.size() - 1);
    }
    return {};
  }

  std::string_view find(std::string_view foldedKey) const noexcept {
    return find(foldedKey, hashKey(foldedKey));
  }

  std::size_t longest() const noexcept { return longest_; }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::string_view key;  // into keys_
    std::string_view id;   // empty for a free slot
  };
  std::vector<Slot> slots_;
  std::deque<std::string> keys_;  // a deque never moves its elements
  std::size_t longest_ = 0;
};

struct Tables {
  IdTable licenses{currentLicenseCount() + deprecatedLicenseCount()};
  IdTable exceptions{exceptionRecords().size()};

  Tables() {
    // Current identifiers first: a deprecated one never replaces them.
    for (const LicenseRecord& r : licenseRecords()) {
      if (!r.deprecated()) licenses.insertIfAbsent(r.id);
    }
    for (const LicenseRecord& r : licenseRecords()) {
      if (r.deprecated()) licenses.insertIfAbsent(r.id);
    }
    for (const ExceptionRecord& r : exceptionRecords()) exceptions.insertIfAbsent(r.id);
  }
};

const Tables& tables() {
  static const Tables built;  // the once-guard: built on first use, by one thread
  return built;
}

std::string_view lookupIn(const IdTable& table, std::string_view text) {
  // Case mapping can shrink a character to a third of its bytes (the Kelvin
  // sign folds to "k"), so longer text can never match.
  if (text.empty() || text.size() > 3 * table.longest()) return {};
  if (text.size() <= kMaxKey) {
    // ASCII fast path: fold and hash in one pass, on the stack.
    char buffer[kMaxKey];
    unsigned char high = 0;
    std::uint64_t hash = kHashSeed;
    for (std::size_t n = 0; n < text.size(); ++n) {
      const auto c = static_cast<unsigned char>(text[n]);
      high |= c;
      const auto folded = static_cast<unsigned char>(c + ((static_cast<unsigned>(c - 'A') < 26u) << 5));
      buffer[n] = static_cast<char>(folded);
      hash = (hash ^ folded) * kHashPrime;
    }
    if (high < 0x80) return table.find(std::string_view(buffer, text.size()), hash);
  }
  return table.find(unicode::toLower(text));
}

}  // namespace

std::string_view lookupLicense(std::string_view text) { return lookupIn(tables().licenses, text); }

std::string_view lookupException(std::string_view text) {
  return lookupIn(tables().exceptions, text);
}

std::size_t longestLicenseLength() noexcept { return tables().licenses.longest(); }

}  // namespace spdxkit::catalogue
