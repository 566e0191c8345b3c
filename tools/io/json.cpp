// SPDX-License-Identifier: Apache-2.0
#include "tools/io/json.h"

#include <array>
#include <charconv>

namespace spdxkit::tools {
namespace {

// The length of the well-formed UTF-8 character at `at`, or, as a negative
// number, the length of the maximal subpart of one that ends badly there
// (Unicode's practice for U+FFFD replacement).
int characterLength(std::string_view text, std::size_t at) {
  // Plain char may be signed, which would make bytes from 0x80 up compare as negative.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  int count = 0;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII characters.
  if (lead >= 0xC2 && lead <= 0xDF) {
    count = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    count = 3;
    // A smaller second byte would encode a character that fits in two bytes; the bound for 0xF0
    // below likewise rules out four-byte forms of three-byte characters.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    count = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return -1;
  }
  for (int i = 1; i < count; ++i) {
    if (at + i >= text.size()) return -i;
    const unsigned char next = byte(at + i);
    // The failing byte is not counted, so the caller looks at it again as a possible lead. For ED
    // A0 80, A0 exceeds the limit 9F and the result is -1; A0 and 80 then fail alone, three bad
    // sequences in all.
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return -i;
  }
  return count;
}

// Bytes from 0x80 up are not escaped in the end; they count here so that a run stops and
// AppendJsonString can check them as UTF-8.
bool needsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\' || c >= 0x80; }

void appendEscape(std::string& out, unsigned char c) {
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: {
      static constexpr char kHex[] = "0123456789abcdef";
      const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
      out.append(escaped, sizeof escaped);
    }
  }
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Expects a code point up to 0x10FFFF that is no surrogate, which DecodeJsonString ensures. U+20AC
// takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads the four hex digits of a \u escape that starts at `at` (the
// backslash); -1 when they are not all there.
long readHex4(std::string_view text, std::size_t at, std::size_t& bad) {
  long value = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    // Running out of text counts as a bad digit, so `bad` can equal the text's size.
    const int digit = i < text.size() ? hexValue(text[i]) : -1;
    if (digit < 0) {
      bad = i;
      return -1;
    }
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    // Copy the longest run that needs no escape at once.
    std::size_t run = i;
    while (run < text.size() && !needsEscape(static_cast<unsigned char>(text[run]))) ++run;
    out.append(text.data() + i, run - i);
    i = run;
    if (i == text.size()) break;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      appendEscape(out, c);
      ++i;
      continue;
    }
    const int length = characterLength(text, i);
    if (length > 0) {
      out.append(text.data() + i, static_cast<std::size_t>(length));
      i += static_cast<std::size_t>(length);
    } else {
      out += "\xEF\xBF\xBD";
      // characterLength never returns 0, so each pass moves forward and the loop ends.
      i += static_cast<std::size_t>(-length);
    }
  }
  out += '"';
}

std::optional<JsonStringProblem> DecodeJsonString(std::string_view text, std::string& out) {
  // After a failure `out` may hold the part decoded so far; only a nullopt result makes it usable.
  out.clear();
  std::size_t i = 0;
  // Skips the byte order mark without cutting it off, so reported offsets still count from the
  // start of `text`.
  if (text.starts_with("\xEF\xBB\xBF")) i = 3;
  while (i < text.size() && isJsonSpace(text[i])) ++i;
  if (i == text.size() || text[i] != '"') return JsonStringProblem{i, "expected a JSON string"};
  ++i;
  for (;;) {
    std::size_t run = i;
    while (run < text.size()) {
      const auto c = static_cast<unsigned char>(text[run]);
      if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
      ++run;
    }
    out.append(text.data() + i, run - i);
    i = run;
    if (i == text.size()) return JsonStringProblem{i, "unterminated string"};
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"') {
      ++i;
      break;
    }
    if (c < 0x20) return JsonStringProblem{i, "control character in string"};
    if (c >= 0x80) {
      const int length = characterLength(text, i);
      if (length < 0) return JsonStringProblem{i, "invalid UTF-8"};
      out.append(text.data() + i, static_cast<std::size_t>(length));
      i += static_cast<std::size_t>(length);
      continue;
    }
    // A backslash.
    if (i + 1 >= text.size()) return JsonStringProblem{i + 1, "unterminated string"};
    const char escaped = text[i + 1];
    // The two strings match position by position: 'n' is at index 5 in kFrom, and kTo[5] is the
    // newline.
    static constexpr std::string_view kFrom = "\"\\/bfnrt", kTo = "\"\\/\b\f\n\r\t";
    if (const std::size_t at = kFrom.find(escaped); at != std::string_view::npos) {
      out += kTo[at];
      i += 2;
      continue;
    }
    if (escaped != 'u') return JsonStringProblem{i + 1, "invalid escape"};
    std::size_t bad = 0;
    long code = readHex4(text, i, bad);
    if (code < 0) return JsonStringProblem{bad, "invalid \\u escape"};
    i += 6;
    // A low surrogate may only follow a high one. `i` is already past the escape, so i - 6 points
    // back at its backslash.
    if (code >= 0xDC00 && code <= 0xDFFF) return JsonStringProblem{i - 6, "lone surrogate"};
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i] != '\\' || text[i + 1] != 'u') {
        return JsonStringProblem{i, "lone surrogate"};
      }
      const long low = readHex4(text, i, bad);
      if (low < 0) return JsonStringProblem{bad, "invalid \\u escape"};
      if (low < 0xDC00 || low > 0xDFFF) return JsonStringProblem{i, "lone surrogate"};
      // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      i += 6;
    }
    appendUtf8(out, static_cast<std::uint32_t>(code));
  }
  while (i < text.size() && isJsonSpace(text[i])) ++i;
  if (i != text.size()) return JsonStringProblem{i, "text after the string"};
  return std::nullopt;
}

// Called before every key and value. A value right after its key only clears the flag, since the
// colon is already there. Otherwise the bit of the current level tells whether a comma is due: the
// first item sets it, later ones find it set. With 64 bits, depth_ must stay below 64.
void JsonWriter::separate() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  const std::uint64_t bit = std::uint64_t{1} << depth_;
  if (hasItems_ & bit) out_ += ',';
  hasItems_ |= bit;
}

JsonWriter& JsonWriter::open(char bracket) {
  // Runs before depth_ changes, because the comma belongs to the enclosing level.
  separate();
  out_ += bracket;
  ++depth_;
  // An earlier sibling at the same depth may have left this bit set, which would put a comma
  // before the first item.
  hasItems_ &= ~(std::uint64_t{1} << depth_);
  return *this;
}

// The bracket is not checked against the one that was opened, so callers must pair their calls.
// The outer level's bit was set on opening, so the next sibling gets its comma.
JsonWriter& JsonWriter::close(char bracket) {
  out_ += bracket;
  --depth_;
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  separate();
  AppendJsonString(out_, key);
  out_ += ':';
  // Makes the next separate() skip the comma, so exactly one value has to follow each key.
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
  separate();
  AppendJsonString(out_, value);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  separate();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  separate();
  out_ += "null";
  return *this;
}

JsonWriter& JsonWriter::Number(std::uint64_t value) {
  separate();
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out_.append(digits.data(), end);
  return *this;
}

}  // namespace spdxkit::tools
