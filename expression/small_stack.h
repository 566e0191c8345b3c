// SPDX-License-Identifier: Apache-2.0
// A LIFO stack that keeps its first N elements inline, so the shallow trees
// and groups of everyday expressions never touch the heap, and spills to a
// vector for deep ones.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <vector>

namespace spdxkit::expression {

template <class T, std::size_t N>
class SmallStack {
  static_assert(std::is_trivially_copyable_v<T>, "elements are copied in and out");

 public:
  bool empty() const noexcept { return size_ == 0; }

  void push(const T& value) {
    if (size_ < N) {
      new (&inline_[size_]) T(value);
    } else {
      spilled_.push_back(value);
    }
    ++size_;
  }

  T& top() noexcept {
    return size_ > N ? spilled_.back() : *std::launder(reinterpret_cast<T*>(&inline_[size_ - 1]));
  }

  T pop() noexcept {
    const T value = top();
    --size_;
    if (size_ >= N) spilled_.pop_back();
    return value;
  }

 private:
  std::size_t size_ = 0;
  // Raw storage: elements are written before they are read, so nothing is
  // initialised up front.
  struct alignas(T) Cell {
    unsigned char bytes[sizeof(T)];
  };
  Cell inline_[N];
  std::vector<T> spilled_;
};

}  // namespace spdxkit::expression
