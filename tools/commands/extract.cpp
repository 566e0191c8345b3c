// SPDX-License-Identifier: Apache-2.0
// `spdxkit extract`: the distinct licenses of each line's expression.
#include <memory>
#include <string>
#include <vector>

#include <spdxkit/spdxkit.h>

#include "tools/commands/accounts.h"
#include "tools/commands/commands.h"
#include "tools/io/json.h"
#include "tools/io/tsv.h"

namespace spdxkit::tools {
namespace {

// Lists the distinct licenses of each input line's expression, as tab-separated text or as JSON.
// AddExtractCommand binds the options and stores an action that builds an ExtractTask and passes
// it to RunLines. For each record the task fills an Outcome: Compute when there is input to
// examine, Problem when there is just a message to report.
struct ExtractOptions {
  LineOptions lines;
  std::string format = "text";
};

class ExtractTask final : public Task {
 public:
  explicit ExtractTask(bool jsonl) : jsonl_(jsonl) {}

  void Compute(std::string_view input, Outcome& outcome) const override {
    const auto licenses = ExtractLicenses(input);
    outcome.failed = !licenses;
    outcome.text.clear();
    if (!jsonl_) {
      // The text stays empty but the record is still marked failed, so output lines keep matching
      // input lines by position.
      if (!licenses) return;
      for (std::size_t i = 0; i < licenses->size(); ++i) {
        if (i > 0) outcome.text += '\t';
        // The tab goes between items, not after them: two licenses give one tab and a single
        // license gives none.
        AppendTsvField(outcome.text, (*licenses)[i]);
      }
      return;
    }
    JsonWriter json(outcome.text);
    json.BeginObject().Key("input").String(input);
    WriteLicensesAndError(json, licenses);
    json.EndObject();
  }

  void Problem(std::string_view message, Outcome& outcome) const override {
    outcome.failed = true;
    outcome.text.clear();
    // Text output has no column for an error, so the message appears only in the JSON form.
    if (!jsonl_) return;
    JsonWriter(outcome.text)
        .BeginObject()
        .Key("input")
        .Null()
        .Key("licenses")
        .Null()
        .Key("error")
        .String(message)
        .EndObject();
  }

 private:
  bool jsonl_;
};

constexpr const char* kFooter = R"(Each input line gives one output line, in input order: the distinct
licenses of its expression, by the reference engine (ExtractLicenses), each
with its "+" and exception, separated by tabs ("GPL-2.0-only WITH
Classpath-exception-2.0" is one item); an empty line when the line is not an
expression the engine accepts. With --format jsonl:
  {"input": s|null, "licenses": [s...]|null, "error": s|null}

Exit status: 0 when every line gave its licenses, 1 when some line did not,
2 for a usage error, an unreadable input or a failed write.)";

}  // namespace

void AddExtractCommand(CLI::App& app, Action& action) {
  auto options = std::make_shared<ExtractOptions>();
  CLI::App* command = app.add_subcommand("extract", "List the distinct licenses of each line's expression.");
  AddLineOptions(*command, options->lines);
  command->add_option("--format", options->format, "Output format: text or jsonl (default text).")
      ->check(CLI::IsMember({"text", "jsonl", "json"}));
  command->footer(kFooter);
  command->callback([options, &action] {
    action = [options] {
      // "json" and "jsonl" both pass the option check and select the same output here.
      const ExtractTask task(options->format != "text");
      return ExitStatus(RunLines(task, options->lines, "spdxkit extract"));
    };
  });
}

}  // namespace spdxkit::tools
