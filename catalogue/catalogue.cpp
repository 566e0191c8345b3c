#include "catalogue/catalogue.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/list_data.h"
#include "unicode/text.h"

namespace spdxkit::catalogue {
namespace {

// Every identifier of the list is ASCII, so a folded ASCII key can be built in
// a small buffer on the stack.
constexpr std::size_t kMaxKey = 96;

std::uint64_t hashKey(std::string_view key) noexcept {
  std::uint64_t h = key.size() * 0x9E3779B97F4A7C15ull;
  for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  return h ^ (h >> 29);
}

// Open addressing over folded keys; a slot holds an index into `ids`.
class IdTable {
 public:
  explicit IdTable(std::size_t capacityHint) {
    std::size_t slots = 16;
    while (slots < capacityHint * 2) slots *= 2;
    slots_.assign(slots, kEmpty);
    ids_.reserve(capacityHint);
    keys_.reserve(capacityHint);
  }

  // Stores id under its folded key unless the key is taken.
  void insertIfAbsent(std::string_view id) {
    std::string key = unicode::toLower(id);
    std::size_t slot = hashKey(key) & (slots_.size() - 1);
    while (slots_[slot] != kEmpty) {
      if (keys_[slots_[slot]] == key) return;
      slot = (slot + 1) & (slots_.size() - 1);
    }
    slots_[slot] = static_cast<std::uint32_t>(ids_.size());
    ids_.push_back(id);
    keys_.push_back(std::move(key));
    longest_ = std::max(longest_, id.size());
  }

  std::string_view find(std::string_view foldedKey) const noexcept {
    std::size_t slot = hashKey(foldedKey) & (slots_.size() - 1);
    while (slots_[slot] != kEmpty) {
      if (keys_[slots_[slot]] == foldedKey) return ids_[slots_[slot]];
      slot = (slot + 1) & (slots_.size() - 1);
    }
    return {};
  }

  std::size_t longest() const noexcept { return longest_; }

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  std::vector<std::uint32_t> slots_;
  std::vector<std::string_view> ids_;
  std::vector<std::string> keys_;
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
  char buffer[kMaxKey];
  if (text.size() <= kMaxKey) {
    unsigned char high = 0;
    for (std::size_t n = 0; n < text.size(); ++n) {
      const auto c = static_cast<unsigned char>(text[n]);
      high |= c;
      buffer[n] = static_cast<char>(c + ((static_cast<unsigned>(c - 'A') < 26u) << 5));
    }
    if (high < 0x80) return table.find(std::string_view(buffer, text.size()));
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
