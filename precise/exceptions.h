// SPDX-License-Identifier: Apache-2.0
// The words of an exception read as the listed exception they name, for the
// license they are attached to ("Classpath exception", "GCC-Runtime-3.1
// exception", "Autoconf-exception-3.0"): resolveException reads through
// this, and the split search of a license joined to its exception reads each
// rest it tries once with it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

#include "precise/index.h"
#include "precise/key.h"
#include "precise/names.h"

namespace spdxkit::precise {

// The exceptions that fit, held in place: a text seldom fits more than a few.
class FitList {
 public:
  void push(std::string_view id) {
    if (count_ < kInline) {
      inline_[count_] = id;
    } else {
      if (count_ == kInline) more_.assign(inline_, inline_ + kInline);
      more_.push_back(id);
    }
    ++count_;
  }
  std::span<const std::string_view> view() const {
    return count_ <= kInline ? std::span<const std::string_view>(inline_, count_)
                             : std::span<const std::string_view>(more_);
  }

 private:
  static constexpr std::size_t kInline = 8;
  std::string_view inline_[kInline];
  std::vector<std::string_view> more_;
  std::size_t count_ = 0;
};

// An exception's text, read once both for whether some license could take
// it and for the exception it is for one: the identifier it writes, or the
// listed exceptions its words fit, before a license narrows them. `text` is
// trimmed and not empty, and outlives the reading.
class ExceptionText {
 public:
  explicit ExceptionText(std::string_view text);
  ExceptionText(const ExceptionText&) = delete;
  ExceptionText& operator=(const ExceptionText&) = delete;

  // Whether some license could take the words as its exception: where this
  // is false, forLicense refuses them as unknown whatever the license.
  bool mayName() const;

  // The exception the text names for `license`, a canonical identifier.
  tl::expected<std::string_view, Refusal> forLicense(std::string_view license) const;

 private:
  std::string_view text_;
  std::string_view named_;
  std::optional<LowerText> lower_;  // what the key parts view
  KeyParts parts_;
  WrittenWords written_;
  bool keyed_ = false;
  FitList fits_;
};

}  // namespace spdxkit::precise
