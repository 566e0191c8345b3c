// SPDX-License-Identifier: Apache-2.0
// Tab-separated fields. A field's own tab, newline, carriage return, NUL and
// backslash are written as \t, \n, \r, \0 and \\, so that every record stays
// one line of exactly its fields.
#pragma once

#include <string>
#include <string_view>

namespace spdxkit::tools {

inline void AppendTsvField(std::string& out, std::string_view field) {
  for (const char c : field) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
}

}  // namespace spdxkit::tools
