// SPDX-License-Identifier: Apache-2.0
// `spdxkit normalize`: one canonical SPDX expression per input line.
#include <cstdio>
#include <memory>
#include <string>

#include <spdxkit/spdxkit.h>

#include "tools/commands/accounts.h"
#include "tools/commands/commands.h"
#include "tools/io/json.h"
#include "tools/io/tsv.h"

namespace spdxkit::tools {
namespace {

// Turns each input line into one canonical expression and writes it as plain text, TSV or JSON.
// AddNormalizeCommand binds the options and stores runNormalize as the action. That reduces the
// flags to a Reading and a Format, runs a NormalizeTask through RunLines and reports how many
// lines failed. Within the task, Compute picks the parser, and its results go through write, which
// lays out the fields; a successful text record skips that step.
enum class Format { Text, Tsv, Jsonl };
// Strict is not a Mode of the library: it selects ParseStrict, while the other two become the Mode
// passed to ParseWith or ExplainExpression.
enum class Reading { Compatible, Precise, Strict };

struct NormalizeOptions {
  LineOptions lines;
  bool strict = false;
  bool precise = false;
  std::string format = "text";
  bool quiet = false;
};

class NormalizeTask final : public Task {
 public:
  NormalizeTask(Reading reading, Format format) : reading_(reading), format_(format) {}

  void Compute(std::string_view input, Outcome& outcome) const override {
    // ExplainExpression returns the expression together with its accounts, so no separate parse is
    // needed. Strict JSON takes the path below instead and gets "how": null.
    if (format_ == Format::Jsonl && reading_ != Reading::Strict) {
      // Only the JSON record carries the account, so only it pays for one.
      const Result<Explanation> explained = ExplainExpression(input, Options{modeOf(reading_)});
      outcome.failed = !explained;
      if (explained) {
        write(&input, &explained->Expression, nullptr, &explained->Licenses, outcome.text);
      } else {
        // The message is kept in a local because write takes pointers, and the string has to live
        // until that call returns.
        const std::string error = explained.error().Message();
        write(&input, nullptr, &error, nullptr, outcome.text);
      }
      return;
    }
    const Result<Expression> tree =
        reading_ == Reading::Strict ? ParseStrict(input) : ParseWith(input, Options{modeOf(reading_)});
    outcome.failed = !tree;
    if (tree && format_ == Format::Text) {
      outcome.text = tree->String();  // the record itself: no copy of a long one
    } else if (tree) {
      const std::string output = tree->String();
      // Reached for TSV and for strict JSON, where there is no account to pass on.
      write(&input, &output, nullptr, nullptr, outcome.text);
    } else {
      const std::string error = tree.error().Message();
      // In text format write leaves the record empty, which gives the blank output line that
      // stands for a failed input.
      write(&input, nullptr, &error, nullptr, outcome.text);
    }
  }

  void Problem(std::string_view message, Outcome& outcome) const override {
    // write expects a pointer to a std::string, so the view is copied first. The input is passed
    // as null because there is no usable text to repeat.
    const std::string error(message);
    outcome.failed = true;
    write(nullptr, nullptr, &error, nullptr, outcome.text);
  }

 private:
  static Mode modeOf(Reading reading) { return reading == Reading::Precise ? Mode::Precise : Mode::Compatible; }

