// SPDX-License-Identifier: Apache-2.0
// `spdxkit inspect`: every public operation applied to each input line,
// reported as one JSON object per line.
#include <memory>
#include <string>
#include <vector>

#include <spdxkit/spdxkit.h>

#include "tools/commands/accounts.h"
#include "tools/commands/commands.h"
#include "tools/io/json.h"

namespace spdxkit::tools {
namespace {

// {"ok", "render", "error"}, left open for what follows.
void writeTree(JsonWriter& json, const Result<Expression>& tree) {
  // The object stays open because "lax" adds a "how" key to it while "strict" does not; the caller
  // must call EndObject in both cases.
  json.BeginObject().Key("ok").Bool(tree.has_value()).Key("render");
  tree ? json.String(tree->String()) : json.Null();
  json.Key("error");
  tree ? json.Null() : json.String(tree.error().Message());
}

// Unlike writeTree this closes its object, so the caller goes straight on to the next key. Either
// "id" or "error" is null, depending on the result.
void writeNormalize(JsonWriter& json, const Result<std::string>& id) {
  json.BeginObject().Key("ok").Bool(id.has_value()).Key("id");
  id ? json.String(*id) : json.Null();
  json.Key("error");
  id ? json.Null() : json.String(id.error().Message());
  json.EndObject();
}

void writeExtract(JsonWriter& json, const Result<std::vector<std::string>>& licenses) {
  // WriteLicensesAndError writes just its two keys, so the braces and "ok" have to come from here.
  json.BeginObject().Key("ok").Bool(licenses.has_value());
  WriteLicensesAndError(json, licenses);
  json.EndObject();
}

// Applies the operations to one input independently: a failure in one becomes null and an error
// message under its own key, and the others still run. The order of the calls in Compute is the
// key order that the help text promises, so moving them changes the output format.
class InspectTask final : public Task {
 public:
  void Compute(std::string_view input, Outcome& outcome) const override {
    outcome.text.clear();
    // The writer appends to outcome.text, which is why the text is cleared before the writer is
    // made.
    JsonWriter json(outcome.text);
    json.BeginObject().Key("input").String(input);
    json.Key("strict");
    writeTree(json, ParseStrict(input));
    json.EndObject().Key("lax");
    // Kept in a variable because it is needed twice, for the rendered tree and to decide whether
    // there is an account to ask for.
    const Result<Expression> lax = Parse(input);
    writeTree(json, lax);
    json.Key("how");
    // The explanation is computed only when the lenient parse succeeded. Otherwise its error is
    // wrapped in tl::unexpected, which gives both arms of the conditional a common type and leads
    // to "how": null. An explanation that fails by itself ends in the same null.
    if (const auto account = lax ? ExplainExpression(input) : tl::unexpected(lax.error())) {
      WriteAccounts(json, account->Licenses);
    } else {
      json.Null();
    }
    // Closes the "lax" object that writeTree left open, now that "how" is inside it.
    json.EndObject();
    json.Key("normalize");
    writeNormalize(json, Normalize(input));
    json.Key("valid").Bool(Valid(input));
    json.Key("extract");
    writeExtract(json, ExtractLicenses(input));
    json.Key("precise");
    WriteExplanation(json, ExplainExpression(input, Options{Mode::Precise}));
    json.EndObject();
    // Inspection reports; it does not judge, so no line fails.
    outcome.failed = false;
  }

  // The record has just two keys, "input" and "error", so a consumer must not expect "strict",
  // "lax" and the rest on such a line. This is also where the task marks a record as failed.
  void Problem(std::string_view message, Outcome& outcome) const override {
    outcome.text.clear();
    JsonWriter(outcome.text).BeginObject().Key("input").Null().Key("error").String(message).EndObject();
    outcome.failed = true;
  }
};

constexpr const char* kFooter = R"(Input: one license string per line, from FILE or, without FILE or with
"-", from standard input. A line may end in "\n" or "\r\n"; the "\r" is
dropped. An empty line is an empty license string. With --jsonl each line
must hold exactly one JSON string (an empty line is not one); escapes are
decoded before the string is inspected.

Output: one JSON object per input, one per line, in input order, keys in
this order:
  {"input": s, "strict": {"ok": b, "render": s|null, "error": s|null},
   "lax": {"ok": b, "render": s|null, "error": s|null, "how": [a...]|null},
   "normalize": {"ok": b, "id": s|null, "error": s|null}, "valid": b,
   "extract": {"ok": b, "licenses": [s...]|null, "error": s|null},
   "precise": {"ok": b, "render": s|null, "error": s|null, "how": [a...]|null}}
strict is ParseStrict, lax is Parse, both rendered with String; normalize is
Normalize, valid is Valid, extract is ExtractLicenses, precise is the precise
mode's reading of the expression; error is the error's message. how is the
account of each license of the answer, left to right:
  {"license": s, "rule": s, "detail": s|null, "offset": n, "length": n}
with the rule that found it and the bytes of the input it came from. A line that cannot be inspected (longer than --max-line-bytes, or
with --jsonl not a JSON string) gives {"input": null, "error": s} in its
place. Output is UTF-8 with no blanks between tokens. Bytes that are not
valid UTF-8, in the input or in a result, are written as U+FFFD, one for
each maximal invalid subsequence: "\xE2\x82A" gives U+FFFD and "A", "\xC0\xAF"
gives two U+FFFD.

Exit status: 0 when every line was inspected; 1 when some line could not be;
2 for a usage error, an unreadable input or a failed write.)";

}  // namespace

void AddInspectCommand(CLI::App& app, Action& action) {
  auto options = std::make_shared<LineOptions>();
  CLI::App* command = app.add_subcommand(
      "inspect", "Run every public operation on each license string and print the results as JSON lines.");
  AddLineOptions(*command, *options);
  command->footer(kFooter);
  command->callback([options, &action] {
    // Parsing only stores this lambda. Its copy of the shared_ptr keeps the options alive until
    // the action has run, and the task lives on its stack for the whole of RunLines.
    action = [options] {
      const InspectTask task;
      return ExitStatus(RunLines(task, *options, "spdxkit inspect"));
    };
  });
}

}  // namespace spdxkit::tools
