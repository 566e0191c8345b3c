// SPDX-License-Identifier: Apache-2.0
// Identifier: how a tree holds a license or exception identifier or a
// special value. It reads like a std::string_view of the text: compare it
// with ==, print it with <<, take .c_str(), .size(), .starts_with(), or
// convert it to std::string_view or std::string.
//
// The list's own spellings are held as a view of the library's constant data
// (so a parsed tree copies no identifier, and a leaf stays small); text that
// is not one of them, as a caller may put into a tree it builds, is held as
// a copy of its own. The text is always followed by a NUL, so c_str() needs
// no copy. An Identifier may be copied, compared and read from any thread.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "spdxkit/export.h"

namespace spdxkit {

class SPDXKIT_EXPORT Identifier {
 public:
  constexpr Identifier() noexcept = default;
  // Implicit, so that leaves read naturally: License{"MIT"}.
  Identifier(std::string_view text);
  Identifier(const char* text) : Identifier(std::string_view(text)) {}
  Identifier(const std::string& text) : Identifier(std::string_view(text)) {}

  Identifier(const Identifier& other) : bits_(other.owned() ? copyOwned(other.bits_) : other.bits_) {}
  Identifier(Identifier&& other) noexcept : bits_(other.bits_) { other.bits_ = 0; }
  Identifier& operator=(const Identifier& other) {
    if (this != &other) *this = Identifier(other);
    return *this;
  }
  Identifier& operator=(Identifier&& other) noexcept {
    if (this != &other) {
      release();
      bits_ = other.bits_;
      other.bits_ = 0;
    }
    return *this;
  }
  ~Identifier() { release(); }

  [[nodiscard]] std::string_view view() const noexcept {
    return bits_ ? *reinterpret_cast<const std::string_view*>(bits_ & ~kOwned) : std::string_view{};
  }
  operator std::string_view() const noexcept { return view(); }
  operator std::string() const { return std::string(view()); }

  [[nodiscard]] const char* c_str() const noexcept { return bits_ ? view().data() : ""; }
  [[nodiscard]] const char* data() const noexcept { return c_str(); }
  [[nodiscard]] std::size_t size() const noexcept { return view().size(); }
  [[nodiscard]] std::size_t length() const noexcept { return size(); }
  [[nodiscard]] bool empty() const noexcept { return size() == 0; }
  [[nodiscard]] char operator[](std::size_t i) const noexcept { return view()[i]; }
  [[nodiscard]] std::string_view::const_iterator begin() const noexcept { return view().begin(); }
  [[nodiscard]] std::string_view::const_iterator end() const noexcept { return view().end(); }
  [[nodiscard]] bool starts_with(std::string_view s) const noexcept { return view().starts_with(s); }
  [[nodiscard]] bool ends_with(std::string_view s) const noexcept { return view().ends_with(s); }
  [[nodiscard]] std::string_view substr(std::size_t pos, std::size_t n = std::string_view::npos) const {
    return view().substr(pos, n);
  }

  friend bool operator==(const Identifier& a, const Identifier& b) noexcept {
    return a.bits_ == b.bits_ || a.view() == b.view();
  }
  friend bool operator==(const Identifier& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const Identifier& a, const std::string& b) noexcept { return a.view() == b; }
  friend bool operator==(const Identifier& a, const char* b) noexcept { return a.view() == b; }
  friend std::strong_ordering operator<=>(const Identifier& a, const Identifier& b) noexcept {
    return a.view() <=> b.view();
  }
  friend std::strong_ordering operator<=>(const Identifier& a, std::string_view b) noexcept {
    return a.view() <=> b;
  }
  friend std::strong_ordering operator<=>(const Identifier& a, const std::string& b) noexcept {
    return a.view() <=> std::string_view(b);
  }
  friend std::strong_ordering operator<=>(const Identifier& a, const char* b) noexcept {
    return a.view() <=> std::string_view(b);
  }
  friend std::string operator+(const Identifier& a, std::string_view b) { return std::string(a.view()).append(b); }
  friend std::string operator+(std::string_view a, const Identifier& b) { return std::string(a).append(b.view()); }
  friend std::string operator+(const Identifier& a, char b) { return std::string(a.view()) + b; }
  friend SPDXKIT_EXPORT std::ostream& operator<<(std::ostream& out, const Identifier& id);

 private:
  friend struct IdentifierAccess;
  // The address of a std::string_view that lives as long as the program (in
  // the library's data), or, with the low bit set, of a block of our own: a
  // std::string_view followed by the text it views.
  static constexpr std::uintptr_t kOwned = 1;

  bool owned() const noexcept { return (bits_ & kOwned) != 0; }
  void release() noexcept {
    if (owned()) freeOwned(bits_);
    bits_ = 0;
  }
  static std::uintptr_t copyOwned(std::uintptr_t bits);
  static void freeOwned(std::uintptr_t bits) noexcept;

  std::uintptr_t bits_ = 0;
};

}  // namespace spdxkit
