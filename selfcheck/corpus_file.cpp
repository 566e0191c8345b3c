// SPDX-License-Identifier: Apache-2.0
#include "corpus_file.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "quote.h"

namespace spdxkit::selfcheck {
namespace {

using Json = nlohmann::json;

// Decodes the corpus as a stream of events, so that nothing but the one flat
// object is ever built and any nesting is refused at its first bracket.
class CorpusDecoder final : public nlohmann::json_sax<Json> {
 public:
  // In these callbacks a false return stops the parser at once, so the first wrong value ends
  // decoding and its message is the one reported.
  bool null() override { return wrongValue("null"); }
  bool boolean(bool) override { return wrongValue("a boolean"); }
  bool number_integer(number_integer_t value) override { return member(value); }
  // The parser reports non-negative integers here and negative ones through number_integer. The
  // check must come before the cast: 9223372036854775807 still fits, one more is refused.
  bool number_unsigned(number_unsigned_t value) override {
    if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
      return wrongValue("an integer out of its range");
    }
    return member(static_cast<std::int64_t>(value));
  }
  bool number_float(number_float_t, const string_t&) override {
    return wrongValue("a number with a fraction or an exponent");
  }
  bool string(string_t&) override { return wrongValue("a string"); }
  bool binary(binary_t&) override { return wrongValue("binary data"); }
  bool start_object(std::size_t) override {
    // The outer object moves the depth from 0 to 1. A second opening finds 1 and is refused as the
    // value of the current key.
    if (depth_++ != 0) return wrongValue("an object");
    return true;
  }
  bool key(string_t& name) override {
    key_ = std::move(name);
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override { return wrongValue("an array"); }
  // Not reached, since start_array already stops the parser, but the interface requires it.
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    error_ = error.what();
    return false;
  }

  std::map<std::string, std::int64_t>& members() { return members_; }
  const std::string& error() const { return error_; }

 private:
  bool member(std::int64_t value) {
    if (depth_ == 0) return wrongValue("a number");
    members_[key_] = value;  // a repeated name keeps its last value
    return true;
  }

  // Depth 0 means the value is the document itself, so there is no key to name. Otherwise the key
  // is quoted to make odd characters in it visible.
  bool wrongValue(std::string_view what) {
    if (depth_ == 0) {
      error_ = "the corpus is not an object but " + std::string(what);
    } else {
      error_ = "the value of " + quote(key_) + " is not a signed 64-bit integer but " + std::string(what);
    }
    return false;
  }

  // The map gives decodeCorpus its promised result: names come out once each and in byte order.
  std::map<std::string, std::int64_t> members_;
  std::string key_;
  int depth_ = 0;
  std::string error_;
};

// unique_ptr does not call its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<std::string> readCorpusFile(const char* path) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
  if (!file) return std::nullopt;
  std::string content;
  char buffer[1 << 16];
  // fread returns 0 at the end of the file and on an error alike, so the stream's error flag must
  // be tested after the loop. Content read before an error is dropped.
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) content.append(buffer, count);
  // A directory opens but cannot be read: that is a read failure too.
  if (std::ferror(file.get())) return std::nullopt;
  // An empty file yields an empty string, not nullopt, and is then rejected by decodeCorpus as
  // invalid JSON.
  return content;
}

tl::expected<std::vector<std::string>, std::string> decodeCorpus(std::string_view json) {
  CorpusDecoder decoder;
  // Both ways to stop, a wrong value and a syntax error, have set the decoder's message by now.
  if (!Json::sax_parse(json, &decoder)) return tl::unexpected(decoder.error());
  std::vector<std::string> names;
  names.reserve(decoder.members().size());
  for (auto& [name, count] : decoder.members()) names.push_back(name);
  return names;
}

}  // namespace spdxkit::selfcheck