  // One record; a null pointer is a missing value.
  void write(const std::string_view* input, const std::string* output, const std::string* error,
             const std::vector<Account>* how, std::string& out) const {
    // Clearing comes first because the text case may add nothing and the TSV case appends; old
    // content would otherwise leak into the record.
    out.clear();
    switch (format_) {
      case Format::Text:
        if (output != nullptr) out = *output;
        return;
      case Format::Tsv:
        // Both tabs are written whatever is missing, so a record has three fields in fixed places.
        // The input "MIT" gives "MIT", tab, "MIT", tab and an empty error; a record from Problem
        // starts with two tabs and then the message.
        if (input != nullptr) AppendTsvField(out, *input);
        out += '\t';
        if (output != nullptr) AppendTsvField(out, *output);
        out += '\t';
        if (error != nullptr) AppendTsvField(out, *error);
        return;
      case Format::Jsonl: {
        JsonWriter json(out);
        json.BeginObject().Key("input");
        input != nullptr ? json.String(*input) : json.Null();
        json.Key("output");
        output != nullptr ? json.String(*output) : json.Null();
        json.Key("error");
        error != nullptr ? json.String(*error) : json.Null();
        json.Key("how");
        // A null pointer means no account was made and gives null, while an empty vector would
        // give [].
        if (how != nullptr) {
          WriteAccounts(json, *how);
        } else {
          json.Null();
        }
        json.EndObject();
        return;
      }
    }
  }

  Reading reading_;
  Format format_;
};

int runNormalize(const NormalizeOptions& options) {
  // "text" and "tsv" are matched by name and whatever remains is JSON, which covers both "json"
  // and "jsonl". A new format name needs its own test here as well as in the option's check.
  const Format format = options.format == "tsv"    ? Format::Tsv
                        : options.format == "text" ? Format::Text
                                                   : Format::Jsonl;
  const Reading reading = options.strict    ? Reading::Strict
                          : options.precise ? Reading::Precise
                                            : Reading::Compatible;
  const NormalizeTask task(reading, format);
  const std::string command = "spdxkit normalize";
  const RunSummary summary = RunLines(task, options.lines, command);
  // The count is left out when the output was closed or failed, since the results it refers to
  // were not fully delivered.
  if (!options.quiet && summary.failed > 0 && !summary.outputClosed && !summary.outputError) {
    // The casts make the arguments match %llu whatever integer type the summary uses.
    std::fprintf(stderr, "%s: %llu of %llu lines gave no expression\n", command.c_str(),
                 static_cast<unsigned long long>(summary.failed), static_cast<unsigned long long>(summary.lines));
  }
  return ExitStatus(summary);
}

constexpr const char* kFooter = R"(Each input line gives one output line, in input order: the canonical SPDX
expression of the line (the lenient parse, or with --strict the strict one),
or an empty line when there is none. --precise reads the text in the
precise mode, which maps only readings that keep everything the text says
and refuses the rest, saying which words it could not map and where.
  --format tsv    input, expression, error, separated by tabs; a field's own
                  tab, newline, CR, NUL and backslash are written \t \n \r \0 \\
  --format jsonl  {"input": s|null, "output": s|null, "error": s|null,
                   "how": [a...]|null}
how accounts for each license of the output, left to right:
  {"license": s, "rule": s, "detail": s|null, "offset": n, "length": n}
(null with --strict, which maps nothing).

Exit status: 0 when every line gave an expression, 1 when some line did not
(the count is written to standard error unless --quiet), 2 for a usage error,
an unreadable input or a failed write.)";

}  // namespace

void AddNormalizeCommand(CLI::App& app, Action& action) {
  auto options = std::make_shared<NormalizeOptions>();
  CLI::App* command =
      app.add_subcommand("normalize", "Turn each line of license text into one canonical SPDX expression.");
  AddLineOptions(*command, options->lines);
  auto* strict = command->add_flag("--strict", options->strict, "Accept only strict SPDX expressions.");
  // Because the two flags exclude each other, runNormalize can test strict first without hiding a
  // --precise the user gave.
  command->add_flag("--precise", options->precise, "Map only what the text says; never guess.")->excludes(strict);
  command->add_option("--format", options->format, "Output format: text, tsv or jsonl (default text).")
      ->check(CLI::IsMember({"text", "tsv", "jsonl", "json"}));
  command->add_flag("-q,--quiet", options->quiet, "Do not count the failed lines on standard error.");
  command->footer(kFooter);
  // The work waits until parsing is over. The action's own shared_ptr keeps the options alive
  // until then, and `action` must outlive the parse because it is captured by reference.
  command->callback([options, &action] { action = [options] { return runNormalize(*options); }; });
}

}  // namespace spdxkit::tools
