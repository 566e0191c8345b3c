// SPDX-License-Identifier: Apache-2.0
// The subcommands of `spdxkit`. Each adds itself to the application and,
// when it is the one given, sets `action` to the work it will do once the
// command line has been parsed.
#pragma once

#include <CLI/CLI.hpp>

#include "tools/cli/common.h"

namespace spdxkit::tools {

void AddNormalizeCommand(CLI::App& app, Action& action);
void AddValidateCommand(CLI::App& app, Action& action);
void AddExplainCommand(CLI::App& app, Action& action);
void AddExtractCommand(CLI::App& app, Action& action);
void AddInspectCommand(CLI::App& app, Action& action);
void AddLicenseCommands(CLI::App& app, Action& action);

}  // namespace spdxkit::tools
