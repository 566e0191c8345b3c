// SPDX-License-Identifier: Apache-2.0
// Check messages are formats with placeholders: "%q" quotes a string (see
// quote.h), "%v" prints a string as it is, an error as its message and a list
// of strings as its entries separated by single blanks inside square
// brackets, "%d" prints an integer in decimal, and "%%" a percent sign.
//
// The format is checked at compile time against the arguments, so a message
// with a missing argument or a verb of the wrong kind does not build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <spdxkit/spdxkit.h>

namespace spdxkit::selfcheck {

using StringList = std::vector<std::string>;

// One argument of a message, seen through a non-owning view.
using FormatArg = std::variant<std::string_view, std::int64_t, const Error*, const StringList*>;

namespace detail {

enum class ArgKind { Text, Integer, Error, List };

template <class T>
consteval ArgKind argKind() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, Error>) {
    return ArgKind::Error;
  } else if constexpr (std::is_same_v<U, StringList>) {
    return ArgKind::List;
  } else if constexpr (std::is_integral_v<U> && !std::is_same_v<U, bool>) {
    return ArgKind::Integer;
  } else {
    static_assert(std::is_convertible_v<const U&, std::string_view>, "not a message argument");
    return ArgKind::Text;
  }
}

// Called only from a constant evaluation that must fail: the compiler then
// reports the bad format at its use.
void badFormat(const char*);

consteval bool verbAccepts(char verb, ArgKind kind) {
  switch (verb) {
    case 'q': return kind == ArgKind::Text;
    case 'd': return kind == ArgKind::Integer;
    case 'v': return true;
    default: return false;
  }
}

template <class T>
FormatArg toFormatArg(const T& value) {
  constexpr ArgKind kind = argKind<T>();
  if constexpr (kind == ArgKind::Error || kind == ArgKind::List) {
    return &value;
  } else if constexpr (kind == ArgKind::Integer) {
    return static_cast<std::int64_t>(value);
  } else {
    return std::string_view(value);
  }
}

}  // namespace detail

template <class... Args>
class FormatString {
 public:
  template <std::size_t N>
  consteval FormatString(const char (&pattern)[N]) : pattern_(pattern, N - 1) {
    constexpr detail::ArgKind kinds[] = {detail::argKind<Args>()..., detail::ArgKind::Text};
    std::size_t used = 0;
    for (std::size_t i = 0; i < pattern_.size(); ++i) {
      if (pattern_[i] != '%') continue;
      if (++i == pattern_.size()) detail::badFormat("format ends in '%'");
      if (pattern_[i] == '%') continue;
      if (used == sizeof...(Args)) detail::badFormat("more placeholders than arguments");
      if (!detail::verbAccepts(pattern_[i], kinds[used])) detail::badFormat("verb does not fit its argument");
      ++used;
    }
    if (used != sizeof...(Args)) detail::badFormat("more arguments than placeholders");
  }
  constexpr std::string_view pattern() const { return pattern_; }

 private:
  std::string_view pattern_;
};

// Formats a pattern whose placeholders have already been checked.
std::string formatArgs(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
std::string format(FormatString<std::type_identity_t<Args>...> pattern, const Args&... args) {
  const FormatArg packed[] = {detail::toFormatArg(args)..., FormatArg{}};
  return formatArgs(pattern.pattern(), std::span<const FormatArg>(packed, sizeof...(Args)));
}

}  // namespace spdxkit::selfcheck
