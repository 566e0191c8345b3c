// SPDX-License-Identifier: Apache-2.0
// Text read a machine word at a time: unaligned loads of eight or four bytes
// (in memory order, so byte i of the text is bits 8i..8i+7 on the little-
// endian machines this targets), and the constant whose bytes are all one.
#pragma once

#include <cstdint>
#include <cstring>

namespace spdxkit::unicode {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;

inline std::uint64_t load64(const char* p) noexcept {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline std::uint32_t load32(const char* p) noexcept {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace spdxkit::unicode
