// SPDX-License-Identifier: Apache-2.0
// `spdxkit license ID...` and `spdxkit licenses`: the SPDX License List's
// records as the library carries them.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <spdxkit/metadata.h>

#include "tools/commands/commands.h"
#include "tools/io/json.h"

namespace spdxkit::tools {
namespace {

// A license or exception record; exceptions have no OSI flag.
struct Entry {
  std::string_view kind;  // "license" or "exception"
  // Views into the record the entry was made from, so an Entry must not outlive that record. An
  // empty deprecatedSince marks a current identifier.
  std::string_view id, name, deprecatedSince, replacement;
  // Three states: null for a record without the flag, otherwise a pointer to the record's own true
  // or false.
  const bool* osiApproved = nullptr;
};

Entry entryOf(const LicenseInfo& info) {
  return {"license", info.ID, info.Name, info.DeprecatedSince, info.Replacement, &info.OSIApproved};
}

Entry entryOf(const ExceptionInfo& info) {
  return {"exception", info.ID, info.Name, info.DeprecatedSince, info.Replacement, nullptr};
}

void writeJson(std::string& out, const Entry& entry) {
  // Turns an empty text into a missing value, so a current license gets "deprecated_since":null
  // rather than "".
  const auto optional = [](std::string_view text) {
    return text.empty() ? std::optional<std::string_view>() : std::optional<std::string_view>(text);
  };
  // Appends to `out` without clearing it, because runLicenses gathers the whole list in one
  // string.
  JsonWriter json(out);
  json.BeginObject().Key("id").String(entry.id).Key("kind").String(entry.kind).Key("name").String(entry.name);
  json.Key("osi_approved");
  entry.osiApproved != nullptr ? json.Bool(*entry.osiApproved) : json.Null();
  json.Key("deprecated_since").StringOrNull(optional(entry.deprecatedSince));
  json.Key("replacement").StringOrNull(optional(entry.replacement));
  json.EndObject();
  out += '\n';
}

// Keeps a column from being empty, so that tools which merge adjacent tabs still see five fields.
std::string_view orDash(std::string_view text) { return text.empty() ? "-" : text; }

// One line of tab-separated columns: id, name, OSI, deprecated since,
// replacement.
void writeRow(std::string& out, const Entry& entry) {
  (((out += entry.id) += '\t') += entry.name) += '\t';
  // A license that is not approved and an exception both show "-" here; the JSON form separates
  // them as false and null.
  out += entry.osiApproved == nullptr ? "-" : *entry.osiApproved ? "OSI" : "-";
  ((out += '\t') += orDash(entry.deprecatedSince)) += '\t';
  (out += orDash(entry.replacement)) += '\n';
}

// A block of labelled lines, for one identifier asked for by name.
void writeBlock(std::string& out, const Entry& entry) {
  const auto line = [&](std::string_view label, std::string_view value) {
    ((((out += label) += ": ") += value) += '\n');
  };
  line("id", entry.id);
  line("kind", entry.kind);
  line("name", entry.name);
  // Exceptions have no such flag, so their block is one line shorter than a license's.
  if (entry.osiApproved != nullptr) line("osi approved", *entry.osiApproved ? "yes" : "no");
  line("deprecated since", orDash(entry.deprecatedSince));
  line("replacement", orDash(entry.replacement));
}

struct LicenseOptions {
  std::vector<std::string> ids;
  std::string format = "text";
};

// Looks up and writes the identifiers one at a time, in the order given. An unknown one is
// reported on standard error and sets the status to 1, but the rest are still shown.
int runLicense(const LicenseOptions& options) {
  const std::string command = "spdxkit license";
  Output output(STDOUT_FILENO);
  int status = kExitOk;
  // True until a record has been written, not merely until the first identifier has been seen.
  // With an unknown identifier followed by two known ones, the first block has no blank line above
  // it and the second has one.
  bool first = true;
  for (const std::string& id : options.ids) {
    Entry entry;
    // Licenses are tried before exceptions, so an identifier found in both would be shown as a
    // license.
    if (const LicenseInfo* license = FindLicense(id)) {
      entry = entryOf(*license);
    } else if (const ExceptionInfo* exception = FindException(id)) {
      entry = entryOf(*exception);
    } else {
      std::fprintf(stderr, "%s: unknown identifier: %s\n", command.c_str(), id.c_str());
      status = kExitFailed;
      continue;
    }
    std::string text;
    if (options.format == "text") {
      if (!first) text += '\n';
      writeBlock(text, entry);
    } else {
      writeJson(text, entry);
    }
    first = false;
    // Once a write does not succeed there is no use in looking up the rest; FinishOutput works out
    // the status from the output's state.
    if (!output.Write(text)) break;
  }
  // A failed write turns the status into 2 even if an unknown identifier had already set it to 1.
  return FinishOutput(output, status, command);
}

struct ListOptions {
  bool exceptions = false;
  bool deprecated = false;
  bool osi = false;
  std::string format = "text";
};

int runLicenses(const ListOptions& options) {
  std::string text;
  const auto add = [&](const Entry& entry) {
    // Skips the entry when the flag and the entry disagree. Without --deprecated, an entry that
    // has a date compares false != true and is dropped; with it, a current entry compares true !=
    // false and is dropped. The two listings therefore never overlap.
    if (options.deprecated != !entry.deprecatedSince.empty()) return;
    // A null flag counts as not approved, so --osi leaves out exceptions as well.
    if (options.osi && (entry.osiApproved == nullptr || !*entry.osiApproved)) return;
    options.format == "text" ? writeRow(text, entry) : writeJson(text, entry);
  };
  if (options.exceptions) {
    for (const ExceptionInfo& info : AllExceptions()) add(entryOf(info));
  } else {
    for (const LicenseInfo& info : AllLicenses()) add(entryOf(info));
  }
  Output output(STDOUT_FILENO);
  // The result is not needed here, since FinishOutput reads the outcome from the output's state.
  output.Write(text);
  return FinishOutput(output, kExitOk, "spdxkit licenses");
}

constexpr const char* kLicenseFooter = R"(Each identifier is looked up in any letter case among the licenses, then
the exceptions, of the SPDX License List the tool carries, current and
deprecated. Text output is one block of "label: value" lines per identifier;
--format json gives one object per line:
  {"id": s, "kind": "license"|"exception", "name": s,
   "osi_approved": b|null, "deprecated_since": s|null, "replacement": s|null}
replacement is the expression a deprecated identifier is written as today.

Exit status: 0 when every identifier was found, 1 when one was not (said on
standard error), 2 for a usage error or a failed write.)";

constexpr const char* kLicensesFooter = R"(Lists the current licenses of the SPDX License List (--exceptions: the
exceptions), in identifier order; --deprecated lists the deprecated ones
instead, --osi keeps only the OSI-approved ones. Text output is one line per
record of tab-separated columns: identifier, full name, "OSI" or "-",
deprecated since or "-", replacement or "-". --format json gives the objects
of `spdxkit license`, one per line.)";

}  // namespace

