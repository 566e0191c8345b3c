// SPDX-License-Identifier: Apache-2.0
// The pending run of words between two operators or parentheses, kept as the
// words joined with single blanks: every candidate name of the grouping is
// then a plain slice of one buffer, and nothing is copied to try it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace spdxkit::normalize {

class WordRun {
 public:
  void append(std::string_view word) {
    if (!ends_.empty()) text_.push_back(' ');
    text_.append(word);
    ends_.push_back(text_.size());
  }
  // Glues a plus mark to the last word; the run must not be empty.
  void appendPlus() {
    text_.push_back('+');
    ++ends_.back();
  }
  void reserve(std::size_t bytes, std::size_t words) {
    text_.reserve(bytes);
    ends_.reserve(words);
  }
  void clear() noexcept {
    text_.clear();
    ends_.clear();
  }

  // The bytes its buffers hold, in use or not.
  std::size_t capacity() const noexcept { return text_.capacity() + ends_.capacity() * sizeof(std::size_t); }

  bool empty() const noexcept { return ends_.empty(); }
  std::size_t size() const noexcept { return ends_.size(); }
  std::string_view word(std::size_t i) const noexcept { return words(i, i + 1); }
  // Words [first, last) joined with single blanks.
  std::string_view words(std::size_t first, std::size_t last) const noexcept {
    const std::size_t begin = first == 0 ? 0 : ends_[first - 1] + 1;
    return std::string_view(text_).substr(begin, ends_[last - 1] - begin);
  }
  std::string_view joined() const noexcept { return text_; }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;  // one past the last byte of each word
};

}  // namespace spdxkit::normalize
