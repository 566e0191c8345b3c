// SPDX-License-Identifier: Apache-2.0
#include "tools/inspect.h"

#include <istream>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>
#include <spdxkit/spdxkit.h>

namespace spdxkit::tools {
namespace {

using Json = nlohmann::ordered_json;  // keeps the keys in the order written

// Returning Json instead of a string gives both arms of the conditionals below the same type.
Json errorText(const Error& error) { return error.Message(); }

// The keys are the same for success and failure; a default-constructed Json is null and fills
// whichever of "render" and "error" does not apply.
Json treeReport(const Result<Expression>& tree) {
  Json report;
  report["ok"] = tree.has_value();
  report["render"] = tree ? Json(tree->String()) : Json();
  report["error"] = tree ? Json() : errorText(tree.error());
  return report;
}

Json normalizeReport(const Result<std::string>& id) {
  Json report;
  report["ok"] = id.has_value();
  report["id"] = id ? Json(*id) : Json();
  report["error"] = id ? Json() : errorText(id.error());
  return report;
}

Json extractReport(const Result<std::vector<std::string>>& licenses) {
  Json report;
  report["ok"] = licenses.has_value();
  report["licenses"] = licenses ? Json(*licenses) : Json();
  report["error"] = licenses ? Json() : errorText(licenses.error());
  return report;
}

// The decoded string of one JSON Lines line, or a reason why there is none.
struct Decoded {
  std::string text;
  std::string problem;
};

// An empty `problem` means success, so the JSON string "" decodes to an empty text and is still a
// valid input. With exceptions off, the parser reports malformed text as a discarded value.
Decoded decodeJsonLine(const std::string& line) {
  Json value = Json::parse(line, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return {{}, "malformed JSON"};
  if (!value.is_string()) return {{}, std::string("expected a JSON string, found ") + value.type_name()};
  return {value.get<std::string>(), {}};
}

}  // namespace

std::string inspectOne(std::string_view input) {
  Json report;
  report["input"] = std::string(input);
  report["strict"] = treeReport(ParseStrict(input));
  report["lax"] = treeReport(Parse(input));
  report["normalize"] = normalizeReport(Normalize(input));
  report["valid"] = Valid(input);
  report["extract"] = extractReport(ExtractLicenses(input));
  // An indent of -1 keeps the report on one line. The replace handler matters because the default
  // one throws on bytes that are not UTF-8, and the input is echoed as it came.
  return report.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

int inspectStream(std::istream& in, std::ostream& out, std::ostream& err, InputFormat format,
                  std::string_view source) {
  std::string line;
  for (std::size_t number = 1;; ++number) {
    // Flush before the read may block, so that a caller feeding one line at a
    // time sees each answer.
    if (in.rdbuf()->in_avail() <= 0) out.flush();
    // A last line without a newline is still delivered; the loop ends at the next attempt.
    if (!std::getline(in, line)) break;
    // Removes one "\r", so that CRLF input gives the same reports as LF input.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (format == InputFormat::JsonLines) {
      const Decoded decoded = decodeJsonLine(line);
      if (!decoded.problem.empty()) {
        // Sends out the reports of the earlier lines before the message about this one.
        out.flush();
        err << "spdxkit inspect: " << source << ":" << number << ": " << decoded.problem << "\n";
        return 1;
      }
      out << inspectOne(decoded.text) << '\n';
    } else {
      out << inspectOne(line) << '\n';
    }
  }
  // Flushing first lets a failure to write buffered reports show in the stream state tested below.
  out.flush();
  // End of input also stops getline, but only the bad bit marks a read that failed.
  if (in.bad()) {
    err << "spdxkit inspect: " << source << ": read error\n";
    return 1;
  }
  if (!out) {
    err << "spdxkit inspect: write error\n";
    return 1;
  }
  return 0;
}

}  // namespace spdxkit::tools
