// SPDX-License-Identifier: Apache-2.0
// The `spdxkit` command-line tool.
#include <csignal>
#include <cstdio>
#include <new>
#include <string>

#include <CLI/CLI.hpp>
#include <spdxkit/metadata.h>

#include "tools/commands/commands.h"

namespace {

// The version of the JSON records the subcommands write (docs/records.md);
// it changes whenever a record does.
constexpr int kRecordSchemaVersion = 2;

std::string versionText() {
  return std::string("spdxkit ") + SPDXKIT_VERSION + "\nSPDX License List " +
         std::string(spdxkit::LicenseListVersion()) + "\nrecord schema " + std::to_string(kRecordSchemaVersion);
}

int run(int argc, char** argv) {
  using namespace spdxkit::tools;
  CLI::App app{"spdxkit: SPDX license expressions from the text that package metadata really carries.", "spdxkit"};
  app.set_version_flag("--version", versionText());
  app.require_subcommand(1);
  app.footer("Run `spdxkit COMMAND --help` for a command's input, output and exit status.");
  Action action;
  AddNormalizeCommand(app, action);
  AddValidateCommand(app, action);
  AddExplainCommand(app, action);
  AddExtractCommand(app, action);
  AddInspectCommand(app, action);
  AddLicenseCommands(app, action);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help and version exit 0; every usage error exits 2, whatever the
    // argument library's own code for it.
    return app.exit(error) == 0 ? kExitOk : kExitTrouble;
  }
  return action ? action() : kExitTrouble;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe shows up as EPIPE from write, which ends the run quietly.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("spdxkit: out of memory\n", stderr);
    return spdxkit::tools::kExitTrouble;
  }
}
