// SPDX-License-Identifier: Apache-2.0
// `spdxkit explain`: how each name or expression resolves in both modes,
// license by license, with the rule that found each one.
#include <memory>
#include <string>
#include <vector>

#include <spdxkit/spdxkit.h>

#include "tools/commands/accounts.h"
#include "tools/commands/commands.h"
#include "tools/io/json.h"

namespace spdxkit::tools {
namespace {

// Resolves each input twice, in the compatible and the precise mode, and reports both answers with
// the licenses behind them. AddExplainCommand fills an ExplainOptions during parsing and stores
// runExplain as the action. That picks the NAME arguments or the input lines and runs an
// ExplainTask over them. Compute builds one record per input, either as a JSON object or as the
// input followed by two writeMode sections.
struct ExplainOptions {
  LineOptions lines;
  std::vector<std::string> names;
  std::string format = "text";
};

void appendNumber(std::string& out, std::size_t value) { out += std::to_string(value); }

// "  precise     GPL-2.0-or-later OR MIT" and one line per license under it.
void writeMode(std::string& out, std::string_view label, std::string_view input,
               const Result<Explanation>& explained) {
  out += "\n  ";
  out += label;
  // Pads the label to 12 columns: "precise" (7) gets 5 spaces and "compatible" (10) gets 2. A
  // label must not exceed 12 characters, because the unsigned subtraction would wrap to a huge
  // count.
  out.append(12 - label.size(), ' ');
  if (!explained) {
    out += "error: ";
    out += explained.error().Message();
    return;
  }
  out += explained->Expression;
  for (const Account& account : explained->Licenses) {
    // Fourteen spaces, the 2 before the label plus its 12 columns, so that licenses line up under
    // the expression.
    out += "\n              ";
    out += account.License;
    out += "  ";
    out += RuleName(account.How);
    if (!account.Detail.empty()) {
      out += " (";
      out += account.Detail;
      out += ')';
    }
    out += "  \"";
    // substr throws when the offset lies past the end, hence the test; a length that runs too far
    // is cut by substr itself. For the input "MIT" with offset 0 and length 3, the line ends in
    // "MIT" at 0+3.
    if (account.Offset <= input.size()) out += input.substr(account.Offset, account.Length);
    out += "\" at ";
    appendNumber(out, account.Offset);
    out += '+';
    appendNumber(out, account.Length);
  }
}

class ExplainTask final : public Task {
 public:
  explicit ExplainTask(bool json) : json_(json) {}

  void Compute(std::string_view input, Outcome& outcome) const override {
    const Result<Explanation> compatible = ExplainExpression(input);
    const Result<Explanation> precise = ExplainExpression(input, Options{Mode::Precise});
    // It informs; a name that maps to nothing is an answer too.
    outcome.failed = false;
    // The JSON writer and writeMode append, so whatever the outcome held before has to go first.
    outcome.text.clear();
    if (json_) {
      JsonWriter json(outcome.text);
      json.BeginObject().Key("input").String(input).Key("compatible");
      WriteExplanation(json, compatible);
      json.Key("precise");
      WriteExplanation(json, precise);
      json.EndObject();
      return;
    }
    outcome.text = input;
    writeMode(outcome.text, "compatible", input, compatible);
    writeMode(outcome.text, "precise", input, precise);
  }

  // Compute reports unmapped names as answers, so this is the one place where the task marks a
  // record as failed.
  void Problem(std::string_view message, Outcome& outcome) const override {
    outcome.failed = true;
    outcome.text.clear();
    if (json_) {
      JsonWriter(outcome.text).BeginObject().Key("input").Null().Key("error").String(message).EndObject();
    } else {
      outcome.text.assign("error: ").append(message);
    }
  }

 private:
  bool json_;
};

int runExplain(const ExplainOptions& options) {
  const ExplainTask task(options.format != "text");
  const std::string command = "spdxkit explain";
  // Parsing refuses NAME together with --file, so neither branch drops an input the user gave.
  // With neither, the file list is empty and runOptions turns it into standard input.
  if (!options.names.empty()) return ExitStatus(RunTexts(task, options.lines, command, "-", options.names));
  return ExitStatus(RunLines(task, options.lines, command));
}

constexpr const char* kFooter = R"(Explains each NAME, or with --file each line of FILE (standard input when
neither is given): the answer of the compatible mode (the default of every
other command) and of the precise mode, and under each answer one line per
license: the license, the rule that found it (identifier, deprecated
identifier, full name, alias, version form, transform, substitution,
keyword, GNU upgrade, ...) with its table row, and the words of the input it
came from with their byte offset and length. Where a mode has no answer, its
error says why; the precise mode names the words it would not guess at.
With --format json each input gives one object:
  {"input": s, "compatible": e, "precise": e}
  e = {"ok": b, "render": s|null, "error": s|null, "how": [a...]|null}
  a = {"license": s, "rule": s, "detail": s|null, "offset": n, "length": n}

Exit status: 0, whatever the names map to; 1 when a line could not be read
(longer than --max-line-bytes, or not a JSON string with --jsonl); 2 for a
usage error, an unreadable input or a failed write.)";

}  // namespace

void AddExplainCommand(CLI::App& app, Action& action) {
  auto options = std::make_shared<ExplainOptions>();
  CLI::App* command =
      app.add_subcommand("explain", "Show how each name resolves in both modes, and by which rule.");
  CLI::Option* names = command->add_option("NAME", options->names, "License names or expressions to explain.");
  names->excludes(AddLineOptions(*command, options->lines, "-f,--file"));
  command->add_option("--format", options->format, "Output format: text or json (default text).")
      ->check(CLI::IsMember({"text", "json", "jsonl"}));
  command->footer(kFooter);
  // The callback runs during parsing and only stores the work. The action holds its own
  // shared_ptr, so the options live as long as it does; `action` itself is held by reference and
  // must outlive the parse.
  command->callback([options, &action] { action = [options] { return runExplain(*options); }; });
}

}  // namespace spdxkit::tools
