// SPDX-License-Identifier: Apache-2.0
#include "format.h"

#include "quote.h"

namespace spdxkit::selfcheck {
namespace {

// Builds a message by copying the pattern's literal text and handing each verb, with the next
// unused argument, to an appender chosen by verb and argument type.
void appendList(std::string& out, const StringList& list) {
  out += '[';
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i != 0) out += ' ';
    out += list[i];
  }
  out += ']';
}

struct ValueAppender {
  std::string& out;
  void operator()(std::string_view text) const { out += text; }
  void operator()(std::int64_t number) const { out += std::to_string(number); }
  void operator()(const Error* error) const { out += error->Message(); }
  void operator()(const StringList* list) const { appendList(out, *list); }
};

void appendArg(std::string& out, char verb, const FormatArg& arg) {
  if (verb == 'q') {
    // std::get would throw for another type; FormatString accepts 'q' only for text.
    appendQuoted(out, std::get<std::string_view>(arg));
  } else {
    std::visit(ValueAppender{out}, arg);
  }
}

}  // namespace

std::string formatArgs(std::string_view pattern, std::span<const FormatArg> args) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      out += pattern[i];
      continue;
    }
    // Neither this step nor args[next++] below is bounds-checked. Both rely on FormatString having
    // refused a trailing '%' and a wrong argument count at compile time.
    const char verb = pattern[++i];
    if (verb == '%') {
      out += '%';
    } else {
      appendArg(out, verb, args[next++]);
    }
  }
  return out;
}

}  // namespace spdxkit::selfcheck
