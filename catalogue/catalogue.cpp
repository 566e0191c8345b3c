// SPDX-License-Identifier: Apache-2.0
#include "catalogue/catalogue.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <type_traits>
#include <vector>

#include "catalogue/list_data.h"
#include "unicode/swar.h"
#include "unicode/text.h"

namespace spdxkit::catalogue {
namespace {

using unicode::load32;
using unicode::load64;

// Lower-cases the ASCII letters of eight ASCII bytes at once.
std::uint64_t foldAscii8(std::uint64_t x) noexcept {
  using unicode::kEveryByte;
  const std::uint64_t aboveZ = x + kEveryByte * (0x7F - 'Z');    // high bit: byte > 'Z'
  const std::uint64_t atLeastA = x + kEveryByte * (0x80 - 'A');  // high bit: byte >= 'A'
  const std::uint64_t upper = atLeastA & ~aboveZ & (kEveryByte * 0x80);
  return x | (upper >> 2);
}

// A key in two words: its first and last eight bytes, which overlap for
// shorter keys, so that together with the length they pin down any key of up
// to sixteen bytes. Longer keys compare their bytes as well.
struct Signature {
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  std::size_t size = 0;

  // The signature of the folded form of text, which must be 1 to 16 bytes;
  // false when the text is not ASCII (its folding is then not bytewise).
  static bool ofShortAscii(std::string_view text, Signature& sig) noexcept {
    const char* p = text.data();
    const std::size_t n = sig.size = text.size();
    if (n >= 8) {
      sig.head = load64(p);
      sig.tail = load64(p + n - 8);
    } else if (n >= 4) {
      sig.head = load32(p);
      sig.tail = load32(p + n - 4);
    } else {
      const auto byte = [&](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])); };
      sig.head = byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16;
      sig.tail = 0;
    }
    if (((sig.head | sig.tail) & 0x8080808080808080ull) != 0) return false;
    sig.head = foldAscii8(sig.head);
    sig.tail = foldAscii8(sig.tail);
    return true;
  }

  // The signature of a key that is already folded.
  static Signature of(std::string_view folded) noexcept {
    Signature sig;
    sig.size = folded.size();
    if (folded.empty()) return sig;
    // The first sixteen bytes of a longer key: its bytes are compared too.
    const std::string_view start = folded.substr(0, 16);
    if (!ofShortAscii(start, sig)) {
      // Folded keys may keep non-ASCII characters; their bytes stand as they are.
      sig = Signature{};
      std::memcpy(&sig.head, start.data(), std::min<std::size_t>(start.size(), 8));
      if (start.size() > 8) std::memcpy(&sig.tail, start.data() + 8, start.size() - 8);
    }
    sig.size = folded.size();
    return sig;
  }

  std::uint64_t hash() const noexcept {
    const std::uint64_t h = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ size;
    return h ^ (h >> 31);
  }

  friend bool operator==(const Signature&, const Signature&) = default;
};

// Whether ASCII text folds to `key`.
bool foldsTo(std::string_view text, std::string_view key) noexcept {
  if (text.size() != key.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (static_cast<char>(c + ((static_cast<unsigned>(c - 'A') < 26u) << 5)) != key[i]) return false;
  }
  return true;
}

// Open addressing over folded keys.
class IdTable {
 public:
  explicit IdTable(std::size_t capacityHint) {
    std::size_t size = 16;
    while (size < capacityHint * 2) size *= 2;
    slots_.resize(size);
    mask_ = size - 1;
  }

  // Stores id, a record's own field, under the folded form of key unless
  // that key is taken.
  void insertIfAbsent(const std::string_view& id) { insertIfAbsent(id, id); }
  void insertIfAbsent(std::string_view key_text, const std::string_view& id) {
    std::string key = unicode::toLower(key_text);
    const Signature sig = Signature::of(key);
    std::size_t at = sig.hash() & mask_;
    while (slots_[at].id) {
      if (slots_[at].key == key) return;
      at = (at + 1) & mask_;
    }
    longest_ = std::max(longest_, key.size());
    keys_.push_back(std::move(key));
    slots_[at] = Slot{sig, keys_.back(), &id};
  }

  // Looks up a folded key.
  const std::string_view* find(std::string_view foldedKey) const noexcept {
    return find(foldedKey, Signature::of(foldedKey));
  }

  // Looks up a key of the given signature; `key` need only be folded when it
  // is longer than sixteen bytes.
  const std::string_view* find(std::string_view key, const Signature& sig) const noexcept {
    std::size_t at = sig.hash() & mask_;
    while (slots_[at].id) {
      const Slot& slot = slots_[at];
      if (slot.sig == sig && (sig.size <= 16 || slot.key == key)) return slot.id;
      at = (at + 1) & mask_;
    }
    return nullptr;
  }

  // Looks up ASCII text longer than sixteen bytes, of the signature of its
  // folded form, without folding a copy: only a slot whose signature agrees
  // compares its key, byte by byte.
  const std::string_view* findLongAscii(std::string_view text, const Signature& sig) const noexcept {
    std::size_t at = sig.hash() & mask_;
    while (slots_[at].id) {
      const Slot& slot = slots_[at];
      if (slot.sig == sig && foldsTo(text, slot.key)) return slot.id;
      at = (at + 1) & mask_;
    }
    return nullptr;
  }

