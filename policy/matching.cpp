// SPDX-License-Identifier: Apache-2.0
#include "policy/matching.h"

#include <bitset>
#include <string>
#include <unordered_map>

#include "spdxkit/metadata.h"

namespace spdxkit::policy {
namespace {

// Turns parsed leaves into items and decides whether list entries allow or deny them. itemOf
// rewrites deprecated names through a table built once from the license data, then cuts "-only"
// and "-or-later" and, where needed, has familyOf find the version. Both allows and deniedBy
// compare finished items, so entries must come from itemOf too, with their families filled in. For
// an or-later item, allows is content with one usable version, while deniedBy needs each usable
// version refused.
constexpr std::string_view kOnly = "-only";
constexpr std::string_view kOrLater = "-or-later";
constexpr std::string_view kWith = " WITH ";

// Today's form of each deprecated identifier that has one, split into its
// license and exception; views into the static list data.
struct Current {
  std::string_view license;
  std::string_view exception;
};

struct Deprecations {
  std::unordered_map<std::string_view, Current> licenses;
  std::unordered_map<std::string_view, std::string_view> exceptions;
  // By first byte and length: whether any deprecated license has them. Most
  // identifiers are current, and this answers for them without hashing.
  std::bitset<128 * 64> shapes;

  // The index stays below 128 * 64: "GPL-2.0" starts with byte 71 and has 7 bytes, giving 71 * 64
  // + 7 = 4551. Identifiers may share an index, which costs a hash lookup but never a wrong
  // answer. The identifier must not be empty, as its first byte is read.
  static std::size_t shape(std::string_view id) noexcept {
    return (static_cast<unsigned char>(id[0]) & 127u) * 64 + (id.size() & 63u);
  }
  const Current* license(std::string_view id) const noexcept {
    if (id.empty() || !shapes.test(shape(id))) return nullptr;
    const auto found = licenses.find(id);
    return found == licenses.end() ? nullptr : &found->second;
  }
};

const Deprecations& deprecations() {
  static const Deprecations table = [] {
    Deprecations built;
    for (const LicenseInfo& license : AllLicenses()) {
      // A deprecated license without a replacement stays out of the table, so itemOf leaves it as
      // written.
      if (!license.Deprecated() || license.Replacement.empty()) continue;
      const std::string_view text = license.Replacement;
      const std::size_t with = text.find(kWith);
      built.shapes.set(Deprecations::shape(license.ID));
      built.licenses[license.ID] = with == std::string_view::npos
                                       ? Current{text, {}}
                                       : Current{text.substr(0, with), text.substr(with + kWith.size())};
    }
    for (const ExceptionInfo& exception : AllExceptions()) {
      if (exception.Deprecated() && !exception.Replacement.empty()) {
        built.exceptions[exception.ID] = exception.Replacement;
      }
    }
    return built;
  }();
  return table;
}

// The option works one way: an entry without an exception takes any item, but an entry with one
// still needs the same exception on the item.
bool sameException(const Item& entry, const Item& item, bool ignoreExceptions) noexcept {
  return entry.exception == item.exception || (ignoreExceptions && entry.exception.empty());
}

}  // namespace

bool itemOf(const Expression& leaf, std::string& scratch, Item& item, bool entry) {
  item = Item{};
  if (const auto* license = leaf.As<License>()) {
    std::string_view id = license->ID;
    item.exception = license->Exception;
    const Deprecations& table = deprecations();
    if (!item.exception.empty()) {
      if (const auto found = table.exceptions.find(item.exception); found != table.exceptions.end()) {
        item.exception = found->second;
      }
    }
    if (const Current* current = table.license(id)) {
      // Two exceptions cannot stand on one license: such an item stays as written.
      if (current->exception.empty() || item.exception.empty()) {
        // This must come before the suffixes are cut, as the replacement may carry one: GPL-2.0
        // turns into GPL-2.0-only and ends as base GPL-2.0.
        id = current->license;
        if (!current->exception.empty()) item.exception = current->exception;
      }
    }
    item.orLater = license->Plus;
    if (id.ends_with(kOrLater)) {
      id.remove_suffix(kOrLater.size());
      item.orLater = true;
    } else if (id.ends_with(kOnly)) {
      id.remove_suffix(kOnly.size());
    }
    item.base = id;
    if (item.orLater || entry) item.family = familyOf(id);
    return true;
  }
  if (leaf.As<LicenseRef>()) {
    // The item views this string, so the next reference rendered into the same scratch invalidates
    // it.
    scratch = leaf.String();
    item.kind = Item::Kind::Reference;
    item.base = scratch;
    return true;
  }
  if (const auto* special = leaf.As<SpecialValue>()) {
    item.kind = Item::Kind::Special;
    item.base = special->Value;
    return true;
  }
  return false;
}

bool allows(const Item& entry, const Item& item, bool ignoreExceptions) noexcept {
  if (entry.kind != item.kind) return false;
  if (item.kind != Item::Kind::License) return entry.base == item.base;
  if (!sameException(entry, item, ignoreExceptions)) return false;
  if (item.orLater) {
    if (!item.family.versioned) return entry.base == item.base;
    // The entry's own or-later flag plays no part here: GPL-2.0-or-later is allowed by an entry
    // for GPL-3.0, since 3.0 >= 2.0, but not by one for GPL-1.0.
    return entry.family.sameFamily(item.family) && entry.family.version >= item.family.version;
  }
  return entry.base == item.base && !entry.orLater;
}

bool deniedBy(std::span<const Item> entries, const Item& item, bool ignoreExceptions) {
  const auto any = [&](auto&& denies) {
    for (const Item& entry : entries) {
      if (entry.kind == item.kind && denies(entry)) return true;
    }
    return false;
  };
  if (item.kind != Item::Kind::License) return any([&](const Item& entry) { return entry.base == item.base; });
  if (!item.orLater) {
    return any([&](const Item& entry) {
      return sameException(entry, item, ignoreExceptions) && entry.base == item.base && !entry.orLater;
    });
  }
  // An or-later item may be used as its own version or any later one; each
  // version is denied by an entry of it, however the entry spells "or later".
  if (!item.family.versioned) {
    return any(
        [&](const Item& entry) { return sameException(entry, item, ignoreExceptions) && entry.base == item.base; });
  }
  const auto versionDenied = [&](const Version& version) {
    return any([&](const Item& entry) {
      return sameException(entry, item, ignoreExceptions) && entry.family.sameFamily(item.family) &&
             entry.family.version == version;
    });
  };
  // The item's own version is checked apart from the loop because the listed versions may not
  // include it, or may be empty.
  if (!versionDenied(item.family.version)) return false;
  for (const Version& version : listedVersions(item.family)) {
    // One later version without a matching entry is enough to escape denial. With versions 2.0 and
    // 3.0 listed, an or-later item at 2.0 is not denied by an entry for 2.0 alone.
    if (version > item.family.version && !versionDenied(version)) return false;
  }
  return true;
}

}  // namespace spdxkit::policy
