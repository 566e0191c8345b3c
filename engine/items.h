// SPDX-License-Identifier: Apache-2.0
// License items as the extraction lists them, and the set of distinct item
// texts that an expression's items are interned into as they are read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace spdxkit::engine {

// One license item of an expression. Views point into the list data or into
// the text that was read.
struct Item {
  std::string_view license;  // canonical identifier; empty for a reference
  bool plus = false;
  std::string_view exception;  // canonical exception after WITH, or empty
  std::string_view documentRef;
  std::string_view licenseRef;  // the id after "LicenseRef-" of a reference

  bool isReference() const noexcept { return license.empty(); }
};

// The identifier, "+" unless the identifier already ends in "-or-later",
// and " WITH " and the exception; or the reference. Replaces `out`.
void renderItem(std::string& out, const Item& item);

// Distinct texts, numbered in order of first appearance. Expressions repeat a
// few licenses many times: a short list is searched directly, a long one
// through a hash table.
class DistinctTexts {
 public:
  std::size_t add(const std::string& text);
  std::vector<std::string>& texts() noexcept { return texts_; }
  const std::vector<std::string>& texts() const noexcept { return texts_; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
  };
  static constexpr std::size_t kDirectSearch = 16;

  std::vector<std::string> texts_;
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
};

}  // namespace spdxkit::engine
