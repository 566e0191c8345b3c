// SPDX-License-Identifier: Apache-2.0
#include "engine/items.h"
#include "unicode/ascii.h"

#include <algorithm>

namespace spdxkit::engine {
namespace {

// Only the identifier's side is folded, so kOrLater must stay in lower case.
bool endsWithOrLater(std::string_view id) noexcept {
  constexpr std::string_view kOrLater = "-or-later";
  // Without this check the subtraction below would wrap around for a short identifier and substr
  // would throw.
  if (id.size() < kOrLater.size()) return false;
  const std::string_view tail = id.substr(id.size() - kOrLater.size());
  return std::equal(tail.begin(), tail.end(), kOrLater.begin(),
                    [](char a, char b) { return unicode::asciiLower(a) == b; });
}

}  // namespace

void renderItem(std::string& out, const Item& item) {
  out.clear();
  if (item.isReference()) {
    if (!item.documentRef.empty()) out.append("DocumentRef-").append(item.documentRef).append(":");
    out.append("LicenseRef-").append(item.licenseRef);
    return;
  }
  out.append(item.license);
  // The license "GPL-2.0-or-later" gives the same text with or without plus, so DistinctTexts
  // counts both as one.
  if (item.plus && !endsWithOrLater(item.license)) out += '+';
  if (!item.exception.empty()) out.append(" WITH ").append(item.exception);
}

std::size_t DistinctTexts::add(const std::string& text) {
  if (texts_.size() < kDirectSearch) {
    const auto found = std::find(texts_.begin(), texts_.end(), text);
    if (found != texts_.end()) return static_cast<std::size_t>(found - texts_.begin());
  } else {
    // The first call that finds 16 texts held copies them all into the index; after that, new
    // texts enter both containers.
    if (index_.empty()) {
      for (std::size_t i = 0; i < texts_.size(); ++i) index_.emplace(texts_[i], i);
    }
    const auto found = index_.find(std::string_view(text));
    if (found != index_.end()) return found->second;
    // This runs before texts_ grows, so the size is still the new text's number.
    index_.emplace(text, texts_.size());
  }
  texts_.push_back(text);
  return texts_.size() - 1;
}

}  // namespace spdxkit::engine