void AddLicenseCommands(CLI::App& app, Action& action) {
  auto one = std::make_shared<LicenseOptions>();
  CLI::App* license = app.add_subcommand("license", "Show the SPDX License List's record of each identifier.");
  // At least one identifier is required, so runLicense does not have to handle an empty list.
  license->add_option("ID", one->ids, "License or exception identifiers, in any letter case.")->required();
  license->add_option("--format", one->format, "Output format: text or json (default text).")
      ->check(CLI::IsMember({"text", "json", "jsonl"}));
  license->footer(kLicenseFooter);
  // The action shares ownership of the options, which keeps them valid after this function
  // returns; the same holds for `licenses` below.
  license->callback([one, &action] { action = [one] { return runLicense(*one); }; });

  auto list = std::make_shared<ListOptions>();
  CLI::App* licenses = app.add_subcommand("licenses", "List the licenses or exceptions of the SPDX License List.");
  licenses->add_flag("--exceptions", list->exceptions, "List the exceptions.");
  licenses->add_flag("--deprecated", list->deprecated, "List the deprecated identifiers.");
  licenses->add_flag("--osi", list->osi, "Only OSI-approved licenses.");
  licenses->add_option("--format", list->format, "Output format: text or json (default text).")
      ->check(CLI::IsMember({"text", "json", "jsonl"}));
  licenses->footer(kLicensesFooter);
  licenses->callback([list, &action] { action = [list] { return runLicenses(*list); }; });
}

}  // namespace spdxkit::tools
