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
    own();
    if (!ends_.empty()) text_.push_back(' ');
    text_.append(word);
    joined_ = text_;
    ends_.push_back(joined_.size());
  }
  // Glues a plus mark to the last word; the run must not be empty.
  void appendPlus() {
    own();
    text_.push_back('+');
    joined_ = text_;
    ++ends_.back();
  }

  // The same for words and plus marks cut from one text, in its order, which
  // outlives the run: while they stand there as the run joins them (one
  // blank between words, plus marks glued on), the run is only viewed in
  // the text, and most runs are copied nowhere. At the first that stands
  // otherwise the run is copied, and goes on in its copy.
  [[gnu::always_inline]] void appendViewed(std::string_view word) {
    if (!owned_) {
      // A word after the run's end and one byte of the text: that byte lies
      // in the text, between the two.
      const char* end = joined_.data() + joined_.size();
      if (ends_.empty() || (word.data() == end + 1 && *end == ' ')) {
        joined_ = ends_.empty() ? word : std::string_view(joined_.data(), joined_.size() + 1 + word.size());
        ends_.push_back(joined_.size());
        return;
      }
    }
    append(word);
  }
  void appendPlusViewed(std::string_view mark) {
    if (!owned_ && mark.data() == joined_.data() + joined_.size()) {
      joined_ = std::string_view(joined_.data(), joined_.size() + 1);
      ++ends_.back();
      return;
    }
    appendPlus();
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
  void own() {
    if (owned_) return;
    text_.assign(joined_);
    owned_ = true;
  }

  std::string_view joined_;  // the run: in the text it was cut from, or in text_ once owned_
  std::string text_;
  bool owned_ = false;
  std::vector<std::size_t> ends_;  // one past the last byte of each word
};

}  // namespace spdxkit::normalize
