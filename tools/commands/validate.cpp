// SPDX-License-Identifier: Apache-2.0
// `spdxkit validate`: strict SPDX validation, one report per invalid line.
#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include <spdxkit/spdxkit.h>

#include "tools/commands/commands.h"
#include "tools/io/json.h"

namespace spdxkit::tools {
namespace {

// Builds the validate subcommand and judges each input apart from the place where it was found.
// The action installed by AddValidateCommand calls runValidate, which hands a ValidateTask to
// RunTexts when -e was given and to RunLines otherwise. Compute or Problem fills an Outcome with
// the verdict, the column and a text; Emit then adds the source and line number. Nothing in an
// Outcome may depend on the place, or a cached one would be wrong for the next line with the same
// input.
struct ValidateOptions {
  LineOptions lines;
  std::vector<std::string> expressions;
  bool engine = false;
  std::string format = "text";
};

// The largest 64-bit value has 20 digits, so to_chars cannot run out of the 24 bytes and its error
// code needs no check.
void appendNumber(std::string& out, std::uint64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// The 1-based byte column where the error arose, or 0 when it names no place.
std::size_t columnOf(const Error& error) {
  const std::optional<Span> where = error.Where();
  return where ? where->Offset + 1 : 0;
}

// The outcome is the message (text), or the record up to where the line's
// place goes (jsonl), so that it can be cached by input alone.
class ValidateTask final : public Task {
 public:
  ValidateTask(bool engine, bool jsonl) : engine_(engine), jsonl_(jsonl) {}

  void Compute(std::string_view input, Outcome& outcome) const override {
    std::string message;
    outcome.column = 0;
    if (engine_) {
      // ValidateLicenses alone decides the verdict. The extraction runs just for invalid input, to
      // find a message and a column; if it succeeds all the same, the general message is used and
      // the column stays 0.
      if (!ValidateLicenses({input}).Valid) {
        const auto licenses = ExtractLicenses(input);
        message = licenses ? std::string("invalid under the reference engine's rules") : licenses.error().Message();
        if (!licenses) outcome.column = columnOf(licenses.error());
      }
      // A valid input leaves the message empty, so the message doubles as the verdict here.
      outcome.failed = !message.empty();
    } else {
      const Result<Expression> tree = ParseStrict(input);
      outcome.failed = !tree;
      if (!tree) {
        message = tree.error().Message();
        outcome.column = columnOf(tree.error());
      }
    }
    // This must come last, because the jsonl record is built from the failed flag and the column
    // set above.
    write(&input, outcome, message);
  }

  // Records a failure that has no input string to show: the null pointer makes "input" null in the
  // jsonl record.
  void Problem(std::string_view message, Outcome& outcome) const override {
    outcome.failed = true;
    outcome.column = 0;
    write(nullptr, outcome, message);
  }

  // Returns whether anything was appended. In text mode a valid line leaves `out` untouched, and
  // an invalid one gives "a.txt:3:5: message", or "a.txt:3: message" when the column is 0. No
  // newline is added here.
  bool Emit(const Outcome& outcome, const Place& place, std::string& out) const override {
    if (jsonl_) {
      // The stored text is a JSON object still open after its "error" member, hence the leading
      // comma and the closing brace added here.
      out += outcome.text;
      out += ",\"file\":";
      AppendJsonString(out, place.source);
      out += ",\"line\":";
      appendNumber(out, place.line);
      out += '}';
      return true;
    }
    if (!outcome.failed) return false;
    out += place.source;
    out += ':';
    appendNumber(out, place.line);
    out += ':';
    if (outcome.column > 0) {
      appendNumber(out, outcome.column);
      out += ':';
    }
    out += ' ';
    out += outcome.text;
    return true;
  }

 private:
  void write(const std::string_view* input, Outcome& outcome, std::string_view message) const {
    // JsonWriter appends to the string it is given, so text left from an earlier use has to go
    // first.
    outcome.text.clear();
    if (!jsonl_) {
      outcome.text = message;
      return;
    }
    JsonWriter json(outcome.text);
    json.BeginObject().Key("input");
    input != nullptr ? json.String(*input) : json.Null();
    json.Key("valid").Bool(!outcome.failed).Key("column");
    outcome.column > 0 ? json.Number(outcome.column) : json.Null();
    json.Key("error");
    outcome.failed ? json.String(message) : json.Null();
    // The object stays open: Emit adds the line's place and closes it.
  }

  bool engine_;
  bool jsonl_;
};

int runValidate(const ValidateOptions& options) {
  // Every format but "text" means JSON Lines, which makes "json" a synonym of "jsonl".
  const ValidateTask task(options.engine, options.format != "text");
  const std::string command = "spdxkit validate";
  if (!options.expressions.empty()) {
    return ExitStatus(RunTexts(task, options.lines, command, "-e", options.expressions));
  }
  return ExitStatus(RunLines(task, options.lines, command));
}

constexpr const char* kFooter = R"(Each invalid line is reported on standard output as
  FILE:LINE:COLUMN: message
where FILE is "-" for standard input (and for -e, whose LINE counts the -e
options), and COLUMN is the byte offset of the offending token plus one; it
is left out when the error has no single place. Valid lines print nothing.
With --format jsonl every line gives one object:
  {"input": s|null, "valid": b, "column": n|null, "error": s|null,
   "file": s, "line": n}

Exit status: 0 when every line is valid, 1 when some line is not, 2 for a
usage error, an unreadable input or a failed write.)";

}  // namespace

void AddValidateCommand(CLI::App& app, Action& action) {
  auto options = std::make_shared<ValidateOptions>();
  CLI::App* command = app.add_subcommand("validate", "Check that each line is a strict SPDX expression.");
  CLI::Option* files = AddLineOptions(*command, options->lines);
  command->add_option("-e,--expression", options->expressions, "Validate EXPR instead of reading lines.")
      ->excludes(files);
  command->add_flag("--engine", options->engine, "Judge by the reference engine's rules (ValidateLicenses).");
  command->add_option("--format", options->format, "Output format: text or jsonl (default text).")
      ->check(CLI::IsMember({"text", "jsonl", "json"}));
  command->footer(kFooter);
  // Parsing only stores the action; the work starts when the caller runs it. Both lambdas share
  // ownership of the options, which therefore outlive this function, while `action` is held by
  // reference and must still exist when the command line is parsed.
  command->callback([options, &action] { action = [options] { return runValidate(*options); }; });
}

}  // namespace spdxkit::tools
