// SPDX-License-Identifier: Apache-2.0
// The JSON the tool reads and writes, by hand: one string per input line in,
// flat records out. A general JSON library builds a tree for every line and
// costs more than the license work itself; these do one pass over the bytes
// and allocate nothing beyond the output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace spdxkit::tools {

// Appends `text` as a JSON string, quotes included. Output is UTF-8 with only
// '"', '\\' and control characters escaped; bytes that are not valid UTF-8
// become U+FFFD, one for each maximal invalid subsequence ("\xE2\x82A" gives
// U+FFFD and "A"; "\xC0\xAF" gives two).
void AppendJsonString(std::string& out, std::string_view text);

struct JsonStringProblem {
  std::size_t offset = 0;  // of the first byte that cannot be part of the string
  std::string_view reason;
};

// Decodes a text that holds exactly one JSON string and nothing else but JSON
// white space (and a leading byte order mark). Reading stops at the first
// byte that cannot belong to such a text; nothing else is built. A lone
// surrogate escape is malformed. On success `out` holds the string's bytes.
std::optional<JsonStringProblem> DecodeJsonString(std::string_view text, std::string& out);

// Writes one JSON object or array after another into a string, with the
// commas and colons in their places.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  JsonWriter& BeginObject() { return open('{'); }
  JsonWriter& EndObject() { return close('}'); }
  JsonWriter& BeginArray() { return open('['); }
  JsonWriter& EndArray() { return close(']'); }
  JsonWriter& Key(std::string_view key);
  JsonWriter& String(std::string_view value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();
  JsonWriter& Number(std::uint64_t value);
  // A string, or null when there is none.
  JsonWriter& StringOrNull(const std::optional<std::string_view>& value) { return value ? String(*value) : Null(); }

 private:
  JsonWriter& open(char bracket);
  JsonWriter& close(char bracket);
  void separate();  // the comma before a value or key, when one is due

  std::string& out_;
  std::uint64_t hasItems_ = 0;  // one bit per open level: an item was written
  int depth_ = 0;
  bool afterKey_ = false;
};

}  // namespace spdxkit::tools