  std::size_t longest() const noexcept { return longest_; }

 private:
  struct Slot {
    Signature sig;
    std::string_view key;                  // into keys_
    const std::string_view* id = nullptr;  // the record's field; null for a free slot
  };
  std::vector<Slot> slots_;
  std::size_t mask_;              // slots_.size() - 1, a power of two less one
  std::deque<std::string> keys_;  // a deque never moves its elements
  std::size_t longest_ = 0;
};

struct Tables {
  IdTable licenses{currentLicenseCount() + deprecatedLicenseCount()};
  IdTable exceptions{exceptionRecords().size()};
  IdTable licenseNames{currentLicenseCount() + deprecatedLicenseCount()};
  IdTable exceptionNames{exceptionRecords().size()};

  Tables() {
    // Current identifiers first: a deprecated one never replaces them.
    for (const LicenseRecord& r : licenseRecords()) {
      if (!r.Deprecated()) licenses.insertIfAbsent(r.ID);
    }
    for (const LicenseRecord& r : licenseRecords()) {
      if (r.Deprecated()) licenses.insertIfAbsent(r.ID);
    }
    for (const ExceptionRecord& r : exceptionRecords()) exceptions.insertIfAbsent(r.ID);
    // Several deprecated identifiers share their full name with the current
    // one that replaced them ("GNU General Public License v2.0 only").
    for (const LicenseRecord& r : licenseRecords()) {
      if (!r.Deprecated()) licenseNames.insertIfAbsent(r.Name, r.ID);
    }
    for (const LicenseRecord& r : licenseRecords()) {
      if (r.Deprecated()) licenseNames.insertIfAbsent(r.Name, r.ID);
    }
    for (const ExceptionRecord& r : exceptionRecords()) {
      if (!r.Deprecated()) exceptionNames.insertIfAbsent(r.Name, r.ID);
    }
    for (const ExceptionRecord& r : exceptionRecords()) {
      if (r.Deprecated()) exceptionNames.insertIfAbsent(r.Name, r.ID);
    }
  }
};

[[gnu::always_inline]] inline const Tables& tables() {
  static const Tables built;  // the once-guard: built on first use, by one thread
  return built;
}

// Keys that are not short ASCII: folded into a buffer, or by the full mapping.
[[gnu::noinline]] const std::string_view* lookupFolding(const IdTable& table, std::string_view text) {
  // Case mapping can shrink a character to a third of its bytes (the Kelvin
  // sign folds to "k"), so longer text can never match.
  if (text.empty() || text.size() > 3 * table.longest()) return nullptr;
  if (unicode::isAscii(text)) {
    // A signature reads the first sixteen bytes and the length; the folded
    // bytes are compared only where one agrees.
    Signature sig;
    if (!Signature::ofShortAscii(text.substr(0, 16), sig)) return nullptr;  // not reached: the text is ASCII
    sig.size = text.size();
    return table.findLongAscii(text, sig);
  }
  return table.find(unicode::toLower(text));
}

[[gnu::always_inline]] inline const std::string_view* lookupIn(const IdTable& table, std::string_view text) {
  // Short ASCII keys fold in two words, without a copy: the signature of the
  // text is the signature of its folded form.
  Signature sig;
  if (text.size() - 1 < 16 && Signature::ofShortAscii(text, sig)) return table.find(text, sig);
  return lookupFolding(table, text);
}

std::string_view viewOf(const std::string_view* entry) noexcept { return entry ? *entry : std::string_view{}; }

}  // namespace

// Every parse calls these once per identifier. Their start is pinned to a
// cache line so that their speed does not shift with the size of whatever
// code the linker happens to place before them.
[[gnu::aligned(64)]] const std::string_view* findLicense(std::string_view text) {
  return lookupIn(tables().licenses, text);
}

[[gnu::aligned(64)]] const std::string_view* findException(std::string_view text) {
  return lookupIn(tables().exceptions, text);
}

std::string_view lookupLicense(std::string_view text) { return viewOf(findLicense(text)); }

std::string_view lookupException(std::string_view text) { return viewOf(findException(text)); }

const std::string_view* findLicenseName(std::string_view text) { return lookupIn(tables().licenseNames, text); }

std::string_view lookupLicenseName(std::string_view text) { return viewOf(findLicenseName(text)); }

std::string_view lookupExceptionName(std::string_view text) {
  return viewOf(lookupIn(tables().exceptionNames, text));
}

// A record begins with its identifier, so the field's address is the record's.
static_assert(std::is_standard_layout_v<LicenseRecord> && offsetof(LicenseRecord, ID) == 0);

const LicenseRecord& recordOf(const std::string_view* entry) noexcept {
  return *reinterpret_cast<const LicenseRecord*>(entry);
}

std::size_t longestLicenseLength() noexcept { return tables().licenses.longest(); }

}  // namespace spdxkit::catalogue
