// SPDX-License-Identifier: Apache-2.0
// The pending run of words between two operators or parentheses, kept as the
// words joined with single blanks: every candidate name of the grouping is
// then a plain slice of one buffer, and nothing is copied to try it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace spdxkit::normalize {

class WordRun {
 public:
  // Words cut from `source`, which outlives the run, are viewed in it while
  // they stand there as the run would join them (one blank between words,
  // plus marks glued on): most runs are copied nowhere. The first word that
  // stands otherwise has the run copied, and the run goes on in its copy.
  void viewFrom(std::string_view source) noexcept { source_ = source; }

  void append(std::string_view word) {
    if (ends_.empty() && !owned_ && within(word)) {
      joined_ = word;
    } else if (!owned_ && within(word) && word.data() == joined_.data() + joined_.size() + 1 &&
               joined_.data()[joined_.size()] == ' ') {
      joined_ = std::string_view(joined_.data(), joined_.size() + 1 + word.size());
    } else {
      own();
      if (!ends_.empty()) text_.push_back(' ');
      text_.append(word);
      joined_ = text_;
    }
    ends_.push_back(joined_.size());
  }
  // Glues a plus mark to the last word; the run must not be empty.
  void appendPlus() {
    if (!owned_ && within(std::string_view(joined_.data() + joined_.size(), 1)) &&
        joined_.data()[joined_.size()] == '+') {
      joined_ = std::string_view(joined_.data(), joined_.size() + 1);
    } else {
      own();
      text_.push_back('+');
      joined_ = text_;
    }
    ++ends_.back();
  }
  void reserve(std::size_t bytes, std::size_t words) {
    text_.reserve(bytes);
    ends_.reserve(words);
  }
  void clear() noexcept {
    text_.clear();
    ends_.clear();
    joined_ = {};
    owned_ = false;
  }

  // The bytes its buffers hold, in use or not.
  std::size_t capacity() const noexcept { return text_.capacity() + ends_.capacity() * sizeof(std::size_t); }

  bool empty() const noexcept { return ends_.empty(); }
  std::size_t size() const noexcept { return ends_.size(); }
  std::string_view word(std::size_t i) const noexcept { return words(i, i + 1); }
  // Words [first, last) joined with single blanks.
  std::string_view words(std::size_t first, std::size_t last) const noexcept {
    const std::size_t begin = first == 0 ? 0 : ends_[first - 1] + 1;
    return joined_.substr(begin, ends_[last - 1] - begin);
  }
  std::string_view joined() const noexcept { return joined_; }

 private:
  // Whether `part` lies in the source; compared as addresses, since it may
  // come from anywhere.
  bool within(std::string_view part) const noexcept {
    const auto at = reinterpret_cast<std::uintptr_t>(part.data());
    const auto begin = reinterpret_cast<std::uintptr_t>(source_.data());
    return at >= begin && at - begin <= source_.size() && part.size() <= source_.size() - (at - begin);
  }
  void own() {
    if (owned_) return;
    text_.assign(joined_);
    owned_ = true;
  }

  std::string_view source_;
  std::string_view joined_;  // the run: in source_, or text_ once owned_
  std::string text_;
  bool owned_ = false;
  std::vector<std::size_t> ends_;  // one past the last byte of each word
};

}  // namespace spdxkit::normalize
