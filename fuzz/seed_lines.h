// SPDX-License-Identifier: Apache-2.0
// Seed files hold one input per line; "#" starts a comment line, "\xNN"
// stands for a byte and "\\" for a backslash, so seeds may hold any bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace spdxkit::checks {

inline int hexDigit(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

inline std::string unescapeSeed(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else if (line[i] == '\\' && i + 3 < line.size() && line[i + 1] == 'x' && hexDigit(line[i + 2]) >= 0 &&
               hexDigit(line[i + 3]) >= 0) {
      out += static_cast<char>(hexDigit(line[i + 2]) * 16 + hexDigit(line[i + 3]));
      i += 3;
    } else {
      out += line[i];
    }
  }
  return out;
}

inline std::vector<std::string> seedsOfLines(std::string_view content) {
  std::vector<std::string> seeds;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    const std::string_view line = content.substr(0, end);
    if (!line.empty() && line[0] != '#') seeds.push_back(unescapeSeed(line));
    if (end == std::string_view::npos) break;
    content.remove_prefix(end + 1);
  }
  return seeds;
}

}  // namespace spdxkit::checks
