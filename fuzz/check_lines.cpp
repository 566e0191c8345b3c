// SPDX-License-Identifier: Apache-2.0
// The tool's record reader and --jsonl decoder on any bytes: exactly one
// record per line, whatever the read sizes; an over-long line is skipped
// within bounded memory; a line the decoder accepts is a JSON string that
// nlohmann-json decodes to the same bytes, and the writer's rendering of it
// reads back the same.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/checks.h"
#include "tools/io/json.h"
#include "tools/io/records.h"

namespace spdxkit::checks {
namespace {

struct Expected {
  std::string text;
  bool tooLong = false;
};

// The records as a plain split at every terminator.
std::vector<Expected> splitByHand(std::string_view stream, const tools::RecordFormat& format) {
  std::vector<Expected> records;
  while (!stream.empty()) {
    const std::size_t end = std::min(stream.find(format.terminator), stream.size());
    std::string_view record = stream.substr(0, end);
    if (format.dropCarriageReturn && record.ends_with('\r')) record.remove_suffix(1);
    const bool tooLong = record.size() > format.maxBytes;
    records.push_back({tooLong ? std::string() : std::string(record), tooLong});
    stream.remove_prefix(std::min(end + 1, stream.size()));
  }
  return records;
}

std::string checkDecoded(std::string_view line) {
  std::string decoded;
  const auto problem = tools::DecodeJsonString(line, decoded);
  const nlohmann::json value = nlohmann::json::parse(line.begin(), line.end(), nullptr, false);
  const bool libraryString = !value.is_discarded() && value.is_string();
  if (problem) {
    if (problem->offset > line.size()) return "problem offset beyond the line";
    // The JSON library stops reading at a NUL byte after the value.
    if (libraryString && line.find('\0') == std::string_view::npos) {
      return "rejected a JSON string: " + std::string(problem->reason);
    }
    return {};
  }
  if (!libraryString) return "accepted what is not a JSON string";
  if (value.get<std::string>() != decoded) return "decoded differently from nlohmann-json";
  std::string written;
  tools::AppendJsonString(written, decoded);
  std::string again;
  if (tools::DecodeJsonString(written, again) || again != decoded) return "written string does not read back";
  return {};
}

}  // namespace

std::string checkLines(std::string_view input) {
  // Two leading bytes choose the reader's settings; the rest is the stream.
  if (input.size() < 2) return {};
  const auto setting = static_cast<unsigned char>(input[0]);
  const std::size_t step = 1 + static_cast<unsigned char>(input[1]) % 37;
  const std::string_view stream = input.substr(2);
  tools::RecordFormat format;
  format.terminator = (setting & 1) ? '\0' : '\n';
  format.dropCarriageReturn = (setting & 1) == 0;
  format.maxBytes = 1 + (setting >> 1) % 64;
  const std::size_t chunk = 1 + (setting >> 3) % 29;

  std::size_t at = 0;
  tools::RecordReader reader(
      [&](char* buffer, std::size_t size) -> long {
        const std::size_t n = std::min({size, step, stream.size() - at});
        std::memcpy(buffer, stream.data() + at, n);
        at += n;
        return static_cast<long>(n);
      },
      format, chunk);
  const std::vector<Expected> expected = splitByHand(stream, format);
  std::size_t index = 0;
  tools::Batch batch;
  while (reader.Fill(batch) == tools::RecordReader::Status::Records) {
    if (batch.records.empty()) return "a batch without records";
    for (const tools::Record& record : batch.records) {
      if (index == expected.size()) return "more records than lines";
      const Expected& want = expected[index++];
      if (record.number != index) return "record numbered " + std::to_string(record.number);
      if (record.tooLong != want.tooLong) return "record " + std::to_string(index) + " wrongly judged too long";
      if (record.tooLong) continue;
      const std::string_view text = batch.text(record);
      if (text != want.text) return "record " + std::to_string(index) + " is " + quote(text);
      if (std::string broken = checkDecoded(text); !broken.empty()) return broken;
    }
  }
  if (index != expected.size()) return "fewer records than lines";
  // A record is buffered only up to the limit, whatever its length (and a
  // string holds at least a few bytes in place).
  if (reader.PeakBufferBytes() > std::max<std::size_t>(64, 4 * (format.maxBytes + 2 * chunk))) {
    return "read buffer grew to " + std::to_string(reader.PeakBufferBytes()) + " bytes";
  }
  return {};
}

}  // namespace spdxkit::checks
