// SPDX-License-Identifier: Apache-2.0
// The `spdxkit` command-line tool.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "tools/inspect.h"

namespace {

constexpr const char* kInspectFooter = R"(Input: one license string per line, from FILE or, without FILE or with
"-", from standard input. A line may end in "\n" or "\r\n"; the "\r" is
dropped. An empty line is an empty license string. With --jsonl each line
must hold exactly one JSON string (an empty line is not one); escapes are
decoded before the string is inspected.

Output: one JSON object per input, one per line, in input order, keys in
this order:
  {"input": s, "strict": {"ok": b, "render": s|null, "error": s|null},
   "lax": {"ok": b, "render": s|null, "error": s|null},
   "normalize": {"ok": b, "id": s|null, "error": s|null}, "valid": b,
   "extract": {"ok": b, "licenses": [s...]|null, "error": s|null}}
strict is ParseStrict, lax is Parse, both rendered with String; normalize is
Normalize, valid is Valid, extract is ExtractLicenses; error is the error's
message. Output is UTF-8 with no blanks between tokens. Bytes that are not
valid UTF-8, in the input or in a result, are written as U+FFFD, one for
each maximal invalid subsequence: "\xE2\x82A" gives U+FFFD and "A", "\xC0\xAF"
gives two U+FFFD.

Exit status: 0 when every line was inspected; 1, with a message on standard
error, when FILE cannot be opened or read, output cannot be written, or a
--jsonl line is not a JSON string (inspection stops at that line, after the
lines before it have been written); other non-zero values for usage errors.)";

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  CLI::App app{"spdxkit: SPDX license expressions from the text that package metadata really carries."};
  app.require_subcommand(1);

  CLI::App* inspect = app.add_subcommand(
      "inspect", "Run every public operation on each license string and print the results as JSON lines.");
  std::string file;
  bool jsonl = false;
  inspect->add_option("FILE", file, "Input file; standard input when absent or \"-\".");
  inspect->add_flag("--jsonl", jsonl, "Read each line as one JSON string.");
  inspect->footer(kInspectFooter);

  CLI11_PARSE(app, argc, argv);

  const auto format = jsonl ? spdxkit::tools::InputFormat::JsonLines : spdxkit::tools::InputFormat::Lines;
  if (file.empty() || file == "-") {
    return spdxkit::tools::inspectStream(std::cin, std::cout, std::cerr, format, "<stdin>");
  }
  std::ifstream input(file, std::ios::binary);
  if (!input) {
    std::cerr << "spdxkit inspect: cannot open " << file << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  return spdxkit::tools::inspectStream(input, std::cout, std::cerr, format, file);
}
